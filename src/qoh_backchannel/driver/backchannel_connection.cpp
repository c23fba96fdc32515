// The export that runs one time-boxed query on the threads of its own, and waits for all of them to end, so
// that nothing is written into the caller's records after it returned.

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/modules.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/threads.h"
#include "driver/backchannel_exports.h"
#include "driver/query_context.h"
#include "driver/query_texts.h"
#include "driver/query_threads.h"
#include "driver/query_trace.h"
#include "net/cancellation_scope.h"

namespace {

constexpr char16_t kInterruptionEventStem[] = u"Local\\Fyk_Connection_interruption";
constexpr DWORD kModulePathChars = 260;
constexpr int kEventNameAttempts = 16;

// Each query has an interruption event of its own, so that one query's time-out leaves the others alone.
std::u16string UniqueInterruptionEventName() {
  static std::atomic<unsigned> sequence{0};
  std::string suffix = std::to_string(GetCurrentProcessId());
  suffix += '-';
  suffix += std::to_string(++sequence);
  std::u16string name = kInterruptionEventStem;
  name += u'-';
  name.append(suffix.begin(), suffix.end());
  return name;
}

// The folder of the module that holds this code, with its backslash.
std::u16string OwnModuleFolder() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModuleFolder), &module);
  char16_t path[kModulePathChars] = {};
  const DWORD length = GetModuleFileNameW(module, path, kModulePathChars);
  std::u16string folder(path, length < kModulePathChars ? length : 0);
  return folder.substr(0, folder.find_last_of(u'\\') + 1);
}

bool ValidArguments(const WCHAR* host, const QueryIn* in, const QueryOut* out) {
  return host && host[0] != u'\0' && in && out && HasRequiredLibraryNames(*in);
}

// Runs the monitor within the time-out; after the time-out signals the interruption and waits for the
// query's threads to end, which the scope's deadline bounds.
int RunTimedQuery(QueryContext& query, DWORD timeoutMs, WCHAR* callersHost) {
  // Made before the monitor, so that failing to make it leaves no thread that never ran. A name that is
  // still in use (the sequence starts again when the module is loaded again) would hand over an old signal.
  HANDLE interruption = nullptr;
  for (int attempt = 0; attempt < kEventNameAttempts && !interruption; ++attempt) {
    query.interruptionEventName = UniqueInterruptionEventName();
    interruption = CreateEventW(nullptr, TRUE, FALSE, query.interruptionEventName.c_str());
    if (interruption && GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(interruption);
      interruption = nullptr;
    }
  }
  if (!interruption) {
    TraceStep(kExportTrace, u"Failed to create TERMINATION_SIGNAL");
    return StatusFailure;
  }
  winplat::CancellationScope scope(timeoutMs);
  query.scope = scope.handle();
  const HANDLE monitor = CreateThread(nullptr, 0, BackchannelMonitorThread, &query, CREATE_SUSPENDED, nullptr);
  if (!monitor) {
    TraceStep(kExportTrace, u"Failed to create Master Thread BackchannelMonitorThread");
    CloseHandle(interruption);
    return StatusFailure;
  }
  ResumeThread(monitor);
  int result = StatusTimeout;
  // A query that ended only because its deadline passed has timed out too.
  if (WaitForSingleObject(monitor, timeoutMs) == WAIT_TIMEOUT || query.scope.ended()) {
    TraceStep(kExportTrace, u"!TIMEOUT REACHED!. Sending daughter thread !TERMINATION SIGNAL!");
    SetEvent(interruption);
    WaitForSingleObject(monitor, INFINITE);
  } else {
    TraceStep(kExportTrace, u"End of connection BEFORE reaching TIMEOUT");
    DWORD exitCode = StatusFailure;
    if (!GetExitCodeThread(monitor, &exitCode)) {
      TraceStep(kExportTrace, u"Failed to get BackchannelMonitorThread exit code");
      exitCode = StatusFailure;
    } else {
      TraceStep(kExportTrace, exitCode == StatusSuccess ? u"Connection successful" : u"Connection FAILED");
    }
    result = static_cast<int>(exitCode);
  }
  std::memcpy(callersHost, query.host, sizeof query.host);
  CloseHandle(interruption);
  CloseHandle(monitor);
  return result;
}

}  // namespace

DLLEXPORT int WINAPI BackchannelConnection(WCHAR* host, QueryIn* in, QueryOut* out) {
  TraceStep(kExportTrace, u"ENTERING");
  if (!ValidArguments(host, in, out)) return StatusFailure;
  const std::unique_ptr<QueryContext> query(new (std::nothrow) QueryContext);
  if (!query) return StatusFailure;
  for (std::size_t i = 0; i + 1 < kHostChars && host[i] != u'\0'; ++i) query->host[i] = host[i];
  query->in = in;
  query->out = out;
  if (in->timeoutMs < kShortestQueryTimeoutMs) {
    TraceStep(kTimeoutCheckTrace, u"Exiting -- TIMEOUT too SMALL");
    return StatusTimeout;
  }
  if (in->timeoutMs > kLongestQueryTimeoutMs) {
    TraceStep(kTimeoutCheckTrace, u"Exiting -- TIMEOUT too BIG");
    return StatusTimeout;
  }
  if (in->moduleFolder[0] == u'\0') SetFieldText(in->moduleFolder, OwnModuleFolder());
  const int result = RunTimedQuery(*query, in->timeoutMs, host);
  TraceStep(kExportTrace, u"TERMINATION and CLEANING");
  return result;
}
