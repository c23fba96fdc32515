#include "base/module_search.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/module_table.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat {
namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// The folders a bare name is looked for in, as Windows paths, in search order.
std::vector<std::u16string> search_folders() {
  std::vector<std::u16string> folders = {to_windows_path(program_file().parent_path()), system_folder(),
                                         current_folder()};
  const char* extra = std::getenv("WINPLAT_MODULE_PATH");
  const std::u16string list = extra ? from_utf8(extra) : std::u16string();
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find(u';', start), list.size());
    const std::u16string entry = list.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    // A host path ("/opt/x") is taken in its Windows form; a Windows path stands as it is.
    folders.push_back(entry[0] == u'/' ? to_windows_path(fs::path(to_utf8(entry))) : entry);
  }
  return folders;
}

std::optional<fs::path> existing_file(std::u16string_view windows_path) {
  const auto host = map_path(windows_path);
  std::error_code ec;
  if (!host || !fs::is_regular_file(*host, ec)) return std::nullopt;
  return host;
}

}  // namespace

std::u16string module_file_name(std::u16string_view name) {
  std::size_t start = name.size();
  while (start > 0 && !is_separator(name[start - 1])) --start;
  const std::u16string_view last = name.substr(start);
  if (!last.empty() && last.back() == u'.') return std::u16string(name.substr(0, name.size() - 1));
  if (last.find(u'.') == std::u16string_view::npos) return std::u16string(name) + u".dll";
  return std::u16string(name);
}

bool is_bare_module_name(std::u16string_view name) {
  for (const char16_t c : name) {
    if (is_separator(c) || c == u':') return false;
  }
  return true;
}

std::optional<fs::path> find_module_file(std::u16string_view name) {
  if (name.empty()) return std::nullopt;
  if (!is_bare_module_name(name)) return existing_file(name);
  for (const std::u16string& folder : search_folders()) {
    if (auto file = existing_file(folder + u"\\" + std::u16string(name))) return file;
  }
  return std::nullopt;
}

}  // namespace winplat
