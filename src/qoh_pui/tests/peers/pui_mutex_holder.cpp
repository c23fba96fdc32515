// Test peer: holds a named mutex until the test releases it (or an hour of the machine's clock passes).
// Arguments: the mutex name, the name of the event it sets once it holds the mutex, the release event's.

#include <string>

#include "base/sync.h"
#include "base/winplat.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  HANDLE mutex = CreateMutexW(nullptr, TRUE, winplat::from_utf8(argv[1]).c_str());
  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, winplat::from_utf8(argv[2]).c_str());
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, winplat::from_utf8(argv[3]).c_str());
  if (!mutex || !held || !release) return 3;
  SetEvent(held);
  constexpr DWORD kHourMs = 60 * 60 * 1000;
  const DWORD waited = WaitForSingleObject(release, kHourMs);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  CloseHandle(held);
  CloseHandle(release);
  return waited == WAIT_OBJECT_0 ? 0 : 1;
}
