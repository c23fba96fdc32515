#pragma once
// The alertable sleep behind SleepEx(milliseconds, TRUE).

#include "base/wintypes.h"

namespace winplat {

// Sleeps for a virtual span; runs the calling thread's timer completion routines that fall due meanwhile and
// then answers WAIT_IO_COMPLETION at once. Answers 0 when the span passed without any.
WINPLAT_VISIBLE DWORD alertable_sleep(DWORD milliseconds);

}  // namespace winplat
