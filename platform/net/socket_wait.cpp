/*
 * Bounds every network wait. WaitDeadline turns a clock-seam span into a real steady-clock time.
 * wait_for_sockets polls the sockets plus an eventfd that the cancellation scope's callback
 * signals. Each pass recomputes the timeout as the lesser of the wait's deadline and the scope's.
 * The scope's end is checked before and after every poll, and an ended scope reports nothing
 * ready.
 */
#include "net/socket_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "base/winplat.h"
#include "net/host_sockets.h"

namespace winplat::net {

WaitDeadline::WaitDeadline(std::int64_t virtual_ms)
    : at_(std::chrono::steady_clock::now() + std::chrono::milliseconds(clock::real_span_ms(virtual_ms))) {}

std::int64_t WaitDeadline::remaining_ms() const {
  // Rounding up keeps 0.4 ms left as a 1 ms wait rather than a 0 ms poll that returns too early.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(at_ - std::chrono::steady_clock::now());
  return std::max<std::int64_t>(left.count(), 0);
}

namespace {

short poll_events(unsigned wanted) {
  short events = 0;
  if (wanted & kReadable) events |= POLLIN;
  if (wanted & kWritable) events |= POLLOUT;
  if (wanted & kExceptional) events |= POLLPRI;
  return events;
}

unsigned ready_for(short revents, unsigned wanted) {
  unsigned ready = 0;
  // A hang-up or an error marks both directions ready, so the following call reports it.
  if (revents & (POLLIN | POLLHUP | POLLERR)) ready |= kReadable;
  if (revents & (POLLOUT | POLLHUP | POLLERR)) ready |= kWritable;
  if (revents & POLLPRI) ready |= kExceptional;
  return ready & wanted;
}

// Inside a cancellation scope a wait also watches an event that the scope's cancellation signals.
class ScopeWake {
 public:
  explicit ScopeWake(const cancellation::ScopeRef& scope) {
    if (!scope) return;
    // If eventfd fails, fd_ stays -1 and no subscription is made. Cancellation is then seen only
    // at the checks around each poll.
    fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ >= 0) subscription_ = cancellation::on_cancel(scope, [fd = fd_] { ::eventfd_write(fd, 1); });
  }
  ~ScopeWake() {
    // The subscription is dropped before closing, so the callback cannot write to a closed,
    // possibly reused, descriptor.
    subscription_ = {};
    if (fd_ >= 0) ::close(fd_);
  }
  ScopeWake(const ScopeWake&) = delete;
  ScopeWake& operator=(const ScopeWake&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  cancellation::Subscription subscription_;
};

// Real milliseconds the next look may wait: up to the wait's own deadline and the scope's.
int timeout_ms(const WaitDeadline& deadline, const cancellation::ScopeRef& scope) {
  using namespace std::chrono;
  std::int64_t left = deadline.remaining_ms();
  if (const auto scope_end = cancellation::deadline(scope)) {
    // For example, with 5000 ms left of the wait and 300 ms left of the scope, the result is 300.
    // A scope deadline already past gives 0.
    left = std::clamp<std::int64_t>(ceil<milliseconds>(*scope_end - steady_clock::now()).count(), 0, left);
  }
  // poll takes an int timeout.
  return static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
}

}  // namespace

int wait_for_sockets(std::span<SocketWait> waits, const WaitDeadline& deadline) {
  const cancellation::ScopeRef scope = cancellation::current();
  const ScopeWake wake(scope);
  std::vector<pollfd> polled(waits.size());
  for (std::size_t i = 0; i < waits.size(); ++i) polled[i] = {waits[i].fd, poll_events(waits[i].wanted), 0};
  // The wake descriptor is appended last, so indices 0..n-1 of polled still match waits.
  if (wake.fd() >= 0) polled.push_back({wake.fd(), POLLIN, 0});
  for (;;) {
    // This check also runs before the first poll, so a scope that has already ended never blocks.
    if (cancellation::ended(scope)) {
      for (SocketWait& wait : waits) wait.ready = 0;
      return 0;
    }
    const int timeout = timeout_ms(deadline, scope);
    const int polled_count = ::poll(polled.data(), polled.size(), timeout);
    // EINTR retries with a freshly computed timeout.
    if (polled_count < 0 && errno == EINTR) continue;
    if (polled_count < 0) return -errno;
    // Looping back lets the check at the top clear every ready field and return 0.
    if (cancellation::ended(scope)) continue;
    int ready_count = 0;
    for (std::size_t i = 0; i < waits.size(); ++i) {
      waits[i].ready = ready_for(polled[i].revents, waits[i].wanted);
      if (waits[i].ready) ++ready_count;
      // An event nobody waits for (a hang-up of a socket waited on for urgent data only) would be reported
      // at once again: that socket sits out the rest of the wait.
      else if (polled[i].revents)
        polled[i].fd = -1;
    }
    // A zero timeout makes this the last look, so the loop cannot spin once the deadline has
    // passed.
    if (ready_count > 0 || timeout == 0) return ready_count;
  }
}

int wait_for_socket(int fd, unsigned wanted, const WaitDeadline& deadline) {
  SocketWait wait{fd, wanted};
  return wait_for_sockets(std::span(&wait, 1), deadline);
}

bool scope_ended() { return cancellation::ended(cancellation::current()); }

cancellation::Subscription shut_down_at_cancel(int fd) {
  // The descriptor is captured by value: whatever holds that number when the cancellation fires is
  // shut down.
  return cancellation::on_cancel(cancellation::current(), [fd] { host::shut_down(fd, 2); });
}

}  // namespace winplat::net
