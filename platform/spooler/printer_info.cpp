/*
 * PRINTER_INFO records are built in two steps. view_printer gathers the stored printer together
 * with the per-user parts and job count the level needs. pack_printer_info then writes that
 * level's structure through an InfoPacker at a given index, and printer_info_size gives the fixed
 * record size used to size the packer. printer_info_size and pack_printer_info treat any level
 * they do not name as level 9, so callers check printer_level_supported first.
 */
#include "spooler/printer_info.h"

#include "base/winplat.h"
#include "spooler/job_store.h"

namespace winplat::spooler {
namespace {

// Level 1's description: the printer's name, its driver and its location, separated by commas.
std::u16string description(const PrinterRecord& printer) {
  // An absent location leaves the trailing comma, so printer P with driver D and no location gives
  // "P,D,".
  return printer.name + u"," + printer.driver + u"," + printer.location.value_or(u"");
}

DWORD attributes_of(const PrinterView& view) {
  // The default flag is not stored. It is added for the current user from is_default, which
  // view_printer fills only for levels 2 and 4.
  return view.printer.attributes | (view.is_default ? PRINTER_ATTRIBUTE_DEFAULT : 0);
}

PRINTER_INFO_2W info_2(const PrinterView& view, InfoPacker& packer) {
  const PrinterRecord& printer = view.printer;
  PRINTER_INFO_2W info{};
  info.pServerName = nullptr;  // a local printer
  info.pPrinterName = packer.text(printer.name);
  info.pShareName = packer.optional_text(printer.share_name);
  info.pPortName = packer.text(printer.port);
  info.pDriverName = packer.text(printer.driver);
  info.pComment = packer.optional_text(printer.comment);
  info.pLocation = packer.optional_text(printer.location);
  // The user's DEVMODE wins when the user has one; otherwise the printer's own is shown.
  info.pDevMode = packer.devmode(view.user_devmode.empty() ? printer.devmode : view.user_devmode);
  info.pSepFile = packer.optional_text(printer.separator_file);
  info.pPrintProcessor = packer.text(printer.print_processor);
  info.pDatatype = packer.text(printer.datatype);
  info.pParameters = packer.optional_text(printer.parameters);
  // No security descriptor is ever reported.
  info.pSecurityDescriptor = nullptr;
  info.Attributes = attributes_of(view);
  info.Priority = printer.priority;
  info.DefaultPriority = printer.default_priority;
  info.StartTime = printer.start_time;
  info.UntilTime = printer.until_time;
  info.Status = printer.status;
  info.cJobs = view.jobs;
  return info;
}

}  // namespace

LONG view_printer(std::u16string_view name, DWORD level, PrinterView* view) {
  *view = PrinterView();
  const LONG read = load_printer(name, &view->printer);
  // An unknown printer is reported as ERROR_INVALID_PRINTER_NAME. Other store failures pass
  // through unchanged.
  if (read == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
  if (read != ERROR_SUCCESS) return read;
  // The stored name, as the printer was created, is used for the user lookups below, not the
  // caller's spelling.
  const std::u16string& printer = view->printer.name;
  // Only level 2 shows the job count; the user's DEVMODE shows in levels 2 and 9, the default in 2 and 4.
  if (level == 2 || level == 9) view->user_devmode = load_user_devmode(printer);
  if (level == 2 || level == 4) {
    const auto default_printer = load_default_printer();
    // The default printer matches ignoring case, and a user with no default matches nothing.
    view->is_default = default_printer && equal_ignoring_case(*default_printer, printer);
  }
  if (level == 2) {
    std::vector<JobRecord> jobs;
    // A failure to list the jobs fails the whole view.
    if (const LONG listed = printer_jobs(printer, &jobs)) return listed;
    view->jobs = static_cast<DWORD>(jobs.size());
  }
  return ERROR_SUCCESS;
}

bool printer_level_supported(DWORD level, bool enumerating) {
  // Levels 8 and 9 are answered only outside enumeration, that is, for GetPrinterW.
  return level == 1 || level == 2 || level == 4 || (!enumerating && (level == 8 || level == 9));
}

std::size_t printer_info_size(DWORD level) {
  switch (level) {
    case 1: return sizeof(PRINTER_INFO_1W);
    case 2: return sizeof(PRINTER_INFO_2W);
    case 4: return sizeof(PRINTER_INFO_4W);
    case 8: return sizeof(PRINTER_INFO_8W);
    // The default branch covers level 9 and any other level.
    default: return sizeof(PRINTER_INFO_9W);
  }
}

void pack_printer_info(DWORD level, const PrinterView& view, InfoPacker& packer, std::size_t index) {
  const PrinterRecord& printer = view.printer;
  switch (level) {
    case 1:
      // Level 1 always reports PRINTER_ENUM_ICON8 as its flags.
      packer.record(index, PRINTER_INFO_1W{PRINTER_ENUM_ICON8, packer.text(description(printer)),
                                           packer.text(printer.name), packer.optional_text(printer.comment)});
      break;
    case 2: packer.record(index, info_2(view, packer)); break;
    case 4: packer.record(index, PRINTER_INFO_4W{packer.text(printer.name), nullptr, attributes_of(view)}); break;
    // Level 8 packs the printer's own DEVMODE and level 9 the user's, which may be empty.
    case 8: packer.record(index, PRINTER_INFO_8W{packer.devmode(printer.devmode)}); break;
    default: packer.record(index, PRINTER_INFO_9W{packer.devmode(view.user_devmode)}); break;
  }
}

}  // namespace winplat::spooler
