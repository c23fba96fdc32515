// WSAStartup and WSACleanup, counted per process as on Windows; the last clean-up closes every socket.

#include <cstring>
#include <mutex>

#include "net/network_seams.h"
#include "net/socket_wait.h"
#include "net/winsock_calls.h"

namespace {

std::mutex startup_mutex;
int startup_count = 0;

constexpr WORD kHighestVersion = MAKEWORD(2, 2);

// The version the caller gets: the one asked for, up to the highest there is (versions below 1.0 do not exist).
bool negotiate(WORD requested, WORD& granted) {
  const BYTE major = LOBYTE(requested);
  const BYTE minor = HIBYTE(requested);
  if (major < 1) return false;
  granted = major > 2 || (major == 2 && minor > 2) ? kHighestVersion : requested;
  return true;
}

}  // namespace

WINBASEAPI int WSAAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  if (const int failure = winplat::seams::winsock_startup_failure()) return failure;
  WORD granted = 0;
  if (!negotiate(wVersionRequested, granted)) return WSAVERNOTSUPPORTED;
  if (!lpWSAData) return WSAEFAULT;
  std::memset(lpWSAData, 0, sizeof *lpWSAData);
  lpWSAData->wVersion = granted;
  lpWSAData->wHighVersion = kHighestVersion;
  std::strcpy(lpWSAData->szDescription, "WinSock 2.0");
  std::strcpy(lpWSAData->szSystemStatus, "Running");
  std::lock_guard lock(startup_mutex);
  ++startup_count;
  return 0;
}

WINBASEAPI int WSAAPI WSACleanup(void) {
  {
    std::lock_guard lock(startup_mutex);
    if (startup_count == 0) return winplat::net::fail(WSANOTINITIALISED);
    if (--startup_count > 0) return 0;
  }
  for (const auto& socket : winplat::net::unregister_all_sockets()) socket->close();
  return 0;
}

namespace winplat::net {

bool winsock_started() {
  std::lock_guard lock(startup_mutex);
  return startup_count > 0;
}

std::shared_ptr<OpenSocket> socket_for_call(SOCKET s) {
  if (!winsock_started()) {
    fail(WSANOTINITIALISED);
    return nullptr;
  }
  auto socket = find_socket(s);
  if (!socket) fail(WSAENOTSOCK);
  return socket;
}

std::shared_ptr<OpenSocket> socket_for_wait(SOCKET s) {
  auto socket = socket_for_call(s);
  if (socket && scope_ended()) {
    fail(WSAETIMEDOUT);
    return nullptr;
  }
  return socket;
}

}  // namespace winplat::net
