// getaddrinfo and GetAddrInfoW with their frees. Both answer from one resolution and build Windows' result
// chain, each entry one allocation with its socket address; a canonical name is allocated apart.

#include <charconv>
#include <optional>
#include <string>
#include <type_traits>

#include "base/winplat.h"
#include "net/name_resolution.h"
#include "net/winsock_calls.h"

namespace net = winplat::net;

namespace {

// Both getaddrinfo forms fill this in, GetAddrInfoW after converting its texts to UTF-8. Without
// hints the defaults stand: family unspecified, any socket type and protocol, no flags.
struct Request {
  const char* node = nullptr;  // UTF-8 (ANSI host names are ASCII)
  const char* service = nullptr;
  int flags = 0;
  int family = AF_UNSPEC;
  int socktype = 0;
  int protocol = 0;
};

// Holds either a nonzero error, which is a Winsock or EAI_ code, with no addresses, or error 0
// with the endpoints. When error is 0, each endpoint already carries the service's port.
struct Answer {
  int error = 0;
  std::vector<net::Endpoint> addresses;
};

// Any other bit in the hints' flags makes answer fail with EAI_BADFLAGS.
constexpr int kKnownFlags = AI_PASSIVE | AI_CANONNAME | AI_NUMERICHOST | AI_NUMERICSERV;

// A null service means port 0. Otherwise the whole text must be a decimal that fits 16 bits: "80"
// gives 80, while "", "80x", " 80" and "70000" give no value.
std::optional<std::uint16_t> port_of(const char* service) {
  if (!service) return 0;
  const std::string_view text(service);
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return port;
}

// The checks run in a fixed order, so a call with several faults gets the first one's code.
// AI_CANONNAME needs a node, because the canonical name is copied from it.
Answer answer(const Request& request) {
  if (!net::winsock_started()) return {WSANOTINITIALISED, {}};
  if (!request.node && !request.service) return {EAI_NONAME, {}};
  if ((request.flags & ~kKnownFlags) || ((request.flags & AI_CANONNAME) && !request.node)) return {EAI_BADFLAGS, {}};
  std::optional<net::Family> family;
  if (request.family == AF_INET)
    family = net::Family::v4;
  else if (request.family == AF_INET6)
    family = net::Family::v6;
  else if (request.family != AF_UNSPEC)
    return {EAI_FAMILY, {}};
  if (request.socktype != 0 && request.socktype != SOCK_STREAM && request.socktype != SOCK_DGRAM)
    return {EAI_SOCKTYPE, {}};
  // Services are numbers only: there is no services database here.
  const auto port = port_of(request.service);
  if (!port) return {EAI_SERVICE, {}};
  Answer result;
  if (request.node) {
    // For AF_UNSPEC the family stays empty, which leaves the choice of families to resolve_host.
    auto resolution = net::resolve_host(request.node, family, (request.flags & AI_NUMERICHOST) != 0);
    if (resolution.error) return {resolution.error, {}};
    result.addresses = std::move(resolution.addresses);
  } else {
    // No node: the loopback addresses, or with AI_PASSIVE the wildcard ones, IPv6 first as on Windows.
    for (const auto each : {net::Family::v6, net::Family::v4}) {
      // AF_INET keeps only the v4 entry; AF_UNSPEC keeps both, v6 first.
      if (family && *family != each) continue;
      result.addresses.push_back((request.flags & AI_PASSIVE) ? net::any_address(each) : net::loopback_address(each));
    }
  }
  // One port goes on every address, the resolved ones as well as the loopback or wildcard ones.
  for (auto& address : result.addresses) address.port = *port;
  return result;
}

// free_chain casts a Record pointer back to its Entry, so record must stay the first member.
// ai_addr points into the same allocation.
template <class Record>
struct Entry {
  Record record;
  sockaddr_storage address;
};

template <class Record>
using CanonicalChar = std::remove_pointer_t<decltype(Record::ai_canonname)>;

// Links the entries in answer order by keeping tail at the last ai_next; an empty answer gives
// null.
template <class Record>
Record* chain_of(const Answer& answer, const Request& request,
                 const std::basic_string<CanonicalChar<Record>>& canonical) {
  Record* head = nullptr;
  Record** tail = &head;
  for (const auto& address : answer.addresses) {
    auto* entry = new Entry<Record>{};
    Record& record = entry->record;
    record.ai_family = net::windows_family(address.family);
    record.ai_socktype = request.socktype;
    record.ai_protocol = request.protocol;
    // length starts at the storage size, 128, and store_endpoint rewrites it to the address's own
    // size, for example 16 for IPv4.
    int length = sizeof entry->address;
    net::store_endpoint(address, reinterpret_cast<sockaddr*>(&entry->address), &length);
    record.ai_addrlen = static_cast<size_t>(length);
    record.ai_addr = reinterpret_cast<sockaddr*>(&entry->address);
    // head is set only at the end of the first pass, so only the first entry gets the canonical
    // name.
    if (!head && (request.flags & AI_CANONNAME)) {
      record.ai_canonname = new CanonicalChar<Record>[canonical.size() + 1];
      std::char_traits<CanonicalChar<Record>>::copy(record.ai_canonname, canonical.c_str(), canonical.size() + 1);
    }
    *tail = &record;
    tail = &record.ai_next;
  }
  return head;
}

// ai_next is read before the entry is deleted. delete[] on a null ai_canonname does nothing, so
// entries without a name need no check.
template <class Record>
void free_chain(Record* record) {
  while (record) {
    Record* next = record->ai_next;
    delete[] record->ai_canonname;
    delete reinterpret_cast<Entry<Record>*>(record);
    record = next;
  }
}

// Windows answers the code and sets it as the thread's error too.
template <class Record, class Canonical>
INT finish(const Request& request, Record** result, Canonical canonical) {
  // A null result pointer fails before anything is resolved.
  if (!result) {
    net::fail(WSAEINVAL);
    return WSAEINVAL;
  }
  *result = nullptr;
  // *result is already null, so on every failure below the caller gets no chain.
  const Answer found = answer(request);
  if (found.error) {
    net::fail(found.error);
    return found.error;
  }
  *result = chain_of<Record>(found, request, canonical(request.node ? request.node : ""));
  return 0;
}

template <class Hints>
void take_hints(const Hints* hints, Request& request) {
  if (!hints) return;
  request.flags = hints->ai_flags;
  request.family = hints->ai_family;
  request.socktype = hints->ai_socktype;
  request.protocol = hints->ai_protocol;
}

}  // namespace

WINBASEAPI INT WSAAPI getaddrinfo(PCSTR pNodeName, PCSTR pServiceName, const ADDRINFOA* pHints, PADDRINFOA* ppResult) {
  Request request{pNodeName, pServiceName};
  take_hints(pHints, request);
  return finish(request, ppResult, [](const char* node) { return std::string(node); });
}

WINBASEAPI VOID WSAAPI freeaddrinfo(PADDRINFOA pAddrInfo) { free_chain(pAddrInfo); }

WINBASEAPI INT WSAAPI GetAddrInfoW(PCWSTR pNodeName, PCWSTR pServiceName, const ADDRINFOW* pHints,
                                   PADDRINFOW* ppResult) {
  // Request holds pointers into these copies, so they must outlive finish. An absent text stays
  // null rather than becoming "", because an empty service fails port_of and an empty node would
  // count as present.
  const std::string node = pNodeName ? winplat::to_utf8(pNodeName) : std::string();
  const std::string service = pServiceName ? winplat::to_utf8(pServiceName) : std::string();
  Request request{pNodeName ? node.c_str() : nullptr, pServiceName ? service.c_str() : nullptr};
  take_hints(pHints, request);
  // The canonical name is the caller's node text converted to UTF-8 and back.
  return finish(request, ppResult, [](const char* node) { return winplat::from_utf8(node); });
}

WINBASEAPI VOID WSAAPI FreeAddrInfoW(PADDRINFOW pAddrInfo) { free_chain(pAddrInfo); }
