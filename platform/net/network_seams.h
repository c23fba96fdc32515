#pragma once
// The network seams of the machine root, seen by every process of the root: the hosts map (there is no DNS
// here), the port map (so that product code keeps its fixed ports while tests listen on loopback ports), the
// bounds of network waits, a failing socket-library start-up and the kinds of ICMP socket allowed.
// Product code never calls these; it sees them through the Winsock (and later HTTP) calls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/winapi.h"
#include "net/endpoint.h"

namespace winplat::seams {

// ---- Hosts map -----------------------------------------------------------------------------------
// Names (case-blind) resolve only through this map; "localhost" gives ::1 and 127.0.0.1 unless it is mapped.
// Addresses are numeric texts, IPv4 or IPv6 (a zone after "%"), answered in the order given.
// A text that is no numeric address, or a name with blanks, '=' or line breaks, throws std::invalid_argument.
WINPLAT_VISIBLE void map_host(std::string_view name, const std::vector<std::string>& addresses);
// Resolving the name fails with a Winsock code (11001 to 11004, or any other).
WINPLAT_VISIBLE void fail_host(std::string_view name, int winsock_error);

struct HostEntry {
  std::vector<net::Endpoint> addresses;
  int failure = 0;  // the Winsock code resolution fails with; 0 when the addresses hold
};
// What the map holds for a name; nothing when the name is not in it.
std::optional<HostEntry> mapped_host(std::string_view name);
// The first name (in the map's order, which is by name) holding this address, in lower case as the map keeps
// names.
std::optional<std::string> mapped_name_of(const net::Endpoint& address);

// ---- Port map ------------------------------------------------------------------------------------
// Connections and datagrams to `address` (a numeric text, or "" for every address) and `port` go to the
// target, a loopback address and port, instead. Invalid texts or a target off the loopback throw
// std::invalid_argument.
WINPLAT_VISIBLE void map_port(net::Transport transport, std::string_view address, std::uint16_t port,
                              std::string_view target_address, std::uint16_t target_port);
// Where a destination really goes: the target mapped for its address, else the one mapped for every address,
// else the destination itself.
net::Endpoint mapped_destination(net::Transport transport, const net::Endpoint& destination);

// ---- Bounds of network waits ---------------------------------------------------------------------
// Waits the caller leaves without a limit end here (milliseconds of the clock seam), as connect and receive
// failures with the time-out code.
struct NetworkBounds {
  std::uint32_t connect_ms = 20000;
  std::uint32_t receive_ms = 60000;
  std::uint32_t send_ms = 60000;
};
WINPLAT_VISIBLE NetworkBounds network_bounds();
WINPLAT_VISIBLE void set_network_bounds(const NetworkBounds& bounds);

// ---- Socket library ------------------------------------------------------------------------------
// WSAStartup fails with this code (e.g. 10091 or 10067); 0 lets it succeed again.
WINPLAT_VISIBLE void fail_winsock_startup(int winsock_error);
int winsock_startup_failure();

// ---- ICMP sockets --------------------------------------------------------------------------------
// The kinds of socket the ICMP echo calls may open, within what the host allows (a ping socket needs a group
// of net.ipv4.ping_group_range, a raw one CAP_NET_RAW): tests force one kind, or refuse both.
struct IcmpSocketKinds {
  bool ping = true;
  bool raw = true;
};
WINPLAT_VISIBLE IcmpSocketKinds icmp_socket_kinds();
WINPLAT_VISIBLE void set_icmp_socket_kinds(const IcmpSocketKinds& kinds);

}  // namespace winplat::seams
