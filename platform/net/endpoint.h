#pragma once
// A network address (and port) in the platform's own neutral form, between the Windows records of the Winsock
// calls and the host's BSD records: each side converts to and from this one form only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace winplat::net {

enum class Family { v4, v6 };
enum class Transport { tcp, udp };

struct Endpoint {
  Family family = Family::v4;
  std::array<std::uint8_t, 16> address{};  // network order; IPv4 uses the first four bytes
  std::uint16_t port = 0;                  // host order
  std::uint32_t scope_id = 0;              // IPv6 zone (interface index); 0 when none

  // Same family and address bytes (port and zone aside).
  bool same_address(const Endpoint& other) const;
  // Numeric text: dotted IPv4, or IPv6 with "%<index>" when it has a zone.
  std::string address_text() const;
};

// A numeric address: dotted IPv4 (the four-part form), or IPv6 optionally followed by "%" and a zone, either
// an interface index or an interface name. Nothing for any other text.
std::optional<Endpoint> parse_numeric_address(std::string_view text);

// An IPv4 address in every form Windows' inet_addr takes: one to four parts separated by dots, each decimal,
// octal (leading 0) or hexadecimal (leading 0x), the last part filling the remaining bytes.
std::optional<Endpoint> parse_legacy_ipv4(std::string_view text);

Endpoint loopback_address(Family family);
Endpoint any_address(Family family);
bool is_loopback(const Endpoint& endpoint);
// 255.255.255.255, which a datagram socket reaches only with its broadcast option on.
bool is_limited_broadcast(const Endpoint& endpoint);

}  // namespace winplat::net
