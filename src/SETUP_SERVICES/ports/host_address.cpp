/*
 * Resolves a wide host text to its first IPv4 answer. The text is narrowed to the ANSI code page,
 * Winsock is started for this one call, and getaddrinfo is asked for TCP stream addresses of any
 * family. Only a first answer that is IPv4 counts. Its dotted form either equals the text, which
 * marks the text as numeric, or becomes the address.
 */
#include "ports/host_address.h"

#include <cstring>

#include "base/strings.h"
#include "net/winsock2.h"
#include "net/ws2tcpip.h"

namespace {

constexpr int kAnsiHostBytes = 260;

// The socket library for one resolution.
class SocketLibrary {
 public:
  SocketLibrary() {
    WSADATA data{};
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~SocketLibrary() {
    if (started_) WSACleanup();
  }
  SocketLibrary(const SocketLibrary&) = delete;
  SocketLibrary& operator=(const SocketLibrary&) = delete;

  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace

ResolvedHost ResolveHostAddress(const WCHAR* host) {
  ResolvedHost resolved;
  char ansi[kAnsiHostBytes] = {};
  // A null host, or one whose narrowed form needs more than 259 bytes, fails here and leaves the
  // result empty and not numeric; the last buffer byte always stays zero.
  if (!host || WideCharToMultiByte(CP_ACP, 0, host, -1, ansi, kAnsiHostBytes - 1, nullptr, nullptr) == 0) {
    return resolved;
  }
  // Winsock starts only after the conversion succeeded and is cleaned up on every return below.
  const SocketLibrary library;
  if (!library.started()) return resolved;
  ADDRINFOA hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  ADDRINFOA* answers = nullptr;
  if (getaddrinfo(ansi, nullptr, &hints, &answers) != 0 || !answers) return resolved;
  if (answers->ai_family == AF_INET && answers->ai_addr) {
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(answers->ai_addr);
    const char* dotted = inet_ntoa(ipv4->sin_addr);
    if (dotted) {
      resolved.numeric = std::strcmp(dotted, ansi) == 0;
      if (!resolved.numeric) resolved.address.assign(dotted, dotted + std::strlen(dotted));
    }
  }
  freeaddrinfo(answers);
  return resolved;
}
