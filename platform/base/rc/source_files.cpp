#include "source_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace rc {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// `name` below `folder`, each component matched exactly or else without regard to case.
std::optional<fs::path> resolve(const fs::path& folder, std::string_view name) {
  if (name.empty()) return std::nullopt;
  fs::path current = (name[0] == '/' || name[0] == '\\') ? fs::path("/") : folder;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
    const std::string_view part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      current = current.parent_path();
      continue;
    }
    std::error_code ec;
    fs::path next = current / std::string(part);
    if (!fs::exists(next, ec)) {
      bool found = false;
      for (fs::directory_iterator it(current, ec), last; !ec && it != last; it.increment(ec)) {
        if (same_ignoring_case(it->path().filename().string(), part)) {
          next = it->path();
          found = true;
          break;
        }
      }
      if (!found) return std::nullopt;
    }
    current = next;
  }
  std::error_code ec;
  if (!fs::is_regular_file(current, ec)) return std::nullopt;
  return current;
}

}  // namespace

std::optional<fs::path> SourceFiles::find(std::string_view name, const fs::path& near) const {
  if (auto file = resolve(near, name)) return file;
  return find_in_include_dirs(name);
}

std::optional<fs::path> SourceFiles::find_in_include_dirs(std::string_view name) const {
  for (const fs::path& dir : include_dirs_) {
    if (auto file = resolve(dir, name)) return file;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> SourceFiles::read_bytes(const fs::path& file, const Location& where) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CompileError(where, "cannot read " + file.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw CompileError(where, "cannot read " + file.string());
  const fs::path dependency = fs::absolute(file);
  if (std::find(dependencies_.begin(), dependencies_.end(), dependency) == dependencies_.end()) {
    dependencies_.push_back(dependency);
  }
  return bytes;
}

std::string SourceFiles::read_text(const fs::path& file, const Location& where) {
  const std::vector<std::uint8_t> bytes = read_bytes(file, where);
  std::string text(bytes.begin(), bytes.end());
  // A byte order mark is allowed at the start of a UTF-8 script.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

}  // namespace rc
