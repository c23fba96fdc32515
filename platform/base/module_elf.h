#pragma once
// What the platform reads from a module file without loading it: whether it is a loadable library, and
// its resource blob (the .winplat_rsrc section), for version information and data-file modules.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/wintypes.h"

namespace winplat {

// An ELF64 little-endian shared object (a library the dynamic linker can load).
bool is_library_file(const std::filesystem::path& file);

struct ResourceSection {
  std::vector<std::uint64_t> storage;  // 8-aligned copy of the section
  std::size_t size = 0;                // 0: the file has no resources
  const void* data() const { return storage.data(); }
};

// The resource section of an ELF file. Nothing with ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED or
// ERROR_BAD_EXE_FORMAT (not an ELF64 file, or a damaged one) in `error`.
std::optional<ResourceSection> read_resource_section(const std::filesystem::path& file, DWORD& error);

}  // namespace winplat
