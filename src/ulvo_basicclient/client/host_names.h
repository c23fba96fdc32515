#pragma once
// The host part of a controller endpoint: an IPv6 literal goes in brackets, so that its colons do not read as
// the port's.

#include <string>

namespace ulvo::client {

// Writes the endpoint form of `host` into `out`: unchanged for an empty host, a host without ":" or one that
// already holds "[" or "]"; "[host]" otherwise. On a Windows 5.1 machine an IPv6 literal gets the zone of the
// adapter named "Local Area Connection" ("[host%index]"), and stays unbracketed without one. Answers 1 only
// when the Windows version cannot be read (the host stays unchanged), else 0.
int NormaliseHost(const std::string& host, std::string& out);

}  // namespace ulvo::client
