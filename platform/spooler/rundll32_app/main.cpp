// RUNDLL32.EXE of every machine root's system folder, for the one use the setup makes of it: printing the
// Windows test page of a printer.
//
//   RUNDLL32.EXE printui.dll,PrintUIEntry /n "PRINTER" /k
//
// prints the test page on PRINTER (test_page.h) and ends with the printing program's exit code; a message box
// tells the user when the page could not be printed. Its answer is taken from the scripted run the
// environment names, when one does (ui/scripted_run.h). Any other command line ends with
// ERROR_INVALID_PARAMETER.

#include <cstdio>
#include <string>
#include <string_view>

#include "base/strings.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "spooler/rundll32_app/test_page.h"
#include "ui/scripted_run.h"

namespace {

bool Is(const char* word, std::string_view expected) {
  const std::u16string a = winplat::from_utf8(word);
  const std::u16string b = winplat::from_utf8(expected);
  return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && Is(argv[1], "printui.dll,PrintUIEntry") && Is(argv[2], "/n") && *argv[3] && Is(argv[4], "/k")) {
    // Answers the script leaves unused are not reported: a setup session's script, which this program is
    // handed with the setup's environment, answers the setup's own dialogs too.
    if (const auto refused = winplat::ui::start_scripted_run_from_environment()) return *refused;
    return static_cast<int>(winplat::rundll32::print_test_page(winplat::from_utf8(argv[3])));
  }
  std::fprintf(stderr, "RUNDLL32: only printui.dll,PrintUIEntry /n \"PRINTER\" /k is known here\n");
  return static_cast<int>(ERROR_INVALID_PARAMETER);
}
