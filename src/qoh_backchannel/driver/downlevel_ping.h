#pragma once
// The reachability test of Windows 2000, which the reachability DLL does not serve: an IPv4 echo through the
// system's icmp.dll.

#include "base/wintypes.h"

// Answers 8 when the host answered or the test cannot be carried out, 1 without an echo, 0 or 12 to 14 when
// the name could not be resolved.
DWORD DownLevelPing(const WCHAR* host);
