#include "spooler/driver_files.h"

#include <filesystem>
#include <optional>

#include "base/files.h"
#include "base/time.h"
#include "base/winplat.h"
#include "spooler/winspool.h"

namespace fs = std::filesystem;

namespace winplat::spooler {
namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string file_name_of(std::u16string_view path) {
  std::size_t start = path.size();
  while (start > 0 && !is_separator(path[start - 1]) && path[start - 1] != u':') --start;
  return std::u16string(path.substr(start));
}

bool exists(const std::u16string& windows_path) {
  return GetFileAttributesW(windows_path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The Windows path to copy a named file from; none when it cannot be found.
std::optional<std::u16string> source_of(const Environment& environment, std::u16string_view given) {
  const std::u16string name = file_name_of(given);
  if (name.size() != given.size()) {
    if (exists(std::u16string(given))) return std::u16string(given);
    return std::nullopt;
  }
  for (const auto& folder : {driver_directory(environment), driver_version_directory(environment)}) {
    const std::u16string candidate = folder + u"\\" + name;
    if (exists(candidate)) return candidate;
  }
  return std::nullopt;
}

// Whether `target` must be written: it is missing, or `source` was written later.
bool needs_copy(const std::u16string& source, const std::u16string& target) {
  WIN32_FILE_ATTRIBUTE_DATA from{};
  WIN32_FILE_ATTRIBUTE_DATA to{};
  if (!GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &to)) return true;
  if (!GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &from)) return true;
  return CompareFileTime(&from.ftLastWriteTime, &to.ftLastWriteTime) > 0;
}

bool same_file(const std::u16string& a, const std::u16string& b) {
  const auto host_a = map_path(a);
  const auto host_b = map_path(b);
  std::error_code ec;
  return host_a && host_b && fs::equivalent(*host_a, *host_b, ec);
}

// A numbered subfolder of the version folder that does not exist yet ("1", "2", ...).
std::u16string new_subfolder(const Environment& environment) {
  for (unsigned number = 1;; ++number) {
    const std::u16string name = from_utf8(std::to_string(number));
    if (!exists(driver_version_directory(environment) + u"\\" + name)) return name;
  }
}

}  // namespace

DWORD install_driver_files(const Environment& environment, const std::vector<std::u16string>& given, DWORD flags,
                           std::vector<std::u16string>* installed) {
  const std::u16string version_folder = driver_version_directory(environment);
  if (const auto host = map_path(version_folder)) {
    std::error_code ec;
    fs::create_directories(*host, ec);
  }
  std::optional<std::u16string> in_use_folder;
  installed->clear();
  for (const auto& file : given) {
    const auto source = source_of(environment, file);
    if (!source) return ERROR_FILE_NOT_FOUND;
    const std::u16string name = file_name_of(*source);
    const std::u16string target = version_folder + u"\\" + name;
    const bool copy = (flags & APD_COPY_ALL_FILES) || needs_copy(*source, target);
    if (!copy || same_file(*source, target)) {
      installed->push_back(name);
      continue;
    }
    if (CopyFileW(source->c_str(), target.c_str(), FALSE)) {
      installed->push_back(name);
      continue;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return GetLastError();
    // The installed file is in use: the new one waits beside it in a folder of its own.
    if (!in_use_folder) {
      in_use_folder = new_subfolder(environment);
      if (!CreateDirectoryW((version_folder + u"\\" + *in_use_folder).c_str(), nullptr)) return GetLastError();
    }
    const std::u16string relative = *in_use_folder + u"\\" + name;
    if (!CopyFileW(source->c_str(), (version_folder + u"\\" + relative).c_str(), FALSE)) return GetLastError();
    installed->push_back(relative);
  }
  return ERROR_SUCCESS;
}

void delete_driver_files(const Environment& environment, const std::vector<std::u16string>& files) {
  for (const auto& file : files) DeleteFileW((driver_version_directory(environment) + u"\\" + file).c_str());
}

}  // namespace winplat::spooler
