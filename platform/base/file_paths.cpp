#include "base/file_paths.h"

#include <cerrno>
#include <system_error>

#include "base/winerror.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::files {
namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// Characters no file name may hold; a colon only after a drive letter.
bool forbidden_characters(std::u16string_view path, Wildcards wildcards) {
  if (path.starts_with(u"\\\\?\\")) path.remove_prefix(4);
  const std::size_t separator = path.find_last_of(u"\\/");
  const std::size_t last_part = separator == std::u16string_view::npos ? 0 : separator + 1;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    if (c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|') return true;
    if (c == u':' && i != 1) return true;
    if ((c == u'*' || c == u'?') && (wildcards == Wildcards::refused || i < last_part)) return true;
  }
  return false;
}

}  // namespace

std::optional<fs::path> host_path(LPCWSTR windows_path, Wildcards wildcards) {
  const std::u16string_view path = windows_path ? windows_path : u"";
  if (forbidden_characters(path, wildcards)) {
    SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  auto host = map_path(path);
  if (!host) SetLastError(ERROR_PATH_NOT_FOUND);
  return host;
}

std::optional<fs::path> written_host_path(LPCWSTR windows_path) {
  const std::u16string_view path = windows_path ? windows_path : u"";
  if (forbidden_characters(path, Wildcards::refused)) return std::nullopt;
  return winplat::written_host_path(path);
}

DWORD missing_error(const fs::path& host) {
  std::error_code ec;
  return fs::is_directory(host.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD error_from_errno(int error, const fs::path& host) {
  switch (error) {
    case ENOENT:
      return missing_error(host);
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    default:
      return ERROR_GEN_FAILURE;
  }
}

std::u16string_view last_component(std::u16string_view windows_path) {
  while (!windows_path.empty() && is_separator(windows_path.back())) windows_path.remove_suffix(1);
  const std::size_t cut = windows_path.find_last_of(u"\\/");
  if (cut != std::u16string_view::npos) return windows_path.substr(cut + 1);
  // "C:name" names an entry of the drive's current folder.
  return windows_path.size() >= 2 && windows_path[1] == u':' ? windows_path.substr(2) : windows_path;
}

}  // namespace winplat::files
