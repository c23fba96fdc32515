#pragma once
// Watches the ICMP echo requests that reach this machine's loopback, through the host's own raw sockets, so
// that a test sees what an echo call put on the wire (independent of the platform's calls it tests).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace winplat::testing {

class EchoRequestCapture {
 public:
  // Starts watching IPv4 and IPv6; available() tells whether the host let it (raw sockets need CAP_NET_RAW).
  EchoRequestCapture();
  ~EchoRequestCapture();
  EchoRequestCapture(const EchoRequestCapture&) = delete;
  EchoRequestCapture& operator=(const EchoRequestCapture&) = delete;

  bool available() const { return v4_ >= 0 && v6_ >= 0; }

  struct Request {
    std::uint8_t hop_limit = 0;  // the time to live (IPv4) or hop limit (IPv6) it arrived with
    std::string payload;
  };
  // The first echo request (IPv6 when `v6`) seen since the capture began that carries `payload`; nothing
  // when none came within the bound.
  std::optional<Request> find(std::string_view payload, bool v6,
                              std::chrono::milliseconds bound = std::chrono::seconds(5)) const;

 private:
  int v4_ = -1;
  int v6_ = -1;
};

}  // namespace winplat::testing
