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

// Marker bytes: what an open does, then what it refuses to others.
constexpr off_t kMarkers = off_t{1} << 62;
enum Marker : off_t { reads, writes, removes, refuses_read, refuses_write, refuses_remove };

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

bool someone_holds(int fd, Marker marker) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kMarkers + marker;
  probe.l_len = 1;
  return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

void hold(int fd, Marker marker) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kMarkers + marker;
  lock.l_len = 1;
  while (fcntl(fd, F_OFD_SETLK, &lock) != 0 && errno == EINTR) {
  }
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
  const bool refused = (access.read && someone_holds(fd, refuses_read)) ||
                       (access.write && someone_holds(fd, refuses_write)) ||
                       (access.remove && someone_holds(fd, refuses_remove));
  const bool in_use = (!share.read && someone_holds(fd, reads)) || (!share.write && someone_holds(fd, writes)) ||
                      (!share.remove && someone_holds(fd, removes));
  return !refused && !in_use;
}

void record_share(int fd, Rights access, Rights share) {
  if (!asks_for_data(access)) return;
  if (access.read) hold(fd, reads);
  if (access.write) hold(fd, writes);
  if (access.remove) hold(fd, removes);
  if (!share.read) hold(fd, refuses_read);
  if (!share.write) hold(fd, refuses_write);
  if (!share.remove) hold(fd, refuses_remove);
}

}  // namespace winplat::files
