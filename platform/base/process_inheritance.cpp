#include "base/process_inheritance.h"

#include <fcntl.h>

#include <sstream>

#include "base/file_object.h"
#include "base/process_pipe.h"
#include "base/thread_object.h"

namespace winplat::inheritance {
namespace {

std::uintptr_t value_of(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// The object for an inherited kernel-object line, holding the slot for this process.
std::shared_ptr<kernel::KernelObject> adopt_object(const std::shared_ptr<kernel::Region>& region,
                                                   std::uint32_t index, std::uint32_t serial) {
  if (!region || index >= kernel::kSlotCount) return nullptr;
  kernel::Lock lock(*region);
  const kernel::Slot& slot = lock.slot(index);
  if (slot.kind == static_cast<std::uint32_t>(kernel::Kind::free) || slot.serial != serial) return nullptr;
  if (!lock.hold(index)) return nullptr;
  if (slot.kind == static_cast<std::uint32_t>(kernel::Kind::thread)) {
    return std::make_shared<kernel::ThreadObject>(region, lock, index, 0);
  }
  return std::make_shared<kernel::KernelObject>(region, lock, index);
}

// An inherited descriptor stays open across the start of the child only; from then on it is a handle like
// those the child opens itself, which reaches a program the child starts only when that one inherits handles.
int keep_from_own_children(int fd) {
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

}  // namespace

Passed collect() {
  Passed passed;
  std::ostringstream lines;
  std::shared_ptr<kernel::Region> region;
  for (auto& [handle, object] : inheritable_handles()) {
    if (auto kernel_object = std::dynamic_pointer_cast<kernel::KernelObject>(object)) {
      if (region && region != kernel_object->shared_region()) continue;  // another machine root's
      region = kernel_object->shared_region();
      lines << value_of(handle) << " o " << kernel_object->index() << ' ' << kernel_object->serial() << '\n';
      passed.objects.push_back(std::move(kernel_object));
    } else if (const auto file = std::dynamic_pointer_cast<FileObject>(object)) {
      lines << value_of(handle) << " F " << file->fd() << ' ' << file->can_read() << ' ' << file->can_write() << '\n';
      passed.fds.push_back(file->fd());
    } else if (const int fd = object->inheritable_fd(); fd >= 0) {
      lines << value_of(handle) << " f " << fd << '\n';
      passed.fds.push_back(fd);
    }
  }
  const std::string body = lines.str();
  if (!body.empty()) passed.list = (region ? region->file().string() : std::string()) + '\n' + body;
  return passed;
}

void adopt(const char* list) {
  std::istringstream in(list);
  std::string table;
  std::getline(in, table);
  std::shared_ptr<kernel::Region> region;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::uintptr_t value = 0;
    char kind = 0;
    if (!(fields >> value >> kind)) continue;
    std::shared_ptr<HandleObject> object;
    int fd = -1;
    bool can_read = false;
    bool can_write = false;
    std::uint32_t index = 0;
    std::uint32_t serial = 0;
    if (kind == 'F' && fields >> fd >> can_read >> can_write && fd >= 0) {
      object = std::make_shared<FileObject>(keep_from_own_children(fd), can_read, can_write);
    } else if (kind == 'f' && fields >> fd && fd >= 0) {
      object = std::make_shared<PipeStream>(keep_from_own_children(fd));
    } else if (kind == 'o' && fields >> index >> serial && !table.empty()) {
      if (!region) region = kernel::Region::at(table);
      object = adopt_object(region, index, serial);
    }
    if (object) insert_handle_at(reinterpret_cast<HANDLE>(value), std::move(object), true);
  }
}

}  // namespace winplat::inheritance
