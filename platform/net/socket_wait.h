#pragma once
// The one place where the network calls block. Every wait of a connect, send, receive, select or ICMP echo
// comes here with its deadline, so that what bounds network waits, or ends them early, acts in one place for
// all: the wait's own deadline, and the deadline and cancellation of the calling thread's cancellation scope.

#include <chrono>
#include <cstdint>
#include <span>

#include "base/cancellation.h"

namespace winplat::net {

// When a wait ends: a span in the clock seam's milliseconds, counted from construction.
class WaitDeadline {
 public:
  explicit WaitDeadline(std::int64_t virtual_ms);
  // Real milliseconds left; 0 once the deadline has passed.
  std::int64_t remaining_ms() const;

 private:
  std::chrono::steady_clock::time_point at_;
};

enum WaitFor : unsigned { kReadable = 1, kWritable = 2, kExceptional = 4 };

struct SocketWait {
  int fd = -1;
  unsigned wanted = 0;  // WaitFor bits
  unsigned ready = 0;   // what the socket turned out ready for
};

// Blocks until a socket is ready for something it wants, or the deadline passes, or the calling thread's
// cancellation scope ends. A hang-up or an error counts as readable and writable, so that the call that
// follows reports it. Answers how many sockets are ready (0 when the deadline or the scope's end came first,
// which includes a scope that had ended before), or -errno.
int wait_for_sockets(std::span<SocketWait> waits, const WaitDeadline& deadline);
int wait_for_socket(int fd, unsigned wanted, const WaitDeadline& deadline);

// Whether the calling thread's cancellation scope has ended: network calls begun then fail at once with
// their time-out error.
bool scope_ended();

// Shuts the host socket down both ways when the calling thread's cancellation scope is cancelled, so that
// whoever waits on it (a library polling it itself) returns; nothing outside a scope. Drop the answer before
// the socket is closed, so that a cancellation can never reach a later socket of the same number.
cancellation::Subscription shut_down_at_cancel(int fd);

}  // namespace winplat::net
