// select over Windows' fd_set (a count and up to 64 sockets), and FD_ISSET's call.

#include <vector>

#include "net/network_seams.h"
#include "net/socket_wait.h"
#include "net/winsock_calls.h"

namespace net = winplat::net;

namespace {

// One socket of one set: the sets are waited on together and rewritten to hold only the ready sockets.
struct Member {
  fd_set* set;
  SOCKET socket;
  std::shared_ptr<net::OpenSocket> open;
};

// Rounded up, so that a wait of a few microseconds is not a poll.
std::int64_t milliseconds_of(const timeval& span) {
  return static_cast<std::int64_t>(span.tv_sec) * 1000 + (static_cast<std::int64_t>(span.tv_usec) + 999) / 1000;
}

}  // namespace

WINPLAT_VISIBLE int WSAAPI select(int, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout) {
  if (!net::winsock_started()) return net::fail(WSANOTINITIALISED);
  if (timeout && (timeout->tv_sec < 0 || timeout->tv_usec < 0)) return net::fail(WSAEINVAL);
  std::vector<Member> members;
  std::vector<net::SocketWait> waits;
  const std::pair<fd_set*, unsigned> sets[] = {
      {readfds, net::kReadable}, {writefds, net::kWritable}, {exceptfds, net::kExceptional}};
  for (const auto& [set, wanted] : sets) {
    if (!set) continue;
    if (set->fd_count > FD_SETSIZE) return net::fail(WSAEINVAL);
    for (u_int i = 0; i < set->fd_count; ++i) {
      auto open = net::find_socket(set->fd_array[i]);
      if (!open) return net::fail(WSAENOTSOCK);
      waits.push_back({open->fd, wanted});
      members.push_back({set, set->fd_array[i], std::move(open)});
    }
  }
  if (members.empty()) return net::fail(WSAEINVAL);
  // Without a time-out the wait is bounded as a receive is.
  const net::WaitDeadline deadline(timeout ? milliseconds_of(*timeout) : winplat::seams::network_bounds().receive_ms);
  const int ready = net::wait_for_sockets(waits, deadline);
  if (ready < 0) return net::fail(net::winsock_error_of(-ready));
  for (const auto& entry : sets)
    if (entry.first) FD_ZERO(entry.first);
  for (std::size_t i = 0; i < members.size(); ++i)
    if (waits[i].ready) FD_SET(members[i].socket, members[i].set);
  return ready;
}

WINBASEAPI int WSAAPI __WSAFDIsSet(SOCKET fd, fd_set* set) {
  if (!set) return 0;
  for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE; ++i)
    if (set->fd_array[i] == fd) return 1;
  return 0;
}
