// The queue an installation creates: the installer's tags in comment and location while AddPrinterW runs (the
// driver's initialisation event reads them), emptied again right after.

#include <new>
#include <string>
#include <vector>

#include "package/inf_texts.h"
#include "printers/printer_handle.h"
#include "printers/printer_services_class.h"
#include "printers/printer_tag_text.h"
#include "system/missing_text.h"

namespace {

// The texts a PRINTER_INFO_2W of a new queue points to, alive as long as the record.
struct NewPrinterRecord {
  // The info pointers refer into these members, so the record must outlive the AddPrinterW call.
  std::u16string name;
  std::u16string share;
  std::u16string port;
  std::u16string driver;
  std::u16string tags;
  std::u16string printProcessor = u"winprint";
  std::u16string datatype = u"RAW";
  PRINTER_INFO_2W info{};

  // An empty text is passed as a null pointer, so an unshared printer gets no share name.
  static WCHAR* Text(std::u16string& text) { return text.empty() ? nullptr : text.data(); }
};

}  // namespace

// The printer is opened again by name with every right; its level-2 record is read, comment and
// location are pointed at an empty string, and the record is written back.
void CPrinterServices::ClearPrinterComment(const WCHAR* name) {
  const OpenedPrinter printer(name);
  bool cleared = false;
  if (printer.get()) {
    DWORD needed = 0;
    // This call only asks for the size, so its failure is expected.
    GetPrinterW(printer.get(), 2, nullptr, 0, &needed);
    try {
      // The buffer is zeroed and 10 bytes larger than the size asked for.
      std::vector<BYTE> buffer(needed + 10, 0);
      if (needed && GetPrinterW(printer.get(), 2, buffer.data(), needed + 10, &needed)) {
        auto& info = *reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
        WCHAR empty[] = u"";
        info.pComment = empty;
        info.pLocation = empty;
        // The record's other pointers still point into buffer, so SetPrinterW writes those fields
        // back unchanged.
        cleared = SetPrinterW(printer.get(), 2, buffer.data(), 0) != FALSE;
      }
    } catch (const std::bad_alloc&) {
    }
  }
  // Any failure (open, size, read, allocation or write) sets kPrinterSpoolerFailed, while
  // InstallPrinter still returns true.
  if (!cleared) lastError_ = kPrinterSpoolerFailed;
}

bool CPrinterServices::InstallPrinter(const WCHAR* name, const WCHAR* shareName, const WCHAR* driverName,
                                      const WCHAR* portName, const WCHAR* host, std::int32_t languageIndex,
                                      std::int32_t flags) {
  lastError_ = kPrinterNoError;
  // CallerIsAdministrator sets its own error (23 or 3).
  if (!CallerIsAdministrator()) return false;
  if (IsMissing(name)) {
    lastError_ = kPrinterMissingArgument;
    return false;
  }
  if (std::u16string_view(name).size() >= kPrinterNameLimit) {
    lastError_ = kPrinterNameTooLong;
    return false;
  }
  if (!IsDriverInstalled(driverName)) {
    lastError_ = kPrinterDriverNotInstalled;
    return false;
  }
  if (!IsPortInstalled(portName)) {
    lastError_ = kPrinterPortNotInstalled;
    return false;
  }
  if (PrinterExists(name)) {
    lastError_ = kPrinterNameTaken;
    return false;
  }
  const bool shared = (flags & kInstallSharedPrinter) != 0;
  if (shared && IsMissing(shareName)) {
    lastError_ = kPrinterShareMissing;
    return false;
  }
  if (shared && std::u16string_view(shareName).size() >= kShareNameLimit) {
    lastError_ = kPrinterShareTooLong;
    return false;
  }
  // Also checked for an unshared printer: TextOrEmpty gives an empty name there, and an empty name
  // never counts as used.
  if (IsShareNameUsed(TextOrEmpty(shareName))) {
    lastError_ = kPrinterShareTaken;
    return false;
  }
  // The checks list printers and may leave a spooler error behind, so it is reset before the queue
  // is created.
  lastError_ = kPrinterNoError;
  HANDLE created = nullptr;
  try {
    NewPrinterRecord record;
    record.name = name;
    record.port = TextOrEmpty(portName);
    record.driver = TextOrEmpty(driverName);
    record.share = shared ? (IsMissing(shareName) ? record.name : std::u16string(shareName)) : std::u16string();
    record.tags = BuildDriverTagText(host, languageIndex);
    PRINTER_INFO_2W& info = record.info;
    info.pPrinterName = NewPrinterRecord::Text(record.name);
    info.pShareName = NewPrinterRecord::Text(record.share);
    info.pPortName = NewPrinterRecord::Text(record.port);
    info.pDriverName = NewPrinterRecord::Text(record.driver);
    // The same tag text goes into comment and location, where the driver's initialisation event
    // reads it.
    info.pComment = NewPrinterRecord::Text(record.tags);
    info.pLocation = NewPrinterRecord::Text(record.tags);
    info.pPrintProcessor = record.printProcessor.data();
    info.pDatatype = record.datatype.data();
    // The local attribute is set only with kInstallLocalPrinter, the shared one only when sharing.
    info.Attributes =
        ((flags & kInstallLocalPrinter) ? PRINTER_ATTRIBUTE_LOCAL : 0) | (shared ? PRINTER_ATTRIBUTE_SHARED : 0);
    created = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  } catch (const std::bad_alloc&) {
    lastError_ = kPrinterNoMemory;
    return false;
  }
  // Both null and INVALID_HANDLE_VALUE count as a failed AddPrinterW.
  if (!created || created == INVALID_HANDLE_VALUE) {
    lastError_ = kPrinterNotAdded;
    return false;
  }
  // The handle from AddPrinterW is closed before the default is set and the tags are cleared; both
  // use the printer by its name.
  ClosePrinter(created);
  // The result of SetDefaultPrinterW is not checked.
  if (flags & kInstallDefaultPrinter) SetDefaultPrinterW(name);
  // The tags are cleared only after AddPrinterW has returned, when the driver's initialisation has
  // read them.
  ClearPrinterComment(name);
  return true;
}
