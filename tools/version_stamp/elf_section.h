#pragma once
// Where a named section's bytes lie in an ELF64 little-endian file image.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace version_stamp {

struct SectionPlace {
  std::size_t offset;
  std::size_t size;
};

// The section of that name, when the image is a well-formed ELF64 file that has it with bytes in the file.
std::optional<SectionPlace> find_section(const std::vector<std::uint8_t>& image, std::string_view name);

}  // namespace version_stamp
