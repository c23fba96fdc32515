#pragma once
// One reachability test of a host: resolves it, echoes it over IPv4 or IPv6 and, for an IPv6 host whose zone
// the caller wants, finds the interface under which it answers. Answers a BackchannelStatus: 8 reachable (or
// the test cannot be carried out), 1 no echo from a named host, 0 no echo from an address or the name is
// unknown, 12 to 14 when the name service failed.

#include "base/wintypes.h"

// `host`: the caller's 128-character buffer, rewritten without its zone when the zone is split off into
// `zone` (4 characters, or null when the caller wants none). `ipv4Answer` (16 characters, or null) receives the
// numeric IPv4 address the host resolved to, and stays empty for an IPv6 host.
DWORD RunReachabilityTest(WCHAR* host, WCHAR* zone, WCHAR* ipv4Answer = nullptr);
