// The resource directory blob: header, sorted entries, the names (each stored once), then the data, each
// piece 8-aligned.

#include <algorithm>
#include <map>

#include "base/resource_format.h"
#include "byte_buffer.h"
#include "base/winplat.h"
#include "writers.h"

namespace rc {
namespace {

namespace fmt = winplat::rsrc;

std::string id_text(const ResourceId& id) {
  return id.is_name ? "\"" + winplat::to_utf8(id.name) + "\"" : std::to_string(id.id);
}

}  // namespace

std::vector<std::uint8_t> write_blob(std::vector<CompiledResource> resources) {
  std::stable_sort(resources.begin(), resources.end(), [](const CompiledResource& a, const CompiledResource& b) {
    return std::tie(a.type, a.name, a.language) < std::tie(b.type, b.name, b.language);
  });
  for (std::size_t i = 1; i < resources.size(); ++i) {
    const CompiledResource& a = resources[i - 1];
    const CompiledResource& b = resources[i];
    if (std::tie(a.type, a.name, a.language) == std::tie(b.type, b.name, b.language)) {
      throw CompileError(b.where, "resource " + id_text(b.name) + " of type " + id_text(b.type) +
                                      " is defined twice (first at " + a.where.file + ":" +
                                      std::to_string(a.where.line) + ")");
    }
  }

  // Names follow the entries, each stored once; then the data.
  ByteBuffer names;
  const std::size_t names_at = sizeof(fmt::BlobHeader) + resources.size() * sizeof(fmt::BlobEntry);
  std::map<std::u16string, std::uint32_t> name_offsets;
  const auto stored = [&](const ResourceId& id) -> std::uint32_t {
    if (!id.is_name) return id.id;
    auto [it, added] = name_offsets.try_emplace(id.name, 0);
    if (added) {
      it->second = static_cast<std::uint32_t>(names_at + names.size()) | fmt::kNameIsString;
      names.u16(static_cast<std::uint16_t>(id.name.size()));
      names.utf16(id.name, false);
    }
    return it->second;
  };
  std::vector<fmt::BlobEntry> entries;
  for (const CompiledResource& resource : resources) {
    if (resource.type.name.size() > 0xFFFF || resource.name.name.size() > 0xFFFF) {
      throw CompileError(resource.where, "resource name is too long");
    }
    entries.push_back({stored(resource.type), stored(resource.name), resource.language, 0, 0, 0});
  }

  ByteBuffer out;
  out.bytes(fmt::kMagic, sizeof fmt::kMagic);
  out.u32(static_cast<std::uint32_t>(entries.size()));
  out.u32(0);  // total size, patched below
  const std::size_t entries_at = out.size();
  for (const fmt::BlobEntry& entry : entries) out.bytes(&entry, sizeof entry);
  const std::vector<std::uint8_t> name_bytes = names.take();
  out.bytes(name_bytes.data(), name_bytes.size());
  for (std::size_t i = 0; i < resources.size(); ++i) {
    out.align(fmt::kDataAlignment);
    const std::size_t entry_at = entries_at + i * sizeof(fmt::BlobEntry);
    out.patch_u32(entry_at + offsetof(fmt::BlobEntry, data_offset), static_cast<std::uint32_t>(out.size()));
    out.patch_u32(entry_at + offsetof(fmt::BlobEntry, data_size), static_cast<std::uint32_t>(resources[i].data.size()));
    out.bytes(resources[i].data.data(), resources[i].data.size());
  }
  if (out.size() >= fmt::kNameIsString) throw CompileError(resources.back().where, "resources are too large");
  out.patch_u32(offsetof(fmt::BlobHeader, total_size), static_cast<std::uint32_t>(out.size()));
  return out.take();
}

}  // namespace rc
