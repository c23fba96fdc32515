#pragma once
// The pause before a busy controller is asked again: a random 1 to 30 ms from one seeded generator of the
// process, so that attempts of several queries do not meet the controller in step.

#include <cstdint>

#include "base/wintypes.h"

// The next pause in milliseconds (1 to 30).
DWORD NextBusyPauseMs();

// Starts the generator's sequence again from `seed` (the process starts from seed 1).
void SeedBusyPauses(std::uint32_t seed);
