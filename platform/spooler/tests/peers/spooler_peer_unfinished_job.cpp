// Second process for the spooler tests: starts a document on a printer (to the output file when one is
// named), writes that many bytes of it and stops itself (SIGSTOP) before the document ends, where the test
// kills it or continues it. Continued, it writes as many bytes again and ends the document.
// With --first-thread-ends a second thread does all that while the first thread ends (ExitThread), and it
// stops only once the first has ended. Exits 1 when a call fails, 0 once the document has ended.
// Usage: spooler_peer_unfinished_job [--first-thread-ends] <printer> <bytes> [<output file>]

#include <signal.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "base/threads.h"
#include "base/winplat.h"
#include "spooler/winspool.h"
#include "testing/first_thread.h"

namespace {

struct Orders {
  std::u16string printer;
  std::string data;
  std::u16string output;
  bool first_thread_ends;
};

bool write_all(HANDLE printer, std::string data) {
  DWORD written = 0;
  return WritePrinter(printer, data.data(), static_cast<DWORD>(data.size()), &written) && written == data.size();
}

int spool(const Orders& orders) {
  std::u16string printer = orders.printer;
  std::u16string document = u"Unfinished";
  std::u16string output = orders.output;
  HANDLE handle = nullptr;
  if (!OpenPrinterW(printer.data(), &handle, nullptr)) return 1;
  DOC_INFO_1W info{document.data(), output.empty() ? nullptr : output.data(), nullptr};
  if (StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info)) == 0 || !write_all(handle, orders.data)) return 1;
  if (orders.first_thread_ends && !winplat::testing::wait_until_first_thread_ended()) return 1;
  raise(SIGSTOP);
  if (!write_all(handle, orders.data) || !EndDocPrinter(handle)) return 1;
  ClosePrinter(handle);
  return 0;
}

DWORD WINAPI spool_on_second_thread(LPVOID orders) { ExitProcess(spool(*static_cast<const Orders*>(orders))); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool first_thread_ends = !args.empty() && args.front() == "--first-thread-ends";
  if (first_thread_ends) args.erase(args.begin());
  if (args.size() != 2 && args.size() != 3) return 99;
  // Kept beyond the first thread, whose end unwinds its stack.
  static const Orders orders{winplat::from_utf8(args[0]), std::string(std::stoul(args[1]), 'x'),
                             args.size() == 3 ? winplat::from_utf8(args[2]) : u"", first_thread_ends};
  if (!first_thread_ends) return spool(orders);
  HANDLE second = CreateThread(nullptr, 0, spool_on_second_thread, const_cast<Orders*>(&orders), 0, nullptr);
  if (!second) return 1;
  CloseHandle(second);
  ExitThread(0);
}
