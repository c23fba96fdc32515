#include "base/resource_directory.h"

#include <cstring>

#include "base/winerror.h"
#include "base/winplat.h"

namespace winplat {
namespace {

constexpr WORD kSublangNeutral = 0;

bool valid_name(const std::uint8_t* base, std::size_t size, std::uint32_t stored) {
  if (!(stored & rsrc::kNameIsString)) return stored <= 0xFFFF;
  const std::size_t offset = stored & ~rsrc::kNameIsString;
  if (offset % 2 != 0 || offset + 2 > size) return false;
  std::uint16_t length;
  std::memcpy(&length, base + offset, 2);
  return offset + 2 + std::size_t{length} * 2 <= size;
}

}  // namespace

ResourceKey ResourceKey::from(LPCWSTR type_or_name) {
  ResourceKey key;
  if (IS_INTRESOURCE(type_or_name)) {
    key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(type_or_name));
    return key;
  }
  const std::u16string_view text(type_or_name, wide_length(type_or_name));
  // "#123" names the integer id 123.
  if (text.size() > 1 && text[0] == u'#') {
    std::uint32_t value = 0;
    bool digits = true;
    for (const char16_t c : text.substr(1)) {
      if (c < u'0' || c > u'9' || value > 0xFFFF) {
        digits = false;
        break;
      }
      value = value * 10 + (c - u'0');
    }
    if (digits && value <= 0xFFFF) {
      key.id = static_cast<WORD>(value);
      return key;
    }
  }
  key.is_id = false;
  key.name = fold_case(text);
  return key;
}

std::optional<ResourceDirectory> ResourceDirectory::open(const void* blob, std::size_t available) {
  const auto* base = static_cast<const std::uint8_t*>(blob);
  if (!base || reinterpret_cast<std::uintptr_t>(base) % alignof(rsrc::BlobEntry) != 0 ||
      available < sizeof(rsrc::BlobHeader)) {
    return std::nullopt;
  }
  rsrc::BlobHeader header;
  std::memcpy(&header, base, sizeof header);
  if (std::memcmp(header.magic, rsrc::kMagic, sizeof header.magic) != 0 || header.total_size > available ||
      header.total_size < sizeof header) {
    return std::nullopt;
  }
  const std::size_t size = header.total_size;
  if (header.entry_count > (size - sizeof header) / sizeof(rsrc::BlobEntry)) return std::nullopt;
  const auto* entries = reinterpret_cast<const rsrc::BlobEntry*>(base + sizeof header);
  for (std::size_t i = 0; i < header.entry_count; ++i) {
    const rsrc::BlobEntry& e = entries[i];
    if (!valid_name(base, size, e.type) || !valid_name(base, size, e.name) || e.data_offset > size ||
        e.data_size > size - e.data_offset) {
      return std::nullopt;
    }
  }
  return ResourceDirectory(base, entries, header.entry_count);
}

bool ResourceDirectory::owns(const void* entry) const {
  const auto address = reinterpret_cast<std::uintptr_t>(entry);
  const auto first = reinterpret_cast<std::uintptr_t>(entries_);
  return address >= first && address < first + count_ * sizeof(rsrc::BlobEntry) &&
         (address - first) % sizeof(rsrc::BlobEntry) == 0;
}

std::u16string_view ResourceDirectory::name_text(std::uint32_t stored) const {
  if (!(stored & rsrc::kNameIsString)) return {};
  const std::size_t offset = stored & ~rsrc::kNameIsString;
  std::uint16_t length;
  std::memcpy(&length, base_ + offset, 2);
  return {reinterpret_cast<const char16_t*>(base_ + offset + 2), length};
}

bool ResourceDirectory::matches(std::uint32_t stored, const ResourceKey& key) const {
  if (key.is_id) return !(stored & rsrc::kNameIsString) && stored == key.id;
  return (stored & rsrc::kNameIsString) && equal_ignoring_case(name_text(stored), key.name);
}

const rsrc::BlobEntry* ResourceDirectory::find(const ResourceKey& type, const ResourceKey& name,
                                               LANGID language, DWORD& error) const {
  bool type_seen = false;
  const rsrc::BlobEntry* candidates[4] = {};  // exact, primary language neutral, LANG_NEUTRAL, any
  for (const rsrc::BlobEntry& e : entries()) {
    if (!matches(e.type, type)) continue;
    type_seen = true;
    if (!matches(e.name, name)) continue;
    if (e.language == language && !candidates[0]) candidates[0] = &e;
    if (e.language == MAKELANGID(PRIMARYLANGID(language), kSublangNeutral) && !candidates[1]) candidates[1] = &e;
    if (e.language == 0 && !candidates[2]) candidates[2] = &e;
    if (!candidates[3]) candidates[3] = &e;
  }
  if (!candidates[3]) {
    error = type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
    return nullptr;
  }
  const bool any_language = PRIMARYLANGID(language) == 0;
  for (int i = 0; i < (any_language ? 4 : 3); ++i) {
    if (candidates[i]) return candidates[i];
  }
  error = ERROR_RESOURCE_LANG_NOT_FOUND;
  return nullptr;
}

}  // namespace winplat
