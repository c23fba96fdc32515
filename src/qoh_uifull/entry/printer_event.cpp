#include "entry/printer_event.h"

#include <string>

#include "base/files.h"
#include "entry/printer_event_handle.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "spooler/winddiui.h"
#include "ui/afxwin.h"

DLLEXPORT BOOL DrvPrtEvent(LPCWSTR printerName, int event, DWORD, LPARAM) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  switch (event) {
    case PRINTER_EVENT_ADD_CONNECTION:
      DebugTrace("----->DrvPrinterEvent call ---- PRINTER_EVENT_ADD_CONNECTION");
      return TRUE;
    case PRINTER_EVENT_DELETE_CONNECTION:
    case PRINTER_EVENT_DELETE:
      RemovePrinterUserData(printerName);
      return TRUE;
    case PRINTER_EVENT_INITIALIZE:
      return InitializePrinterSettings(printerName);
    default:
      return TRUE;
  }
}

void RemovePrinterUserData(LPCWSTR printerName) {
  DebugTrace("----->DrvPrinterEvent MFC call");
  DebugTrace("----->DrvPrinterEvent call ---- PRINTER_EVENT_DELETE/DELETE_CONNECTION");
  const EventPrinter printer(printerName, READ_CONTROL);
  if (!printer) return;
  CRegistryOperations store(printer.get());
  std::u16string accountingKey;
  std::u16string cachePath;
  // The cached accounting field definition belongs to the printer alone; a file already gone is fine.
  if (store.GetAccountingCachePath(&accountingKey, &cachePath) && !cachePath.empty()) DeleteFileW(cachePath.c_str());
  store.DeletePrinterUserKeys();
}
