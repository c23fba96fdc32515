#include "base/process_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace winplat::identity {
namespace {

// Reads /proc/<pid>/stat: the state letter and field 22, the start time. The command name in field 2 may
// hold blanks and parentheses, so fields are counted from its last ')'. 0 when read, ENOENT when no such
// process exists, another errno when it could not be read.
int read_stat(pid_t pid, char& state, std::uint64_t& start) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ESRCH ? ENOENT : errno;
  char buffer[1024];
  const ssize_t n = read(fd, buffer, sizeof buffer - 1);
  const int read_error = n < 0 ? errno : 0;
  close(fd);
  if (n == 0 || read_error == ESRCH) return ENOENT;  // it ended between the open and the read
  if (n < 0) return read_error;
  buffer[n] = '\0';
  const char* p = std::strrchr(buffer, ')');
  if (!p || p[1] != ' ') return EIO;
  p += 2;
  state = *p;
  // p is at field 3; field 22 lies 19 blanks further on.
  for (int field = 3; field < 22; ++field) {
    p = std::strchr(p, ' ');
    if (!p) return EIO;
    ++p;
  }
  start = std::strtoull(p, nullptr, 10);
  return 0;
}

bool ended(char state) { return state == 'Z' || state == 'X' || state == 'x'; }

// 0 means "none"; a process started at tick 0 still counts.
std::uint64_t start_mark(std::uint64_t start) { return start == 0 ? 1 : start; }

}  // namespace

std::uint64_t start_time(pid_t pid) {
  if (pid <= 0) return 0;
  char state = 0;
  std::uint64_t start = 0;
  if (read_stat(pid, state, start) != 0 || ended(state)) return 0;
  return start_mark(start);
}

bool alive(pid_t pid, std::uint64_t start) {
  if (start == 0 || pid <= 0) return false;
  char state = 0;
  std::uint64_t now = 0;
  const int error = read_stat(pid, state, now);
  // A process that could not be looked at (this one is out of file handles, say) is taken to run, so that
  // nothing of a live process is ever reaped on a failed read.
  if (error != 0) return error != ENOENT;
  return !ended(state) && start_mark(now) == start;
}

pid_t own_pid() { return getpid(); }

std::uint64_t own_start_time() {
  static const std::uint64_t start = start_time(getpid());
  return start;
}

pid_t own_tid() {
  thread_local const pid_t tid = gettid();
  return tid;
}

}  // namespace winplat::identity
