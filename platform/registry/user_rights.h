#pragma once
// The current user's rights on this machine. A seam in the machine root decides whether the user is
// an administrator (the default) or a standard user, for every process of that root (a process looks
// once; its own changes count at once): a standard user may read but not change HKEY_LOCAL_MACHINE and
// HKEY_CLASSES_ROOT, nor the spooler's printer data.

#include "base/winapi.h"

namespace winplat {

WINPLAT_VISIBLE bool user_is_administrator();
WINPLAT_VISIBLE void set_user_is_administrator(bool administrator);

// Whether the process's token is elevated (the default). From Windows 6.0 on an administrator whose token
// is not elevated keeps the Administrators group for denying only; earlier versions have no elevation.
// Same seam rules as above. The token calls and the service manager read it.
WINPLAT_VISIBLE bool user_is_elevated();
WINPLAT_VISIBLE void set_user_is_elevated(bool elevated);
// An administrator who may use the rights now: elevated, or on a Windows version without elevation.
WINPLAT_VISIBLE bool user_holds_administrator_rights();

}  // namespace winplat
