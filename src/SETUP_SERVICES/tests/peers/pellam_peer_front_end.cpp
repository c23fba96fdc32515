// Test peer in the role of the setup's front end: loads Pellam.dll from its own folder and registers or
// unregisters the setup through the system services.
// Arguments: register <product key> <uninstall arguments> <shortcut name> <product name> <INF path>
//        or: unregister <product key> <product name>
// Writes "<answer> <last error>" to standard error; exit code 0, or 1 when the library could not be bound.

#include <cstdio>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "setup_services.h"

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(winplat::from_utf8(argv[i]));
  WCHAR program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::u16string library = program;
  library = library.substr(0, library.rfind(u'\\')) + u"\\Pellam.dll";
  const HMODULE module = LoadLibraryW(library.c_str());
  const auto getClass = module ? reinterpret_cast<GetClassFunction>(GetProcAddress(module, "GetClass")) : nullptr;
  ISetupServices* root = getClass ? getClass() : nullptr;
  ISystemServices* system = root ? root->GetISystemServices() : nullptr;
  if (!system) return 1;
  bool answer = false;
  if (args.size() == 6 && args[0] == u"register") {
    answer = system->RegisterSetup(args[1].c_str(), args[2].c_str(), args[3].c_str(), args[4].c_str(), args[5].c_str());
  } else if (args.size() == 3 && args[0] == u"unregister") {
    answer = system->UnregisterSetup(args[1].c_str(), args[2].c_str());
  }
  std::fprintf(stderr, "%d %d\n", answer ? 1 : 0, system->GetLastError());
  root->Release();
  FreeLibrary(module);
  return 0;
}
