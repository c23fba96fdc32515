#pragma once
// The current user's rights on this machine. A seam in the machine root decides whether the user is
// an administrator (the default) or a standard user, for every process of that root (a process looks
// once; its own changes count at once): a standard user may read but not change HKEY_LOCAL_MACHINE and
// HKEY_CLASSES_ROOT, nor the spooler's printer data.

#include "base/winapi.h"

namespace winplat {

WINPLAT_VISIBLE bool user_is_administrator();
WINPLAT_VISIBLE void set_user_is_administrator(bool administrator);

}  // namespace winplat
