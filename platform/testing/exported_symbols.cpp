/*
 * Reads a whole file into memory and collects the names of its 64-bit ELF dynamic symbols that are
 * defined, global or weak, and of default visibility. A file that is shorter than an ELF header,
 * is not ELF or is 32-bit gives an empty set. Sections and strings that would reach past the end
 * of the file are skipped, so a damaged file yields fewer names rather than a read out of bounds.
 */
#include "testing/exported_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace winplat::testing {

std::set<std::string> exported_symbols(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  Elf64_Ehdr header;
  if (bytes.size() < sizeof header) return names;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;
  // An index past e_shnum, or a header that would end past the file, yields an all-zero header:
  // its type is not SHT_DYNSYM, and as a string table its size is 0, so every symbol that uses it
  // is skipped.
  const auto section = [&](std::size_t index) {
    Elf64_Shdr s{};
    const std::size_t at = header.e_shoff + index * header.e_shentsize;
    if (index < header.e_shnum && at + sizeof s <= bytes.size()) std::memcpy(&s, bytes.data() + at, sizeof s);
    return s;
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM || symbols.sh_offset + symbols.sh_size > bytes.size()) continue;
    const Elf64_Shdr strings = section(symbols.sh_link);
    if (strings.sh_offset + strings.sh_size > bytes.size()) continue;
    for (std::size_t at = symbols.sh_offset; at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size;
         at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, bytes.data() + at, sizeof symbol);
      const unsigned bind = ELF64_ST_BIND(symbol.st_info);
      // Undefined symbols are imports, local binding is module-internal, and hidden or protected
      // visibility cannot be bound from outside; all three are left out.
      if (symbol.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK) ||
          ELF64_ST_VISIBILITY(symbol.st_other) != STV_DEFAULT || symbol.st_name >= strings.sh_size) {
        continue;
      }
      const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
      // strnlen stops at the end of the string table, so a name that lacks its NUL is cut there
      // instead of reading on.
      names.insert(std::string(name, strnlen(name, strings.sh_size - symbol.st_name)));
    }
  }
  return names;
}

}  // namespace winplat::testing
