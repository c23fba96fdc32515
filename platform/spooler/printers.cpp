// Printers: adding, opening, closing and deleting them.

#include "base/winplat.h"
#include "registry/user_rights.h"
#include "spooler/devmode_image.h"
#include "spooler/driver_interface.h"
#include "spooler/job_store.h"
#include "spooler/port_store.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_store.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_calls.h"
#include "spooler/spooling.h"
#include "spooler/winspool.h"
#include "spooler/xcv.h"

using namespace winplat;
using namespace winplat::spooler;

namespace {

// A handle to the server (no printer name) or to a printer.
HANDLE open_handle(std::u16string printer, ACCESS_MASK access, std::optional<std::u16string> datatype,
                   std::vector<BYTE> devmode) {
  auto handle = std::make_shared<PrinterHandle>();
  handle->is_server = printer.empty();
  handle->printer = std::move(printer);
  handle->access = access;
  handle->datatype = std::move(datatype);
  handle->devmode = std::move(devmode);
  return insert_printer_handle(std::move(handle));
}

HANDLE refuse(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// The record AddPrinterW makes of a PRINTER_INFO_2W with the driver it names, or the reason it cannot.
DWORD new_printer(const PRINTER_INFO_2W& info, PrinterRecord* printer, DriverRecord* driver,
                  std::vector<BYTE>* devmode) {
  const std::u16string name = text_of(info.pPrinterName).value_or(u"");
  if (!valid_printer_name(name)) return ERROR_INVALID_PRINTER_NAME;
  if (!info.pPortName || !find_port(info.pPortName)) return ERROR_UNKNOWN_PORT;
  const auto installed = info.pDriverName ? load_driver(own_environment(), info.pDriverName) : std::nullopt;
  if (!installed) return ERROR_UNKNOWN_PRINTER_DRIVER;
  *driver = *installed;
  bool valid = false;
  *devmode = devmode_image(info.pDevMode, &valid);
  if (!valid) return ERROR_INVALID_PARAMETER;
  printer->name = name;
  printer->share_name = text_of(info.pShareName);
  printer->port = info.pPortName;
  printer->driver = driver->name;
  printer->comment = text_of(info.pComment);
  printer->location = text_of(info.pLocation);
  printer->separator_file = text_of(info.pSepFile);
  printer->print_processor = text_of(info.pPrintProcessor).value_or(u"winprint");
  printer->datatype = nonempty_text_of(info.pDatatype).value_or(u"RAW");
  if (!supported_datatype(printer->datatype)) return ERROR_INVALID_DATATYPE;
  printer->parameters = text_of(info.pParameters);
  printer->attributes = stored_attributes(info.Attributes);
  printer->priority = info.Priority ? info.Priority : 1;
  printer->default_priority = info.DefaultPriority;
  printer->start_time = info.StartTime;
  printer->until_time = info.UntilTime;
  return ERROR_SUCCESS;
}

}  // namespace

HANDLE WINAPI AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter) {
  if (!spooler_answers()) return nullptr;
  if (!is_local_server(pName)) return refuse(RPC_S_SERVER_UNAVAILABLE);
  if (Level != 2) return refuse(ERROR_INVALID_LEVEL);
  if (!pPrinter) return refuse(ERROR_INVALID_PARAMETER);
  if (!user_is_administrator()) return refuse(ERROR_ACCESS_DENIED);
  PrinterRecord printer;
  DriverRecord driver;
  std::vector<BYTE> devmode;
  const auto& info = *reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter);
  if (const DWORD error = new_printer(info, &printer, &driver, &devmode)) return refuse(error);
  const LONG created = write_transaction([&]() -> LONG {
    if (load_printer(printer.name)) return ERROR_PRINTER_ALREADY_EXISTS;
    if (const LONG saved = save_printer(printer)) return saved;
    // As on Windows, a user without a default printer gets the first one added.
    const auto default_printer = load_default_printer();
    if (default_printer && load_printer(*default_printer)) return ERROR_SUCCESS;
    return save_default_printer(printer.name);
  });
  if (created != ERROR_SUCCESS) return refuse(created);

  // The printer exists now; the driver is asked for its DEVMODE and told of the printer without any
  // transaction held, since it calls back into the spooler.
  printer.devmode =
      devmode.empty() ? driver_default_devmode(driver, printer.name) : convert_devmode(driver, printer.name, devmode);
  if (!printer.devmode.empty()) {
    write_transaction([&] { return save_printer_devmode(printer.name, printer.devmode); });
  }
  notify_printer_event(driver, printer.name, PRINTER_EVENT_INITIALIZE, 0);
  return open_handle(printer.name, PRINTER_ALL_ACCESS, std::nullopt, {});
}

BOOL WINAPI OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault) {
  if (!phPrinter) return fail(ERROR_INVALID_PARAMETER);
  *phPrinter = nullptr;
  if (!spooler_answers()) return FALSE;
  if (pPrinterName) {
    if (auto xcv = xcv_object(local_printer_name(pPrinterName))) return open_xcv(std::move(*xcv), pDefault, phPrinter);
  }
  const bool server = is_local_server(pPrinterName);
  std::optional<PrinterRecord> printer;
  if (!server) {
    printer = load_printer(local_printer_name(pPrinterName));
    if (!printer) return fail(ERROR_INVALID_PRINTER_NAME);
  }
  ACCESS_MASK access = 0;
  std::optional<std::u16string> datatype;
  std::vector<BYTE> devmode;
  if (pDefault) {
    datatype = text_of(pDefault->pDatatype);
    if (datatype && !supported_datatype(*datatype)) return fail(ERROR_INVALID_DATATYPE);
    bool valid = false;
    devmode = devmode_image(pDefault->pDevMode, &valid);
    if (!valid) return fail(ERROR_INVALID_PARAMETER);
  }
  if (const LONG result = grant_access(server, pDefault ? pDefault->DesiredAccess : 0, &access)) return fail(result);
  *phPrinter = open_handle(server ? u"" : printer->name, access, std::move(datatype), std::move(devmode));
  return TRUE;
}

BOOL WINAPI ClosePrinter(HANDLE hPrinter) {
  const auto handle = remove_printer_handle(hPrinter);
  if (!handle) return fail(ERROR_INVALID_HANDLE);
  close_document(*handle);
  return TRUE;
}

BOOL WINAPI DeletePrinter(HANDLE hPrinter) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  if (!(handle->access & (DELETE | PRINTER_ACCESS_ADMINISTER))) return fail(ERROR_ACCESS_DENIED);
  const auto printer = load_printer(handle->printer);
  if (!printer) return fail(ERROR_INVALID_PRINTER_NAME);
  // The driver hears of it while the printer still exists.
  if (const auto driver = load_driver(own_environment(), printer->driver)) {
    notify_printer_event(*driver, printer->name, PRINTER_EVENT_DELETE, 0);
  }
  const LONG result = write_removing_jobs([&](RemovedJobs& removed) -> LONG {
    // A job that cannot be read keeps the printer: its spool file would be left behind.
    std::vector<JobRecord> jobs;
    if (const LONG listed = printer_jobs(printer->name, &jobs)) return listed;
    for (const auto& job : jobs) {
      if (const LONG removal = removed.remove(printer->name, job.id)) return removal;
    }
    remove_user_devmode(printer->name);
    const auto default_printer = load_default_printer();
    if (default_printer && equal_ignoring_case(*default_printer, printer->name)) save_default_printer(std::nullopt);
    return remove_printer(printer->name);
  });
  return result == ERROR_SUCCESS ? TRUE : fail(result);
}
