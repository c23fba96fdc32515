// gethostbyname and getnameinfo: names come from the hosts map only.

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "net/name_resolution.h"
#include "net/network_seams.h"
#include "net/winsock_calls.h"

namespace net = winplat::net;

namespace {

// gethostbyname's answer: one per thread, valid until the thread's next call, as on Windows.
struct HostRecord {
  // entry points into the other fields, so all of them must live in the same thread_local object
  // until the thread's next call.
  hostent entry{};
  std::string name;
  // Each address holds four bytes in the endpoint's order, the same bytes inet_addr copies into
  // its value.
  std::vector<std::array<char, 4>> addresses;
  // Holds pointers into addresses plus a null end. It is rebuilt only after addresses stops
  // growing, because growth can move the arrays it points into.
  std::vector<char*> address_list;
  // The aliases list is always empty: a lone null.
  char* aliases[1] = {nullptr};
};

// Copies a text with its terminator; false when the buffer is too small.
bool copy_text(const std::string& text, char* buffer, DWORD size) {
  if (text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// getnameinfo's form of fail: the code is returned and also set as the thread's error.
INT fail_with(int error) {
  net::fail(error);
  return error;
}

}  // namespace

WINBASEAPI hostent* WSAAPI gethostbyname(const char* name) {
  if (!net::winsock_started()) {
    net::fail(WSANOTINITIALISED);
    return nullptr;
  }
  // Only IPv4 is asked for, since these hostent entries hold 4-byte addresses.
  const auto resolution = net::resolve_host(name ? name : "", net::Family::v4, false);
  if (resolution.error) {
    net::fail(resolution.error);
    return nullptr;
  }
  // The record is written only after resolution succeeds, so a failed call leaves this thread's
  // previous answer in place.
  thread_local HostRecord record;
  record.name = name;
  record.addresses.clear();
  for (const auto& address : resolution.addresses)
    record.addresses.push_back({static_cast<char>(address.address[0]), static_cast<char>(address.address[1]),
                                static_cast<char>(address.address[2]), static_cast<char>(address.address[3])});
  record.address_list.clear();
  for (auto& address : record.addresses) record.address_list.push_back(address.data());
  record.address_list.push_back(nullptr);
  record.entry.h_name = record.name.data();
  record.entry.h_aliases = record.aliases;
  record.entry.h_addrtype = AF_INET;
  record.entry.h_length = 4;
  record.entry.h_addr_list = record.address_list.data();
  return &record.entry;
}

WINBASEAPI INT WSAAPI getnameinfo(const SOCKADDR* pSockaddr, socklen_t SockaddrLength, CHAR* pNodeBuffer,
                                  DWORD NodeBufferSize, CHAR* pServiceBuffer, DWORD ServiceBufferSize, INT Flags) {
  if (!net::winsock_started()) return fail_with(WSANOTINITIALISED);
  net::Endpoint address;
  if (const int error = net::endpoint_of(pSockaddr, static_cast<int>(SockaddrLength), address)) return fail_with(error);
  // A null buffer or a zero size means that part is not wanted.
  const bool want_host = pNodeBuffer && NodeBufferSize > 0;
  const bool want_service = pServiceBuffer && ServiceBufferSize > 0;
  if (!want_host && !want_service) return fail_with(EAI_NONAME);
  if (want_host) {
    std::string host;
    if (!(Flags & NI_NUMERICHOST)) {
      // Only the mapped name for the address is used. NI_NOFQDN keeps the text up to the first
      // dot, so "db.local" gives "db".
      if (const auto name = winplat::seams::mapped_name_of(address))
        host = (Flags & NI_NOFQDN) ? name->substr(0, name->find('.')) : *name;
    }
    // Without a mapped name, or with NI_NUMERICHOST, the address text is used, unless NI_NAMEREQD
    // demands a name.
    if (host.empty()) {
      if (Flags & NI_NAMEREQD) return fail_with(EAI_NONAME);
      host = address.address_text();
    }
    // A host that does not fit fails before the service is written.
    if (!copy_text(host, pNodeBuffer, NodeBufferSize)) return fail_with(WSAEFAULT);
  }
  // Services are given as numbers: there is no services database here.
  if (want_service && !copy_text(std::to_string(address.port), pServiceBuffer, ServiceBufferSize))
    return fail_with(WSAEFAULT);
  return 0;
}
