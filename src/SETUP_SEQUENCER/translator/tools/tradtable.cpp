// tradtable: builds the setup's text resources from their readable sources.
//   tradtable table ENGLISH SOURCE OUTPUT   a text table, its values checked against the English table's
//   tradtable text SOURCE OUTPUT            a plain text (an agreement)
// The output is written only when the source passes its checks.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "trad_source.h"

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw trad::TradError(std::string("cannot read ") + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw trad::TradError(std::string("cannot write ") + path);
}

int Usage() {
  std::fprintf(stderr, "usage: tradtable table ENGLISH SOURCE OUTPUT | tradtable text SOURCE OUTPUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const char* source = nullptr;
  try {
    if (mode == "table" && argc == 5) {
      source = argv[3];
      const trad::TradTable english = trad::ParseTradSource(ReadFile(argv[2]));
      const trad::TradTable table = trad::ParseTradSource(ReadFile(source));
      trad::CheckAgainstEnglish(english, table);
      WriteFile(argv[4], trad::TableResource(table));
      return 0;
    }
    if (mode == "text" && argc == 4) {
      source = argv[2];
      WriteFile(argv[3], trad::TextResource(ReadFile(source)));
      return 0;
    }
  } catch (const trad::TradError& error) {
    std::fprintf(stderr, "%s: %s\n", source, error.what());
    return 1;
  }
  return Usage();
}
