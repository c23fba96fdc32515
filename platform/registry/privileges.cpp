#include "registry/privileges.h"

#include <map>
#include <mutex>
#include <string>

#include "base/winplat.h"
#include "registry/user_rights.h"

namespace winplat::privileges {
namespace {

struct Privilege {
  const char16_t* name;
  DWORD id;
  bool standard_user_holds;  // else only an administrator with rights holds it
  bool enabled_by_default;
};

// Windows' privilege ids.
constexpr Privilege kPrivileges[] = {
    {u"SeIncreaseQuotaPrivilege", 5, false, false},    {u"SeSecurityPrivilege", 8, false, false},
    {u"SeTakeOwnershipPrivilege", 9, false, false},    {u"SeLoadDriverPrivilege", 10, false, false},
    {u"SeSystemProfilePrivilege", 11, false, false},   {u"SeSystemtimePrivilege", 12, false, false},
    {u"SeProfileSingleProcessPrivilege", 13, false, false},
    {u"SeIncreaseBasePriorityPrivilege", 14, false, false},
    {u"SeCreatePagefilePrivilege", 15, false, false},  {u"SeBackupPrivilege", 17, false, false},
    {u"SeRestorePrivilege", 18, false, false},         {u"SeShutdownPrivilege", kShutdown, true, false},
    {u"SeDebugPrivilege", 20, false, false},           {u"SeSystemEnvironmentPrivilege", 22, false, false},
    {u"SeChangeNotifyPrivilege", 23, true, true},      {u"SeRemoteShutdownPrivilege", 24, false, false},
    {u"SeUndockPrivilege", 25, true, false},           {u"SeManageVolumePrivilege", 28, false, false},
    {u"SeImpersonatePrivilege", 29, false, true},      {u"SeCreateGlobalPrivilege", 30, false, true},
    {u"SeIncreaseWorkingSetPrivilege", 33, true, false}, {u"SeTimeZonePrivilege", 34, true, false},
    {u"SeCreateSymbolicLinkPrivilege", 35, false, false},
};

const Privilege* find(DWORD id) {
  for (const Privilege& privilege : kPrivileges) {
    if (privilege.id == id) return &privilege;
  }
  return nullptr;
}

bool holds(const Privilege& privilege) {
  return privilege.standard_user_holds || user_holds_administrator_rights();
}

// Per machine root: the privileges this process enabled or disabled (id -> enabled).
struct Changes {
  std::mutex mutex;
  std::map<std::string, std::map<DWORD, bool>> by_root;
};

Changes& changes() {
  static auto* instance = new Changes;
  return *instance;
}

DWORD attributes_of(const Privilege& privilege, const std::map<DWORD, bool>& changed) {
  const auto it = changed.find(privilege.id);
  const bool on = it != changed.end() ? it->second : privilege.enabled_by_default;
  return (privilege.enabled_by_default ? SE_PRIVILEGE_ENABLED_BY_DEFAULT : 0u) | (on ? SE_PRIVILEGE_ENABLED : 0u);
}

}  // namespace

std::optional<DWORD> lookup(std::u16string_view name) {
  for (const Privilege& privilege : kPrivileges) {
    if (equal_ignoring_case(privilege.name, name)) return privilege.id;
  }
  return std::nullopt;
}

std::vector<LUID_AND_ATTRIBUTES> held() {
  const std::string root = machine_root().string();
  Changes& all = changes();
  std::lock_guard lock(all.mutex);
  const auto& changed = all.by_root[root];
  std::vector<LUID_AND_ATTRIBUTES> out;
  for (const Privilege& privilege : kPrivileges) {
    if (holds(privilege)) out.push_back({{privilege.id, 0}, attributes_of(privilege, changed)});
  }
  return out;
}

std::optional<DWORD> attributes(DWORD id) {
  const Privilege* privilege = find(id);
  if (!privilege || !holds(*privilege)) return std::nullopt;
  const std::string root = machine_root().string();
  Changes& all = changes();
  std::lock_guard lock(all.mutex);
  return attributes_of(*privilege, all.by_root[root]);
}

bool set_enabled(DWORD id, bool enabled) {
  const Privilege* privilege = find(id);
  if (!privilege || !holds(*privilege)) return false;
  const std::string root = machine_root().string();
  Changes& all = changes();
  std::lock_guard lock(all.mutex);
  all.by_root[root][id] = enabled;
  return true;
}

}  // namespace winplat::privileges
