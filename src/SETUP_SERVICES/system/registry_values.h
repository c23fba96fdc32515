#pragma once
// The registry as the system services use it: keys closed when they go out of scope, and texts stored as
// their characters only, without a terminating NUL, which every reader here adds itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "registry/registry.h"

struct RegistryKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

// Opens (or with `create`, creates) a key of HKEY_LOCAL_MACHINE with full access.
LSTATUS OpenMachineKey(const std::u16string& path, bool create, RegistryKey& key);

// A REG_SZ value of the text's characters alone.
LSTATUS WriteTextWithoutNul(HKEY key, const WCHAR* name, const std::u16string& text);

// A text value, whether or not it was stored with its NUL; nothing when it cannot be read.
std::optional<std::u16string> ReadText(HKEY key, const WCHAR* name);

// The system services' number for a failed registry or file call: 7 when access was denied, else 8.
std::int32_t DeniedOrFailed(DWORD error);
