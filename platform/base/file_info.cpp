#include "base/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "base/filetime.h"

namespace fs = std::filesystem;

namespace winplat::files {
namespace {

constexpr const char* kAttributeName = "user.winplat.attributes";

// What a file carries without a stored value: a new file is marked for archiving, a folder is plain.
DWORD default_attributes(bool directory) { return directory ? 0 : FILE_ATTRIBUTE_ARCHIVE; }

std::optional<DWORD> parse_stored(const char* text, ssize_t length) {
  if (length <= 0) return std::nullopt;
  DWORD value = 0;
  const auto [end, error] = std::from_chars(text, text + length, value);
  if (error != std::errc() || end != text + length) return std::nullopt;
  return value & kStoredAttributes;
}

FILETIME filetime_of(const struct statx_timestamp& t) { return filetime_from_unix(t.tv_sec, t.tv_nsec); }

FileInfo info_from(const struct statx& st, std::optional<DWORD> stored, bool host_writable) {
  const bool directory = S_ISDIR(st.stx_mode);
  FileInfo info;
  info.attributes = stored.value_or(default_attributes(directory));
  if (directory) info.attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (!host_writable) info.attributes |= FILE_ATTRIBUTE_READONLY;
  if (info.attributes == 0) info.attributes = FILE_ATTRIBUTE_NORMAL;
  info.creation = filetime_of((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
  info.last_access = filetime_of(st.stx_atime);
  info.last_write = filetime_of(st.stx_mtime);
  info.size = directory ? 0 : st.stx_size;
  return info;
}

}  // namespace

std::optional<FileInfo> file_info(const fs::path& host) {
  struct statx st {};
  if (statx(AT_FDCWD, host.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
    return std::nullopt;
  char text[16];
  const ssize_t length = getxattr(host.c_str(), kAttributeName, text, sizeof text);
  const bool writable = faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0;
  return info_from(st, parse_stored(text, length), writable);
}

std::optional<FileInfo> file_info_for_reading(const fs::path& host) {
  struct statx st {};
  if (statx(AT_FDCWD, host.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
    return std::nullopt;
  return info_from(st, std::nullopt, true);
}

std::optional<FileInfo> file_info(int fd) {
  struct statx st {};
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
    return std::nullopt;
  char text[16];
  const ssize_t length = fgetxattr(fd, kAttributeName, text, sizeof text);
  return info_from(st, parse_stored(text, length), true);
}

bool store_attributes(const fs::path& host, DWORD attributes) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) return false;
  const DWORD kept = attributes & kStoredAttributes;
  if (kept == default_attributes(S_ISDIR(st.st_mode))) {
    return removexattr(host.c_str(), kAttributeName) == 0 || errno == ENODATA;
  }
  const std::string text = std::to_string(kept);
  return setxattr(host.c_str(), kAttributeName, text.data(), text.size(), 0) == 0;
}

bool store_attributes(int fd, DWORD attributes) {
  const DWORD kept = attributes & kStoredAttributes;
  if (kept == default_attributes(false)) return fremovexattr(fd, kAttributeName) == 0 || errno == ENODATA;
  const std::string text = std::to_string(kept);
  return fsetxattr(fd, kAttributeName, text.data(), text.size(), 0) == 0;
}

}  // namespace winplat::files
