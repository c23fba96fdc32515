// The C runtime's process clock on the virtual clock.

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "base/time.h"
#include "base/winplat.h"

namespace {

std::int64_t real_steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Taken when the platform is loaded, which every program of the package links: the process's start. Real
// monotonic time, read without touching the machine root.
const std::int64_t process_start_ms = real_steady_ms();

}  // namespace

// The virtual tick is the real monotonic clock plus what the seam has added since (advances, a faster scale),
// so the span from the real start to the virtual now counts both. A seam moved back never makes it negative.
WINBASEAPI ULONGLONG _clock64(void) {
  return static_cast<ULONGLONG>(std::max<std::int64_t>(0, winplat::clock::tick_ms() - process_start_ms));
}
