#pragma once
// What the Winsock calls share: the library's start-up state, the thread's error, the call's socket and the
// conversions between Windows' socket addresses and Endpoint.

#include <memory>

#include "net/endpoint.h"
#include "net/socket_registry.h"
#include "net/ws2tcpip.h"

namespace winplat::net {

// WSAStartup has succeeded more often than WSACleanup was called.
bool winsock_started();
// Sets the thread's Winsock error; answers SOCKET_ERROR for the call to return.
int fail(int winsock_error);
// The Winsock code for a host errno value.
int winsock_error_of(int host_errno);
// The socket a call works on; null, with the thread's error set, when the library is not started
// (WSANOTINITIALISED) or the value names no open socket (WSAENOTSOCK).
std::shared_ptr<OpenSocket> socket_for_call(SOCKET s);
// The same for a call that may wait (connect, send, receive): inside a cancellation scope that has ended it
// is null with WSAETIMEDOUT, as the wait would end.
std::shared_ptr<OpenSocket> socket_for_wait(SOCKET s);

// After a call's wait on its socket (wait_for_socket's answer): 0 to go on, or SOCKET_ERROR with the
// thread's error set: WSAEINTR when the socket was closed meanwhile, WSAETIMEDOUT at the deadline.
int after_wait(const OpenSocket& socket, int waited);

// A Windows socket address as an Endpoint; answers 0 or the Winsock code (WSAEFAULT for a missing or short
// address, WSAEAFNOSUPPORT for another family).
int endpoint_of(const sockaddr* address, int length, Endpoint& out);
// Where a connect or send on the socket to that Windows address goes: the port map's target for it. Answers
// 0 or the Winsock code (an address the socket cannot reach, or a broadcast without SO_BROADCAST).
int destination_of(const OpenSocket& socket, const sockaddr* address, int length, Endpoint& target);
// Writes the Windows socket address of an Endpoint; answers 0 or WSAEFAULT when `*length` is too small.
// `*length` gets the address's size.
int store_endpoint(const Endpoint& endpoint, sockaddr* address, int* length);
// The Windows family value of a Family.
int windows_family(Family family);

}  // namespace winplat::net
