#include "base/process_identity.h"

#include <fcntl.h>
#include <unistd.h>

// This glibc's header declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace winplat::identity {
namespace {

// What /proc/<pid>/stat tells of a process.
struct Stat {
  char state = 0;           // field 3
  long threads = 0;         // field 20, the first thread counted until the whole process has ended
  std::uint64_t start = 0;  // field 22
};

// Moves `p` from the start of field `from` to the start of field `to`; false when the text ends first.
bool skip_fields(const char*& p, int from, int to) {
  for (int field = from; field < to; ++field) {
    p = std::strchr(p, ' ');
    if (!p) return false;
    ++p;
  }
  return true;
}

// Reads /proc/<pid>/stat. The command name in field 2 may hold blanks and parentheses, so fields are counted
// from its last ')'. 0 when read, ESRCH when no such process exists, another errno when it could not be read.
int read_stat(pid_t pid, Stat& stat) {
  if (pid <= 0) return ESRCH;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ESRCH : errno;
  char buffer[1024];
  const ssize_t n = read(fd, buffer, sizeof buffer - 1);
  const int read_error = n < 0 ? errno : 0;
  close(fd);
  if (n == 0 || read_error == ESRCH) return ESRCH;  // it was reaped between the open and the read
  if (n < 0) return read_error;
  buffer[n] = '\0';
  const char* p = std::strrchr(buffer, ')');
  if (!p || p[1] != ' ') return EIO;
  p += 2;
  stat.state = *p;
  if (!skip_fields(p, 3, 20)) return EIO;
  stat.threads = std::strtol(p, nullptr, 10);
  if (!skip_fields(p, 20, 22)) return EIO;
  stat.start = std::strtoull(p, nullptr, 10);
  return 0;
}

// A process runs while any of its threads does. When its first thread ends before the others, that thread
// stays in the list as a zombie that still counts the others; the whole process has ended once the zombie
// counts itself alone.
bool runs(const Stat& stat) {
  if (stat.state == 'X' || stat.state == 'x') return false;
  return stat.state != 'Z' || stat.threads > 1;
}

// 0 means "none"; a process started at tick 0 still counts.
std::uint64_t start_mark(std::uint64_t start) { return start == 0 ? 1 : start; }

// presence(), with the reason when it is unknown.
Presence look(pid_t pid, std::uint64_t start, int& error) {
  if (start == 0) return Presence::ended;
  Stat stat;
  error = read_stat(pid, stat);
  if (error == ESRCH) return Presence::ended;
  if (error != 0) return Presence::unknown;
  if (start_mark(stat.start) != start) return Presence::ended;  // another process has the id now
  return runs(stat) ? Presence::runs : Presence::ended;
}

std::atomic<std::uint64_t> own_start{0};  // 0 while unknown

std::optional<std::uint64_t> learn_own_start_time(int& error) {
  const auto start = start_time_with_retries(getpid(), error);
  if (start) own_start.store(*start);
  return start;
}

// Learnt while the library loads, when a file handle is surely free: the loader has just used one.
[[maybe_unused]] const bool own_start_learnt_at_load = [] {
  int error = 0;
  return learn_own_start_time(error).has_value();
}();

}  // namespace

std::optional<std::uint64_t> start_time(pid_t pid, int& error) {
  Stat stat;
  error = read_stat(pid, stat);
  if (error != 0) return std::nullopt;
  return start_mark(stat.start);
}

std::optional<std::uint64_t> start_time_with_retries(pid_t pid, int& error) {
  // File handles other threads hold for a moment are given back soon; 100 ms is enough for that.
  constexpr int kTries = 50;
  for (int tries = 1;; ++tries) {
    auto start = start_time(pid, error);
    if (start || error == ESRCH || tries == kTries) return start;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

Presence presence(pid_t pid, std::uint64_t start) {
  int error = 0;
  return look(pid, start, error);
}

bool alive(pid_t pid, std::uint64_t start) { return presence(pid, start) != Presence::ended; }

int signal_verified(pid_t pid, std::uint64_t start, int signal) {
  if (pid <= 0 || start == 0) return ESRCH;
  // The descriptor names the process that had the id when it was opened. The look comes after: a process that
  // still runs then with the start time asked for had the id already, so the descriptor names it.
  const int pidfd = pidfd_open(pid, 0);
  if (pidfd < 0) return errno;
  int error = 0;
  switch (look(pid, start, error)) {
    case Presence::runs: error = pidfd_send_signal(pidfd, signal, nullptr, 0) == 0 ? 0 : errno; break;
    case Presence::ended: error = ESRCH; break;
    case Presence::unknown: break;
  }
  close(pidfd);
  return error;
}

pid_t own_pid() { return getpid(); }

std::uint64_t own_start_time() {
  if (const std::uint64_t known = own_start.load()) return known;
  int error = 0;
  if (const auto start = learn_own_start_time(error)) return *start;
  std::fprintf(stderr, "process %d ends: it cannot learn its own start time (%s)\n", static_cast<int>(getpid()),
               std::strerror(error));
  std::_Exit(EXIT_FAILURE);
}

pid_t own_tid() {
  thread_local const pid_t tid = gettid();
  return tid;
}

}  // namespace winplat::identity
