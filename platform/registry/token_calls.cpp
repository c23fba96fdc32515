// The caller's access token: opened by the process itself, read for its groups, privileges and elevation,
// and adjusted for privileges, all as the machine root's identity seams describe the user.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/process.h"
#include "base/seams.h"
#include "registry/privileges.h"
#include "registry/securitybaseapi.h"
#include "registry/user_rights.h"

namespace {

class TokenObject final : public winplat::HandleObject {
 public:
  explicit TokenObject(DWORD access) : access(access) {}
  const DWORD access;
};

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The token behind a handle if it was opened with all of `needed`; null with the last error set.
std::shared_ptr<TokenObject> token_with(HANDLE handle, DWORD needed) {
  auto token = winplat::lookup_handle_as<TokenObject>(handle);
  if (!token) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if ((token->access & needed) != needed) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return token;
}

struct Group {
  SID_IDENTIFIER_AUTHORITY authority;
  std::vector<DWORD> sub_authorities;
  DWORD attributes;
};

constexpr DWORD kEnabledGroup = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;

std::vector<Group> token_groups() {
  constexpr SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  constexpr SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  std::vector<Group> groups{
      {world, {SECURITY_WORLD_RID}, kEnabledGroup},
      {nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}, kEnabledGroup},
      {nt, {SECURITY_INTERACTIVE_RID}, kEnabledGroup},
      {nt, {SECURITY_AUTHENTICATED_USER_RID}, kEnabledGroup},
  };
  if (winplat::user_is_administrator()) {
    const DWORD attributes =
        winplat::user_holds_administrator_rights() ? kEnabledGroup | SE_GROUP_OWNER : SE_GROUP_USE_FOR_DENY_ONLY;
    groups.push_back({nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}, attributes});
  }
  return groups;
}

// Answers a variable-size class: its size first, then its bytes when the buffer holds them.
BOOL answer(const std::vector<BYTE>& bytes, LPVOID information, DWORD length, PDWORD return_length) {
  *return_length = static_cast<DWORD>(bytes.size());
  if (!information || length < bytes.size()) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(information, bytes.data(), bytes.size());
  return TRUE;
}

// TOKEN_GROUPS with the SIDs after the array; the pointers point into the caller's buffer.
BOOL answer_groups(LPVOID information, DWORD length, PDWORD return_length) {
  const auto groups = token_groups();
  const std::size_t array_end = offsetof(TOKEN_GROUPS, Groups) + groups.size() * sizeof(SID_AND_ATTRIBUTES);
  std::size_t size = array_end;
  for (const Group& group : groups) size += offsetof(SID, SubAuthority) + group.sub_authorities.size() * 4;
  *return_length = static_cast<DWORD>(size);
  if (!information || length < size) return fail(ERROR_INSUFFICIENT_BUFFER);
  auto* out = static_cast<BYTE*>(information);
  std::memset(out, 0, size);
  const DWORD count = static_cast<DWORD>(groups.size());
  std::memcpy(out, &count, sizeof count);
  std::size_t sid_at = array_end;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& group = groups[i];
    BYTE* sid = out + sid_at;
    sid[0] = SID_REVISION;
    sid[1] = static_cast<BYTE>(group.sub_authorities.size());
    std::memcpy(sid + 2, group.authority.Value, 6);
    std::memcpy(sid + 8, group.sub_authorities.data(), group.sub_authorities.size() * 4);
    const SID_AND_ATTRIBUTES entry{sid, group.attributes};
    std::memcpy(out + offsetof(TOKEN_GROUPS, Groups) + i * sizeof entry, &entry, sizeof entry);
    sid_at += 8 + group.sub_authorities.size() * 4;
  }
  return TRUE;
}

std::vector<BYTE> privileges_image(const std::vector<LUID_AND_ATTRIBUTES>& privileges) {
  std::vector<BYTE> bytes(offsetof(TOKEN_PRIVILEGES, Privileges) + privileges.size() * sizeof(LUID_AND_ATTRIBUTES));
  const DWORD count = static_cast<DWORD>(privileges.size());
  std::memcpy(bytes.data(), &count, sizeof count);
  if (!privileges.empty()) {
    std::memcpy(bytes.data() + offsetof(TOKEN_PRIVILEGES, Privileges), privileges.data(),
                privileges.size() * sizeof(LUID_AND_ATTRIBUTES));
  }
  return bytes;
}

bool is_calling_process(HANDLE process) {
  return process == GetCurrentProcess() || (process && GetProcessId(process) == GetCurrentProcessId());
}

}  // namespace

WINBASEAPI BOOL WINAPI OpenProcessToken(HANDLE process, DWORD desired_access, PHANDLE token) {
  if (!token) return fail(ERROR_INVALID_PARAMETER);
  if (!is_calling_process(process)) return fail(ERROR_ACCESS_DENIED);
  *token = winplat::insert_handle(std::make_shared<TokenObject>(desired_access));
  return TRUE;
}

WINBASEAPI BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS information_class, LPVOID information,
                                           DWORD information_length, PDWORD return_length) {
  if (!return_length) return fail(ERROR_NOACCESS);
  if (!token_with(token, TOKEN_QUERY)) return FALSE;
  switch (information_class) {
    case TokenGroups:
      return answer_groups(information, information_length, return_length);
    case TokenPrivileges:
      return answer(privileges_image(winplat::privileges::held()), information, information_length, return_length);
    case TokenElevation: {
      if (winplat::seams::os_profile().major < 6) return fail(ERROR_INVALID_PARAMETER);  // no such class yet
      *return_length = sizeof(TOKEN_ELEVATION);
      if (!information || information_length < sizeof(TOKEN_ELEVATION)) return fail(ERROR_BAD_LENGTH);
      const TOKEN_ELEVATION elevation{winplat::user_holds_administrator_rights() ? 1u : 0u};
      std::memcpy(information, &elevation, sizeof elevation);
      return TRUE;
    }
    default:
      return fail(ERROR_INVALID_PARAMETER);
  }
}

WINBASEAPI BOOL WINAPI AdjustTokenPrivileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES new_state,
                                             DWORD buffer_length, PTOKEN_PRIVILEGES previous_state,
                                             PDWORD return_length) {
  const DWORD needed = TOKEN_ADJUST_PRIVILEGES | (previous_state ? TOKEN_QUERY : 0u);
  if (!token_with(token, needed)) return FALSE;
  if (!disable_all && !new_state) return fail(ERROR_INVALID_PARAMETER);

  // What is asked: id -> enabled; privileges the user does not hold are left out and reported.
  std::vector<std::pair<DWORD, bool>> asked;
  bool all_assigned = true;
  if (disable_all) {
    for (const auto& held : winplat::privileges::held()) asked.emplace_back(held.Luid.LowPart, false);
  } else {
    const auto* entries = reinterpret_cast<const BYTE*>(new_state) + offsetof(TOKEN_PRIVILEGES, Privileges);
    for (DWORD i = 0; i < new_state->PrivilegeCount; ++i) {
      LUID_AND_ATTRIBUTES entry;
      std::memcpy(&entry, entries + i * sizeof entry, sizeof entry);
      const bool known = entry.Luid.HighPart == 0 && winplat::privileges::attributes(entry.Luid.LowPart);
      if (!known) {
        all_assigned = false;
        continue;
      }
      asked.emplace_back(entry.Luid.LowPart, (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0);
    }
  }

  // The previous state lists the privileges whose state changes, before anything changes.
  std::vector<LUID_AND_ATTRIBUTES> changing;
  for (const auto& [id, enable] : asked) {
    const DWORD before = *winplat::privileges::attributes(id);
    if (((before & SE_PRIVILEGE_ENABLED) != 0) != enable) changing.push_back({{id, 0}, before});
  }
  if (previous_state) {
    if (!return_length) return fail(ERROR_INVALID_PARAMETER);
    if (!answer(privileges_image(changing), previous_state, buffer_length, return_length)) return FALSE;
  }
  for (const auto& [id, enable] : asked) winplat::privileges::set_enabled(id, enable);
  SetLastError(all_assigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
  return TRUE;
}

WINBASEAPI BOOL WINAPI LookupPrivilegeValueW(LPCWSTR system_name, LPCWSTR name, PLUID luid) {
  if (!name || !luid) return fail(ERROR_INVALID_PARAMETER);
  const auto id = system_name && *system_name ? std::nullopt : winplat::privileges::lookup(name);
  if (!id) return fail(ERROR_NO_SUCH_PRIVILEGE);
  *luid = {*id, 0};
  return TRUE;
}
