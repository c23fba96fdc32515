#pragma once
// The names a shared object exports: the defined symbols of its dynamic symbol table that other modules can
// bind to, read from the file itself.

#include <filesystem>
#include <set>
#include <string>

namespace winplat::testing {

std::set<std::string> exported_symbols(const std::filesystem::path& file);

}  // namespace winplat::testing
