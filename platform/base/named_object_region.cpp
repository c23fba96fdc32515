#include "base/named_object_region.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/process_identity.h"
#include "base/winerror.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::kernel {
namespace {

constexpr std::uint32_t kMagic = 0x4A424F4B;  // "KOBJ"
constexpr std::uint32_t kVersion = 1;

// Whether the descriptor is still the file at `file` (the last process to leave unlinks it).
bool still_linked(int fd, const fs::path& file) {
  struct stat by_fd {};
  struct stat by_path {};
  return fstat(fd, &by_fd) == 0 && stat(file.c_str(), &by_path) == 0 && by_fd.st_ino == by_path.st_ino &&
         by_fd.st_dev == by_path.st_dev;
}

void remove_mapping_files(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".map") fs::remove(entry.path(), ec);
  }
}

void initialise(Header& header) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&header.lock, &attributes);
  pthread_mutexattr_destroy(&attributes);
  header.version = kVersion;
  header.next_serial = 0;
  std::atomic_ref<std::uint32_t>(header.magic).store(kMagic, std::memory_order_release);
}

void lock_robust(Header& header, bool& changed) {
  if (pthread_mutex_lock(&header.lock) == EOWNERDEAD) {
    // A process died holding the lock; what it was changing is at worst half done, never unsafe to read.
    pthread_mutex_consistent(&header.lock);
    changed = true;
  }
}

void futex_wake_all(std::uint32_t* word) {
  syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void futex_wait(std::uint32_t* word, std::uint32_t expected, std::optional<std::int64_t> real_ms) {
  timespec span{};
  if (real_ms) {
    const std::int64_t ms = *real_ms > 0 ? *real_ms : 0;
    span.tv_sec = static_cast<time_t>(ms / 1000);
    span.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
  }
  syscall(SYS_futex, word, FUTEX_WAIT, expected, real_ms ? &span : nullptr, nullptr, 0);
}

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<Region>> regions;
};

Cache& cache() {
  static Cache* instance = new Cache;  // used from destructors of handles that outlive static objects
  return *instance;
}

}  // namespace

std::shared_ptr<Region> Region::current() { return at(state_folder("objects") / "kernel"); }

std::shared_ptr<Region> Region::at(const fs::path& file) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  auto& slot = c.regions[file.string()];
  if (auto existing = slot.lock()) return existing;
  auto region = attach(file);
  slot = region;
  return region;
}

std::shared_ptr<Region> Region::attach(const fs::path& file) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) break;
    // Whoever gets the exclusive lock is alone: the table is started afresh, since anything in it was
    // left by processes that died.
    const bool alone = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if ((!alone && flock(fd, LOCK_SH) != 0) || !still_linked(fd, file)) {
      close(fd);
      continue;
    }
    if (alone) {
      remove_mapping_files(file.parent_path());
      if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(kRegionBytes)) != 0) {
        close(fd);
        break;
      }
    }
    void* base = mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) {
      close(fd);
      break;
    }
    auto& header = *static_cast<Header*>(base);
    bool usable = true;
    if (alone) {
      initialise(header);
      // Converting to a shared lock lets others in; between the two steps a leaving process may have
      // taken the file away.
      usable = flock(fd, LOCK_SH) == 0 && still_linked(fd, file);
    } else {
      usable = std::atomic_ref<std::uint32_t>(header.magic).load(std::memory_order_acquire) == kMagic &&
               header.version == kVersion;
    }
    if (usable) return std::shared_ptr<Region>(new Region(file, fd, static_cast<unsigned char*>(base)));
    munmap(base, kRegionBytes);
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  SetLastError(ERROR_NO_SYSTEM_RESOURCES);
  return nullptr;
}

Region::~Region() {
  munmap(base_, kRegionBytes);
  // The last process to leave removes the table and the mapping files; while it holds the exclusive lock
  // nobody else can attach.
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0 && still_linked(fd_, file_)) {
    remove_mapping_files(file_.parent_path());
    unlink(file_.c_str());
  }
  close(fd_);
}

fs::path Region::mapping_file(std::uint32_t index, std::uint32_t serial) const {
  return file_.parent_path() / (std::to_string(index) + "-" + std::to_string(serial) + ".map");
}

Lock::Lock(Region& region) : region_(region) { lock_robust(region_.header(), changed_); }

Lock::~Lock() {
  Header& header = region_.header();
  if (changed_) std::atomic_ref<std::uint32_t>(header.sequence).fetch_add(1);
  pthread_mutex_unlock(&header.lock);
  if (changed_) futex_wake_all(&header.sequence);
}

void Lock::wait(std::optional<std::int64_t> real_ms) {
  Header& header = region_.header();
  std::atomic_ref<std::uint32_t> sequence(header.sequence);
  const bool wake = changed_;
  if (wake) sequence.fetch_add(1);
  changed_ = false;
  const std::uint32_t seen = sequence.load();
  pthread_mutex_unlock(&header.lock);
  if (wake) futex_wake_all(&header.sequence);
  futex_wait(&header.sequence, seen, real_ms);
  lock_robust(header, changed_);
}

std::optional<std::uint32_t> Lock::find(std::u16string_view name) const {
  if (name.empty()) return std::nullopt;
  for (std::uint32_t i = 0; i < kSlotCount; ++i) {
    const Slot& s = slot(i);
    if (s.kind != static_cast<std::uint32_t>(Kind::free) && s.name_length == name.size() &&
        std::u16string_view(s.name, s.name_length) == name) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::uint32_t> Lock::allocate(Kind kind, std::u16string_view name) {
  if (name.size() > kMaxNameLength) return std::nullopt;
  for (std::uint32_t i = 0; i < kSlotCount; ++i) {
    Slot& s = slot(i);
    if (s.kind != static_cast<std::uint32_t>(Kind::free)) continue;
    Header& header = region_.header();
    if (++header.next_serial == 0) header.next_serial = 1;
    std::memset(&s, 0, sizeof s);
    s.kind = static_cast<std::uint32_t>(kind);
    s.serial = header.next_serial;
    s.name_length = static_cast<std::uint32_t>(name.size());
    std::copy(name.begin(), name.end(), s.name);
    if (!hold(i)) {
      s.kind = static_cast<std::uint32_t>(Kind::free);
      return std::nullopt;
    }
    return i;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> Lock::free_holder() const {
  for (std::uint32_t i = 0; i < kHolderCount; ++i) {
    if (region_.holder(i).count == 0) return i;
  }
  return std::nullopt;
}

bool Lock::hold(std::uint32_t index) {
  const pid_t pid = identity::own_pid();
  const std::uint64_t start = identity::own_start_time();
  std::optional<std::uint32_t> unused;
  for (std::uint32_t i = 0; i < kHolderCount; ++i) {
    Holder& h = region_.holder(i);
    if (h.count == 0) {
      if (!unused) unused = i;
    } else if (h.slot == index && h.pid == pid && h.start == start) {
      ++h.count;
      return true;
    }
  }
  if (!unused) {
    drop_dead_holders();
    unused = free_holder();
    if (!unused) return false;
  }
  Holder& h = region_.holder(*unused);
  h = Holder{index, 1, pid, 0, start};
  return true;
}

void Lock::release(std::uint32_t index) {
  const pid_t pid = identity::own_pid();
  const std::uint64_t start = identity::own_start_time();
  for (std::uint32_t i = 0; i < kHolderCount; ++i) {
    Holder& h = region_.holder(i);
    if (h.count != 0 && h.slot == index && h.pid == pid && h.start == start) {
      --h.count;
      break;
    }
  }
  if (!held_by_anyone(index)) free_slot(index);
}

bool Lock::held_by_anyone(std::uint32_t index) {
  bool held = false;
  for (std::uint32_t i = 0; i < kHolderCount; ++i) {
    Holder& h = region_.holder(i);
    if (h.count == 0 || h.slot != index) continue;
    if (h.pid == identity::own_pid() || identity::alive(h.pid, h.start)) {
      held = true;
    } else {
      h.count = 0;
    }
  }
  return held;
}

void Lock::drop_dead_holders() {
  struct Verdict {
    pid_t pid;
    std::uint64_t start;
    bool alive;
  };
  std::vector<Verdict> known;
  std::vector<std::uint32_t> orphaned;
  for (std::uint32_t i = 0; i < kHolderCount; ++i) {
    Holder& h = region_.holder(i);
    if (h.count == 0 || h.pid == identity::own_pid()) continue;
    auto it = std::find_if(known.begin(), known.end(),
                           [&](const Verdict& v) { return v.pid == h.pid && v.start == h.start; });
    if (it == known.end()) it = known.insert(known.end(), Verdict{h.pid, h.start, identity::alive(h.pid, h.start)});
    if (!it->alive) {
      h.count = 0;
      orphaned.push_back(h.slot);
    }
  }
  for (const std::uint32_t index : orphaned) {
    if (slot(index).kind != static_cast<std::uint32_t>(Kind::free) && !held_by_anyone(index)) free_slot(index);
  }
}

void Lock::free_slot(std::uint32_t index) {
  Slot& s = slot(index);
  if (s.kind == static_cast<std::uint32_t>(Kind::mapping)) {
    std::error_code ec;
    fs::remove(region_.mapping_file(index, s.serial), ec);
  }
  std::memset(&s, 0, sizeof s);
  changed();
}

}  // namespace winplat::kernel
