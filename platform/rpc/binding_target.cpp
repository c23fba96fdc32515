/*
 * Turns the parsed parts of a string binding into a BindingTarget and gives a local endpoint its
 * socket path. target_of starts from a default target, reads the object UUID if one is given, and
 * then branches on the protocol sequence. For TCP it checks the host and takes the port; for the
 * local sequence it checks and discards the address and takes a lower-cased endpoint name. Any
 * other sequence is refused, with one status for sequences in kOtherSequences and another for
 * names not known at all. Fields not reached on an early return keep their defaults.
 */
#include "rpc/binding_target.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/winplat.h"
#include "net/endpoint.h"

namespace winplat::rpc {
namespace {

// Sequences the Windows runtime knows that are not carried here.
constexpr std::array<std::u16string_view, 8> kOtherSequences = {u"ncacn_spx",    u"ncacn_nb_nb", u"ncacn_nb_tcp",
                                                                u"ncacn_nb_ipx", u"ncacn_np",    u"ncacn_http",
                                                                u"ncadg_ip_udp", u"ncadg_ipx"};

// The cast to unsigned char keeps std::isalnum defined for bytes above 0x7F.
bool is_name_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// A host name: dot-separated labels of letters, digits, '-' and '_', none empty or longer than 63.
bool is_host_name(std::string_view text) {
  // 255 bounds the whole name; the loop bounds each label at 63.
  if (text.empty() || text.size() > 255) return false;
  std::size_t label = 0;
  for (const char c : text) {
    if (c == '.') {
      // A dot with no label before it: a leading dot or two dots in a row, so "a..b" fails at its
      // second dot.
      if (label == 0) return false;
      label = 0;
    } else if (!is_name_character(c) || ++label > 63) {
      return false;
    }
  }
  return label > 0 || text.size() > 1;  // one trailing dot closes a fully qualified name
}

// An empty address (this machine), a numeric address or a host name passes. `host` is filled even
// when the check that follows fails.
bool valid_host(std::u16string_view address, std::string& host) {
  const auto ascii = to_utf8_strict(address);
  if (!ascii) return false;
  host = *ascii;
  return host.empty() || net::parse_numeric_address(host) || is_host_name(host);
}

// Five digits at most, so `value` stays within 99999 and cannot overflow; "080" gives 80, while
// "0" and "65536" are refused.
bool parse_port(std::u16string_view endpoint, std::uint16_t& port) {
  if (endpoint.empty() || endpoint.size() > 5) return false;
  unsigned value = 0;
  for (const char16_t c : endpoint) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  if (value == 0 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

// Printable ASCII without space or slashes, lower-cased, so "Foo" becomes "foo"; "." and ".." are
// refused because the name becomes a path component in local_endpoint_path.
bool parse_local_name(std::u16string_view endpoint, std::string& name) {
  if (endpoint.empty() || endpoint.size() > 64) return false;
  name.clear();
  for (const char16_t c : endpoint) {
    if (c > 0x7E || c <= 0x20 || c == u'/' || c == u'\\') return false;
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name != "." && name != "..";
}

}  // namespace

RPC_STATUS target_of(const StringBindingParts& parts, BindingTarget& target) {
  target = BindingTarget{};
  if (!parts.object_uuid.empty()) {
    // UuidFromStringW takes a mutable pointer, so it parses a copy rather than the caller's parts.
    std::u16string text = parts.object_uuid;
    if (UuidFromStringW(reinterpret_cast<RPC_WSTR>(text.data()), &target.object) != RPC_S_OK)
      return RPC_S_INVALID_STRING_UUID;
  }
  const std::u16string_view sequence = parts.protocol_sequence;
  if (equal_ignoring_case(sequence, u"ncacn_ip_tcp")) {
    target.protocol = Protocol::tcp;
    if (!valid_host(parts.network_address, target.host)) return RPC_S_INVALID_NET_ADDR;
    // An empty endpoint leaves the port at 0.
    if (!parts.endpoint.empty() && !parse_port(parts.endpoint, target.port)) return RPC_S_INVALID_ENDPOINT_FORMAT;
    return RPC_S_OK;
  }
  if (equal_ignoring_case(sequence, u"ncalrpc")) {
    target.protocol = Protocol::local;
    // The address names this machine and is not used.
    std::string host;
    if (!valid_host(parts.network_address, host)) return RPC_S_INVALID_NET_ADDR;
    if (!parts.endpoint.empty() && !parse_local_name(parts.endpoint, target.local_name))
      return RPC_S_INVALID_ENDPOINT_FORMAT;
    return RPC_S_OK;
  }
  // A sequence named in kOtherSequences is known but not carried here; any other name is invalid.
  const bool known = std::any_of(kOtherSequences.begin(), kOtherSequences.end(),
                                 [&](std::u16string_view other) { return equal_ignoring_case(sequence, other); });
  return known ? RPC_S_PROTSEQ_NOT_SUPPORTED : RPC_S_INVALID_RPC_PROTSEQ;
}

std::filesystem::path local_endpoint_path(std::string_view endpoint) {
  std::string name(endpoint);
  // This lower-cases again so raw endpoint names reach the same path that parse_local_name's
  // output does.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return state_folder("rpc") / name;
}

}  // namespace winplat::rpc
