// ValidateSetPLOTDM: a DEVMODE made valid for the printer: the driver's defaults for its description, the
// printer's own DEVMODE folded in, then the caller's.

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "settings/debug_trace.h"
#include "settings/definition_keys.h"
#include "settings/description_lists.h"
#include "settings/devmode_bounded_copy.h"
#include "settings/plot_devmode.h"
#include "settings/ui_definition.h"
#include "settings/validation_description_cache.h"
#include "spooler/winspool.h"

namespace {

constexpr std::int32_t kLanguageWithoutInput = 1;

// The printer's PRINTER_INFO_2 with its DEVMODE; the size query's failure other than a short buffer
// leaves it empty. A failing read answers its error code.
struct PrinterInfo {
  std::vector<BYTE> buffer;
  DWORD error = ERROR_SUCCESS;
  bool complete = false;  // the read returned exactly the size asked for
};

PrinterInfo ReadPrinterInfo(HANDLE printer) {
  PrinterInfo info;
  DWORD needed = 0;
  if (GetPrinterW(printer, 2, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) return info;
  info.buffer.assign(needed, 0);
  DWORD returned = 0;
  if (!GetPrinterW(printer, 2, info.buffer.data(), needed, &returned)) {
    info.error = GetLastError();
    info.buffer.clear();
    return info;
  }
  info.complete = returned == needed;
  return info;
}

const PRINTER_INFO_2W* InfoRecord(const PrinterInfo& info) {
  if (!info.complete || info.buffer.size() < sizeof(PRINTER_INFO_2W)) return nullptr;
  return reinterpret_cast<const PRINTER_INFO_2W*>(info.buffer.data());
}

// The printer's DEVMODE as a whole record, read only within the information buffer.
std::unique_ptr<DriverDevMode> PrinterDevMode(const PrinterInfo& info) {
  const PRINTER_INFO_2W* p2 = InfoRecord(info);
  if (p2 == nullptr) return nullptr;
  const auto* begin = reinterpret_cast<const BYTE*>(p2->pDevMode);
  const BYTE* end = info.buffer.data() + info.buffer.size();
  if (!begin || begin < info.buffer.data() || begin >= end) return nullptr;
  return BoundedDevModeCopy(p2->pDevMode, static_cast<std::size_t>(end - begin));
}

// The description loaded for this validation: through a printer query for the caller's language, which
// is loaded afresh, or from what is stored, which the cache keeps between calls.
SharedDescription ValidationDescription(HANDLE printer, const DriverDevMode* input, BOOL queryPrinter,
                                        const PrinterInfo& info) {
  if (queryPrinter) {
    const std::int32_t language = input ? input->LanguageIndex : kLanguageWithoutInput;
    return LoadSharedDescription(
        [&](PrinterDescription* d) { CUiDefinition(printer, d, language, nullptr, nullptr, ReadModelCode(printer), 0); });
  }
  const PRINTER_INFO_2W* record = InfoRecord(info);
  const std::u16string name = record != nullptr && record->pPrinterName != nullptr ? record->pPrinterName : u"";
  return CachedStoredDescription(printer, name,
                                 [&](PrinterDescription* d) { CUiDefinition(printer, d).LoadChecked(TRUE, TRUE); });
}

}  // namespace

DWORD CPlotDevMode::ValidateSetPLOTDM(HANDLE printer, const DEVMODEW* input, DriverDevMode* output,
                                      PageGeometry* geometry, BOOL queryPrinter) {
  DebugTrace("----->ValidateSetPLOTDM call");
  if (!printer || !output) return 0;
  const std::unique_ptr<DriverDevMode> caller = BoundedDevModeCopy(input, std::numeric_limits<std::size_t>::max());
  // The printer's information first: its name tells the cached descriptions apart.
  const PrinterInfo info = ReadPrinterInfo(printer);
  const SharedDescription description = ValidationDescription(printer, caller.get(), queryPrinter, info);
  if (!description) return 0;
  const PrinterDescription& d = *description;
  FillDefaultsWithGeometry(printer, output, geometry, &d);

  DWORD result = 0;
  if (info.error != ERROR_SUCCESS) return info.error;
  if (const std::unique_ptr<DriverDevMode> printerDevMode = PrinterDevMode(info)) {
    if (d.CalRes) ApplyResolutionTable(printer, printerDevMode.get(), &d);
    result = MergePLOTDM(printer, printerDevMode.get(), output, geometry, &d, FALSE);
  }
  if (caller && std::memcmp(caller.get(), output, kStoredDevModeSize) != 0) {
    result = MergePLOTDM(printer, caller.get(), output, geometry, &d, TRUE);
  }
  return result;
}
