#include "entry/user_language.h"

#include <cstdint>

#include "settings/registry_operations.h"

int UserLanguageIndex(HANDLE printer) {
  CRegistryOperations store(printer);
  std::int32_t settings[3] = {};
  if (store.ReadUserSettings(settings) == ERROR_SUCCESS) return settings[0];
  std::int32_t index = 0;
  if (store.GetLanguageIndex(&index)) return index;
  return 0;
}
