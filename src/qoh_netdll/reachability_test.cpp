#include "reachability_test.h"

#include <algorithm>
#include <string>

#include "backchannel_records.h"
#include "base/strings.h"
#include "echo_requests.h"
#include "net/winsock2.h"
#include "net/ws2tcpip.h"
#include "resolution_status.h"
#include "zone_search.h"

namespace {

constexpr int kAnsiHostBytes = 260;
constexpr std::size_t kZoneChars = 4;
constexpr std::size_t kHostChars = 128;
constexpr std::size_t kAnswerChars = 16;

addrinfo StreamHints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = flags;
  return hints;
}

DWORD StartupFailure(int error) {
  if (error == WSASYSNOTREADY) return StatusNetworkUnreachable;
  if (error == WSAEPROCLIM) return StatusOutOfResources;
  return StatusSuccess;
}

DWORD ResolutionFailure(int error) {
  if (error == WSATRY_AGAIN) return StatusNameServiceTemporary;
  return ResolutionFailureStatus(error).value_or(StatusNoHost);
}

// One test of one host: whether its text named a host rather than giving an address decides between 1 and 0
// when no echo comes back.
class HostTest {
 public:
  explicit HostTest(bool hostIsName) : hostIsName_(hostIsName) {}

  DWORD StatusOf(EchoOutcome outcome) const {
    if (outcome == EchoOutcome::Silent) return hostIsName_ ? StatusOffline : StatusNoHost;
    return StatusSuccess;
  }

  // An IPv6 echo of a text resolved here; a text that does not resolve to IPv6 cannot be tested.
  DWORD EchoText(const std::string& text) const {
    const addrinfo hints = StreamHints(0);
    addrinfo* found = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || !found) return StatusSuccess;
    const DWORD result = found->ai_family == AF_INET6
                             ? StatusOf(EchoIpv6(*reinterpret_cast<const sockaddr_in6*>(found->ai_addr)))
                             : static_cast<DWORD>(StatusSuccess);
    freeaddrinfo(found);
    return result;
  }

  // Tries the host under each candidate zone; the first that answers goes into the zone buffer. Without a
  // candidate the zone is empty and the host counts as reachable.
  DWORD SearchZone(const std::string& text, WCHAR* zone) const {
    const std::vector<std::string> zones = CandidateZones();
    if (zones.empty()) {
      zone[0] = u'\0';
      return StatusSuccess;
    }
    DWORD result = StatusSuccess;
    for (const std::string& candidate : zones) {
      result = EchoText(text + "%" + candidate);
      if (result == StatusSuccess) {
        std::fill(zone, zone + kZoneChars, u'\0');
        std::copy_n(candidate.begin(), std::min(candidate.size(), kZoneChars - 1), zone);
        break;
      }
    }
    return result;
  }

  DWORD TestIpv6(std::string text, WCHAR* zone, const sockaddr_in6& resolved) const {
    const std::size_t percent = text.find('%');
    if (zone && percent == std::string::npos) return SearchZone(text, zone);
    const DWORD result = StatusOf(EchoIpv6(resolved));
    if (result == StatusSuccess || !zone) return result;
    text.erase(percent);
    return SearchZone(text, zone);
  }

 private:
  bool hostIsName_;
};

// Moves the zone of "<address>%<zone>" into the zone buffer and leaves the address in the host buffer.
void SplitZone(WCHAR* host, WCHAR* zone) {
  const std::u16string text(host, std::find(host, host + kHostChars, u'\0'));
  const std::size_t percent = text.find(u'%');
  if (percent == std::u16string::npos || percent == 0) return;
  const std::u16string zoneText = text.substr(percent + 1);
  // A zone that does not fit the buffer stays with the host rather than going on cut short.
  if (zoneText.size() > kZoneChars - 1) return;
  std::fill(zone, zone + kZoneChars, u'\0');
  std::copy(zoneText.begin(), zoneText.end(), zone);
  std::fill(host + percent, host + kHostChars, u'\0');
}

// The dotted text of an IPv4 address into the caller's answer buffer.
void WriteIpv4Answer(in_addr address, WCHAR* answer) {
  const char* text = inet_ntoa(address);
  if (!text) return;
  for (std::size_t i = 0; i + 1 < kAnswerChars && text[i] != '\0'; ++i) answer[i] = static_cast<WCHAR>(text[i]);
}

DWORD TestResolvedHost(WCHAR* host, WCHAR* zone, WCHAR* ipv4Answer, const std::string& text, const addrinfo& first,
                       bool hostIsName) {
  const HostTest test(hostIsName);
  if (first.ai_family == AF_INET) {
    const in_addr address = reinterpret_cast<const sockaddr_in*>(first.ai_addr)->sin_addr;
    if (ipv4Answer) WriteIpv4Answer(address, ipv4Answer);
    return test.StatusOf(EchoIpv4(address.s_addr));
  }
  if (zone) SplitZone(host, zone);
  return test.TestIpv6(text, zone, *reinterpret_cast<const sockaddr_in6*>(first.ai_addr));
}

}  // namespace

DWORD RunReachabilityTest(WCHAR* host, WCHAR* zone, WCHAR* ipv4Answer) {
  if (ipv4Answer) std::fill(ipv4Answer, ipv4Answer + kAnswerChars, u'\0');
  WSADATA data;
  if (const int error = WSAStartup(MAKEWORD(2, 2), &data)) return StartupFailure(error);
  char text[kAnsiHostBytes] = {};
  // The caller's buffer holds at most kHostChars characters, terminated or not.
  const int hostLength = static_cast<int>(std::find(host, host + kHostChars, u'\0') - host);
  WideCharToMultiByte(CP_ACP, 0, host, hostLength, text, kAnsiHostBytes - 1, nullptr, nullptr);
  // A text that is no numeric address names a host.
  const addrinfo numericHints = StreamHints(AI_NUMERICHOST);
  addrinfo* found = nullptr;
  const bool hostIsName = getaddrinfo(text, nullptr, &numericHints, &found) == WSAHOST_NOT_FOUND;
  if (found) freeaddrinfo(found);
  found = nullptr;
  const addrinfo hints = StreamHints(0);
  const int error = getaddrinfo(text, nullptr, &hints, &found);
  DWORD result = StatusNoHost;
  if (error != 0 || !found) {
    result = ResolutionFailure(error);
  } else {
    result = TestResolvedHost(host, zone, ipv4Answer, text, *found, hostIsName);
  }
  if (found) freeaddrinfo(found);
  WSACleanup();
  return result;
}
