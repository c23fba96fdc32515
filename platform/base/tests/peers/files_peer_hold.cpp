// Test peer: opens a file by CreateFileW and holds it open until told.
// Arguments: <windows path> <access> <share> <disposition> (numbers in C notation).
// Prints "opened" or "error <code>", then on a line "close" from its input closes the handle and prints
// "closed".

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/files.h"
#include "base/winplat.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::u16string path = winplat::from_utf8(argv[1]);
  const auto number = [](const char* text) { return static_cast<DWORD>(std::strtoul(text, nullptr, 0)); };
  const HANDLE file = CreateFileW(path.c_str(), number(argv[2]), number(argv[3]), nullptr, number(argv[4]),
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::cout << "error " << GetLastError() << std::endl;
    return 1;
  }
  std::cout << "opened" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "close") break;
  }
  CloseHandle(file);
  std::cout << "closed" << std::endl;
  return 0;
}
