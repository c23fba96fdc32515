// Icons: a .ico file's images become RT_ICON resources with ids of their own, and its directory becomes
// the RT_GROUP_ICON resource named in the script, pointing at those ids.

#include <cstring>

#include "base/resource_format.h"
#include "byte_buffer.h"
#include "writers.h"

namespace rc {
namespace {

#pragma pack(push, 2)
struct IconFileDir {
  std::uint16_t idReserved;
  std::uint16_t idType;  // 1
  std::uint16_t idCount;
};
struct IconFileEntry {
  std::uint8_t bWidth;
  std::uint8_t bHeight;
  std::uint8_t bColorCount;
  std::uint8_t bReserved;
  std::uint16_t wPlanes;
  std::uint16_t wBitCount;
  std::uint32_t dwBytesInRes;
  std::uint32_t dwImageOffset;
};
#pragma pack(pop)
static_assert(sizeof(IconFileDir) == 6);
static_assert(offsetof(IconFileEntry, dwBytesInRes) == 8 && offsetof(IconFileEntry, dwImageOffset) == 12);
static_assert(sizeof(IconFileEntry) == 16);

}  // namespace

std::vector<CompiledResource> write_icon(const Resource& group, const std::vector<std::uint8_t>& file,
                                         std::uint16_t& next_icon_id) {
  const auto bad = [&](const std::string& why) { return CompileError(group.where, "not a usable .ico file: " + why); };
  IconFileDir dir{};
  if (file.size() < sizeof dir) throw bad("too short");
  std::memcpy(&dir, file.data(), sizeof dir);
  if (dir.idReserved != 0 || dir.idType != 1 || dir.idCount == 0) throw bad("no icon directory");
  if (file.size() < sizeof dir + dir.idCount * sizeof(IconFileEntry)) throw bad("directory is cut short");

  std::vector<CompiledResource> resources;
  ByteBuffer directory;
  const winplat::rsrc::GroupIconDir group_dir{0, 1, dir.idCount};
  directory.bytes(&group_dir, sizeof group_dir);
  for (std::size_t i = 0; i < dir.idCount; ++i) {
    IconFileEntry entry;
    std::memcpy(&entry, file.data() + sizeof dir + i * sizeof entry, sizeof entry);
    if (entry.dwImageOffset > file.size() || entry.dwBytesInRes > file.size() - entry.dwImageOffset) {
      throw bad("image " + std::to_string(i + 1) + " lies outside the file");
    }
    if (next_icon_id == 0xFFFF) throw CompileError(group.where, "too many icon images");
    const std::uint16_t id = next_icon_id++;
    const auto first = file.begin() + entry.dwImageOffset;
    resources.push_back({ResourceId::number(kIconType), ResourceId::number(id), group.language,
                         std::vector<std::uint8_t>(first, first + entry.dwBytesInRes), group.where});
    const winplat::rsrc::GroupIconDirEntry group_entry{entry.bWidth,   entry.bHeight,   entry.bColorCount,
                                                       entry.bReserved, entry.wPlanes,  entry.wBitCount,
                                                       entry.dwBytesInRes, id};
    directory.bytes(&group_entry, sizeof group_entry);
  }
  resources.push_back({group.type, group.name, group.language, directory.take(), group.where});
  return resources;
}

}  // namespace rc
