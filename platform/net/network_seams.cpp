// The network seams as seam files of the machine root: "hosts" holds one line per folded name with its
// addresses or "!<code>"; "ports" one line per "<transport> <address or *> <port>" with "<address> <port>".

#include "net/network_seams.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "base/seams.h"

namespace winplat::seams {
namespace {

constexpr std::string_view kHostsSeam = "hosts";
constexpr std::string_view kPortsSeam = "ports";
constexpr std::string_view kBoundsSeam = "network-bounds";
constexpr std::string_view kWinsockSeam = "winsock";
constexpr std::string_view kIcmpSeam = "icmp";

// Only ASCII A–Z are lowered; other bytes stay as they are.
std::string folded(std::string_view name) {
  std::string result(name);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// A key of a seam file may hold neither the separator nor a line break; names hold no blanks either.
std::string host_key(std::string_view name) {
  // Throws before anything is written, so a rejected name leaves the seam unchanged.
  if (name.empty() || name.find_first_of("= \t\r\n") != std::string_view::npos)
    throw std::invalid_argument("not a host name for the hosts map: " + std::string(name));
  return folded(name);
}

net::Endpoint numeric_address(std::string_view text) {
  const auto address = net::parse_numeric_address(text);
  if (!address) throw std::invalid_argument("not a numeric address: " + std::string(text));
  return *address;
}

template <class T>
std::optional<T> number(std::string_view text) {
  T value{};
  // The whole text must be consumed and fit T. "12x", "" and "70000" as uint16_t all give nullopt.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The words of a seam value, separated by blanks.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

HostEntry parse_host_entry(const std::string& value) {
  HostEntry entry;
  for (const auto& word : words(value)) {
    if (word.starts_with('!')) {
      // A later "!" word overwrites an earlier one. A code that is not a number gives 0, which
      // means no failure.
      entry.failure = number<int>(std::string_view(word).substr(1)).value_or(0);
    } else if (const auto address = net::parse_numeric_address(word)) {
      entry.addresses.push_back(*address);
    }
  }
  return entry;
}

// Ports are mapped per address, whatever zone a destination names.
std::string zoneless_text(net::Endpoint address) {
  // Zeroing the zone makes "fe80::1%3" and "fe80::1" produce the same key.
  address.scope_id = 0;
  return address.address_text();
}

std::string port_key(net::Transport transport, const std::string& address, std::uint16_t port) {
  return std::string(transport == net::Transport::tcp ? "tcp " : "udp ") + address + ' ' + std::to_string(port);
}

// The key a caller's mapping is stored under: its address as the map writes it, "*" for every address.
std::string mapping_key(net::Transport transport, std::string_view address, std::uint16_t port) {
  return port_key(transport, address.empty() ? std::string("*") : zoneless_text(numeric_address(address)), port);
}

void set_entry(std::string_view seam, const std::string& key, const std::string& value) {
  // This is a read-modify-write of the whole seam: only this key changes and the others are
  // written back as read.
  SeamValues values = read_seam(seam);
  values[key] = value;
  write_seam(seam, values);
}

template <class T>
T value_or(const SeamValues& values, const std::string& key, T fallback) {
  const auto it = values.find(key);
  // A missing key and an unparsable value both give the fallback.
  return it == values.end() ? fallback : number<T>(it->second).value_or(fallback);
}

}  // namespace

void map_host(std::string_view name, const std::vector<std::string>& addresses) {
  std::string value;
  for (const auto& text : addresses) {
    if (!value.empty()) value += ' ';
    // Each text is parsed and re-rendered in normal form. An invalid one throws before set_entry
    // runs. An empty list stores an empty value, which resolve_host answers with WSANO_DATA.
    value += numeric_address(text).address_text();
  }
  set_entry(kHostsSeam, host_key(name), value);
}

void fail_host(std::string_view name, int winsock_error) {
  std::string failure = "!";
  failure += std::to_string(winsock_error);
  // A code of 0 stores "!0", which parses as no failure and no addresses, so the name then
  // resolves as WSANO_DATA.
  set_entry(kHostsSeam, host_key(name), failure);
}

std::optional<HostEntry> mapped_host(std::string_view name) {
  const SeamValues values = read_seam(kHostsSeam);
  // The name is folded but not checked, so a name with blanks is simply not found.
  const auto it = values.find(folded(name));
  if (it == values.end()) return std::nullopt;
  return parse_host_entry(it->second);
}

std::optional<std::string> mapped_name_of(const net::Endpoint& address) {
  for (const auto& [name, value] : read_seam(kHostsSeam)) {
    // Entries that carry a failure code are scanned too; only their addresses count.
    for (const auto& candidate : parse_host_entry(value).addresses)
      if (candidate.same_address(address)) return name;
  }
  return std::nullopt;
}

void map_port(net::Transport transport, std::string_view address, std::uint16_t port, std::string_view target_address,
              std::uint16_t target_port) {
  const net::Endpoint target = numeric_address(target_address);
  // Only the target must be loopback; the mapped address may be any numeric address.
  if (!net::is_loopback(target))
    throw std::invalid_argument("a port map target must be a loopback address: " + std::string(target_address));
  set_entry(kPortsSeam, mapping_key(transport, address, port),
            target.address_text() + ' ' + std::to_string(target_port));
}

net::Endpoint mapped_destination(net::Transport transport, const net::Endpoint& destination) {
  const SeamValues values = read_seam(kPortsSeam);
  for (const auto& key : {port_key(transport, zoneless_text(destination), destination.port),
                          port_key(transport, std::string("*"), destination.port)}) {
    const auto it = values.find(key);
    if (it == values.end()) continue;
    const auto target = words(it->second);
    if (target.size() != 2) continue;
    auto endpoint = net::parse_numeric_address(target[0]);
    const auto port = number<std::uint16_t>(target[1]);
    // A malformed value skips to the next key rather than failing.
    if (!endpoint || !port) continue;
    endpoint->port = *port;
    return *endpoint;
  }
  return destination;
}

NetworkBounds network_bounds() {
  const SeamValues values = read_seam(kBoundsSeam);
  NetworkBounds bounds;
  // Each bound falls back on its own, so setting only receive_ms keeps the other two defaults.
  bounds.connect_ms = value_or(values, "connect_ms", bounds.connect_ms);
  bounds.receive_ms = value_or(values, "receive_ms", bounds.receive_ms);
  bounds.send_ms = value_or(values, "send_ms", bounds.send_ms);
  return bounds;
}

void set_network_bounds(const NetworkBounds& bounds) {
  write_seam(kBoundsSeam, {{"connect_ms", std::to_string(bounds.connect_ms)},
                           {"receive_ms", std::to_string(bounds.receive_ms)},
                           {"send_ms", std::to_string(bounds.send_ms)}});
}

void fail_winsock_startup(int winsock_error) {
  // Removing the seam makes winsock_startup_failure read its fallback of 0.
  if (winsock_error == 0)
    remove_seam(kWinsockSeam);
  else
    write_seam(kWinsockSeam, {{"startup_failure", std::to_string(winsock_error)}});
}

int winsock_startup_failure() { return value_or(read_seam(kWinsockSeam), "startup_failure", 0); }

IcmpSocketKinds icmp_socket_kinds() {
  const SeamValues values = read_seam(kIcmpSeam);
  // A missing key or an unparsable value reads as 1, so that kind is allowed. Only a stored 0
  // forbids it.
  return {value_or(values, "ping", 1) != 0, value_or(values, "raw", 1) != 0};
}

void set_icmp_socket_kinds(const IcmpSocketKinds& kinds) {
  write_seam(kIcmpSeam, {{"ping", kinds.ping ? "1" : "0"}, {"raw", kinds.raw ? "1" : "0"}});
}

}  // namespace winplat::seams
