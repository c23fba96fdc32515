// Running the process-stop tool that lies beside this library: in stop mode around a spooler restart, and
// in check mode to ask whether the driver's helper program runs.

#include "base/process.h"
#include "base/sync.h"
#include "services_library.h"
#include "system_services.h"

namespace {

// The tool's own pauses add up to about 16 seconds and its wait for a restarted shell to 30 more; a tool
// that has not ended well after that is taken as hung.
constexpr DWORD kToolBound = 120000;

// The build for the system's word size: 1 x86, anything else x64.
std::optional<std::u16string> ProcessStopToolPath(std::int32_t architecture) {
  const auto folder = ServicesLibraryFolder();
  if (!folder) return std::nullopt;
  return *folder + u"\\Pellam" + (architecture == 1 ? u"kl86.exe" : u"kl64.exe");
}

}  // namespace

std::optional<DWORD> CSystemServices::RunProcessStopTool(std::int32_t architecture, const WCHAR* commandLine) {
  const auto tool = ProcessStopToolPath(architecture);
  if (!tool) {
    lastError_ = kSystemToolPathUnknown;
    return std::nullopt;
  }
  std::u16string line = commandLine ? commandLine : u"";
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(tool->c_str(), commandLine ? line.data() : nullptr, &inheritable, nullptr, TRUE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                      &startup, &started)) {
    lastError_ = kSystemToolNotStarted;
    return std::nullopt;
  }
  std::optional<DWORD> exitCode;
  if (WaitForSingleObject(started.hProcess, kToolBound) == WAIT_OBJECT_0) {
    DWORD code = 0;
    if (GetExitCodeProcess(started.hProcess, &code)) exitCode = code;
  } else {
    // A tool that hangs would keep the files it should free held: it is stopped and counts as not started.
    TerminateProcess(started.hProcess, 1);
    WaitForSingleObject(started.hProcess, kToolBound);
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  if (!exitCode) lastError_ = kSystemToolNotStarted;
  return exitCode;
}

std::int32_t CSystemServices::IsProcessRunning() {
  lastError_ = kSystemNoError;
  SystemParameters parameters;
  ReadSystemParameters(parameters);
  // The tool takes its command line's first word as the argument; the leading blank leaves the program's
  // name empty.
  const auto answer = RunProcessStopTool(parameters.architecture, u" ProcessRunning ");
  return answer ? static_cast<std::int32_t>(*answer) : 1;
}
