#include "rpc/helper_question.h"

#include <mutex>
#include <vector>

#include "base/files.h"
#include "base/handles.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/time.h"
#include "base/trace.h"

namespace {

constexpr DWORD kAnswerBytes = 260;
constexpr int kEndLooks = 400;  // how often the end of an ended helper is looked for
constexpr DWORD kEndLookMs = 5;

void Trace(const char16_t* text) { OutputDebugStringW(text); }

bool HoldsControlCharacter(const std::u16string& text) {
  for (const char16_t c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// The pipe's two ends and the helper's handles, closed when the question ends.
struct HelperHandles {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  PROCESS_INFORMATION process{};
  HANDLE interruption = nullptr;

  ~HelperHandles() {
    for (HANDLE handle : {process.hProcess, process.hThread, interruption, read, write}) {
      if (handle) CloseHandle(handle);
    }
  }
};

// Ends a helper that is still running and waits a short while for it to be gone.
void EndHelper(HANDLE process) {
  TerminateProcess(process, 1);
  // A wait on the process would end at once inside the query's ended scope; its exit code tells instead.
  DWORD code = STILL_ACTIVE;
  for (int look = 0; look < kEndLooks && GetExitCodeProcess(process, &code) && code == STILL_ACTIVE; ++look) {
    Sleep(kEndLookMs);
  }
}

HelperAnswer Failed(int result, const char16_t* trace) {
  Trace(trace);
  HelperAnswer answer;
  answer.result = result;
  return answer;
}

}  // namespace

std::optional<std::u16string> HelperCommandLine(const std::u16string& host) {
  if (HoldsControlCharacter(host)) return std::nullopt;
  std::u16string line = u"-C\"";
  std::size_t backslashes = 0;
  for (const char16_t c : host) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they stand as they are.
    line.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, u'\\');  // before the closing quote
  line += u'"';
  return line;
}

HelperAnswer ParseHelperAnswer(const std::u16string& text) {
  HelperAnswer answer;
  const std::size_t first = text.find(u',');
  const std::size_t second = first == std::u16string::npos ? first : text.find(u',', first + 1);
  answer.advancedAccounting = first != std::u16string::npos && first > 0 && text[0] == u'1' ? 1 : 0;
  if (second != std::u16string::npos) {
    answer.secondField = text.substr(first + 1, second - first - 1);
    answer.thirdField = text.substr(second + 1);
  } else {
    answer.thirdField = text;
  }
  return answer;
}

HelperAnswer AskHelper(const std::u16string& helperPath, const std::u16string& host,
                       const std::u16string& interruptionEventName) {
  HelperHandles handles;
  {
    // The pipe's write end is inheritable only while this helper starts: a helper started meanwhile by another
    // question would hold it too, and this helper's silence would never read as the pipe's end.
    static std::mutex startLock;
    const std::lock_guard lock(startLock);
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&handles.read, &handles.write, &inheritable, 0)) return HelperAnswer{6, std::nullopt, {}, {}};
    SetHandleInformation(handles.read, HANDLE_FLAG_INHERIT, 0);

    const std::optional<std::u16string> commandLine = HelperCommandLine(host);
    std::vector<char16_t> line;
    if (commandLine) line.assign(commandLine->c_str(), commandLine->c_str() + commandLine->size() + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = handles.write;
    startup.hStdError = handles.write;
    if (!commandLine || !CreateProcessW(helperPath.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | NORMAL_PRIORITY_CLASS, nullptr,
                                        nullptr, &startup, &handles.process)) {
      return Failed(8, u"In CKmiBackchannel::IsAdvancedAccountingAvailable - BiDir process launch FAILED\n");
    }
    // Only the helper writes now: its end closes the pipe, so that a silent helper reads as no answer.
    CloseHandle(handles.write);
    handles.write = nullptr;
  }

  Trace(u"In CKmiBackchannel::IsAdvancedAccountingAvailable::WaitingForInputIdle\n");
  WaitForInputIdle(handles.process.hProcess, INFINITE);
  handles.interruption = OpenEventW(EVENT_ALL_ACCESS, FALSE, interruptionEventName.c_str());
  if (!handles.interruption) {
    Trace(u"In CKmiBackchannel::IsAdvancedAccountingAvailable::Failed to open TERMINATION_SIGNAL\n");
  }
  Trace(u"In CKmiBackchannel::IsAdvancedAccountingAvailable::WaitingForEventAndProcessTermination\n");
  // Bounded by the query's scope, which ends a wait on a process at the query's time-out.
  const HANDLE waited[2] = {handles.process.hProcess, handles.interruption};
  const DWORD which = WaitForMultipleObjects(handles.interruption ? 2 : 1, waited, FALSE, INFINITE);

  HelperAnswer answer;
  DWORD exitCode = STILL_ACTIVE;
  if (which != WAIT_OBJECT_0 || !GetExitCodeProcess(handles.process.hProcess, &exitCode) ||
      exitCode == STILL_ACTIVE) {
    Trace(u"In CKmiBackchannel::IsAdvancedAccountingAvailable::TIMEOUT reached\n");
    EndHelper(handles.process.hProcess);
    answer.result = 5;
  } else if (exitCode != 0) {
    Trace(u"In CKmiBackchannel::IsAdvancedAccountingAvailable::HTTP connection FAILED\n");
    answer.result = 5;
  } else {
    Trace(u"In CKmiBackchannel::IsAdvancedAccountingAvailable::HTTP connection SUCCESSFUL - Up to reading returned "
          u"PIPE\n");
    char16_t text[kAnswerBytes / sizeof(char16_t) + 1] = {};
    DWORD read = 0;
    if (!ReadFile(handles.read, text, kAnswerBytes, &read, nullptr) || read == 0) {
      Trace(u"In CKmiBackchannel::IsAdvancedAccountingAvailable::HTTP connection FAILED:FAILED TO READ OUTPUT "
            u"pipe\n");
      answer.result = 5;
    } else {
      answer = ParseHelperAnswer(text);
    }
  }
  Trace(u"In CKmiBackchannel::IsAdvancedAccounting DONE\n");
  return answer;
}
