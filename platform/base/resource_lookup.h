#pragma once
// One resource of a module, found the way FindResourceExW finds it; shared by the resource calls.

#include <cstdint>
#include <optional>
#include <span>

#include "base/resource_format.h"
#include "base/wintypes.h"

namespace winplat {

struct FoundResource {
  const rsrc::BlobEntry* entry;
  std::span<const std::uint8_t> data;
};

// A null module is the program. Sets the last error and answers nothing when there is no such resource.
std::optional<FoundResource> find_resource(HMODULE module, LPCWSTR type, LPCWSTR name, LANGID language);

}  // namespace winplat
