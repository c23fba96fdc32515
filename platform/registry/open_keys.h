#pragma once
// What an HKEY stands for: a predefined key, or an entry of the process's handle table that records
// the key, the store it lives in and the access granted when it was opened.

#include <memory>

#include "base/wintypes.h"
#include "registry/store.h"

namespace winplat::registry {

struct OpenKey {
  std::shared_ptr<Store> store;
  KeyId key = 0;
  REGSAM access = 0;
  Hive hive = Hive::current_user;
};

// The hive of a predefined key; false for any other handle.
bool predefined_hive(HKEY hkey, Hive* hive);

// Resolves a handle: ERROR_INVALID_HANDLE for anything that is not an open key, or the store's error
// when the database cannot be opened.
LONG resolve_key(HKEY hkey, OpenKey* key);

HKEY insert_key_handle(OpenKey key);
// False when the handle is not an open key.
bool close_key_handle(HKEY hkey);

}  // namespace winplat::registry
