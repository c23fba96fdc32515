#include "base/process_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace winplat::identity {
namespace {

// Reads /proc/<pid>/stat: the state letter and field 22, the start time. The command name in field 2 may
// hold blanks and parentheses, so fields are counted from its last ')'.
bool read_stat(pid_t pid, char& state, std::uint64_t& start) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1024];
  const ssize_t n = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (n <= 0) return false;
  buffer[n] = '\0';
  const char* p = std::strrchr(buffer, ')');
  if (!p || p[1] != ' ') return false;
  p += 2;
  state = *p;
  // p is at field 3; field 22 lies 19 blanks further on.
  for (int field = 3; field < 22; ++field) {
    p = std::strchr(p, ' ');
    if (!p) return false;
    ++p;
  }
  start = std::strtoull(p, nullptr, 10);
  return true;
}

}  // namespace

std::uint64_t start_time(pid_t pid) {
  if (pid <= 0) return 0;
  char state = 0;
  std::uint64_t start = 0;
  if (!read_stat(pid, state, start) || state == 'Z' || state == 'X' || state == 'x') return 0;
  return start == 0 ? 1 : start;  // 0 means "none"; a process started at tick 0 still counts
}

bool alive(pid_t pid, std::uint64_t start) { return start != 0 && start_time(pid) == start; }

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
