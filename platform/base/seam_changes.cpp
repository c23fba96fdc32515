// The root's count of seam writes: eight bytes in <root>/state/seams/.changes, mapped shared by every
// process of the root and counted up atomically.

#include "base/seam_changes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::seams {
namespace {

// Not a seam's name: seam names never start with a dot.
constexpr const char* kCountFile = ".changes";
constexpr std::size_t kCountSize = sizeof(std::uint64_t);
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free, "the count is shared by processes");

struct MappedCount {
  std::string root;                 // the root whose count is mapped
  std::uint64_t serial = 0;         // this process's number for that root; 0 before the first
  std::uint64_t* count = nullptr;   // null when the count could not be mapped
};

std::mutex count_mutex;  // constant-initialised, so usable from any static constructor
// Never destroyed: modules unloaded while the process exits may still trace or read a seam.
MappedCount& mapped = *new MappedCount;
std::uint64_t roots_met = 0;

std::uint64_t* map_count(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  void* view = MAP_FAILED;
  struct stat status {};
  // Growing the file only when it is short keeps a count that another process has already started.
  if (fstat(fd, &status) == 0 &&
      (status.st_size >= static_cast<off_t>(kCountSize) || ftruncate(fd, kCountSize) == 0))
    view = mmap(nullptr, kCountSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return view == MAP_FAILED ? nullptr : static_cast<std::uint64_t*>(view);
}

// The current root's count, mapped anew when the process has moved to another root. Needs count_mutex.
const MappedCount& current_count() {
  // Most processes name their root in the environment: comparing that name spares building the root's path.
  static_assert(kMachineRootVariable.data()[kMachineRootVariable.size()] == '\0', "a terminated literal");
  const char* named = std::getenv(kMachineRootVariable.data());
  if (mapped.serial != 0 && named && *named && mapped.root == named) return mapped;
  const fs::path root = machine_root();
  if (mapped.serial == 0 || mapped.root != root.native()) {
    if (mapped.count) munmap(mapped.count, kCountSize);
    mapped = {root.native(), ++roots_met, map_count(state_folder("seams") / kCountFile)};
  }
  return mapped;
}

}  // namespace

ChangeStamp change_stamp() {
  std::lock_guard lock(count_mutex);
  const MappedCount& count = current_count();
  if (!count.count) return {};
  return {count.serial, std::atomic_ref(*count.count).load(std::memory_order_acquire), true};
}

void note_change() {
  std::lock_guard lock(count_mutex);
  const MappedCount& count = current_count();
  if (count.count) std::atomic_ref(*count.count).fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace winplat::seams
