#pragma once
// PRINTER_INFO_1W/2W/4W/8W/9W records of a printer as the current user sees it.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "spooler/info_packer.h"
#include "spooler/printer_store.h"
#include "spooler/winspool.h"

namespace winplat::spooler {

struct PrinterView {
  PrinterRecord printer;
  std::vector<BYTE> user_devmode;  // the current user's DEVMODE; empty when the user has none
  bool is_default = false;         // the current user's default printer
  DWORD jobs = 0;
};

// Reads the printer with what the level shows of the user's settings and its job count: ERROR_SUCCESS,
// ERROR_INVALID_PRINTER_NAME for an unknown printer, else the store's failure.
LONG view_printer(std::u16string_view name, DWORD level, PrinterView* view);

// GetPrinterW answers levels 1, 2, 4, 8 and 9; EnumPrintersW levels 1, 2 and 4.
bool printer_level_supported(DWORD level, bool enumerating);
std::size_t printer_info_size(DWORD level);
void pack_printer_info(DWORD level, const PrinterView& view, InfoPacker& packer, std::size_t index);

}  // namespace winplat::spooler
