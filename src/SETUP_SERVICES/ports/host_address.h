#pragma once
// What a port's host text stands for: a numeric IPv4 address, or a name and the IPv4 address it resolves to.

#include <string>

#include "base/wintypes.h"

struct ResolvedHost {
  bool numeric = false;    // the text is a numeric IPv4 address already
  std::u16string address;  // the dotted IPv4 address of a name; empty when the first answer is none, or IPv6
};

ResolvedHost ResolveHostAddress(const WCHAR* host);
