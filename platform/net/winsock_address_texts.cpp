// inet_addr, inet_ntoa and the byte-order calls.

#include <cstdio>
#include <cstring>

#include "net/winsock_calls.h"

WINBASEAPI ULONG WSAAPI inet_addr(const char* cp) {
  if (!cp) return INADDR_NONE;
  const auto address = winplat::net::parse_legacy_ipv4(cp);
  if (!address) return INADDR_NONE;
  ULONG value = 0;
  std::memcpy(&value, address->address.data(), 4);
  return value;
}

WINBASEAPI char* WSAAPI inet_ntoa(in_addr in) {
  // One buffer per thread, valid until the thread's next call, as on Windows.
  thread_local char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", in.S_un.S_un_b.s_b1, in.S_un.S_un_b.s_b2, in.S_un.S_un_b.s_b3,
                in.S_un.S_un_b.s_b4);
  return text;
}

WINBASEAPI u_short WSAAPI htons(u_short hostshort) { return static_cast<u_short>((hostshort >> 8) | (hostshort << 8)); }

WINBASEAPI u_short WSAAPI ntohs(u_short netshort) { return htons(netshort); }

WINBASEAPI ULONG WSAAPI htonl(ULONG hostlong) { return __builtin_bswap32(hostlong); }

WINBASEAPI ULONG WSAAPI ntohl(ULONG netlong) { return htonl(netlong); }
