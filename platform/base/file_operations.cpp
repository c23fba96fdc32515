// Files and folders by name: delete, copy, move or rename, create and remove folders.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/file_info.h"
#include "base/file_object.h"
#include "base/file_paths.h"
#include "base/files.h"
#include "base/seams.h"
#include "base/share_modes.h"
#include "base/winplat.h"

namespace fs = std::filesystem;
namespace files = winplat::files;

namespace {

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Whether the file's current opens refuse `access` to a newcomer.
bool refused_by_opens(const fs::path& host, files::Rights access) {
  const int probe = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (probe < 0) return false;
  const bool compatible = files::share_compatible(probe, access, files::kAllRights);
  close(probe);
  return !compatible;
}

bool same_file(const fs::path& a, const fs::path& b) {
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies a file as CopyFileW does: the source opened for reading beside other readers only, the target opened
// exclusively; attributes and the time of the last write come along. Answers a Win32 error or 0.
DWORD copy_file(const fs::path& from, const fs::path& to, bool fail_if_exists) {
  const auto source = files::open_file(from, {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0});
  if (!source.file) return source.error;
  const auto info = files::file_info(source.file->fd());
  if (!info) return ERROR_READ_FAULT;
  const auto target = files::open_file(
      to, {GENERIC_WRITE, 0, fail_if_exists ? CREATE_NEW : CREATE_ALWAYS, info->attributes & files::kStoredAttributes});
  if (!target.file) return target.error;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    DWORD got = 0;
    DWORD put = 0;
    if (!source.file->read(buffer.data(), static_cast<DWORD>(buffer.size()), got)) return GetLastError();
    if (got == 0) break;
    if (!target.file->write(buffer.data(), got, put)) return GetLastError();
  }
  struct stat st {};
  if (fstat(source.file->fd(), &st) == 0) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    futimens(target.file->fd(), times);
    // Windows runs any file it is asked to: a copied program must stay one here.
    struct stat copied {};
    if ((st.st_mode & 0111) && fstat(target.file->fd(), &copied) == 0) {
      fchmod(target.file->fd(), (copied.st_mode & 07777) | ((copied.st_mode & 0444) >> 2));
    }
  }
  return 0;
}

}  // namespace

WINBASEAPI BOOL WINAPI DeleteFileW(LPCWSTR name) {
  const auto host = files::host_path(name);
  if (!host) return FALSE;
  files::ShareGuard guard;
  const auto info = files::file_info(*host);
  if (!info) return fail(files::error_from_errno(errno, *host));
  if (info->directory() || info->read_only() || winplat::seams::refuses_writes(*host))
    return fail(ERROR_ACCESS_DENIED);
  if (refused_by_opens(*host, {.remove = true})) return fail(ERROR_SHARING_VIOLATION);
  if (unlink(host->c_str()) != 0) return fail(files::error_from_errno(errno, *host));
  return TRUE;
}

WINBASEAPI BOOL WINAPI CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL fail_if_exists) {
  const auto from = files::host_path(existing);
  if (!from) return FALSE;
  const auto to = files::host_path(target);
  if (!to) return FALSE;
  const DWORD error = copy_file(*from, *to, fail_if_exists != FALSE);
  return error ? fail(error) : TRUE;
}

WINBASEAPI BOOL WINAPI MoveFileW(LPCWSTR existing, LPCWSTR target) {
  return MoveFileExW(existing, target, MOVEFILE_COPY_ALLOWED);
}

WINBASEAPI BOOL WINAPI MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags) {
  if (!target || (flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)))
    return fail(ERROR_INVALID_PARAMETER);
  const auto from = files::host_path(existing);
  if (!from) return FALSE;
  const auto to = files::host_path(target);
  if (!to) return FALSE;
  if (winplat::seams::refuses_writes(*from) || winplat::seams::refuses_writes(*to)) return fail(ERROR_ACCESS_DENIED);

  files::ShareGuard guard;
  const auto source = files::file_info(*from);
  if (!source) return fail(files::error_from_errno(errno, *from));
  // Renaming needs delete access to the source; its opens must share it.
  if (!source->directory() && refused_by_opens(*from, {.remove = true})) return fail(ERROR_SHARING_VIOLATION);

  fs::path destination = *to;
  if (same_file(*from, *to)) {
    // The target names the source itself: a change of case only.
    destination = to->parent_path() / winplat::to_utf8(files::last_component(target));
  } else if (const auto replaced = files::file_info(*to)) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return fail(ERROR_ALREADY_EXISTS);
    // A folder is never replaced, nor a read-only file or one whose opens refuse deletion.
    if (replaced->directory() || source->directory() || replaced->read_only() ||
        refused_by_opens(*to, {.remove = true}))
      return fail(ERROR_ACCESS_DENIED);
  }

  if (rename(from->c_str(), destination.c_str()) == 0) {
    if (flags & MOVEFILE_WRITE_THROUGH) sync();
    return TRUE;
  }
  if (errno != EXDEV) return fail(files::error_from_errno(errno, destination));
  // Another volume: files may be copied and the source deleted; folders never move across.
  if (!(flags & MOVEFILE_COPY_ALLOWED) || source->directory()) return fail(ERROR_NOT_SAME_DEVICE);
  const DWORD error = copy_file(*from, destination, !(flags & MOVEFILE_REPLACE_EXISTING));
  if (error) return fail(error);
  unlink(from->c_str());
  return TRUE;
}

WINBASEAPI BOOL WINAPI CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
  const auto host = files::host_path(name);
  if (!host) return FALSE;
  if (winplat::seams::refuses_writes(*host)) return fail(ERROR_ACCESS_DENIED);
  if (mkdir(host->c_str(), 0777) == 0) return TRUE;
  return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : files::error_from_errno(errno, *host));
}

WINBASEAPI BOOL WINAPI RemoveDirectoryW(LPCWSTR name) {
  const auto host = files::host_path(name);
  if (!host) return FALSE;
  const auto info = files::file_info(*host);
  if (!info) return fail(files::error_from_errno(errno, *host));
  if (!info->directory()) return fail(ERROR_DIRECTORY);
  const bool drive_top = winplat::to_windows_path(*host).size() <= 3;
  if (drive_top || info->read_only() || winplat::seams::refuses_writes(*host)) return fail(ERROR_ACCESS_DENIED);
  if (rmdir(host->c_str()) == 0) return TRUE;
  return fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : files::error_from_errno(errno, *host));
}
