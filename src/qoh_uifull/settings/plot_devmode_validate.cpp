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
#include "settings/registry_store_helpers.h"
#include "settings/ui_definition.h"
#include "settings/validation_description_cache.h"
#include "spooler/winspool.h"

namespace {

constexpr std::int32_t kLanguageWithoutInput = 1;

// The printer's PRINTER_INFO_2 with its DEVMODE (registry_store_helpers.h tells when it is empty).
using PrinterInfo = registry_store::PrinterInfoRead;

const PRINTER_INFO_2W* InfoRecord(const PrinterInfo& info) {
  if (info.block.size() < sizeof(PRINTER_INFO_2W)) return nullptr;
  return reinterpret_cast<const PRINTER_INFO_2W*>(info.block.data());
}

// The printer's DEVMODE as a whole record, read only within the information buffer.
std::unique_ptr<DriverDevMode> PrinterDevMode(const PrinterInfo& info) {
  const PRINTER_INFO_2W* p2 = InfoRecord(info);
  if (p2 == nullptr) return nullptr;
  const auto* begin = reinterpret_cast<const BYTE*>(p2->pDevMode);
  const BYTE* end = info.block.data() + info.block.size();
  if (!begin || begin < info.block.data() || begin >= end) return nullptr;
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
  const PrinterInfo info = registry_store::ReadPrinterInfoBlock(printer, 2);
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
