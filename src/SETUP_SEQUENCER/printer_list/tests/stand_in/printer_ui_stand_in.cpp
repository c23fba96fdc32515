// The stand-in user-interface library: records what "ShowPrinterProperties" was called with.

#include <algorithm>
#include <vector>

#include "printer_list/tests/stand_in/printer_ui_stand_in.h"
#include "spooler/winspool.h"

namespace {

// One record is shared by every call and read through LastShowPrinterPropertiesCall; the reset
// puts all its fields back to their defaults.
ShowPrinterPropertiesCall g_last;

void CopyPrinterName(HANDLE printer, char16_t (&name)[256]) {
  name[0] = 0;
  DWORD needed = 0;
  // The first call passes no buffer and only asks for the size; a needed size of 0 means the
  // handle gave nothing, and the name is left empty.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  if (!info->pPrinterName) return;
  const std::u16string_view text(info->pPrinterName);
  // The name is cut to 255 code units so the terminator fits in the 256-element array; a 300-unit
  // name keeps its first 255.
  const std::size_t length = std::min<std::size_t>(text.size(), std::size(name) - 1);
  std::copy_n(text.begin(), length, name);
  name[length] = 0;
}

}  // namespace

DLLEXPORT void WINAPI ShowPrinterProperties(HANDLE printer, unsigned languageIndex, HWND parent) {
  // The count rises before the name is read, so a call whose handle yields no name is still
  // counted.
  ++g_last.count;
  CopyPrinterName(printer, g_last.printerName);
  g_last.language = languageIndex;
  g_last.parent = parent;
}

DLLEXPORT const ShowPrinterPropertiesCall* LastShowPrinterPropertiesCall() { return &g_last; }

DLLEXPORT void ResetShowPrinterPropertiesCalls() { g_last = {}; }
