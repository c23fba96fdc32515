#pragma once
// The network interfaces of the calling thread's network namespace with their IPv6 addresses, as the
// kernel's routing socket (netlink) reports them.

#include <cstdint>
#include <string>
#include <vector>

#include "net/endpoint.h"

namespace winplat::net {

// An interface's operational state (RFC 2863).
enum class LinkState { up, down, lower_layer_down, testing, dormant, not_present, unknown };

struct InterfaceAddress {
  Endpoint address;  // IPv6; the interface's index as scope id when link-local
  std::uint8_t prefix_length = 0;
  bool tentative = false;   // duplicate address detection has not finished yet
  bool deprecated = false;  // its preferred lifetime has run out
  std::uint32_t valid_seconds = 0xFFFFFFFF;  // lifetimes; all ones: forever
  std::uint32_t preferred_seconds = 0xFFFFFFFF;
};

struct NetworkInterface {
  std::uint32_t index = 0;
  std::string name;
  std::string alias;  // empty when none is set
  bool loopback = false;
  bool ethernet = false;  // an Ethernet-like link (a veth pair's ends among them)
  LinkState state = LinkState::unknown;
  std::uint32_t mtu = 0;
  std::vector<std::uint8_t> hardware_address;
  std::vector<InterfaceAddress> ipv6_addresses;
};

// The interfaces in the kernel's order (by index). Answers 0, or -errno when the kernel could not be asked.
int list_interfaces(std::vector<NetworkInterface>& interfaces);

}  // namespace winplat::net
