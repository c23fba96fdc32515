#include "spooler/driver_files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/files.h"
#include "base/time.h"
#include "base/version.h"
#include "base/winplat.h"
#include "spooler/driver_subfolders.h"
#include "spooler/loaded_drivers.h"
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

// The file version of a file's version resource, major part first; none when the file has none.
std::optional<std::uint64_t> file_version(const std::u16string& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::nullopt;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &length) || !fixed ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  return (std::uint64_t{fixed->dwFileVersionMS} << 32) | fixed->dwFileVersionLS;
}

// Whether `target` must be written: it is missing, or `source` is newer: by file version where both files
// have one, else by the time of the last write.
bool needs_copy(const std::u16string& source, const std::u16string& target) {
  WIN32_FILE_ATTRIBUTE_DATA from{};
  WIN32_FILE_ATTRIBUTE_DATA to{};
  if (!GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &to)) return true;
  if (!GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &from)) return true;
  const auto source_version = file_version(source);
  const auto target_version = file_version(target);
  if (source_version && target_version) return *source_version > *target_version;
  return CompareFileTime(&from.ftLastWriteTime, &to.ftLastWriteTime) > 0;
}

bool same_file(const std::u16string& a, const std::u16string& b) {
  const auto host_a = map_path(a);
  const auto host_b = map_path(b);
  std::error_code ec;
  return host_a && host_b && fs::equivalent(*host_a, *host_b, ec);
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
      in_use_folder = new_numbered_subfolder(environment);
      if (!in_use_folder) return GetLastError();
    }
    const std::u16string relative = *in_use_folder + u"\\" + name;
    if (!CopyFileW(source->c_str(), (version_folder + u"\\" + relative).c_str(), FALSE)) return GetLastError();
    installed->push_back(relative);
  }
  return ERROR_SUCCESS;
}

void delete_driver_files(const Environment& environment, const std::vector<std::u16string>& files) {
  const std::u16string version_folder = driver_version_directory(environment);
  std::optional<std::u16string> in_use_folder;
  for (const auto& file : files) {
    const std::u16string path = version_folder + u"\\" + file;
    if (DeleteFileW(path.c_str()) || GetLastError() != ERROR_SHARING_VIOLATION) continue;
    // A loaded module can be renamed though not deleted, as on Windows: the file in use moves out of the
    // way into a folder of its own, where it stays until nothing holds it.
    if (!in_use_folder) in_use_folder = new_numbered_subfolder(environment);
    if (!in_use_folder) continue;
    const auto from = map_path(path);
    const auto to = map_path(version_folder + u"\\" + *in_use_folder + u"\\" + file_name_of(file));
    if (!from || !to) continue;
    std::error_code ec;
    fs::rename(*from, *to, ec);
    if (!ec) held_driver_file_moved(path);
  }
}

}  // namespace winplat::spooler
