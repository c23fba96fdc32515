#pragma once
// The protocol-independent part of Windows Sockets: IPv6 addresses, getaddrinfo and getnameinfo, with
// Windows' x64 layouts and values.

#include "net/winsock2.h"

struct in6_addr {
  union {
    UCHAR Byte[16];
    USHORT Word[8];
  } u;
};
#define s6_addr u.Byte
#define s6_words u.Word
using IN6_ADDR = in6_addr;
using PIN6_ADDR = in6_addr*;
static_assert(sizeof(in6_addr) == 16);

struct sockaddr_in6 {
  ADDRESS_FAMILY sin6_family;
  USHORT sin6_port;  // network order
  ULONG sin6_flowinfo;
  IN6_ADDR sin6_addr;
  ULONG sin6_scope_id;
};
using SOCKADDR_IN6 = sockaddr_in6;
using PSOCKADDR_IN6 = sockaddr_in6*;
static_assert(offsetof(sockaddr_in6, sin6_port) == 2 && offsetof(sockaddr_in6, sin6_flowinfo) == 4 &&
              offsetof(sockaddr_in6, sin6_addr) == 8 && offsetof(sockaddr_in6, sin6_scope_id) == 24 &&
              sizeof(sockaddr_in6) == 28);

struct addrinfo {
  int ai_flags;
  int ai_family;
  int ai_socktype;
  int ai_protocol;
  size_t ai_addrlen;
  char* ai_canonname;
  sockaddr* ai_addr;
  addrinfo* ai_next;
};
using ADDRINFOA = addrinfo;
using PADDRINFOA = addrinfo*;
static_assert(offsetof(ADDRINFOA, ai_addrlen) == 16 && offsetof(ADDRINFOA, ai_canonname) == 24 &&
              offsetof(ADDRINFOA, ai_addr) == 32 && offsetof(ADDRINFOA, ai_next) == 40 && sizeof(ADDRINFOA) == 48);

struct addrinfoW {
  int ai_flags;
  int ai_family;
  int ai_socktype;
  int ai_protocol;
  size_t ai_addrlen;
  PWSTR ai_canonname;
  sockaddr* ai_addr;
  addrinfoW* ai_next;
};
using ADDRINFOW = addrinfoW;
using PADDRINFOW = addrinfoW*;
static_assert(offsetof(ADDRINFOW, ai_addrlen) == 16 && offsetof(ADDRINFOW, ai_canonname) == 24 &&
              offsetof(ADDRINFOW, ai_addr) == 32 && offsetof(ADDRINFOW, ai_next) == 40 && sizeof(ADDRINFOW) == 48);

#define AI_PASSIVE 0x00000001
#define AI_CANONNAME 0x00000002
#define AI_NUMERICHOST 0x00000004
#define AI_NUMERICSERV 0x00000008

#define NI_NOFQDN 0x01
#define NI_NUMERICHOST 0x02
#define NI_NAMEREQD 0x04
#define NI_NUMERICSERV 0x08
#define NI_DGRAM 0x10
#define NI_MAXHOST 1025
#define NI_MAXSERV 32

#define INET_ADDRSTRLEN 22
#define INET6_ADDRSTRLEN 65

#define EAI_AGAIN WSATRY_AGAIN
#define EAI_BADFLAGS WSAEINVAL
#define EAI_FAIL WSANO_RECOVERY
#define EAI_FAMILY WSAEAFNOSUPPORT
#define EAI_MEMORY WSA_NOT_ENOUGH_MEMORY
#define EAI_NONAME WSAHOST_NOT_FOUND
#define EAI_SERVICE WSATYPE_NOT_FOUND
#define EAI_SOCKTYPE WSAESOCKTNOSUPPORT
#define EAI_NODATA EAI_NONAME

WINBASEAPI INT WSAAPI getaddrinfo(PCSTR pNodeName, PCSTR pServiceName, const ADDRINFOA* pHints, PADDRINFOA* ppResult)
    WINSOCK_SYMBOL(getaddrinfo);
WINBASEAPI VOID WSAAPI freeaddrinfo(PADDRINFOA pAddrInfo) WINSOCK_SYMBOL(freeaddrinfo);
WINBASEAPI INT WSAAPI GetAddrInfoW(PCWSTR pNodeName, PCWSTR pServiceName, const ADDRINFOW* pHints,
                                   PADDRINFOW* ppResult);
WINBASEAPI VOID WSAAPI FreeAddrInfoW(PADDRINFOW pAddrInfo);
// The address length is the host's socklen_t (unsigned; the C++ standard headers declare it more often than
// not, so this one must be the same type); Windows' is an int.
typedef __socklen_t socklen_t;
WINBASEAPI INT WSAAPI getnameinfo(const SOCKADDR* pSockaddr, socklen_t SockaddrLength, CHAR* pNodeBuffer,
                                  DWORD NodeBufferSize, CHAR* pServiceBuffer, DWORD ServiceBufferSize, INT Flags)
    WINSOCK_SYMBOL(getnameinfo);
