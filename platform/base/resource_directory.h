#pragma once
// A checked view of a module's resource blob (see resource_format.h) and the lookup of one resource by
// type, name and language.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/resource_format.h"
#include "base/wintypes.h"

namespace winplat {

// A resource type or name as the Windows calls take it: MAKEINTRESOURCEW(id), "#123", or a name.
struct ResourceKey {
  bool is_id = true;
  WORD id = 0;
  std::u16string name;  // upper-case, as the compiler stores names

  static ResourceKey from(LPCWSTR type_or_name);
};

class ResourceDirectory {
 public:
  // Checks the blob's magic, sizes and every offset against `available` bytes; nothing when malformed.
  static std::optional<ResourceDirectory> open(const void* blob, std::size_t available);

  // The resource of that type and name in the best language: the language asked for, then its primary
  // language with SUBLANG_NEUTRAL, then LANG_NEUTRAL. A language-neutral request (primary language
  // LANG_NEUTRAL) takes any language after those. Null with ERROR_RESOURCE_TYPE_NOT_FOUND,
  // ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_RESOURCE_LANG_NOT_FOUND in `error`.
  const rsrc::BlobEntry* find(const ResourceKey& type, const ResourceKey& name, LANGID language,
                              DWORD& error) const;

  std::span<const rsrc::BlobEntry> entries() const { return {entries_, count_}; }
  bool owns(const void* entry) const;
  const std::uint8_t* data(const rsrc::BlobEntry& entry) const { return base_ + entry.data_offset; }
  bool matches(std::uint32_t stored, const ResourceKey& key) const;
  // The text of a string type or name (empty for an integer id).
  std::u16string_view name_text(std::uint32_t stored) const;

 private:
  ResourceDirectory(const std::uint8_t* base, const rsrc::BlobEntry* entries, std::size_t count)
      : base_(base), entries_(entries), count_(count) {}

  const std::uint8_t* base_;
  const rsrc::BlobEntry* entries_;
  std::size_t count_;
};

}  // namespace winplat
