#pragma once
// Debug output. OutputDebugString lines go to the machine root's trace sink (<root>/state/trace.log) when
// tracing is on: switched on for a root by winplat::trace::enable, or by a user with WINPLAT_TRACE=1 in the
// environment (then the lines also go to stderr). Each call is one line, written whole, so that several
// processes can trace at once.

#include <string>
#include <vector>

#include "base/wintypes.h"

WINBASEAPI void WINAPI OutputDebugStringW(LPCWSTR text);
WINBASEAPI void WINAPI OutputDebugStringA(LPCSTR text);

namespace winplat::trace {

// Switches the sink on or off for every process of the machine root.
WINPLAT_VISIBLE void enable(bool on);
// Whether a line traced now would be written: callers with costly lines skip making them when it is not.
WINPLAT_VISIBLE bool enabled();
// The lines traced so far, oldest first.
WINPLAT_VISIBLE std::vector<std::u16string> read_all();

}  // namespace winplat::trace
