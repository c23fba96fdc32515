#pragma once
// One stream connection to an RPC server, TCP or UNIX-domain, whose every wait ends at a deadline or at the
// end of the calling thread's cancellation scope.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/cancellation.h"
#include "net/socket_wait.h"
#include "rpc/binding_target.h"

namespace winplat::rpc {

enum class Outcome {
  done,
  unreachable,  // refused, no such host or endpoint, or no connection within the deadline
  lost,         // the server closed the connection or it broke
  timed_out,    // the deadline passed
  cancelled,    // the calling thread's cancellation scope ended
};

class Connection {
 public:
  // Connects to the target within the deadline.
  static Outcome open(const BindingTarget& target, const net::WaitDeadline& deadline,
                      std::unique_ptr<Connection>& connection);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Outcome send_all(std::span<const std::uint8_t> bytes, const net::WaitDeadline& deadline);
  Outcome receive_exact(std::span<std::uint8_t> bytes, const net::WaitDeadline& deadline);

 private:
  explicit Connection(int fd);
  // What a wait that ended without the socket being ready means.
  static Outcome unready();

  int fd_;
  cancellation::Subscription shutdown_at_cancel_;
};

}  // namespace winplat::rpc
