#pragma once
// What closing a request raises for the thread that may be sending it or reading from it: a flag, and a
// descriptor that turns readable, so that a wait on the request's sockets ends at once.

#include <atomic>

namespace winplat::net {

class HttpCloseSignal {
 public:
  HttpCloseSignal();
  ~HttpCloseSignal();
  HttpCloseSignal(const HttpCloseSignal&) = delete;
  HttpCloseSignal& operator=(const HttpCloseSignal&) = delete;

  // False when the process has no descriptor left for it.
  bool valid() const { return fd_ >= 0; }
  void raise();
  bool raised() const { return raised_; }
  // Readable once raised; waited on beside the sockets.
  int fd() const { return fd_; }

 private:
  std::atomic<bool> raised_{false};
  int fd_;
};

}  // namespace winplat::net
