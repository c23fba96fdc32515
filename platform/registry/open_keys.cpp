#include "registry/open_keys.h"

#include "base/handles.h"
#include "base/winerror.h"
#include "registry/access_rights.h"

namespace winplat::registry {
namespace {

class KeyHandle : public HandleObject {
 public:
  explicit KeyHandle(OpenKey key) : key(std::move(key)) {}
  const OpenKey key;
};

}  // namespace

bool predefined_hive(HKEY hkey, Hive* hive) {
  // Code that kept the key in a DWORD passes it zero-extended; Windows itself sign-extends.
  const auto value = reinterpret_cast<std::uintptr_t>(hkey);
  const std::uintptr_t high = value >> 32;
  const std::uint32_t low = static_cast<std::uint32_t>(value);
  if ((high != 0 && high != 0xFFFFFFFFu) || low < 0x80000000u || low > 0x80000003u) return false;
  *hive = static_cast<Hive>(low - 0x80000000u);
  return true;
}

LONG resolve_key(HKEY hkey, OpenKey* key) {
  Hive hive;
  if (predefined_hive(hkey, &hive)) {
    std::shared_ptr<Store> store;
    if (const LONG result = Store::current(&store); result != ERROR_SUCCESS) return result;
    *key = OpenKey{std::move(store), Store::hive_key(hive), predefined_access(hive), hive};
    return ERROR_SUCCESS;
  }
  const auto handle = lookup_handle_as<KeyHandle>(reinterpret_cast<HANDLE>(hkey));
  if (!handle) return ERROR_INVALID_HANDLE;
  *key = handle->key;
  return ERROR_SUCCESS;
}

HKEY insert_key_handle(OpenKey key) {
  return reinterpret_cast<HKEY>(insert_handle(std::make_shared<KeyHandle>(std::move(key))));
}

bool close_key_handle(HKEY hkey) {
  const HANDLE handle = reinterpret_cast<HANDLE>(hkey);
  return lookup_handle_as<KeyHandle>(handle) && remove_handle(handle);
}

}  // namespace winplat::registry
