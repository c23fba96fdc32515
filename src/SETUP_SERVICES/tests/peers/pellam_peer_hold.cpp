// Test peer: holds a file the way the in-use test must notice, until told to let go.
// Arguments: "file" or "module", then the file's Windows path. "file" opens it for reading and writing,
// sharing reads and writes but not deletion; "module" loads it as a module. It then sets the event
// "Local\PellamPeerHeld" and waits (at most a minute) for "Local\PellamPeerRelease" before it lets go.
// Exit code 0, or 1 when the file could not be held.

#include <string>

#include "base/files.h"
#include "base/modules.h"
#include "base/sync.h"
#include "base/winplat.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  const std::u16string path = winplat::from_utf8(argv[2]);
  HANDLE file = INVALID_HANDLE_VALUE;
  HMODULE module = nullptr;
  if (mode == "file") {
    file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  } else {
    module = LoadLibraryW(path.c_str());
  }
  if (file == INVALID_HANDLE_VALUE && !module) return 1;
  const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, u"Local\\PellamPeerHeld");
  const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, u"Local\\PellamPeerRelease");
  SetEvent(held);
  WaitForSingleObject(release, 60000);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (module) FreeLibrary(module);
  CloseHandle(held);
  CloseHandle(release);
  return 0;
}
