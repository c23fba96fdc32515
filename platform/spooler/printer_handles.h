#pragma once
// Printer handles: what OpenPrinterW and AddPrinterW hand out. A handle names the local server or one
// printer, with the access it was opened for, the defaults given at opening, and the document being
// spooled through it. Printer handles are not kernel handles: only ClosePrinter closes them.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "spooler/winspool.h"

namespace winplat::spooler {

// A document between StartDocPrinterW and EndDocPrinter.
struct SpoolingDocument {
  DWORD job_id = 0;
  int fd = -1;                         // the job's spool file, open for appending
  std::uint64_t written = 0;           // bytes in the spool file
  std::optional<std::uint64_t> limit;  // test seam: the job fails after this many bytes
  bool failed = false;
  bool page_open = false;
  DWORD pages = 0;
};

// What a configuration handle (",XcvMonitor <name>", ",XcvPort <name>") talks to.
struct XcvObject {
  bool is_port = false;  // else a monitor
  std::u16string name;
};

struct PrinterHandle {
  bool is_server = false;  // also for a configuration handle
  std::u16string printer;  // the printer's name as created; empty for the server
  ACCESS_MASK access = 0;
  std::optional<std::u16string> datatype;  // from PRINTER_DEFAULTSW
  std::vector<BYTE> devmode;               // from PRINTER_DEFAULTSW; empty when none was given
  std::optional<XcvObject> xcv;            // for a configuration handle

  std::mutex mutex;  // guards `document`
  std::optional<SpoolingDocument> document;
};

HANDLE insert_printer_handle(std::shared_ptr<PrinterHandle> handle);
std::shared_ptr<PrinterHandle> find_printer_handle(HANDLE handle);
std::shared_ptr<PrinterHandle> remove_printer_handle(HANDLE handle);

// The rights a request for a printer (or the server) is granted, generic rights mapped; a request without
// rights gets the right to print (or to enumerate). ERROR_ACCESS_DENIED when a user who is not an
// administrator asks for more than using the printer.
LONG grant_access(bool server, ACCESS_MASK requested, ACCESS_MASK* granted);
// Whether the handle was opened to change the printer's settings and data.
bool may_administer(const PrinterHandle& handle);

// The printer behind a handle, or null with ERROR_INVALID_HANDLE set (also for a server handle).
std::shared_ptr<PrinterHandle> printer_of(HANDLE handle);

}  // namespace winplat::spooler
