/*
 * Resolves a host text to endpoints without the system resolver. A numeric text (standard or
 * legacy IPv4) comes first, then the hosts seam, then the built-in localhost pair, and the result
 * is filtered by the requested family. Failures return a Winsock code with an empty list.
 */
#include "net/name_resolution.h"

#include <algorithm>

#include "net/network_seams.h"
#include "net/socket_wait.h"
#include "net/winsock2.h"

namespace winplat::net {
namespace {

std::optional<Endpoint> numeric_host(std::string_view host) {
  if (auto address = parse_numeric_address(host)) return address;
  return parse_legacy_ipv4(host);
}

bool is_localhost(std::string_view host) {
  constexpr std::string_view kLocalhost = "localhost";
  // Four-iterator std::equal needs equal lengths. OR-ing 0x20 lowers only the host's letters, so
  // "LocalHost" matches.
  return std::equal(host.begin(), host.end(), kLocalhost.begin(), kLocalhost.end(),
                    [](char a, char b) { return (a | 0x20) == b; });
}

// As Windows answers it: IPv6 first.
std::vector<Endpoint> localhost_addresses() { return {loopback_address(Family::v6), loopback_address(Family::v4)}; }

}  // namespace

Resolution resolve_host(std::string_view host, std::optional<Family> family, bool numeric_only) {
  const auto wanted = [&](const Endpoint& address) { return !family || address.family == *family; };
  if (const auto address = numeric_host(host)) {
    // A numeric address of the other family is WSAHOST_NOT_FOUND, not the WSANO_DATA a mapped name
    // gets.
    if (!wanted(*address)) return {WSAHOST_NOT_FOUND, {}};
    return {0, {*address}};
  }
  if (numeric_only) return {WSAHOST_NOT_FOUND, {}};
  // Only names fail in an ended scope; numeric texts still resolve above.
  if (scope_ended()) return {WSATRY_AGAIN, {}};
  std::vector<Endpoint> addresses;
  // The map is checked before the built-in pair, so a mapped "localhost" replaces ::1 and
  // 127.0.0.1.
  if (const auto entry = seams::mapped_host(host)) {
    if (entry->failure != 0) return {entry->failure, {}};
    addresses = entry->addresses;
  } else if (is_localhost(host)) {
    addresses = localhost_addresses();
  } else {
    return {WSAHOST_NOT_FOUND, {}};
  }
  std::erase_if(addresses, [&](const Endpoint& address) { return !wanted(address); });
  // For example, localhost asked for v4 keeps only 127.0.0.1. A map entry with no addresses ends
  // here too.
  if (addresses.empty()) return {WSANO_DATA, {}};
  return {0, std::move(addresses)};
}

}  // namespace winplat::net
