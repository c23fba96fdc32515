// Reading and changing printers: GetPrinterW, SetPrinterW, EnumPrintersW.

#include <cstring>

#include "base/winplat.h"
#include "spooler/devmode_image.h"
#include "spooler/driver_interface.h"
#include "spooler/job_store.h"
#include "spooler/port_store.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_info.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_calls.h"

using namespace winplat;
using namespace winplat::spooler;

namespace {

// A caller's DEVMODE brought to the printer driver's version, ready to store; `valid` false when the
// caller's record is no DEVMODE.
std::vector<BYTE> devmode_to_store(const PrinterRecord& printer, const DEVMODEW* devmode, bool* valid) {
  const std::vector<BYTE> image = devmode_image(devmode, valid);
  // An invalid record, or an empty image, is returned as it is without loading a driver.
  if (!*valid || image.empty()) return image;
  const auto driver = load_driver(own_environment(), printer.driver);
  // When the driver is not installed, the caller's image is stored unconverted.
  return driver ? convert_devmode(*driver, printer.name, image) : image;
}

DWORD apply_command(const PrinterRecord& printer, DWORD command, const BYTE* data) {
  // Commands work on a copy of the record and save the whole record; purging saves nothing of the
  // printer.
  PrinterRecord changed = printer;
  switch (command) {
    case PRINTER_CONTROL_PAUSE: changed.status |= PRINTER_STATUS_PAUSED; break;
    case PRINTER_CONTROL_RESUME: changed.status &= ~PRINTER_STATUS_PAUSED; break;
    case PRINTER_CONTROL_SET_STATUS:
      if (!data) return ERROR_INVALID_PARAMETER;
      // The first four bytes of data become the whole status, replacing every bit, the paused bit
      // included.
      std::memcpy(&changed.status, data, sizeof(DWORD));
      break;
    case PRINTER_CONTROL_PURGE:
      // Purging removes the printer's jobs in one write. The first failure stops it, and later
      // jobs stay.
      return write_removing_jobs([&](RemovedJobs& removed) -> LONG {
        std::vector<JobRecord> jobs;
        if (const LONG listed = printer_jobs(printer.name, &jobs)) return listed;
        for (const auto& job : jobs) {
          if (const LONG result = removed.remove(printer.name, job.id)) return result;
        }
        return ERROR_SUCCESS;
      });
    // Any other command, including 0, is refused.
    default: return ERROR_INVALID_PRINTER_COMMAND;
  }
  return write_transaction([&] { return save_printer(changed); });
}

// Level 2: everything but the name, the status and the job count. Absent texts that every printer has
// keep their value; the DEVMODE, when given, becomes the user's and the printer's.
DWORD apply_info_2(const PrinterRecord& printer, const PRINTER_INFO_2W& info) {
  // A given name must name this printer, ignoring case, after local_printer_name; an empty name
  // would count as a rename.
  if (info.pPrinterName && !equal_ignoring_case(local_printer_name(info.pPrinterName), printer.name)) {
    return ERROR_NOT_SUPPORTED;  // printers keep their names
  }
  PrinterRecord changed = printer;
  // The same driver in another case keeps the stored spelling. A new driver is stored under the
  // driver's own name.
  if (info.pDriverName && !equal_ignoring_case(info.pDriverName, printer.driver)) {
    const auto driver = load_driver(own_environment(), info.pDriverName);
    if (!driver) return ERROR_UNKNOWN_PRINTER_DRIVER;
    changed.driver = driver->name;
  }
  // A null or empty port keeps the current one.
  if (info.pPortName && *info.pPortName) {
    // A printer keeps its port even when that port has gone since; a new port must exist.
    if (!equal_ignoring_case(info.pPortName, printer.port) && !find_port(info.pPortName)) return ERROR_UNKNOWN_PORT;
    changed.port = info.pPortName;
  }
  // The print processor follows the same rule as the port but is not checked.
  if (info.pPrintProcessor && *info.pPrintProcessor) changed.print_processor = info.pPrintProcessor;
  if (info.pDatatype) {
    if (!supported_datatype(info.pDatatype)) return ERROR_INVALID_DATATYPE;
    changed.datatype = info.pDatatype;
  }
  // These five texts are always replaced by what the caller passed; unlike the fields above, they
  // are not kept when absent.
  changed.share_name = text_of(info.pShareName);
  changed.comment = text_of(info.pComment);
  changed.location = text_of(info.pLocation);
  changed.separator_file = text_of(info.pSepFile);
  changed.parameters = text_of(info.pParameters);
  changed.attributes = stored_attributes(info.Attributes);
  // A priority of 0 keeps the old one. The default priority and both times are taken even when 0.
  changed.priority = info.Priority ? info.Priority : printer.priority;
  changed.default_priority = info.DefaultPriority;
  changed.start_time = info.StartTime;
  changed.until_time = info.UntilTime;
  bool valid = false;
  // The DEVMODE is converted for the changed record, so a new driver converts it.
  const std::vector<BYTE> devmode = devmode_to_store(changed, info.pDevMode, &valid);
  if (!valid) return ERROR_INVALID_PARAMETER;
  if (!devmode.empty()) changed.devmode = devmode;
  return write_transaction([&]() -> LONG {
    const LONG saved = save_printer(changed);
    // The user's copy is written only when a DEVMODE was given and the printer saved, both in one
    // transaction.
    return saved == ERROR_SUCCESS && !devmode.empty() ? save_user_devmode(changed.name, devmode) : saved;
  });
}

// Level 8: the printer's DEVMODE, which also becomes the user's again.
DWORD apply_global_devmode(const PrinterRecord& printer, const DEVMODEW* devmode) {
  bool valid = false;
  const std::vector<BYTE> image = devmode_to_store(printer, devmode, &valid);
  // Level 8 needs a DEVMODE, so none gives ERROR_INVALID_PARAMETER.
  if (!valid || image.empty()) return ERROR_INVALID_PARAMETER;
  return write_transaction([&] {
    // The user's copy is removed first, and the result of that removal is not checked. The
    // printer's DEVMODE is then saved in the same transaction.
    remove_user_devmode(printer.name);
    return save_printer_devmode(printer.name, image);
  });
}

// Level 9: the user's own DEVMODE; none removes it.
DWORD apply_user_devmode(const PrinterRecord& printer, const DEVMODEW* devmode) {
  bool valid = false;
  const std::vector<BYTE> image = devmode_to_store(printer, devmode, &valid);
  if (!valid) return ERROR_INVALID_PARAMETER;
  return write_transaction([&]() -> LONG {
    // A null DEVMODE gives an empty image, which removes the user's copy.
    if (!image.empty()) return save_user_devmode(printer.name, image);
    remove_user_devmode(printer.name);
    return ERROR_SUCCESS;
  });
}

// The printers EnumPrintersW lists for its flags and name.
DWORD printers_to_list(DWORD flags, LPWSTR name, std::vector<std::u16string>* names) {
  // PRINTER_ENUM_NAME needs the local server's name and fails before anything is listed.
  if ((flags & PRINTER_ENUM_NAME) && !is_local_server(name)) return ERROR_INVALID_NAME;
  // LOCAL or NAME lists every printer; DEFAULT counts only when neither is set, and no flags list
  // nothing.
  if (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) {
    *names = printer_names();
  } else if (flags & PRINTER_ENUM_DEFAULT) {
    // The default printer is listed only when it still loads.
    if (const auto default_printer = load_default_printer(); default_printer && load_printer(*default_printer)) {
      names->push_back(*default_printer);
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace

BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  // Order of checks: the handle, then pcbNeeded, then the level.
  if (!pcbNeeded) return fail(ERROR_INVALID_PARAMETER);
  if (!printer_level_supported(Level, false)) return fail(ERROR_INVALID_LEVEL);
  PrinterView view;
  const LONG read = read_transaction([&] { return view_printer(handle->printer, Level, &view); });
  if (read != ERROR_SUCCESS) return fail(read);
  // One record of the level's size goes at index 0; finish_packing reports through pcbNeeded.
  InfoPacker packer(pPrinter, cbBuf, printer_info_size(Level), 1);
  pack_printer_info(Level, view, packer, 0);
  return finish_packing(packer, pcbNeeded);
}

BOOL WINAPI SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  // Level 0 sends Command, and pPrinter may be null there; of the commands, only SET_STATUS reads
  // it.
  if (Level != 0 && Level != 2 && Level != 8 && Level != 9) return fail(ERROR_INVALID_LEVEL);
  if (Level != 0 && !pPrinter) return fail(ERROR_INVALID_PARAMETER);
  // The user's own DEVMODE is the only setting a user may change without administering the printer.
  if (Level != 9 && !may_administer(*handle)) return fail(ERROR_ACCESS_DENIED);
  const auto printer = load_printer(handle->printer);
  // A printer deleted since the handle was opened gives ERROR_INVALID_PRINTER_NAME.
  if (!printer) return fail(ERROR_INVALID_PRINTER_NAME);
  DWORD result = ERROR_SUCCESS;
  switch (Level) {
    case 0: result = apply_command(*printer, Command, pPrinter); break;
    // pPrinter is read as the level's structure.
    case 2: result = apply_info_2(*printer, *reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter)); break;
    case 8:
      result = apply_global_devmode(*printer, reinterpret_cast<const PRINTER_INFO_8W*>(pPrinter)->pDevMode);
      break;
    // The default branch is level 9, since the level check allowed only 0, 2, 8 and 9.
    default: result = apply_user_devmode(*printer, reinterpret_cast<const PRINTER_INFO_9W*>(pPrinter)->pDevMode); break;
  }
  return result == ERROR_SUCCESS ? TRUE : fail(result);
}

BOOL WINAPI EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                          LPDWORD pcReturned) {
  // Both out pointers are checked before the spooler is asked, and *pcReturned is zero on every
  // later failure.
  if (!pcbNeeded || !pcReturned) return fail(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (!spooler_answers()) return FALSE;
  if (!printer_level_supported(Level, true)) return fail(ERROR_INVALID_LEVEL);
  std::vector<PrinterView> views;
  const LONG result = read_transaction([&]() -> LONG {
    std::vector<std::u16string> names;
    // views is cleared first, so it holds only what this run of the callback collects.
    views.clear();
    // The listing result is returned after the loop; with ERROR_INVALID_NAME, names is empty.
    const LONG listed = printers_to_list(Flags, Name, &names);
    for (const auto& name : names) {
      PrinterView view;
      const LONG read = view_printer(name, Level, &view);
      if (read == ERROR_INVALID_PRINTER_NAME) continue;  // deleted since the names were read
      if (read != ERROR_SUCCESS) return read;
      // With PRINTER_ENUM_SHARED, only printers whose stored attributes carry
      // PRINTER_ATTRIBUTE_SHARED are kept.
      if (!(Flags & PRINTER_ENUM_SHARED) || (view.printer.attributes & PRINTER_ATTRIBUTE_SHARED)) {
        views.push_back(std::move(view));
      }
    }
    return listed;
  });
  if (result != ERROR_SUCCESS) {
    *pcbNeeded = 0;
    return fail(result);
  }
  InfoPacker packer(pPrinterEnum, cbBuf, printer_info_size(Level), views.size());
  for (std::size_t index = 0; index < views.size(); ++index) pack_printer_info(Level, views[index], packer, index);
  // A buffer that is too small returns FALSE and leaves *pcReturned at 0.
  if (!finish_packing(packer, pcbNeeded)) return FALSE;
  *pcReturned = static_cast<DWORD>(views.size());
  return TRUE;
}
