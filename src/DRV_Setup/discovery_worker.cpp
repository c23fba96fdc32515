// The search on the worker thread: one query per address family to UDP port 515 (IPv4 limited broadcast, IPv6
// link-local all-nodes), then the replies until the network stays quiet or the deadline passes.

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/time.h"
#include "controller_list.h"
#include "controller_record.h"
#include "discovery_reply.h"
#include "net/winsock2.h"
#include "net/ws2tcpip.h"
#include "printer_discovery.h"

namespace {

constexpr char kRequest[] = "JIVPRINTER\n";  // with its NUL: 12 bytes
constexpr ULONGLONG kQuietWindowMs = 250;
constexpr int kDatagramBytes = 1024;
constexpr int kSenderAddressBytes = 128;

// The open query sockets, at most one per family.
struct QuerySockets {
  SOCKET v4 = INVALID_SOCKET;
  SOCKET v6 = INVALID_SOCKET;

  void CloseAll() {
    for (SOCKET* s : {&v4, &v6}) {
      if (*s != INVALID_SOCKET) closesocket(*s);
      *s = INVALID_SOCKET;
    }
  }
};

// Sends the request to the destination of the family; a destination that cannot be resolved gets nothing.
void SendRequest(SOCKET s, int family, const char* destination) {
  ADDRINFOA hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  ADDRINFOA* resolved = nullptr;
  if (getaddrinfo(destination, "515", &hints, &resolved) != 0) return;
  sendto(s, kRequest, sizeof kRequest, 0, resolved->ai_addr, static_cast<int>(resolved->ai_addrlen));
  freeaddrinfo(resolved);
}

// One socket per family the machine has a local address of, each with the request sent. The sockets are not
// bound: the send binds them to an ephemeral port.
QuerySockets SendQueries() {
  QuerySockets sockets;
  ADDRINFOA hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  ADDRINFOA* local = nullptr;
  if (getaddrinfo(nullptr, "0", &hints, &local) != 0) return sockets;
  for (const ADDRINFOA* entry = local; entry; entry = entry->ai_next) {
    SOCKET* slot = entry->ai_family == AF_INET ? &sockets.v4 : entry->ai_family == AF_INET6 ? &sockets.v6 : nullptr;
    if (!slot || *slot != INVALID_SOCKET) continue;
    *slot = socket(entry->ai_family, entry->ai_socktype, entry->ai_protocol);
    if (*slot == INVALID_SOCKET) continue;
    if (entry->ai_family == AF_INET) {
      const BOOL on = TRUE;
      setsockopt(*slot, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
      SendRequest(*slot, AF_INET, "255.255.255.255");
    } else {
      SendRequest(*slot, AF_INET6, "FF02::1");
    }
  }
  freeaddrinfo(local);
  return sockets;
}

// One character per byte, as the C locale converts.
std::u16string Widened(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  std::transform(bytes.begin(), bytes.end(), text.begin(),
                 [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
  return text;
}

// The sender's name (`flags` 0) or numeric address (NI_NUMERICHOST); nothing when the name-info service has
// none.
std::optional<std::string> SenderName(const sockaddr_storage& sender, int senderLength, int flags) {
  char host[NI_MAXHOST] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&sender), static_cast<socklen_t>(senderLength), host,
                  sizeof host, nullptr, 0, flags) != 0) {
    return std::nullopt;
  }
  return std::string(host);
}

WCHAR* ControllerTextOf(const std::optional<std::string>& name) {
  return name ? NewControllerText(Widened(*name)) : nullptr;
}

// The numeric addresses of the senders whose reply this search has listed: a controller is listed once,
// however often it answers. A search ends once it has listed as many controllers as a list holds.
using ListedSenders = std::set<std::optional<std::string>>;

// Receives one datagram and hands an accepted reply with its sender to the sink; anything else, and a further
// reply of a listed sender, is dropped.
void ReadReply(SOCKET s, IControllerList* sink, ListedSenders& listed) {
  char datagram[kDatagramBytes];
  sockaddr_storage sender{};
  int senderLength = kSenderAddressBytes;
  const int received =
      recvfrom(s, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
  if (received == SOCKET_ERROR || received == 0) return;
  if (received == kDatagramBytes) datagram[kDatagramBytes - 1] = '\0';
  const std::string_view bytes(datagram, strnlen(datagram, static_cast<std::size_t>(received)));

  ControllerRecord record{};
  try {
    const std::optional<std::string> address = SenderName(sender, senderLength, NI_NUMERICHOST);
    if (listed.count(address)) return;
    if (ParseDiscoveryReply(Widened(bytes), record) != kReplyAccepted) return;
    record.texts[kControllerHostName] = ControllerTextOf(SenderName(sender, senderLength, 0));
    record.texts[kControllerAddress] = ControllerTextOf(address);
    listed.insert(address);
  } catch (const std::bad_alloc&) {
    // Without memory only this reply is dropped: an exception leaving the worker thread would end the process.
    FreeControllerTexts(record);
    return;
  }
  if (sink) {
    sink->Add(&record);
  } else {
    FreeControllerTexts(record);
  }
}

// Reads replies in windows of 250 ms (shorter at the end) until one stays quiet, the deadline has passed or
// the list is full.
void ReadReplies(const QuerySockets& sockets, ULONGLONG deadline, IControllerList* sink) {
  ListedSenders listed;
  while (listed.size() < static_cast<std::size_t>(kMaxControllers)) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    const ULONGLONG window = std::min(kQuietWindowMs, deadline - now);
    fd_set ready;
    FD_ZERO(&ready);
    for (const SOCKET s : {sockets.v4, sockets.v6}) {
      if (s != INVALID_SOCKET) FD_SET(s, &ready);
    }
    if (ready.fd_count == 0) return;
    timeval span{0, static_cast<long>(window * 1000)};
    if (select(0, &ready, nullptr, nullptr, &span) <= 0) return;
    for (const SOCKET s : {sockets.v4, sockets.v6}) {
      if (s != INVALID_SOCKET && FD_ISSET(s, &ready)) ReadReply(s, sink, listed);
    }
  }
}

}  // namespace

DWORD WINAPI DiscoverWorker(LPVOID parameter) {
  auto* discovery = static_cast<IJivPrinterDiscovery*>(parameter);
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(discovery->GetTimeout(), 0));
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
  QuerySockets sockets = SendQueries();
  ReadReplies(sockets, deadline, discovery->GetControllerSink());
  sockets.CloseAll();
  WSACleanup();
  return 0;
}
