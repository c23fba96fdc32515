/*
 * Converts Endpoint values to numeric text and parses text into them: strict IPv4 or zoned IPv6
 * through inet_pton, and the inet_addr forms by hand by packing their parts into one 32-bit value.
 * It also builds the any and loopback addresses and classifies endpoints, reading IPv4 from the
 * first four address bytes.
 */
#include "net/endpoint.h"

#include <arpa/inet.h>
#include <net/if.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace winplat::net {

bool Endpoint::same_address(const Endpoint& other) const { return family == other.family && address == other.address; }

std::string Endpoint::address_text() const {
  char text[INET6_ADDRSTRLEN] = {};
  // INET6_ADDRSTRLEN fits either family; for IPv4 only the first four bytes are read.
  inet_ntop(family == Family::v4 ? AF_INET : AF_INET6, address.data(), text, sizeof text);
  std::string result = text;
  if (family == Family::v6 && scope_id != 0) result += '%' + std::to_string(scope_id);
  return result;
}

namespace {

// A zone names an interface by index or by name.
std::optional<std::uint32_t> parse_zone(std::string_view zone) {
  // An empty zone, as in "fe80::1%", fails the whole parse.
  if (zone.empty()) return std::nullopt;
  std::uint32_t index = 0;
  const auto [end, error] = std::from_chars(zone.data(), zone.data() + zone.size(), index);
  // Only all-digit text that fits 32 bits is an index; "12eth" or an overflowing number falls
  // through to a name lookup.
  if (error == std::errc() && end == zone.data() + zone.size()) return index;
  const std::string name(zone);
  const unsigned found = if_nametoindex(name.c_str());
  if (found == 0) return std::nullopt;
  return found;
}

}  // namespace

std::optional<Endpoint> parse_numeric_address(std::string_view text) {
  Endpoint endpoint;
  const std::string whole(text);
  if (inet_pton(AF_INET, whole.c_str(), endpoint.address.data()) == 1) return endpoint;
  const auto percent = text.find('%');
  const std::string address(text.substr(0, percent));
  endpoint.family = Family::v6;
  if (inet_pton(AF_INET6, address.c_str(), endpoint.address.data()) != 1) return std::nullopt;
  if (percent != std::string_view::npos) {
    const auto zone = parse_zone(text.substr(percent + 1));
    if (!zone) return std::nullopt;
    endpoint.scope_id = *zone;
  }
  return endpoint;
}

std::optional<Endpoint> parse_legacy_ipv4(std::string_view text) {
  std::uint32_t parts[4] = {};
  std::size_t count = 0;
  std::size_t pos = 0;
  for (;;) {
    // A fifth part, empty text, or a trailing dot (pos at the end after ++pos) ends in failure.
    if (count == 4 || pos >= text.size()) return std::nullopt;
    int base = 10;
    // "0x1F" reads 31 in base 16, "017" reads 15 in base 8, a lone "0" reads 0; "0x" with no
    // digits fails in from_chars.
    if (text[pos] == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
      base = 16;
      pos += 2;
    } else if (text[pos] == '0') {
      base = 8;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value, base);
    if (error != std::errc() || value > 0xFFFFFFFFu) return std::nullopt;
    parts[count++] = static_cast<std::uint32_t>(value);
    pos = static_cast<std::size_t>(end - text.data());
    if (pos == text.size()) break;
    if (text[pos] != '.') return std::nullopt;
    ++pos;
  }
  // Every part but the last is one byte; the last fills what is left.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (parts[i] > 0xFF) return std::nullopt;
    value |= parts[i] << (8 * (3 - i));
  }
  // Two parts leave 24 bits (0xFFFFFF), three 16, four 8; one part takes all 32 and is kept apart
  // because a shift by 32 is undefined. "10.1" gives 0x0A000001, that is 10.0.0.1.
  const std::uint32_t last_limit = count == 1 ? 0xFFFFFFFFu : (1u << (8 * (5 - count))) - 1;
  if (parts[count - 1] > last_limit) return std::nullopt;
  value |= parts[count - 1];
  Endpoint endpoint;
  for (int i = 0; i < 4; ++i) endpoint.address[i] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
  return endpoint;
}

Endpoint loopback_address(Family family) {
  Endpoint endpoint = any_address(family);
  if (family == Family::v4) {
    endpoint.address[0] = 127;
    endpoint.address[3] = 1;
  } else {
    endpoint.address[15] = 1;
  }
  return endpoint;
}

Endpoint any_address(Family family) {
  Endpoint endpoint;
  endpoint.family = family;
  return endpoint;
}

bool is_loopback(const Endpoint& endpoint) {
  // Any 127.x.x.x counts for IPv4; for IPv6 only ::1, whatever its zone.
  if (endpoint.family == Family::v4) return endpoint.address[0] == 127;
  return endpoint.same_address(loopback_address(Family::v6));
}

bool is_limited_broadcast(const Endpoint& endpoint) {
  return endpoint.family == Family::v4 &&
         std::all_of(endpoint.address.begin(), endpoint.address.begin() + 4, [](std::uint8_t b) { return b == 255; });
}

}  // namespace winplat::net
