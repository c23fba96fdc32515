#pragma once
// Peers on loopback addresses for the network tests: a UDP responder and TCP ports that never answer.
// They use the host's sockets, independent of the platform's calls under test.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winplat::testing {

// Answers every datagram it receives with the datagrams `answer` gives (sent back to the sender from the
// responder's own address and port) and keeps every datagram it received, in order.
class UdpResponder {
 public:
  using Answer = std::function<std::vector<std::string>(const std::string& datagram)>;
  // `address`: a numeric loopback address; the port is an ephemeral one.
  UdpResponder(std::string_view address, Answer answer);
  ~UdpResponder();
  UdpResponder(const UdpResponder&) = delete;
  UdpResponder& operator=(const UdpResponder&) = delete;

  std::uint16_t port() const;
  // Datagrams to `destination` (a numeric address, "" for every address) and `port` come here, through the
  // machine root's port map.
  void answer_for(std::string_view destination, std::uint16_t port) const;
  std::vector<std::string> received() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A loopback TCP port that never answers: with `refusing`, a socket holds the port without listening, so
// every connection is refused; with `never_accepting`, a listener with the smallest backlog never accepts, so
// that once its backlog is full a connection attempt waits without an answer.
class IdleTcpPort {
 public:
  enum class Kind { refusing, never_accepting };
  explicit IdleTcpPort(Kind kind, std::string_view address = "127.0.0.1");
  ~IdleTcpPort();
  IdleTcpPort(const IdleTcpPort&) = delete;
  IdleTcpPort& operator=(const IdleTcpPort&) = delete;

  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace winplat::testing
