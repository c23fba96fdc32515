#pragma once
// Windows Sockets 2: the socket calls with Windows' records (x64 layouts), values and result codes. They
// stand on the host's BSD sockets: names resolve only through the machine root's hosts map, every connect
// and send passes through its port map, and every wait has a bound. Code that includes this header does not
// include the host's socket headers too: both declare the same names differently.

// The host C library's <sys/select.h> comes with every C++ standard header (through <stdlib.h>) and declares
// its own fd_set, select and FD_ macros. It is included here first, so that the Windows forms below take
// those names for all code that follows.
#include <sys/select.h>
#include <sys/types.h>

#include <cstddef>

#include "base/wintypes.h"

#define WSAAPI
// Calls whose names the host C library uses too get symbols of their own, so that they never stand in for
// the host's calls that the platform, the libraries under it and the C library itself make.
#define WINSOCK_SYMBOL(name) __asm__("ws2_32_" #name)

// ---- Types -----------------------------------------------------------------------------------------
using SOCKET = UINT_PTR;
#define INVALID_SOCKET (static_cast<SOCKET>(~static_cast<SOCKET>(0)))
#define SOCKET_ERROR (-1)

// The same types as the host's; u_long is not declared here: the host's is 64-bit, Windows' 32-bit.
typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;

using ADDRESS_FAMILY = USHORT;

struct in_addr {
  union {
    struct {
      UCHAR s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    struct {
      USHORT s_w1, s_w2;
    } S_un_w;
    ULONG S_addr;
  } S_un;
};
#define s_addr S_un.S_addr
using IN_ADDR = in_addr;
using PIN_ADDR = in_addr*;
using LPIN_ADDR = in_addr*;
static_assert(sizeof(in_addr) == 4);

struct sockaddr {
  ADDRESS_FAMILY sa_family;
  CHAR sa_data[14];
};
using SOCKADDR = sockaddr;
using PSOCKADDR = sockaddr*;
using LPSOCKADDR = sockaddr*;
static_assert(offsetof(sockaddr, sa_data) == 2 && sizeof(sockaddr) == 16);

struct sockaddr_in {
  ADDRESS_FAMILY sin_family;
  USHORT sin_port;  // network order
  IN_ADDR sin_addr;
  CHAR sin_zero[8];
};
using SOCKADDR_IN = sockaddr_in;
using PSOCKADDR_IN = sockaddr_in*;
using LPSOCKADDR_IN = sockaddr_in*;
static_assert(offsetof(sockaddr_in, sin_port) == 2 && offsetof(sockaddr_in, sin_addr) == 4 &&
              offsetof(sockaddr_in, sin_zero) == 8 && sizeof(sockaddr_in) == 16);

struct sockaddr_storage {
  ADDRESS_FAMILY ss_family;
  CHAR __ss_pad1[6];
  LONGLONG __ss_align;
  CHAR __ss_pad2[112];
};
using SOCKADDR_STORAGE = sockaddr_storage;
using PSOCKADDR_STORAGE = sockaddr_storage*;
static_assert(offsetof(sockaddr_storage, __ss_align) == 8 && sizeof(sockaddr_storage) == 128);

struct hostent {
  char* h_name;
  char** h_aliases;
  SHORT h_addrtype;
  SHORT h_length;
  char** h_addr_list;
};
#define h_addr h_addr_list[0]
using HOSTENT = hostent;
using PHOSTENT = hostent*;
using LPHOSTENT = hostent*;
static_assert(offsetof(hostent, h_addrtype) == 16 && offsetof(hostent, h_length) == 18 &&
              offsetof(hostent, h_addr_list) == 24 && sizeof(hostent) == 32);

#undef FD_SETSIZE
#define FD_SETSIZE 64
struct winsock_fd_set {
  u_int fd_count;
  SOCKET fd_array[FD_SETSIZE];
};
#define fd_set winsock_fd_set
using PFD_SET = fd_set*;
using LPFD_SET = fd_set*;
static_assert(offsetof(fd_set, fd_array) == 8 && sizeof(fd_set) == 520);

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  USHORT iMaxSockets;
  USHORT iMaxUdpDg;
  CHAR* lpVendorInfo;
  CHAR szDescription[WSADESCRIPTION_LEN + 1];
  CHAR szSystemStatus[WSASYS_STATUS_LEN + 1];
};
using WSADATA = WSAData;
using LPWSADATA = WSAData*;
static_assert(offsetof(WSADATA, iMaxSockets) == 4 && offsetof(WSADATA, lpVendorInfo) == 8 &&
              offsetof(WSADATA, szDescription) == 16 && offsetof(WSADATA, szSystemStatus) == 273 &&
              sizeof(WSADATA) == 408);

// ---- Values ----------------------------------------------------------------------------------------
#define AF_UNSPEC 0
#define AF_INET 2
#define AF_INET6 23
#define PF_UNSPEC AF_UNSPEC
#define PF_INET AF_INET
#define PF_INET6 AF_INET6

#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define SOCK_RAW 3

#define IPPROTO_IP 0
#define IPPROTO_ICMP 1
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17
#define IPPROTO_IPV6 41
#define IPPROTO_ICMPV6 58

#define INADDR_ANY 0x00000000u
#define INADDR_LOOPBACK 0x7f000001u
#define INADDR_BROADCAST 0xffffffffu
#define INADDR_NONE 0xffffffffu

#define SOL_SOCKET 0xffff
#define SO_BROADCAST 0x0020
#define SO_SNDTIMEO 0x1005
#define SO_RCVTIMEO 0x1006

#define SD_RECEIVE 0x00
#define SD_SEND 0x01
#define SD_BOTH 0x02

// ---- Result codes ----------------------------------------------------------------------------------
#define WSA_NOT_ENOUGH_MEMORY 8
#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEPFNOSUPPORT 10046
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETOOMANYREFS 10059
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAELOOP 10062
#define WSAENAMETOOLONG 10063
#define WSAEHOSTDOWN 10064
#define WSAEHOSTUNREACH 10065
#define WSAENOTEMPTY 10066
#define WSAEPROCLIM 10067
#define WSAEUSERS 10068
#define WSAEDQUOT 10069
#define WSAESTALE 10070
#define WSAEREMOTE 10071
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAEDISCON 10101
#define WSAEPROVIDERFAILEDINIT 10106
#define WSATYPE_NOT_FOUND 10109
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

// ---- Calls -----------------------------------------------------------------------------------------
WINBASEAPI int WSAAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
WINBASEAPI int WSAAPI WSACleanup(void);
WINBASEAPI int WSAAPI WSAGetLastError(void);
WINBASEAPI void WSAAPI WSASetLastError(int iError);

WINBASEAPI SOCKET WSAAPI socket(int af, int type, int protocol) WINSOCK_SYMBOL(socket);
WINBASEAPI int WSAAPI closesocket(SOCKET s);
WINBASEAPI int WSAAPI connect(SOCKET s, const sockaddr* name, int namelen) WINSOCK_SYMBOL(connect);
WINBASEAPI int WSAAPI shutdown(SOCKET s, int how) WINSOCK_SYMBOL(shutdown);
WINBASEAPI int WSAAPI setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
    WINSOCK_SYMBOL(setsockopt);

WINBASEAPI int WSAAPI send(SOCKET s, const char* buf, int len, int flags) WINSOCK_SYMBOL(send);
WINBASEAPI int WSAAPI recv(SOCKET s, char* buf, int len, int flags) WINSOCK_SYMBOL(recv);
WINBASEAPI int WSAAPI sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen)
    WINSOCK_SYMBOL(sendto);
WINBASEAPI int WSAAPI recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen)
    WINSOCK_SYMBOL(recvfrom);

// The host's select (with its own fd_set) is declared already with C linkage, so this one is an overload by
// the Windows fd_set. The time-out is the host's timeval: Windows' has 32-bit fields, and no record holds one.
WINPLAT_VISIBLE int WSAAPI select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
                                  const timeval* timeout) WINSOCK_SYMBOL(select);
// With every set a null literal the host's select would be the better match (Windows fails such a call with
// WSAEINVAL), so such a call does not compile.
int select(int, std::nullptr_t, std::nullptr_t, std::nullptr_t, timeval*) = delete;
WINBASEAPI int WSAAPI __WSAFDIsSet(SOCKET fd, fd_set* set);

#undef FD_CLR
#undef FD_SET
#undef FD_ISSET
#undef FD_ZERO
#define FD_ZERO(set) ((set)->fd_count = 0)
#define FD_ISSET(fd, set) __WSAFDIsSet(static_cast<SOCKET>(fd), (set))
#define FD_SET(fd, set)                                                                                  \
  do {                                                                                                   \
    u_int fd_set_index_ = 0;                                                                             \
    while (fd_set_index_ < (set)->fd_count && (set)->fd_array[fd_set_index_] != static_cast<SOCKET>(fd)) \
      ++fd_set_index_;                                                                                   \
    if (fd_set_index_ == (set)->fd_count && (set)->fd_count < FD_SETSIZE)                                \
      (set)->fd_array[(set)->fd_count++] = static_cast<SOCKET>(fd);                                      \
  } while (0)
// Keeps the order of the sockets that stay, as Windows does.
#define FD_CLR(fd, set)                                                                                  \
  do {                                                                                                   \
    u_int fd_set_index_ = 0;                                                                             \
    while (fd_set_index_ < (set)->fd_count && (set)->fd_array[fd_set_index_] != static_cast<SOCKET>(fd)) \
      ++fd_set_index_;                                                                                   \
    if (fd_set_index_ < (set)->fd_count) {                                                               \
      for (--(set)->fd_count; fd_set_index_ < (set)->fd_count; ++fd_set_index_)                          \
        (set)->fd_array[fd_set_index_] = (set)->fd_array[fd_set_index_ + 1];                             \
    }                                                                                                    \
  } while (0)

WINBASEAPI hostent* WSAAPI gethostbyname(const char* name) WINSOCK_SYMBOL(gethostbyname);
WINBASEAPI ULONG WSAAPI inet_addr(const char* cp) WINSOCK_SYMBOL(inet_addr);
WINBASEAPI char* WSAAPI inet_ntoa(in_addr in) WINSOCK_SYMBOL(inet_ntoa);

WINBASEAPI u_short WSAAPI htons(u_short hostshort) WINSOCK_SYMBOL(htons);
WINBASEAPI u_short WSAAPI ntohs(u_short netshort) WINSOCK_SYMBOL(ntohs);
WINBASEAPI ULONG WSAAPI htonl(ULONG hostlong) WINSOCK_SYMBOL(htonl);
WINBASEAPI ULONG WSAAPI ntohl(ULONG netlong) WINSOCK_SYMBOL(ntohl);
