/*
 * Locates a named section's bytes in an ELF64 little-endian file image held in memory.
 * read_sections checks the ELF header and copies the section header table out of the image.
 * find_section then walks those headers in file order and reads each name through table_string
 * from the section-name string table. The first header whose name matches decides the answer.
 * Every offset and size taken from the file is checked against the image size before it is used,
 * and any failure answers nothing rather than throwing.
 */
#include "elf_section.h"

#include <elf.h>

#include <cstring>

namespace version_stamp {
namespace {

template <class T>
bool read_at(const std::vector<std::uint8_t>& image, std::size_t offset, T& out) {
  // Subtracting only after checking the offset means `offset + sizeof(T)` can never overflow. For
  // example, with an image of 100 bytes, offset 96 and an 8-byte T, 4 < 8 gives false.
  if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, image.data() + offset, sizeof(T));
  return true;
}

bool fits(const std::vector<std::uint8_t>& image, std::uint64_t offset, std::uint64_t size) {
  // This uses the same overflow-free form as read_at. An empty range at the very end (offset ==
  // size, size 0) fits.
  return offset <= image.size() && size <= image.size() - offset;
}

// The section headers of a well-formed ELF64 little-endian image, in file order, and which holds their names.
struct Sections {
  std::vector<Elf64_Shdr> headers;
  // Index into `headers` of the string table that holds the section names (e_shstrndx).
  std::size_t names;
};

std::optional<Sections> read_sections(const std::vector<std::uint8_t>& image) {
  Elf64_Ehdr header;
  // The check `e_shstrndx < e_shnum` keeps `names` a valid index, and an image with no sections
  // fails it. The table size is multiplied in 64 bits, and at most 65535 headers of 64 bytes
  // cannot overflow.
  if (!read_at(image, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum ||
      !fits(image, header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr))) {
    return std::nullopt;
  }
  Sections sections{std::vector<Elf64_Shdr>(header.e_shnum), header.e_shstrndx};
  std::memcpy(sections.headers.data(), image.data() + header.e_shoff, sections.headers.size() * sizeof(Elf64_Shdr));
  return sections;
}

// The zero-terminated text at `offset` of a string table section; nothing when it lies outside the table.
std::optional<std::string_view> table_string(const std::vector<std::uint8_t>& image, const Elf64_Shdr& table,
                                             std::uint64_t offset) {
  // The table's own bounds are checked on every call, because a header's offset and size come
  // straight from the file.
  if (!fits(image, table.sh_offset, table.sh_size) || offset >= table.sh_size) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(image.data() + table.sh_offset + offset);
  // strnlen stops at the table's end, so a name missing its terminator ends there instead of
  // reading past the table.
  return std::string_view(text, strnlen(text, table.sh_size - offset));
}

}  // namespace

std::optional<SectionPlace> find_section(const std::vector<std::uint8_t>& image, std::string_view name) {
  const auto sections = read_sections(image);
  if (!sections) return std::nullopt;
  for (const Elf64_Shdr& section : sections->headers) {
    // An unreadable name gives nullopt, which compares unequal to any name, so that section is
    // skipped.
    if (table_string(image, sections->headers[sections->names], section.sh_name) != name) continue;
    // The first section with the name is final: if it is not SHT_PROGBITS or runs past the image,
    // the search answers nothing instead of trying later sections.
    if (section.sh_type != SHT_PROGBITS || !fits(image, section.sh_offset, section.sh_size)) return std::nullopt;
    return SectionPlace{section.sh_offset, section.sh_size};
  }
  return std::nullopt;
}

}  // namespace version_stamp
