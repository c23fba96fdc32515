// Views of file mappings. Each view keeps its mapping alive, as on Windows, until it is unmapped.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "base/mapping.h"
#include "base/named_object.h"
#include "base/winerror.h"

namespace kernel = winplat::kernel;

namespace {

constexpr std::uint64_t kAllocationGranularity = 65536;

struct View {
  std::size_t bytes;
  std::shared_ptr<kernel::KernelObject> mapping;
};

struct Views {
  std::mutex mutex;
  std::map<std::uintptr_t, View> by_base;
};

Views& views() {
  static Views* instance = new Views;  // views may outlive static destruction
  return *instance;
}

LPVOID fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

bool wants_write(DWORD access) { return (access & (FILE_MAP_WRITE | FILE_MAP_COPY)) != 0; }

// The view containing `address`; the caller holds the views' mutex.
std::map<std::uintptr_t, View>::iterator view_at(Views& all, LPCVOID address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  auto it = all.by_base.upper_bound(at);
  if (it == all.by_base.begin()) return all.by_base.end();
  --it;
  return at < it->first + it->second.bytes ? it : all.by_base.end();
}

}  // namespace

WINBASEAPI LPVOID WINAPI MapViewOfFileEx(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low,
                                         SIZE_T bytes, LPVOID base_address) {
  auto object = kernel::lookup(mapping, {kernel::Kind::mapping});
  if (!object) return nullptr;
  const std::uint64_t offset = (static_cast<std::uint64_t>(offset_high) << 32) | offset_low;
  if (offset % kAllocationGranularity != 0) return fail(ERROR_MAPPED_ALIGNMENT);
  if (base_address && reinterpret_cast<std::uintptr_t>(base_address) % kAllocationGranularity != 0) {
    return fail(ERROR_INVALID_ADDRESS);
  }
  std::uint64_t size;
  DWORD protect;
  {
    kernel::Lock lock(object->region());
    const kernel::Slot& slot = lock.slot(object->index());
    size = slot.mapping_size;
    protect = slot.protect;
  }
  if (offset >= size || bytes > size - offset) return fail(ERROR_ACCESS_DENIED);
  if (bytes == 0) bytes = static_cast<SIZE_T>(size - offset);
  const bool copy = (access & FILE_MAP_COPY) && !(access & FILE_MAP_WRITE);
  const bool writable_mapping = protect == PAGE_READWRITE || protect == PAGE_EXECUTE_READWRITE;
  if ((access & FILE_MAP_WRITE) && !writable_mapping) return fail(ERROR_ACCESS_DENIED);

  const auto backing = object->region().mapping_file(object->index(), object->serial());
  const int fd = open(backing.c_str(), (writable_mapping ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return fail(ERROR_ACCESS_DENIED);
  const int protection = wants_write(access) ? PROT_READ | PROT_WRITE : PROT_READ;
  const int flags = (copy ? MAP_PRIVATE : MAP_SHARED) | (base_address ? MAP_FIXED_NOREPLACE : 0);
  void* view = mmap(base_address, bytes, protection, flags, fd, static_cast<off_t>(offset));
  close(fd);
  if (view == MAP_FAILED) return fail(base_address ? ERROR_INVALID_ADDRESS : ERROR_NOT_ENOUGH_MEMORY);
  if (base_address && view != base_address) {
    munmap(view, bytes);  // an older kernel took the address as a hint only
    return fail(ERROR_INVALID_ADDRESS);
  }
  Views& all = views();
  std::lock_guard lock(all.mutex);
  all.by_base[reinterpret_cast<std::uintptr_t>(view)] = View{bytes, std::move(object)};
  return view;
}

WINBASEAPI LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low,
                                       SIZE_T bytes) {
  return MapViewOfFileEx(mapping, access, offset_high, offset_low, bytes, nullptr);
}

WINBASEAPI BOOL WINAPI UnmapViewOfFile(LPCVOID base_address) {
  std::shared_ptr<kernel::KernelObject> mapping;  // released outside the views' lock
  {
    Views& all = views();
    std::lock_guard lock(all.mutex);
    const auto it = all.by_base.find(reinterpret_cast<std::uintptr_t>(base_address));
    if (it == all.by_base.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    munmap(const_cast<void*>(base_address), it->second.bytes);
    mapping = std::move(it->second.mapping);
    all.by_base.erase(it);
  }
  return TRUE;
}

WINBASEAPI BOOL WINAPI FlushViewOfFile(LPCVOID base_address, SIZE_T bytes) {
  Views& all = views();
  std::lock_guard lock(all.mutex);
  const auto it = view_at(all, base_address);
  if (it == all.by_base.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<std::uintptr_t>(base_address) / page * page;
  const std::uintptr_t end = it->first + it->second.bytes;
  const std::uintptr_t to = bytes == 0 ? end : std::min(end, reinterpret_cast<std::uintptr_t>(base_address) + bytes);
  if (msync(reinterpret_cast<void*>(from), to - from, MS_SYNC) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}
