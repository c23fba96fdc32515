#pragma once
// The privileges of the caller's token: which the user holds (a standard user's few, an administrator's
// many while elevated), their names and ids, and which are enabled. Enabling or disabling one lasts for
// the process on its machine root.

#include <optional>
#include <string_view>
#include <vector>

#include "registry/securitybaseapi.h"

namespace winplat::privileges {

inline constexpr DWORD kShutdown = 19;

// The id of a privilege by name (any case); nothing for an unknown name.
std::optional<DWORD> lookup(std::u16string_view name);
// The privileges the user holds now, with SE_PRIVILEGE_ENABLED and SE_PRIVILEGE_ENABLED_BY_DEFAULT as they
// stand, in ascending id order.
std::vector<LUID_AND_ATTRIBUTES> held();
// The attributes of a held privilege; nothing when the user does not hold it.
std::optional<DWORD> attributes(DWORD id);
// Enables or disables a held privilege; false when the user does not hold it.
bool set_enabled(DWORD id, bool enabled);
inline bool enabled(DWORD id) { return attributes(id).value_or(0) & SE_PRIVILEGE_ENABLED; }

}  // namespace winplat::privileges
