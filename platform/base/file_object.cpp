#include "base/file_object.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_info.h"
#include "base/file_paths.h"
#include "base/seams.h"
#include "base/share_modes.h"

namespace fs = std::filesystem;

namespace winplat {

FileObject::FileObject(int fd, bool can_read, bool can_write) : fd_(fd), can_read_(can_read), can_write_(can_write) {}

FileObject::~FileObject() { close(fd_); }

bool FileObject::read(void* buffer, DWORD size, DWORD& done) {
  done = 0;
  if (!can_read_) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // Like ReadFile, reads until the request is met or the end of the file.
  while (done < size) {
    const ssize_t got = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EISDIR ? ERROR_INVALID_FUNCTION : ERROR_READ_FAULT);
      return false;
    }
    done += static_cast<DWORD>(got);
  }
  return true;
}

bool FileObject::write(const void* data, DWORD size, DWORD& done) {
  done = 0;
  if (!can_write_) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  while (done < size) {
    const ssize_t put = ::write(fd_, static_cast<const char*>(data) + done, size - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
      return false;
    }
    done += static_cast<DWORD>(put);
  }
  return true;
}

namespace files {
namespace {

Opened failed(DWORD error) { return Opened{nullptr, error, false}; }

// Overwriting a hidden or system file needs the caller to name those attributes again.
bool keeps_hidden_and_system(const FileInfo& existing, DWORD requested) {
  const DWORD guarded = existing.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return (requested & guarded) == guarded;
}

Opened open_folder(const fs::path& host, const OpenRequest& request) {
  const bool opens = (request.flags_and_attributes & FILE_FLAG_BACKUP_SEMANTICS) &&
                     (request.disposition == OPEN_EXISTING || request.disposition == OPEN_ALWAYS);
  if (!opens) return failed(ERROR_ACCESS_DENIED);
  const int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failed(error_from_errno(errno, host));
  return Opened{std::make_shared<FileObject>(fd, false, false), 0, true};
}

}  // namespace

Opened open_file(const fs::path& host, const OpenRequest& request) {
  const DWORD disposition = request.disposition;
  const Rights access = access_rights(request.access);
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
      (disposition == TRUNCATE_EXISTING && !access.write))
    return failed(ERROR_INVALID_PARAMETER);
  const DWORD requested_attributes = request.flags_and_attributes & kStoredAttributes;
  const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;

  ShareGuard guard;
  // An open that changes nothing never looks at the stored attributes nor at the right to write.
  const bool changes = access.write || access.remove || truncates;
  const auto existing = changes ? file_info(host) : file_info_for_reading(host);
  if (existing && existing->directory()) return open_folder(host, request);
  if (existing) {
    if (disposition == CREATE_NEW) return failed(ERROR_FILE_EXISTS);
    if (existing->read_only() && changes) return failed(ERROR_ACCESS_DENIED);
    if (disposition == CREATE_ALWAYS && !keeps_hidden_and_system(*existing, requested_attributes))
      return failed(ERROR_ACCESS_DENIED);
  } else if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
    return failed(error_from_errno(errno, host));
  }
  if ((!existing || changes) && seams::refuses_writes(host))
    return failed(ERROR_ACCESS_DENIED);

  // Created exclusively, opened without truncation: nothing changes before the share check passes.
  const int mode = (access.write || truncates ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  const mode_t permissions = request.owner_only ? 0600 : 0666;
  const int fd = existing ? open(host.c_str(), mode) : open(host.c_str(), mode | O_CREAT | O_EXCL, permissions);
  if (fd < 0) return failed(errno == EEXIST ? ERROR_FILE_EXISTS : error_from_errno(errno, host));
  const Rights share = share_rights(request.share);
  if (existing && !share_compatible(fd, access, share)) {
    close(fd);
    return failed(ERROR_SHARING_VIOLATION);
  }
  record_share(fd, access, share);
  if (existing && truncates && ftruncate(fd, 0) != 0) {
    const int error = errno;
    close(fd);
    return failed(error_from_errno(error, host));
  }
  // New and overwritten files take the caller's attributes, marked for archiving.
  if (!existing || disposition == CREATE_ALWAYS) store_attributes(fd, requested_attributes | FILE_ATTRIBUTE_ARCHIVE);
  return Opened{std::make_shared<FileObject>(fd, access.read, access.write), 0, existing.has_value()};
}

}  // namespace files
}  // namespace winplat
