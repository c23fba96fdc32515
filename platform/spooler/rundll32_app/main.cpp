// RUNDLL32.EXE of every machine root's system folder, for the one use the setup makes of it: printing the
// Windows test page of a printer.
//
//   RUNDLL32.EXE printui.dll,PrintUIEntry /n "PRINTER" /k
//
// prints the test page on PRINTER through winplat-print (beside this program) and ends with its exit code.
// Any other command line ends with ERROR_INVALID_PARAMETER; a printing program that does not end within its
// bound is stopped and the exit code is WAIT_TIMEOUT.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/process.h"
#include "base/process_command_line.h"
#include "base/strings.h"
#include "base/sync.h"
#include "base/winerror.h"
#include "base/winplat.h"

namespace {

constexpr DWORD kPrintingBoundMs = 120000;

bool Is(const char* word, std::string_view expected) {
  const std::u16string a = winplat::from_utf8(word);
  const std::u16string b = winplat::from_utf8(expected);
  return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// The printing program is built beside this one; the machine root holds only a link to it.
std::filesystem::path PrintProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path() / "winplat-print";
}

int PrintTestPage(const std::u16string& printer) {
  const std::u16string program = winplat::to_windows_path(PrintProgram());
  std::u16string command_line = winplat::command_line::join(program, {printer, u"--document", u"Test Page"});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "RUNDLL32: the printing program cannot be started (last error %u)\n",
                 static_cast<unsigned>(GetLastError()));
    return static_cast<int>(ERROR_FILE_NOT_FOUND);
  }
  DWORD exit_code = WAIT_TIMEOUT;
  if (WaitForSingleObject(process.hProcess, kPrintingBoundMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &exit_code);
  } else {
    TerminateProcess(process.hProcess, WAIT_TIMEOUT);
    WaitForSingleObject(process.hProcess, kPrintingBoundMs);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exit_code);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && Is(argv[1], "printui.dll,PrintUIEntry") && Is(argv[2], "/n") && *argv[3] && Is(argv[4], "/k")) {
    return PrintTestPage(winplat::from_utf8(argv[3]));
  }
  std::fprintf(stderr, "RUNDLL32: only printui.dll,PrintUIEntry /n \"PRINTER\" /k is known here\n");
  return static_cast<int>(ERROR_INVALID_PARAMETER);
}
