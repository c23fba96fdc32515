// The local printers as the printer services see them, and the name checks over them.

#include <new>
#include <vector>

#include "package/no_memory.h"
#include "ports/port_names.h"
#include "ports/spooler_listing.h"
#include "printers/printer_services_class.h"
#include "spooler/winspool.h"

namespace {

// Whether a printer's text (its name or share name) is `wanted`, compared in lower case; an empty text is
// never used, and printers that cannot be listed use none.
bool AnyPrinterText(PrinterList* printers, const WCHAR* (IPrinter::*text)(), const std::u16string& wanted) {
  // Both sides go through LowerCase, so "Office" and "OFFICE" count as the same name.
  if (wanted.empty() || !printers) return false;
  const std::u16string lower = LowerCase(wanted);
  for (std::int32_t i = 0; i < printers->GetCount(); ++i) {
    const WCHAR* used = (printers->GetAt(i)->*text)();
    if (used && LowerCase(used) == lower) return true;
  }
  return false;
}

}  // namespace

// Two calls: the first, without a buffer, asks for the size in characters; a zeroed buffer of that
// size and one more character then receives the name.
bool CPrinterServices::ReadDefaultPrinter(std::optional<std::u16string>& name) {
  name.reset();
  DWORD size = 0;
  // A first call that succeeds without a buffer leaves name empty, which counts as no default
  // printer.
  if (GetDefaultPrinterW(nullptr, &size)) return true;
  const DWORD error = ::GetLastError();
  // The user has no default printer: none is the default, which is no failure.
  if (error == ERROR_FILE_NOT_FOUND) return true;
  if (error != ERROR_INSUFFICIENT_BUFFER) {
    lastError_ = kPrinterSpoolerFailed;
    return false;
  }
  return AnswerUnlessOutOfMemory(lastError_, [&] {
    // One zeroed character beyond the reported size keeps the name terminated.
    std::vector<WCHAR> buffer(size + 1, u'\0');
    if (!GetDefaultPrinterW(buffer.data(), &size)) {
      lastError_ = kPrinterSpoolerFailed;
      return false;
    }
    name.emplace(buffer.data());
    return true;
  });
}

Owned<PrinterList> CPrinterServices::EnumerateLocalPrinters(bool markDefault) {
  lastError_ = kPrinterNoError;
  // Level-2 records are asked for, so name, share, driver, port, server and attributes come with
  // each printer.
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> Owned<PrinterList> {
    const SpoolerListing listing = ListFromSpooler([](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
      return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, data, size, needed, returned);
    });
    // A stopped spooler is no machine without printers.
    if (listing.Unreadable()) {
      lastError_ = kPrinterSpoolerFailed;
      return nullptr;
    }
    std::optional<std::u16string> defaultPrinter;
    // The default is read only when asked for and when there is at least one printer; failing to
    // read it fails the whole listing with ReadDefaultPrinter's error.
    if (markDefault && listing.count && !ReadDefaultPrinter(defaultPrinter)) return nullptr;
    Owned<PrinterList> printers(PrinterList::Make());
    if (!printers) throw std::bad_alloc();
    // records points into listing.buffer, so the record strings can be read only while listing
    // lives, that is inside this lambda; the setters are given them here.
    const auto* records = listing.Records<PRINTER_INFO_2W>();
    for (DWORD i = 0; i < listing.count; ++i) {
      const PRINTER_INFO_2W& record = records[i];
      CPrinter printer;
      printer.SetName(record.pPrinterName);
      printer.SetShareName(record.pShareName);
      printer.SetDriverName(record.pDriverName);
      printer.SetPortName(record.pPortName);
      printer.SetServerName(record.pServerName);
      // Whether a printer is a connection comes from its network attribute, not from its name.
      printer.SetConnection((record.Attributes & PRINTER_ATTRIBUTE_NETWORK) != 0);
      printer.SetDefault(defaultPrinter && record.pPrinterName &&
                         TextsMatch(defaultPrinter->c_str(), record.pPrinterName));
      printer.SetShared((record.Attributes & PRINTER_ATTRIBUTE_SHARED) != 0);
      printers->Add(printer);
    }
    return printers;
  });
}

bool CPrinterServices::PrinterExists(const WCHAR* name) {
  const Owned<PrinterList> printers = EnumerateLocalPrinters(false);
  // A failed listing or a null name counts as no such printer.
  for (std::int32_t i = 0; printers && name && i < printers->GetCount(); ++i) {
    if (TextsMatch(printers->GetAt(i)->GetName(), name)) return true;
  }
  return false;
}

bool CPrinterServices::IsPrinterNameUsed(const std::u16string& name) {
  // Each check lists the printers again from the spooler, so it sees the current queues; a listing
  // that fails counts as the name being free.
  return AnyPrinterText(EnumerateLocalPrinters(false).get(), &IPrinter::GetName, name);
}

bool CPrinterServices::IsShareNameUsed(const std::u16string& name) {
  return AnyPrinterText(EnumerateLocalPrinters(false).get(), &IPrinter::GetShareName, name);
}
