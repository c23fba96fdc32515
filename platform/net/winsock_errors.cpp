// The thread's Winsock error is its Windows last error, as on Windows.

#include <cerrno>

#include "base/winerror.h"
#include "net/winsock_calls.h"

// The code shares its slot with GetLastError, so a later call that sets the last error replaces a
// Winsock code.
WINBASEAPI int WSAAPI WSAGetLastError(void) { return static_cast<int>(GetLastError()); }

WINBASEAPI void WSAAPI WSASetLastError(int iError) { SetLastError(static_cast<DWORD>(iError)); }

namespace winplat::net {

// Lets a call set the code and return in one step: return fail(WSAENOTSOCK) gives -1 with the code
// stored.
int fail(int winsock_error) {
  WSASetLastError(winsock_error);
  return SOCKET_ERROR;
}

// The order matters: a closed socket gives WSAEINTR even if the wait also timed out or failed.
// waited is 0 at the deadline and a negated errno on failure, so -ECONNREFUSED becomes
// WSAECONNREFUSED.
int after_wait(const OpenSocket& socket, int waited) {
  if (socket.closed) return fail(WSAEINTR);
  if (waited == 0) return fail(WSAETIMEDOUT);
  if (waited < 0) return fail(winsock_error_of(-waited));
  return 0;
}

// Some host values share a code: EPIPE reads as a reset connection, ENOMEM as WSAENOBUFS and
// ENFILE as WSAEMFILE. Any value not listed becomes WSAEINVAL.
int winsock_error_of(int host_errno) {
  switch (host_errno) {
    case EINTR:
      return WSAEINTR;
    case EBADF:
      return WSAEBADF;
    case EACCES:
    case EPERM:
      return WSAEACCES;
    case EFAULT:
      return WSAEFAULT;
    case EINVAL:
      return WSAEINVAL;
    case EMFILE:
    case ENFILE:
      return WSAEMFILE;
    case EAGAIN:
      return WSAEWOULDBLOCK;
    case EINPROGRESS:
      return WSAEINPROGRESS;
    case EALREADY:
      return WSAEALREADY;
    case ENOTSOCK:
      return WSAENOTSOCK;
    case EDESTADDRREQ:
      return WSAEDESTADDRREQ;
    case EMSGSIZE:
      return WSAEMSGSIZE;
    case EPROTOTYPE:
      return WSAEPROTOTYPE;
    case ENOPROTOOPT:
      return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
      return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
      return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
      return WSAEOPNOTSUPP;
    case EPFNOSUPPORT:
      return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT:
      return WSAEAFNOSUPPORT;
    case EADDRINUSE:
      return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
      return WSAEADDRNOTAVAIL;
    case ENETDOWN:
      return WSAENETDOWN;
    case ENETUNREACH:
      return WSAENETUNREACH;
    case ENETRESET:
      return WSAENETRESET;
    case ECONNABORTED:
      return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
      return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
      return WSAENOBUFS;
    case EISCONN:
      return WSAEISCONN;
    case ENOTCONN:
      return WSAENOTCONN;
    case ESHUTDOWN:
      return WSAESHUTDOWN;
    case ETIMEDOUT:
      return WSAETIMEDOUT;
    case ECONNREFUSED:
      return WSAECONNREFUSED;
    case EHOSTDOWN:
      return WSAEHOSTDOWN;
    case EHOSTUNREACH:
      return WSAEHOSTUNREACH;
    default:
      return WSAEINVAL;
  }
}

}  // namespace winplat::net
