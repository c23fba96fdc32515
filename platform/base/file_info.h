#pragma once
// The Windows view of host files: attributes, times and sizes. The attributes a host file system has no
// place for (hidden, system, temporary, read-only ...) are kept in an extended attribute of the file, so
// they follow the file through renames.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/files.h"

namespace winplat::files {

// The attributes kept per file; the directory bit comes from the host.
constexpr DWORD kStoredAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

struct FileInfo {
  DWORD attributes = 0;
  FILETIME creation{};
  FILETIME last_access{};
  FILETIME last_write{};
  std::uint64_t size = 0;

  bool directory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool read_only() const { return (attributes & FILE_ATTRIBUTE_READONLY) != 0; }
};

// Of a file or folder by path (a host file we may not write counts as read-only); nothing with errno set.
std::optional<FileInfo> file_info(const std::filesystem::path& host);
// The same without the stored attributes and the write check (attributes then as for a plain, writable
// file): for an open that changes nothing, which asks only whether the entry is there and is a folder.
std::optional<FileInfo> file_info_for_reading(const std::filesystem::path& host);
// Of the file behind an open descriptor.
std::optional<FileInfo> file_info(int fd);

// Keeps the kStoredAttributes bits of `attributes` for a file or folder; false with errno set.
bool store_attributes(const std::filesystem::path& host, DWORD attributes);
bool store_attributes(int fd, DWORD attributes);

}  // namespace winplat::files
