// Test peer: starts documents through a printer interface DLL once the test says go.
// Arguments: the DLL's Windows path, the number of documents, the name of the semaphore it releases once it
// is ready, the name of the go event.

#include <string>

#include "base/modules.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "spooler/winddiui.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::u16string dll = winplat::from_utf8(argv[1]);
  const int documents = std::stoi(argv[2]);
  HMODULE module = LoadLibraryW(dll.c_str());
  if (!module) return 3;
  const auto event = reinterpret_cast<PFN_DrvDocumentEvent>(GetProcAddress(module, "DrvDocumentEvent"));
  if (!event) return 4;
  HANDLE ready = CreateSemaphoreW(nullptr, 0, 2, winplat::from_utf8(argv[3]).c_str());
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, winplat::from_utf8(argv[4]).c_str());
  if (!ready || !go || !ReleaseSemaphore(ready, 1, nullptr)) return 5;
  if (WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) return 6;
  for (int i = 0; i < documents; ++i) event(nullptr, nullptr, DOCUMENTEVENT_STARTDOC, 0, nullptr, 0, nullptr);
  CloseHandle(ready);
  CloseHandle(go);
  FreeLibrary(module);
  return 0;
}
