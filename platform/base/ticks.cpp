// Tick counts, the performance counter and pauses, all on the virtual clock.

#include <cstdint>

#include "base/time.h"
#include "base/wait_alertable.h"
#include "base/winplat.h"

namespace {

constexpr std::int64_t kPerformanceFrequency = 10000000;  // 100-ns units, as current Windows reports

}  // namespace

WINBASEAPI DWORD WINAPI GetTickCount(void) { return static_cast<DWORD>(winplat::clock::tick_ms()); }

WINBASEAPI ULONGLONG WINAPI GetTickCount64(void) { return static_cast<ULONGLONG>(winplat::clock::tick_ms()); }

WINBASEAPI BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  count->QuadPart = winplat::clock::tick_ms() * (kPerformanceFrequency / 1000);
  return TRUE;
}

WINBASEAPI BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  frequency->QuadPart = kPerformanceFrequency;
  return TRUE;
}

WINBASEAPI void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds != INFINITE) {
    winplat::clock::sleep_ms(milliseconds);
    return;
  }
  for (;;) winplat::clock::sleep_ms(INT32_MAX);
}

WINBASEAPI DWORD WINAPI SleepEx(DWORD milliseconds, BOOL alertable) {
  if (alertable) return winplat::alertable_sleep(milliseconds);
  Sleep(milliseconds);
  return 0;
}
