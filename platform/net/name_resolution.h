#pragma once
// Host resolution for the network calls: numeric texts and the hosts map only; the host's resolver (DNS,
// /etc/hosts) is never asked.

#include <optional>
#include <string_view>
#include <vector>

#include "net/endpoint.h"

namespace winplat::net {

struct Resolution {
  int error = 0;  // the Winsock code; 0 when the addresses hold
  std::vector<Endpoint> addresses;
};

// A numeric address (IPv6 with a zone after "%", IPv4 in any of inet_addr's forms) or, unless `numeric_only`,
// a name of the hosts map ("localhost" is built in). Only addresses of `family` when one is given. A name
// looked up once the calling thread's cancellation scope has ended fails as a resolver's time-out does
// (WSATRY_AGAIN).
Resolution resolve_host(std::string_view host, std::optional<Family> family, bool numeric_only);

}  // namespace winplat::net
