#pragma once
// The kernel-object table of one machine root, shared by every process of that root: a file in the state
// folder "objects" that each process holding a kernel object maps. One robust process-shared lock guards it;
// every state change bumps a futex word on which waiters of all processes sleep, so no wake-up is lost.
// Each process that maps the table holds a shared flock on it; the last one to leave removes the file and
// the mapping files, so nothing stays behind once every handle is closed (a crashed process's lock goes
// with it). Processes that die while attached are found by pid and start time and their holds dropped.

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "base/wintypes.h"

namespace winplat::kernel {

enum class Kind : std::uint32_t { free = 0, event = 1, mutex = 2, semaphore = 3, timer = 4, mapping = 5,
                                  process = 6, thread = 7 };

// Slot flags.
constexpr std::uint32_t kSignaled = 1;
constexpr std::uint32_t kManualReset = 2;
constexpr std::uint32_t kAbandoned = 4;       // mutex: its owner died holding it
constexpr std::uint32_t kTimerActive = 8;
constexpr std::uint32_t kExitCodeFinal = 16;  // process: the code was set by ExitProcess/TerminateProcess

constexpr std::uint32_t kMaxNameLength = MAX_PATH;

// One kernel object. Fields are grouped by the kinds that use them.
struct Slot {
  std::uint32_t kind;         // Kind
  std::uint32_t serial;       // new each time the slot is taken, so stale references are recognised
  std::uint32_t flags;
  std::uint32_t name_length;  // 0: unnamed
  // mutex
  std::int32_t owner_pid;     // 0: not owned
  std::int32_t owner_tid;
  std::uint64_t owner_start;
  std::uint32_t recursion;
  // semaphore
  std::int32_t count;
  std::int32_t maximum;
  // event (PulseEvent releases the waiters present at that moment)
  std::uint32_t waiters;
  std::uint32_t pulse_serial;
  std::uint32_t pulse_tokens;
  // waitable timer, in virtual wall-clock milliseconds
  std::int64_t due_ms;
  std::int32_t period_ms;
  // file mapping
  std::uint32_t protect;
  std::uint64_t mapping_size;
  // process and thread
  std::int32_t subject_pid;
  std::int32_t subject_tid;
  std::uint64_t subject_start;
  std::int32_t reaper_pid;    // the parent that collects the exit status; 0: none
  std::uint32_t exit_code;
  std::uint64_t reaper_start;
  std::int32_t priority;
  std::uint32_t fire_count;   // waitable timer: how often it fell due (for completion routines)
  char16_t name[kMaxNameLength];
};
static_assert(offsetof(Slot, kind) == 0 && offsetof(Slot, serial) == 4 && offsetof(Slot, flags) == 8);
static_assert(offsetof(Slot, name_length) == 12 && offsetof(Slot, owner_pid) == 16);
static_assert(offsetof(Slot, owner_tid) == 20 && offsetof(Slot, owner_start) == 24);
static_assert(offsetof(Slot, recursion) == 32 && offsetof(Slot, count) == 36 && offsetof(Slot, maximum) == 40);
static_assert(offsetof(Slot, waiters) == 44 && offsetof(Slot, pulse_serial) == 48);
static_assert(offsetof(Slot, pulse_tokens) == 52 && offsetof(Slot, due_ms) == 56);
static_assert(offsetof(Slot, period_ms) == 64 && offsetof(Slot, protect) == 68);
static_assert(offsetof(Slot, mapping_size) == 72 && offsetof(Slot, subject_pid) == 80);
static_assert(offsetof(Slot, subject_tid) == 84 && offsetof(Slot, subject_start) == 88);
static_assert(offsetof(Slot, reaper_pid) == 96 && offsetof(Slot, exit_code) == 100);
static_assert(offsetof(Slot, reaper_start) == 104 && offsetof(Slot, priority) == 112);
static_assert(offsetof(Slot, fire_count) == 116 && offsetof(Slot, name) == 120);
static_assert(sizeof(Slot) == 640);

// How many handles (and other references) one process holds on one slot.
struct Holder {
  std::uint32_t slot;
  std::uint32_t count;  // 0: entry unused
  std::int32_t pid;
  std::uint32_t reserved;
  std::uint64_t start;
};
static_assert(offsetof(Holder, slot) == 0 && offsetof(Holder, count) == 4 && offsetof(Holder, pid) == 8);
static_assert(offsetof(Holder, reserved) == 12 && offsetof(Holder, start) == 16 && sizeof(Holder) == 24);

struct Header {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t sequence;     // futex word: bumped on every state change
  std::uint32_t next_serial;
  pthread_mutex_t lock;       // robust, process-shared
};
static_assert(offsetof(Header, magic) == 0 && offsetof(Header, version) == 4);
static_assert(offsetof(Header, sequence) == 8 && offsetof(Header, next_serial) == 12);
static_assert(offsetof(Header, lock) == 16 && sizeof(pthread_mutex_t) == 40 && sizeof(Header) == 56);

constexpr std::uint32_t kSlotCount = 2048;
constexpr std::uint32_t kHolderCount = 4096;
constexpr std::size_t kHeaderBytes = 4096;
constexpr std::size_t kSlotsOffset = kHeaderBytes;
constexpr std::size_t kHoldersOffset = kSlotsOffset + kSlotCount * sizeof(Slot);
constexpr std::size_t kRegionBytes = kHoldersOffset + kHolderCount * sizeof(Holder);

class WINPLAT_VISIBLE Region : public std::enable_shared_from_this<Region> {
 public:
  // The table of the current machine root; null (with the last error set) when it cannot be mapped.
  static std::shared_ptr<Region> current();
  // The table in a given file (a child finds its parent's table this way before anything else runs).
  static std::shared_ptr<Region> at(const std::filesystem::path& file);

  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  ~Region();

  const std::filesystem::path& file() const { return file_; }
  // The file holding the bytes of a page-file mapping in a slot.
  std::filesystem::path mapping_file(std::uint32_t index, std::uint32_t serial) const;

  Header& header() const { return *reinterpret_cast<Header*>(base_); }
  Slot& slot(std::uint32_t index) const { return reinterpret_cast<Slot*>(base_ + kSlotsOffset)[index]; }
  std::uint32_t index_of(const Slot& s) const { return static_cast<std::uint32_t>(&s - &slot(0)); }
  Holder& holder(std::uint32_t index) const { return reinterpret_cast<Holder*>(base_ + kHoldersOffset)[index]; }

 private:
  Region(std::filesystem::path file, int fd, unsigned char* base) : file_(std::move(file)), fd_(fd), base_(base) {}
  static std::shared_ptr<Region> attach(const std::filesystem::path& file);

  std::filesystem::path file_;
  int fd_;
  unsigned char* base_;
};

// Holds a region's lock. State changes made under it wake every waiter when it is released.
class WINPLAT_VISIBLE Lock {
 public:
  explicit Lock(Region& region);
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  Region& region() const { return region_; }
  Slot& slot(std::uint32_t index) const { return region_.slot(index); }
  // Records that a state changed, so waiters re-examine their objects.
  void changed() { changed_ = true; }
  // Releases the lock until a state changes or `real_ms` milliseconds pass (no limit when empty).
  void wait(std::optional<std::int64_t> real_ms);

  // The slot of a named object of any kind.
  std::optional<std::uint32_t> find(std::u16string_view name) const;
  // Takes a free slot for a new object with this process as its first holder; empty when the table is full.
  std::optional<std::uint32_t> allocate(Kind kind, std::u16string_view name);
  // Counts one more reference of this process on a slot; false when the holder table is full.
  bool hold(std::uint32_t index);
  // Drops one reference of this process; the slot is freed once no live process holds it.
  void release(std::uint32_t index);
  // Drops the holds of processes that died, freeing what only they held.
  void drop_dead_holders();

 private:
  std::optional<std::uint32_t> free_holder() const;
  bool held_by_anyone(std::uint32_t index);
  void free_slot(std::uint32_t index);

  Region& region_;
  bool changed_ = false;
};

}  // namespace winplat::kernel
