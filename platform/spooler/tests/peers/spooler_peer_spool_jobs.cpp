// Second process for the spooler tests: spools documents on a printer, each holding the text given.
// Exits 0 when every document was spooled whole, else 1.
// Usage: spooler_peer_spool_jobs <printer> <documents> <text>

#include <string>

#include "base/winplat.h"
#include "spooler/winspool.h"

int main(int argc, char** argv) {
  if (argc != 4) return 99;
  std::u16string printer = winplat::from_utf8(argv[1]);
  const int documents = std::stoi(argv[2]);
  std::string text = argv[3];
  HANDLE handle = nullptr;
  if (!OpenPrinterW(printer.data(), &handle, nullptr)) return 1;
  std::u16string name = winplat::from_utf8(text);
  bool whole = true;
  for (int i = 0; i < documents && whole; ++i) {
    DOC_INFO_1W info{name.data(), nullptr, nullptr};
    DWORD written = 0;
    whole = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info)) != 0 &&
            WritePrinter(handle, text.data(), static_cast<DWORD>(text.size()), &written) && written == text.size() &&
            EndDocPrinter(handle);
  }
  ClosePrinter(handle);
  return whole ? 0 : 1;
}
