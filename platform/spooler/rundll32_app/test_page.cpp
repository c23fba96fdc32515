#include "spooler/rundll32_app/test_page.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/process.h"
#include "base/process_command_line.h"
#include "base/strings.h"
#include "base/sync.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "spooler/spooler.h"
#include "ui/winuser.h"

namespace winplat::rundll32 {
namespace {

constexpr DWORD kPrintingBoundMs = 120000;
constexpr char16_t kCaption[] = u"Print Test Page";

// The printing program is built beside this one; the machine root holds only a link to it.
std::filesystem::path print_program() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path() / "winplat-print";
}

// Whether the printer's port is the print-to-file port, which prints only to a file that the document names.
bool prints_to_file(const std::u16string& printer) {
  return _wcsicmp(spooler::printer_port(printer).c_str(), u"FILE:") == 0;
}

// Why the printing program failed, as far as the printer tells.
std::u16string refusal_reason(const std::u16string& printer) {
  return prints_to_file(printer)
             ? u"Its port is FILE:, which prints only to a file that the document names, and a test page names none."
             : u"The printer could not be opened, or it did not take the document.";
}

void tell_the_user(const std::u16string& printer, const std::u16string& reason) {
  const std::u16string what = u"The test page could not be printed on \"" + printer + u"\".";
  // For whoever started the program too: with no one to see the message box, this is what is left.
  std::fprintf(stderr, "RUNDLL32: %s %s\n", to_utf8(what).c_str(), to_utf8(reason).c_str());
  MessageBoxW(nullptr, (what + u"\n\n" + reason).c_str(), kCaption, MB_OK | MB_ICONERROR);
}

}  // namespace

DWORD print_test_page(const std::u16string& printer) {
  const std::u16string program = to_windows_path(print_program());
  std::u16string command_line = command_line::join(program, {printer, u"--document", u"Test Page"});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    const DWORD error = GetLastError();
    tell_the_user(printer,
                  u"The printing program could not be started (error " + from_utf8(std::to_string(error)) + u").");
    return ERROR_FILE_NOT_FOUND;
  }
  DWORD exit_code = WAIT_TIMEOUT;
  const bool ended = WaitForSingleObject(process.hProcess, kPrintingBoundMs) == WAIT_OBJECT_0;
  if (ended) {
    GetExitCodeProcess(process.hProcess, &exit_code);
  } else {
    TerminateProcess(process.hProcess, WAIT_TIMEOUT);
    WaitForSingleObject(process.hProcess, kPrintingBoundMs);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!ended) {
    tell_the_user(printer, u"Printing did not end in time and was stopped.");
  } else if (exit_code != 0) {
    tell_the_user(printer, refusal_reason(printer));
  }
  return exit_code;
}

}  // namespace winplat::rundll32
