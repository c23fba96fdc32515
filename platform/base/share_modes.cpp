#include "base/share_modes.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "base/files.h"
#include "base/winplat.h"

namespace winplat::files {
namespace {

// Marker bytes, one per thing an open does or refuses to others. The order puts what the common opens
// check, and what they record, next to each other (a read open sharing reading checks bytes 0-2 and
// records bytes 3-5), so that each takes one lock call instead of one per byte.
constexpr off_t kMarkers = off_t{1} << 62;
enum Marker : unsigned { writes, removes, refuses_read, reads, refuses_remove, refuses_write, kMarkerCount };
using MarkerSet = unsigned;
constexpr MarkerSet bit(Marker marker) { return MarkerSet{1} << marker; }

thread_local int guard_depth = 0;

// The guard's lock file stays open for the process (one open and close less per guarded call): threads
// take turns on the mutex, processes on the file's lock. A new machine root opens it afresh, and so does
// a forked child, which would otherwise share its parent's open file and with it the parent's lock.
struct GuardFile {
  std::mutex mutex;
  std::string path;  // the rest under the mutex
  int fd = -1;
};

void drop_descriptor(GuardFile& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
}

GuardFile& guard_file();

void hold_for_fork() { guard_file().mutex.lock(); }
void release_in_parent() { guard_file().mutex.unlock(); }
void release_in_child() {
  drop_descriptor(guard_file());
  guard_file().mutex.unlock();
}

// Never destroyed: a late destructor may still open a file.
GuardFile& guard_file() {
  static GuardFile* const file = [] {
    auto* made = new GuardFile;
    pthread_atfork(hold_for_fork, release_in_parent, release_in_child);
    return made;
  }();
  return *file;
}

int guard_descriptor(GuardFile& file, const std::string& path) {
  if (file.fd >= 0 && file.path == path) return file.fd;
  drop_descriptor(file);
  file.fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  file.path = path;
  return file.fd;
}

// Opens for attributes only neither meet nor set share modes.
bool asks_for_data(Rights access) { return access.read || access.write || access.remove; }

// Calls `lock_range` with the first byte and the length of each run of adjacent markers in `set`, in
// order, until it answers true; answers whether one did.
template <typename LockRange>
bool for_each_run_until(MarkerSet set, LockRange lock_range) {
  for (unsigned first = 0; first < kMarkerCount; ++first) {
    if (!(set & bit(Marker(first)))) continue;
    unsigned end = first + 1;
    while (end < kMarkerCount && (set & bit(Marker(end)))) ++end;
    if (lock_range(kMarkers + first, off_t(end - first))) return true;
    first = end;
  }
  return false;
}

struct flock marker_lock(short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

bool someone_holds_any(int fd, MarkerSet set) {
  return for_each_run_until(set, [fd](off_t start, off_t length) {
    struct flock probe = marker_lock(F_WRLCK, start, length);
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  });
}

void hold_all(int fd, MarkerSet set) {
  for_each_run_until(set, [fd](off_t start, off_t length) {
    struct flock lock = marker_lock(F_RDLCK, start, length);
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0 && errno == EINTR) {
    }
    return false;  // every run
  });
}

}  // namespace

Rights access_rights(unsigned access) {
  return {(access & (GENERIC_READ | GENERIC_EXECUTE | GENERIC_ALL | FILE_READ_DATA | FILE_EXECUTE)) != 0,
          (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0,
          (access & (DELETE | GENERIC_ALL)) != 0};
}

Rights share_rights(unsigned share) {
  return {(share & FILE_SHARE_READ) != 0, (share & FILE_SHARE_WRITE) != 0, (share & FILE_SHARE_DELETE) != 0};
}

ShareGuard::ShareGuard() {
  if (guard_depth++ > 0) return;
  const auto file = state_folder("files") / "share.lock";
  guard_file().mutex.lock();
  fd_ = guard_descriptor(guard_file(), file.native());
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

ShareGuard::~ShareGuard() {
  if (--guard_depth > 0) return;
  if (fd_ >= 0) flock(fd_, LOCK_UN);
  guard_file().mutex.unlock();
}

bool share_compatible(int fd, Rights access, Rights share) {
  if (!asks_for_data(access)) return true;
  // Refused when someone refuses what this open does, or does what this open refuses.
  const MarkerSet conflicts = (access.read ? bit(refuses_read) : 0) | (access.write ? bit(refuses_write) : 0) |
                              (access.remove ? bit(refuses_remove) : 0) | (share.read ? 0 : bit(reads)) |
                              (share.write ? 0 : bit(writes)) | (share.remove ? 0 : bit(removes));
  return !someone_holds_any(fd, conflicts);
}

void record_share(int fd, Rights access, Rights share) {
  if (!asks_for_data(access)) return;
  hold_all(fd, (access.read ? bit(reads) : 0) | (access.write ? bit(writes) : 0) |
                   (access.remove ? bit(removes) : 0) | (share.read ? 0 : bit(refuses_read)) |
                   (share.write ? 0 : bit(refuses_write)) | (share.remove ? 0 : bit(refuses_remove)));
}

}  // namespace winplat::files
