#pragma once
// The bound, in milliseconds, on every wait of the kernel tests: one value for all their files.

#include "base/wintypes.h"

namespace kernel_tests {

inline constexpr DWORD kBound = 30000;  // every wait of a test ends

}  // namespace kernel_tests
