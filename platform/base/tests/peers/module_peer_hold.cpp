// Test peer: loads a module by LoadLibraryW and holds it until told.
// Argument: <windows path of the module>. Prints "loaded" or "error <code>"; on a line "free" from its input
// frees the module and prints "freed"; ends at the end of its input.

#include <iostream>
#include <string>

#include "base/modules.h"
#include "base/winplat.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HMODULE module = LoadLibraryW(winplat::from_utf8(argv[1]).c_str());
  if (!module) {
    std::cout << "error " << GetLastError() << std::endl;
    return 1;
  }
  std::cout << "loaded" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "free" && module) {
      FreeLibrary(module);
      module = nullptr;
      std::cout << "freed" << std::endl;
    }
  }
  if (module) FreeLibrary(module);
  return 0;
}
