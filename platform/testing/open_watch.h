#pragma once
// Tells a test whether anyone opened (or read) a file since the watch began: for checks that a loader never
// follows a reference to a file it was not given.

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

namespace winplat::testing {

class OpenWatch {
 public:
  explicit OpenWatch(const std::filesystem::path& file) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~OpenWatch() { close(fd_); }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool was_opened() const {
    char events[4096];
    return read(fd_, events, sizeof events) > 0;
  }

 private:
  int fd_;
};

}  // namespace winplat::testing
