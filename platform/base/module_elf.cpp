#include "base/module_elf.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <string_view>

#include "base/resource_format.h"
#include "base/winerror.h"

namespace fs = std::filesystem;

namespace winplat {
namespace {

// Resource sections beyond this are taken as damage rather than read into memory.
constexpr std::uint64_t kMaxSectionSize = 256u << 20;

class ElfFile {
 public:
  explicit ElfFile(const fs::path& file) : in_(file, std::ios::binary) {
    std::error_code ec;
    size_ = fs::file_size(file, ec);
    if (ec) size_ = 0;
  }
  bool is_open() const { return in_.is_open(); }

  // Reads `count` bytes at `offset`, refusing ranges outside the file.
  bool read(std::uint64_t offset, void* out, std::uint64_t count) {
    if (offset > size_ || count > size_ - offset) return false;
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<std::uint64_t>(in_.gcount()) == count;
  }

  bool read_header(Elf64_Ehdr& header) {
    return read(0, &header, sizeof header) && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB;
  }

 private:
  std::ifstream in_;
  std::uint64_t size_ = 0;
};

}  // namespace

bool is_library_file(const fs::path& file) {
  ElfFile elf(file);
  Elf64_Ehdr header;
  return elf.is_open() && elf.read_header(header) && header.e_type == ET_DYN;
}

std::optional<ResourceSection> read_resource_section(const fs::path& file, DWORD& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = ERROR_FILE_NOT_FOUND;
    return std::nullopt;
  }
  ElfFile elf(file);
  if (!elf.is_open()) {
    error = ERROR_ACCESS_DENIED;
    return std::nullopt;
  }
  error = ERROR_BAD_EXE_FORMAT;
  Elf64_Ehdr header;
  if (!elf.read_header(header)) return std::nullopt;
  ResourceSection section;
  if (header.e_shoff == 0 || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum) return section;
  if (header.e_shentsize != sizeof(Elf64_Shdr)) return std::nullopt;

  std::vector<Elf64_Shdr> headers(header.e_shnum);
  if (!elf.read(header.e_shoff, headers.data(), headers.size() * sizeof(Elf64_Shdr))) return std::nullopt;
  const Elf64_Shdr& names = headers[header.e_shstrndx];
  if (names.sh_size > kMaxSectionSize) return std::nullopt;
  std::vector<char> name_table(names.sh_size);
  if (!elf.read(names.sh_offset, name_table.data(), name_table.size())) return std::nullopt;

  const std::string_view wanted = rsrc::kBlobSection;
  for (const Elf64_Shdr& candidate : headers) {
    if (candidate.sh_name >= name_table.size()) continue;
    const char* name = name_table.data() + candidate.sh_name;
    const std::size_t room = name_table.size() - candidate.sh_name;
    if (strnlen(name, room) != wanted.size() || wanted != std::string_view(name, wanted.size())) continue;
    if (candidate.sh_type != SHT_PROGBITS || candidate.sh_size > kMaxSectionSize) return std::nullopt;
    section.size = candidate.sh_size;
    section.storage.resize((section.size + 7) / 8);
    if (!elf.read(candidate.sh_offset, section.storage.data(), section.size)) return std::nullopt;
    return section;
  }
  return section;
}

}  // namespace winplat
