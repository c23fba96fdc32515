// ExitWindowsEx: journalled, never carried out.

#include <cstdio>
#include <string>

#include "base/journal.h"
#include "base/winplat.h"
#include "registry/privileges.h"
#include "ui/winuser.h"

namespace {

std::u16string hex_text(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return winplat::from_utf8(text);
}

}  // namespace

WINBASEAPI BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReason) {
  // Logging off needs no privilege; shutting down and restarting do.
  if ((uFlags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) &&
      !winplat::privileges::enabled(winplat::privileges::kShutdown)) {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
  }
  winplat::journal::append({"ExitWindowsEx", {{"flags", hex_text(uFlags)}, {"reason", hex_text(dwReason)}}});
  return TRUE;
}
