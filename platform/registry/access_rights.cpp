#include "registry/access_rights.h"

#include "base/winerror.h"
#include "registry/registry.h"
#include "registry/user_rights.h"

namespace winplat::registry {
namespace {

// Standard and generic rights as they apply to keys.
constexpr REGSAM kDelete = 0x00010000u;
constexpr REGSAM kWriteDac = 0x00040000u;
constexpr REGSAM kWriteOwner = 0x00080000u;
constexpr REGSAM kGenericAll = 0x10000000u;
constexpr REGSAM kGenericExecute = 0x20000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kViewFlags = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

constexpr REGSAM kChangingRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | kDelete | kWriteDac | kWriteOwner;

}  // namespace

bool may_change(Hive hive) {
  const bool machine_wide = hive == Hive::local_machine || hive == Hive::classes_root;
  return !machine_wide || user_is_administrator();
}

REGSAM predefined_access(Hive hive) { return may_change(hive) ? KEY_ALL_ACCESS : KEY_READ; }

LONG grant_access(Hive hive, REGSAM requested, REGSAM* granted) {
  REGSAM access = requested & ~(kViewFlags | kMaximumAllowed | kGenericAll | kGenericExecute | kGenericWrite |
                                kGenericRead);
  if (requested & kGenericRead) access |= KEY_READ;
  if (requested & kGenericExecute) access |= KEY_EXECUTE;
  if (requested & kGenericWrite) access |= KEY_WRITE;
  if (requested & kGenericAll) access |= KEY_ALL_ACCESS;
  if ((access & kChangingRights) && !may_change(hive)) return ERROR_ACCESS_DENIED;
  if (requested & kMaximumAllowed) access |= predefined_access(hive);
  *granted = access;
  return ERROR_SUCCESS;
}

LONG require_access(const OpenKey& key, REGSAM rights) {
  return (key.access & rights) == rights ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG resolve_key_with_access(HKEY hkey, REGSAM rights, OpenKey* key) {
  if (const LONG result = resolve_key(hkey, key); result != ERROR_SUCCESS) return result;
  return require_access(*key, rights);
}

}  // namespace winplat::registry
