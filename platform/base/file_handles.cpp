// CreateFileW and the calls on file handles.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "base/file_info.h"
#include "base/file_object.h"
#include "base/file_paths.h"
#include "base/files.h"
#include "base/sddl.h"

namespace {

template <class T>
T fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

std::shared_ptr<winplat::FileObject> file_of(HANDLE handle) {
  auto file = winplat::lookup_handle_as<winplat::FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

// Moves a file's position; nothing (last error set, position kept) for one before the start or past `limit`.
std::optional<std::int64_t> seek(const winplat::FileObject& file, std::int64_t distance, DWORD method,
                                 std::int64_t limit = INT64_MAX) {
  std::int64_t base = 0;
  if (method == FILE_CURRENT) {
    base = lseek(file.fd(), 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat st {};
    base = fstat(file.fd(), &st) == 0 ? st.st_size : -1;
  } else if (method != FILE_BEGIN) {
    return fail(ERROR_INVALID_PARAMETER, std::optional<std::int64_t>());
  }
  if (base < 0) return fail(ERROR_INVALID_HANDLE, std::optional<std::int64_t>());
  const std::int64_t target = base + distance;
  if (target < 0) return fail(ERROR_NEGATIVE_SEEK, std::optional<std::int64_t>());
  if (target > limit || lseek(file.fd(), target, SEEK_SET) < 0)
    return fail(ERROR_INVALID_PARAMETER, std::optional<std::int64_t>());
  return target;
}

// A synchronous call given an OVERLAPPED starts at the offset it names.
bool seek_to_overlapped(HANDLE handle, const OVERLAPPED* overlapped) {
  if (!overlapped) return true;
  const auto file = winplat::lookup_handle_as<winplat::FileObject>(handle);
  if (!file) return true;  // streams have no position
  const auto offset = (static_cast<std::int64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset;
  return seek(*file, offset, FILE_BEGIN).has_value();
}

}  // namespace

WINBASEAPI HANDLE WINAPI CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD flags_and_attributes, HANDLE) {
  if (share & ~(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) {
    if (winplat::files::host_path(name)) SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const winplat::files::OpenRequest request{access, share, disposition, flags_and_attributes,
                                            security != nullptr &&
                                                winplat::grants_owner_only(security->lpSecurityDescriptor)};
  // An open that never creates tries the path as written first: most callers name a file in the case it
  // has, and the open's own look at the file then stands for the mapping's. Only a file missing under
  // that name takes the case-insensitive mapping.
  const bool never_creates = disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING;
  std::optional<winplat::files::Opened> opened;
  if (const auto written = never_creates ? winplat::files::written_host_path(name) : std::nullopt) {
    opened = winplat::files::open_file(*written, request);
    if (!opened->file && (opened->error == ERROR_FILE_NOT_FOUND || opened->error == ERROR_PATH_NOT_FOUND))
      opened.reset();
  }
  if (!opened) {
    const auto host = winplat::files::host_path(name);
    if (!host) return INVALID_HANDLE_VALUE;
    opened = winplat::files::open_file(*host, request);
  }
  if (!opened->file) return fail(opened->error, INVALID_HANDLE_VALUE);
  const bool inheritable = security && security->bInheritHandle;
  const HANDLE handle = winplat::insert_handle(opened->file, inheritable);
  const bool reports_existing = opened->existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reports_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

WINBASEAPI BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped) {
  DWORD done = 0;
  if (read) *read = 0;
  const auto stream = winplat::lookup_handle_as<winplat::StreamObject>(file);
  if (!stream) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!seek_to_overlapped(file, overlapped) || !stream->read(buffer, size, done)) return FALSE;
  if (read) *read = done;
  return TRUE;
}

WINBASEAPI BOOL WINAPI WriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  DWORD done = 0;
  if (written) *written = 0;
  const auto stream = winplat::lookup_handle_as<winplat::StreamObject>(file);
  if (!stream) return fail(ERROR_INVALID_HANDLE, FALSE);
  const bool ok = seek_to_overlapped(file, overlapped) && stream->write(data, size, done);
  if (written) *written = done;
  return ok ? TRUE : FALSE;
}

WINBASEAPI DWORD WINAPI SetFilePointer(HANDLE handle, LONG distance, PLONG distance_high, DWORD method) {
  const auto file = file_of(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  // Without a high part the distance is a signed 32-bit number and the result must fit 32 bits.
  const std::int64_t move =
      distance_high
          ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distance_high)) << 32) |
                                      static_cast<std::uint32_t>(distance))
          : distance;
  const auto position = seek(*file, move, method, distance_high ? INT64_MAX : 0xFFFFFFFELL);
  if (!position) return INVALID_SET_FILE_POINTER;
  if (distance_high) *distance_high = static_cast<LONG>(*position >> 32);
  SetLastError(NO_ERROR);  // lets a caller tell a position of 0xFFFFFFFF from a failure
  return static_cast<DWORD>(*position);
}

WINBASEAPI BOOL WINAPI SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method) {
  const auto file = file_of(handle);
  if (!file) return FALSE;
  const auto moved = seek(*file, distance.QuadPart, method);
  if (!moved) return FALSE;
  if (position) position->QuadPart = *moved;
  return TRUE;
}

WINBASEAPI DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD size_high) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (size_high) *size_high = static_cast<DWORD>(static_cast<std::uint64_t>(size.QuadPart) >> 32);
  SetLastError(NO_ERROR);  // lets a caller tell a size of 0xFFFFFFFF from a failure
  return static_cast<DWORD>(size.QuadPart);
}

WINBASEAPI BOOL WINAPI GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
  const auto file = file_of(handle);
  if (!file) return FALSE;
  struct stat st {};
  if (!size || fstat(file->fd(), &st) != 0) return fail(ERROR_INVALID_PARAMETER, FALSE);
  size->QuadPart = st.st_size;
  return TRUE;
}

WINBASEAPI BOOL WINAPI SetEndOfFile(HANDLE handle) {
  const auto file = file_of(handle);
  if (!file) return FALSE;
  if (!file->can_write()) return fail(ERROR_ACCESS_DENIED, FALSE);
  const off_t position = lseek(file->fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->fd(), position) != 0) {
    return fail(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_INVALID_PARAMETER, FALSE);
  }
  return TRUE;
}

WINBASEAPI BOOL WINAPI FlushFileBuffers(HANDLE handle) {
  const auto stream = winplat::lookup_handle_as<winplat::StreamObject>(handle);
  if (!stream) return fail(ERROR_INVALID_HANDLE, FALSE);
  const auto file = std::dynamic_pointer_cast<winplat::FileObject>(stream);
  if (!file) return TRUE;  // pipes hold nothing back
  if (!file->can_write()) return fail(ERROR_ACCESS_DENIED, FALSE);
  return fsync(file->fd()) == 0 ? TRUE : fail(ERROR_WRITE_FAULT, FALSE);
}

WINBASEAPI BOOL WINAPI GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME last_access, LPFILETIME last_write) {
  const auto file = file_of(handle);
  if (!file) return FALSE;
  const auto info = winplat::files::file_info(file->fd());
  if (!info) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (creation) *creation = info->creation;
  if (last_access) *last_access = info->last_access;
  if (last_write) *last_write = info->last_write;
  return TRUE;
}
