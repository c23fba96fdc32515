/*
 * SplitHttpUrl breaks an http URL into host, port and path, using PortOf to check the port digits.
 * The scheme is matched in any case and the fragment is dropped. The authority ends at the first
 * slash or question mark.
 */
#include "exports/queue_url.h"

#include "base/strings.h"

namespace {

constexpr std::u16string_view kScheme = u"http://";
constexpr unsigned kLargestPort = 65535;

std::optional<INTERNET_PORT> PortOf(std::u16string_view digits) {
  // At most five digits are let through, so `port` stays below 100000 and cannot overflow before
  // the range check.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned port = 0;
  for (const char16_t digit : digits) {
    if (digit < u'0' || digit > u'9') return std::nullopt;
    port = port * 10 + static_cast<unsigned>(digit - u'0');
  }
  if (port == 0 || port > kLargestPort) return std::nullopt;
  return static_cast<INTERNET_PORT>(port);
}

}  // namespace

std::optional<HttpAddress> SplitHttpUrl(std::u16string_view url) {
  if (url.size() < kScheme.size() || _wcsnicmp(url.data(), kScheme.data(), kScheme.size()) != 0) {
    return std::nullopt;
  }
  std::u16string_view rest = url.substr(kScheme.size());
  // Without a '#', find gives npos and substr(0, npos) keeps all of `rest`.
  rest = rest.substr(0, rest.find(u'#'));
  const std::size_t authorityEnd = rest.find_first_of(u"/?");
  const std::u16string_view authority = rest.substr(0, authorityEnd);
  if (authority.find(u'@') != std::u16string_view::npos) return std::nullopt;
  HttpAddress address;
  const std::size_t colon = authority.find(u':');
  address.host = authority.substr(0, colon);
  if (address.host.empty()) return std::nullopt;
  if (colon != std::u16string_view::npos) {
    const std::optional<INTERNET_PORT> port = PortOf(authority.substr(colon + 1));
    if (!port) return std::nullopt;
    address.port = *port;
  }
  if (authorityEnd == std::u16string_view::npos) {
    address.path = u"/";
  } else {
    address.path = rest.substr(authorityEnd);
    if (address.path.front() == u'?') address.path.insert(0, 1, u'/');
  }
  return address;
}
