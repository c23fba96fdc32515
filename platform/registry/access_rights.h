#pragma once
// Access to keys: what a handle was granted, and what the current user may do in a hive.

#include "base/wintypes.h"
#include "registry/open_keys.h"

namespace winplat::registry {

// Asks for all the access the user may have (the default of RegOpenKeyW and RegCreateKeyW).
inline constexpr REGSAM kMaximumAllowed = 0x02000000u;

// Whether the current user may change keys and values of the hive: a standard user may not change
// HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT.
bool may_change(Hive hive);

// The access a predefined key grants the current user.
REGSAM predefined_access(Hive hive);

// The access granted for a request on a key of the hive, with generic rights mapped to key rights and
// MAXIMUM_ALLOWED becoming all the user may have; ERROR_ACCESS_DENIED when it asks to change a key of
// a hive the user may not change.
LONG grant_access(Hive hive, REGSAM requested, REGSAM* granted);

// ERROR_ACCESS_DENIED unless the key was opened with all of `rights`.
LONG require_access(const OpenKey& key, REGSAM rights);

// Resolves a handle and checks that it was opened with all of `rights`.
LONG resolve_key_with_access(HKEY hkey, REGSAM rights, OpenKey* key);

}  // namespace winplat::registry
