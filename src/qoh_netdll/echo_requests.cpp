#include "echo_requests.h"

#include "base/winerror.h"
#include "net/icmpapi.h"

namespace {

constexpr int kAttempts = 4;
constexpr DWORD kTimeoutMs = 500;
constexpr DWORD kIpv4ReplyBytes = 64;
constexpr DWORD kIpv6ReplyBytes = 1040;
constexpr UCHAR kIpv6HopLimit = 255;

// Runs the attempts: `open` makes a handle, `send` sends one echo on it and answers whether it counts as a
// reply. A handle refused for lack of permission on the first attempt means the test cannot be carried out.
template <class Open, class Send>
EchoOutcome Attempt(Open open, Send send) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const HANDLE handle = open();
    if (handle == INVALID_HANDLE_VALUE) {
      return attempt == 0 && GetLastError() == ERROR_ACCESS_DENIED ? EchoOutcome::CannotTest : EchoOutcome::Silent;
    }
    const bool replied = send(handle);
    IcmpCloseHandle(handle);
    if (replied) return EchoOutcome::Answered;
  }
  return EchoOutcome::Silent;
}

}  // namespace

EchoOutcome EchoIpv4(ULONG address) {
  char payload[12] = "JivPingData";
  bool succeeded = false;
  const EchoOutcome outcome = Attempt(IcmpCreateFile, [&](HANDLE handle) {
    alignas(8) BYTE reply[kIpv4ReplyBytes] = {};
    const DWORD replies =
        IcmpSendEcho(handle, address, payload, sizeof payload, nullptr, reply, sizeof reply, kTimeoutMs);
    succeeded = replies > 0 && reinterpret_cast<const ICMP_ECHO_REPLY*>(reply)->Status == IP_SUCCESS;
    return replies > 0;
  });
  if (outcome == EchoOutcome::Answered && !succeeded) return EchoOutcome::Silent;
  return outcome;
}

EchoOutcome EchoIpv6(const sockaddr_in6& destination) {
  char payload[20] = "JivPingData";  // the rest zero
  return Attempt(Icmp6CreateFile, [&](HANDLE handle) {
    sockaddr_in6 source{};
    source.sin6_family = AF_INET6;
    sockaddr_in6 target = destination;
    IP_OPTION_INFORMATION options{};
    options.Ttl = kIpv6HopLimit;
    alignas(8) BYTE reply[kIpv6ReplyBytes] = {};
    return Icmp6SendEcho2(handle, nullptr, nullptr, nullptr, &source, &target, payload, sizeof payload, &options,
                          reply, sizeof reply, kTimeoutMs) > 0;
  });
}
