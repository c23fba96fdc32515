// Test peer: traces <count> lines "<tag> <n>" with OutputDebugStringW, then prints "done".

#include <cstdlib>
#include <iostream>
#include <string>

#include "base/trace.h"
#include "base/winplat.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int count = std::atoi(argv[2]);
  for (int n = 0; n < count; ++n) {
    const std::u16string line = winplat::from_utf8(std::string(argv[1]) + " " + std::to_string(n) + "\n");
    OutputDebugStringW(line.c_str());
  }
  std::cout << "done" << std::endl;
  return 0;
}
