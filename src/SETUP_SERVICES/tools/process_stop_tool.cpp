// The process-stop tool, a console program without output whose exit code is its answer. Without an
// argument it stops the shell, the browser and (64-bit build) the spooler's 32-bit proxy, so that the
// files they hold come free, and starts the shell again; with any argument it answers whether the driver's
// helper program runs. It sees only the processes of its caller's session. Built twice: PROCESS_STOP_64BIT
// says which build this is.

#include <string>

#include "base/files.h"
#include "base/memory.h"
#include "base/modules.h"
#include "base/process.h"
#include "base/process_survey.h"
#include "base/strings.h"
#include "base/time.h"

namespace {

enum ExitCode : int {
  kDone = 0,
  kDriverProcessRuns = 1,
  kShellNotStopped = 16,
  kBrowserNotStopped = 17,
  kProxyNotStopped = 18,
  kShellNotRestarted = 19,
};

constexpr DWORD kPauseAfterStopping = 2000;  // per name
constexpr DWORD kPauseBeforeRestart = 5000;
constexpr DWORD kPauseAfterRestart = 5000;
constexpr DWORD kShellIdleBound = 30000;  // the restarted shell is waited for no longer than this

// Stops every process of that program name (any case). False when the enumeration fails, or when the last
// termination tried failed; true when nothing matched.
bool stop_processes_by_name(const std::u16string& name) {
  const auto ids = winplat::survey_process_ids();
  if (!ids) return false;
  bool outcome = true;
  for (const DWORD id : *ids) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE, id);
    if (!process) continue;
    const std::u16string program = winplat::process_program_name(process);
    if (!program.empty() && lstrcmpiW(program.c_str(), name.c_str()) == 0) {
      outcome = TerminateProcess(process, 0) != FALSE;
    }
    CloseHandle(process);
  }
  Sleep(kPauseAfterStopping);
  return outcome;
}

bool shell_runs(const std::vector<DWORD>& ids) {
  for (const DWORD id : ids) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!process) continue;
    const bool shell = lstrcmpiW(winplat::process_program_name(process).c_str(), u"explorer.exe") == 0;
    CloseHandle(process);
    if (shell) return true;
  }
  return false;
}

// Starts the shell from the Windows folder unless one runs. The wait for the new shell to be idle is
// bounded; when it passes, the tool goes on.
bool restart_shell(const std::u16string& windows_folder) {
  const auto ids = winplat::survey_process_ids();
  if (!ids) return false;
  if (shell_runs(*ids)) return true;
  const std::u16string program = windows_folder + u"\\explorer.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                      &startup, &started)) {
    return false;
  }
  WaitForInputIdle(started.hProcess, kShellIdleBound);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  Sleep(kPauseAfterRestart);
  return true;
}

// Whether a process named exactly "jivfyk2dp.exe" (case included) runs.
int driver_process_runs() {
  const auto ids = winplat::survey_process_ids();
  if (!ids) return 0;
  for (const DWORD id : *ids) {
    if (id == 0) continue;
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!process) continue;
    const bool match = winplat::process_program_name(process) == u"jivfyk2dp.exe";
    CloseHandle(process);
    if (match) return kDriverProcessRuns;
  }
  return 0;
}

// Any argument means check mode. Started without a command line, a program has its own path as its command
// line, blanks and all: that path is no argument, even where it splits in two. Only the texts are compared;
// the command line's words are never looked up as files, so a file named like an argument cannot turn a
// check into a stop.
bool has_argument() {
  const LPCWSTR line = GetCommandLineW();
  WCHAR own_path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, own_path, MAX_PATH);
  if (length > 0 && length < MAX_PATH && lstrcmpiW(line, own_path) == 0) return false;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(line, &count);
  if (arguments) LocalFree(arguments);
  return count > 1;
}

}  // namespace

int main() {
  WCHAR windows_folder[MAX_PATH] = {};
  GetWindowsDirectoryW(windows_folder, MAX_PATH);
  if (has_argument()) return driver_process_runs();
  if (!stop_processes_by_name(u"explorer.exe")) return kShellNotStopped;
  if (!stop_processes_by_name(u"iexplore.exe")) return kBrowserNotStopped;
#if PROCESS_STOP_64BIT
  if (!stop_processes_by_name(u"splwow64.exe")) return kProxyNotStopped;
#endif
  Sleep(kPauseBeforeRestart);
  return restart_shell(windows_folder) ? kDone : kShellNotRestarted;
}
