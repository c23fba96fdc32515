// GetFullPathNameW and GetLongPathNameW: path texts, without touching the files they name (except to check
// that a long name's file is there).

#include <cerrno>
#include <string>
#include <vector>

#include "base/file_info.h"
#include "base/file_paths.h"
#include "base/files.h"
#include "base/text_buffers.h"
#include "base/winplat.h"

namespace files = winplat::files;

namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }
bool is_drive(std::u16string_view path) {
  return path.size() >= 2 && path[1] == u':' && ((path[0] | 0x20) >= u'a' && (path[0] | 0x20) <= u'z');
}

// Joins the components of `rest` under `top` ("C:" or "\\server\share"), resolving "." and "..".
std::u16string join_under(std::u16string top, std::u16string_view rest, bool trailing_separator) {
  std::vector<std::u16string_view> parts;
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t end = pos;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    const std::u16string_view part = rest.substr(pos, end - pos);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  for (const auto part : parts) top += u"\\" + std::u16string(part);
  if (parts.empty() || trailing_separator) top += u'\\';
  return top;
}

// The full Windows path of `path`, taken from the current folder as Windows does.
std::u16string full_path(std::u16string_view path) {
  if (path.starts_with(u"\\\\?\\")) path.remove_prefix(4);
  const bool trailing = !path.empty() && is_separator(path.back());
  const std::u16string current = winplat::current_folder();
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    // \\server\share\...: nothing climbs above the share.
    std::size_t end = 2;
    for (int separators = 0; end < path.size(); ++end) {
      if (is_separator(path[end]) && ++separators == 2) break;
    }
    return join_under(std::u16string(path.substr(0, end)), path.substr(end), trailing);
  }
  if (is_drive(path)) {
    const std::u16string drive{static_cast<char16_t>(path[0] & ~0x20), u':'};
    if (path.size() > 2 && is_separator(path[2])) return join_under(drive, path.substr(2), trailing);
    // "C:name" is relative to the drive's current folder, which only the current drive has.
    const std::u16string base = current[0] == drive[0] ? current.substr(2) : u"";
    return join_under(drive, base + u"\\" + std::u16string(path.substr(2)), trailing);
  }
  const std::u16string drive = current.substr(0, 2);
  if (!path.empty() && is_separator(path[0])) return join_under(drive, path, trailing);
  return join_under(drive, current.substr(2) + u"\\" + std::u16string(path), trailing);
}

}  // namespace

WINBASEAPI DWORD WINAPI GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* file_part) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string full = full_path(name);
  const DWORD result = winplat::copy_or_size<WCHAR>(full, buffer, size);
  if (file_part && result == full.size()) {
    // The last component, unless the path ends with a separator.
    *file_part = full.back() == u'\\' ? nullptr : buffer + full.find_last_of(u'\\') + 1;
  }
  return result;
}

// Names here have no short forms, so the long name is the name itself once the file is found there.
WINBASEAPI DWORD WINAPI GetLongPathNameW(LPCWSTR short_path, LPWSTR long_path, DWORD size) {
  if (!short_path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string path = short_path;
  const auto host = files::host_path(short_path);
  if (!host) return 0;
  if (!files::file_info(*host)) {
    SetLastError(files::error_from_errno(errno, *host));
    return 0;
  }
  return winplat::copy_or_size<WCHAR>(path, long_path, size);
}
