#pragma once
// Calls the spooler makes into a driver's DLL run as in a service: with no desktop and no user to answer.
// A thread carries a mark for the duration of such a call (marks nest); on a marked thread the
// user-interface kit answers every modal dialog and message box at once (ui/modal_driver.h).

#include "base/wintypes.h"

namespace winplat {

class WINPLAT_VISIBLE NoDesktopScope {
 public:
  NoDesktopScope();
  ~NoDesktopScope();
  NoDesktopScope(const NoDesktopScope&) = delete;
  NoDesktopScope& operator=(const NoDesktopScope&) = delete;
};

// True while the calling thread is inside a NoDesktopScope.
WINPLAT_VISIBLE bool thread_has_no_desktop();

}  // namespace winplat
