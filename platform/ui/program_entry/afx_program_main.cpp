// The start of a framework program: its one application object, built during static initialisation, is
// found and run. Its scripted answers (when the environment names a script) are queued first, so that the
// program runs headless as a process of its own.

#include <cstdio>

#include "base/process.h"
#include "base/process_exit.h"
#include "ui/afxwin.h"
#include "ui/scripted_run.h"

namespace {

// The exit status a host parent (a shell script) reads, which keeps only 8 bits: a code of 0 to 255 as it is;
// any other code by its low 8 bits, or 255 when those are 0, so that no non-zero code reads as 0 (the setup
// program's 0x1200, a refused command line, would read as success). Processes of the machine root that wait
// on the program read the whole code.
int host_exit_status(int exit_code) {
  if (exit_code >= 0 && exit_code <= 0xFF) return exit_code;
  const int low = exit_code & 0xFF;
  return low != 0 ? low : 0xFF;
}

}  // namespace

int main() {
  if (const auto refused = winplat::ui::start_scripted_run_from_environment()) ExitProcess(*refused);
  CWinApp* app = AfxGetApp();
  if (!app) {
    std::fprintf(stderr, "the program has no application object\n");
    ExitProcess(1);
  }
  // A program whose work is done when InitInstance returns (a dialog-based one) answers FALSE: no loop then.
  if (app->InitInstance()) app->Run();
  const int exit_code = app->ExitInstance();
  winplat::ui::report_unused_script_answers();
  winplat::exit_process(static_cast<std::uint32_t>(exit_code), host_exit_status(exit_code));
}
