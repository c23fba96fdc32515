// String tables: strings are grouped by language into blocks of 16 (block id = id / 16 + 1); each block
// holds 16 counted UTF-16 strings, absent ones with count 0.

#include <array>
#include <map>
#include <optional>
#include <utility>

#include "byte_buffer.h"
#include "writers.h"

namespace rc {

std::vector<CompiledResource> write_string_tables(const std::vector<StringEntry>& strings) {
  struct Block {
    std::array<const StringEntry*, 16> slots{};
    Location where;
  };
  std::map<std::pair<std::uint16_t, std::uint16_t>, Block> blocks;  // (language, block id)
  for (const StringEntry& entry : strings) {
    Block& block = blocks[{entry.language, static_cast<std::uint16_t>(entry.id / 16 + 1)}];
    const StringEntry*& slot = block.slots[entry.id % 16];
    if (slot) {
      throw CompileError(entry.where, "string " + std::to_string(entry.id) + " is defined twice (first at line " +
                                          std::to_string(slot->where.line) + ")");
    }
    if (entry.text.size() > 0xFFFF) throw CompileError(entry.where, "string is too long");
    slot = &entry;
    if (block.where.file.empty()) block.where = entry.where;
  }
  std::vector<CompiledResource> resources;
  for (const auto& [key, block] : blocks) {
    ByteBuffer data;
    for (const StringEntry* slot : block.slots) {
      const std::u16string_view text = slot ? std::u16string_view(slot->text) : std::u16string_view();
      data.u16(static_cast<std::uint16_t>(text.size()));
      data.utf16(text, false);
    }
    resources.push_back({ResourceId::number(kStringType), ResourceId::number(key.second), key.first, data.take(),
                         block.where});
  }
  return resources;
}

}  // namespace rc
