#pragma once
// The files a resource script reads: the script, its includes and the files its resources name. Names may
// use backslashes and any case, as scripts written on Windows do. Every file read becomes a dependency.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"

namespace rc {

class SourceFiles {
 public:
  explicit SourceFiles(std::vector<std::filesystem::path> include_dirs) : include_dirs_(std::move(include_dirs)) {}

  // A file named in the source: looked for in `near` (the naming file's folder) first, then in the
  // include folders.
  std::optional<std::filesystem::path> find(std::string_view name, const std::filesystem::path& near) const;
  std::optional<std::filesystem::path> find_in_include_dirs(std::string_view name) const;

  std::string read_text(const std::filesystem::path& file, const Location& where);
  std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file, const Location& where);

  const std::vector<std::filesystem::path>& dependencies() const { return dependencies_; }

 private:
  std::vector<std::filesystem::path> include_dirs_;
  std::vector<std::filesystem::path> dependencies_;
};

}  // namespace rc
