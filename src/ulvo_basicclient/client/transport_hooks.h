#pragma once
// Routes a SOAP context's connections through the platform (controller_connection.h) instead of the host's
// sockets, and keeps an IPv6 zone out of the HTTP Host header: the zone names an interface of this machine,
// which means nothing to the controller.

#include <stdsoap2.h>

#include <string>

namespace ulvo::client {

void route_through_platform(soap& context);

// The Host header's value without the zone of a bracketed IPv6 address ("[fe80::1%4]:80" gives
// "[fe80::1]:80"); any other value unchanged.
std::string host_header_without_zone(const std::string& value);

}  // namespace ulvo::client
