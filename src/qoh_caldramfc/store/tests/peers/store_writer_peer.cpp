// Second process for the store tests: writes the ticket and display values of one printer's accounting store
// again and again, until the file <machine root>/<stop file> appears (at most 100000 rounds). Exits with 0,
// or with the registry's error of a failed write. Usage:
//   store_writer_peer <printer> <ticket values file> <display values file> <stop file>
// The values files hold UTF-8 texts.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/winplat.h"
#include "settings/xml_string.h"
#include "spooler/winspool.h"
#include "store/accounting_store.h"

namespace {

constexpr int kMostRounds = 100000;

CXMLString StoreOfFile(const char* file) {
  std::ifstream in(file, std::ios::binary);
  CXMLString store;
  store.SetText(winplat::from_utf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
  return store;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 99;
  std::u16string name = winplat::from_utf8(argv[1]);
  const CXMLString ticket = StoreOfFile(argv[2]);
  const CXMLString display = StoreOfFile(argv[3]);
  const std::filesystem::path stop = winplat::machine_root() / argv[4];
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return static_cast<int>(GetLastError());
  int result = 0;
  for (int round = 0; round < kMostRounds && result == 0 && !std::filesystem::exists(stop); ++round) {
    result = static_cast<int>(WriteStoredValues(ticket, display, printer));
  }
  ClosePrinter(printer);
  return result;
}
