// CreateFileMappingW and OpenFileMappingW. A mapping's bytes live in a file beside the kernel-object table
// (page-file backed) or are a link there to the mapped file, so any process can open them by the slot.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/mapping.h"
#include "base/named_object.h"
#include "base/winerror.h"

namespace kernel = winplat::kernel;
namespace fs = std::filesystem;

namespace {

bool valid_protection(DWORD page) {
  return page == PAGE_READONLY || page == PAGE_READWRITE || page == PAGE_WRITECOPY || page == PAGE_EXECUTE_READ ||
         page == PAGE_EXECUTE_READWRITE;
}

bool writable_protection(DWORD page) { return page == PAGE_READWRITE || page == PAGE_EXECUTE_READWRITE; }

bool fail(DWORD error) {
  SetLastError(error);
  return false;
}

// The bytes of a page-file mapping: a new file of `size` zero bytes.
bool create_backing(const fs::path& path, std::uint64_t size) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(ERROR_NO_SYSTEM_RESOURCES);
  const bool sized = ftruncate(fd, static_cast<off_t>(size)) == 0;
  close(fd);
  if (!sized) unlink(path.c_str());
  return sized || fail(ERROR_DISK_FULL);
}

// A mapping of an open file: the file's size is the default and grows to a larger writable mapping.
bool prepare_file(int fd, DWORD page, std::uint64_t& size) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail(ERROR_INVALID_HANDLE);
  const auto file_size = static_cast<std::uint64_t>(info.st_size);
  if (size == 0) size = file_size;
  if (size == 0) return fail(ERROR_FILE_INVALID);
  if (size <= file_size) return true;
  if (!writable_protection(page)) return fail(ERROR_ACCESS_DENIED);
  return ftruncate(fd, static_cast<off_t>(size)) == 0 || fail(ERROR_DISK_FULL);
}

bool link_backing(const fs::path& path, int fd) {
  std::error_code ec;
  const fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (ec) return fail(ERROR_INVALID_HANDLE);
  fs::create_symlink(target, path, ec);
  return !ec || fail(ERROR_NO_SYSTEM_RESOURCES);
}

}  // namespace

WINBASEAPI HANDLE WINAPI CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                                            DWORD maximum_size_high, DWORD maximum_size_low, LPCWSTR name) {
  const DWORD page = protect & 0xFFu;
  if (!valid_protection(page)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::uint64_t size = (static_cast<std::uint64_t>(maximum_size_high) << 32) | maximum_size_low;
  int fd = -1;
  if (file != INVALID_HANDLE_VALUE) {
    const auto object = winplat::lookup_handle(file);
    fd = object ? object->inheritable_fd() : -1;
    if (fd < 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    if (!prepare_file(fd, page, size)) return nullptr;
  } else if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string text;
  if (!kernel::object_name(name, text)) return nullptr;
  return kernel::create_object(kernel::Kind::mapping, text, attributes, [&](kernel::Lock& lock, kernel::Slot& slot) {
    slot.mapping_size = size;
    slot.protect = page;
    const fs::path backing = lock.region().mapping_file(lock.region().index_of(slot), slot.serial);
    return fd < 0 ? create_backing(backing, size) : link_backing(backing, fd);
  });
}

WINBASEAPI HANDLE WINAPI OpenFileMappingW(DWORD, BOOL inherit, LPCWSTR name) {
  return kernel::open_object(kernel::Kind::mapping, name, inherit);
}
