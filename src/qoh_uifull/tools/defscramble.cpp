// defscramble: scrambles a clear-text definition (or any file) with the driver's block scrambler, so
// that readable fixtures in the repository become the files the driver reads. Usage: defscramble IN OUT

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "settings/scramble_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: defscramble INPUT OUTPUT\n");
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "defscramble: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  ScrambleBlocks(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!output.flush()) {
    std::fprintf(stderr, "defscramble: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
