// The start of a framework program: its one application object, built during static initialisation, is
// found and run. Its scripted answers (when the environment names a script) are queued first, so that the
// program runs headless as a process of its own.

#include <cstdio>

#include "base/process.h"
#include "ui/afxwin.h"
#include "ui/scripted_run.h"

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
  // Through ExitProcess, so that a process waiting on this one reads the whole 32-bit code.
  ExitProcess(static_cast<UINT>(exit_code));
}
