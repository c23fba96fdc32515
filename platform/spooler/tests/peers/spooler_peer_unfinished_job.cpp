// Second process for the spooler tests: starts a document on a printer (to the output file when one is
// named), writes that many bytes of it and stops itself (SIGSTOP) before the document ends, where the test
// kills it. Exits 1 when a call fails, 0 should it be continued instead.
// Usage: spooler_peer_unfinished_job <printer> <bytes> [<output file>]

#include <signal.h>

#include <string>

#include "base/winplat.h"
#include "spooler/winspool.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 99;
  std::u16string printer = winplat::from_utf8(argv[1]);
  std::string data(std::stoul(argv[2]), 'x');
  std::u16string document = u"Unfinished";
  std::u16string output = argc == 4 ? winplat::from_utf8(argv[3]) : u"";
  HANDLE handle = nullptr;
  if (!OpenPrinterW(printer.data(), &handle, nullptr)) return 1;
  DOC_INFO_1W info{document.data(), output.empty() ? nullptr : output.data(), nullptr};
  DWORD written = 0;
  if (StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info)) == 0 ||
      !WritePrinter(handle, data.data(), static_cast<DWORD>(data.size()), &written) || written != data.size()) {
    return 1;
  }
  raise(SIGSTOP);
  EndDocPrinter(handle);
  ClosePrinter(handle);
  return 0;
}
