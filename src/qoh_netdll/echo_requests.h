#pragma once
// The echo requests of one reachability test: up to four attempts of 500 ms, each with an ICMP handle of its
// own.

#include "net/ws2tcpip.h"

// How a series of attempts ended.
enum class EchoOutcome {
  Answered,    // a reply came back
  Silent,      // no reply, or no handle after an earlier attempt had one
  CannotTest,  // the process may open no ICMP socket at all
};

// Echoes "JivPingData" and one zero byte to an IPv4 address (network order). Answered only when the last
// attempt's reply carries a success status.
EchoOutcome EchoIpv4(ULONG address);
// Echoes "JivPingData" and nine zero bytes to an IPv6 address (with its scope id), hop limit 255.
EchoOutcome EchoIpv6(const sockaddr_in6& destination);
