// DrvDocumentPropertySheets: without a sheet it answers the DEVMODE size or copies the validated settings;
// with the common property sheet UI it adds one hidden page whose showing runs the driver's own sheet.

#include <algorithm>

#include "base/memory.h"
#include "base/resources.h"
#include "base/strings.h"
#include "document_sheet_record.h"
#include "module_state.h"
#include "preferences_calls.h"
#include "preferences_page.h"
#include "pui_exports.h"
#include "pui_resources.h"
#include "spooler/winspool.h"

namespace {

constexpr LONG kFailed = -1;
constexpr WORD kCallerVersion = 0x400;
constexpr WORD kOptItemVersion = 0x10A;
constexpr int kCallerNameChars = 64;

WCHAR g_callerName[kCallerNameChars];

// Without a sheet: the size, or the caller's output DEVMODE filled from the validated input.
LONG SettingsWithoutSheet(DOCUMENTPROPERTYHEADER* header) {
  if (!header) return kFailed;
  if (header->fMode == 0 || !header->pdmOut) {
    header->cbOut = kDriverDevModeBytes;
    return kDriverDevModeBytes;
  }
  if (!WantsWriteBack(header->fMode, header->pdmOut)) return kFailed;
  alignas(8) BYTE buffer[kDriverDevModeBytes] = {};
  auto* validated = reinterpret_cast<DEVMODEW*>(buffer);
  ValidateDevModeViaUi(header->hPrinter, header->pdmIn, validated);
  const UiCall call = WithUiExport<PFN_QohConvertDevModeOut>(
      "QohConvertDevModeOut",
      [&](PFN_QohConvertDevModeOut function) { function(validated, header->pdmIn, header->pdmOut, 1); });
  return call == UiCall::kNoPath ? kFailed : 1;
}

// The printer's own name as jivfyksui.dll reports it, without the server part of a network printer.
void FillTabName(HANDLE printer, WCHAR tab_name[kTabNameChars]) {
  std::fill_n(tab_name, kTabNameChars, u'\0');
  WithSettingsExport<PFN_GetPrinterInfo>("GetPrinterInfo", [&](PFN_GetPrinterInfo function) {
    LPBYTE block = function(printer, 2);
    if (!block) return;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block);
    const WCHAR* name = info->pPrinterName;
    if (name) {
      const bool on_server = name[0] == u'\\' && name[1] == u'\\';
      if (on_server && info->pServerName && lstrlenW(name) > lstrlenW(info->pServerName)) {
        name += lstrlenW(info->pServerName) + 1;
      }
      lstrcpynW(tab_name, name, kTabNameChars);
    }
    LocalFree(block);
  });
}

// INIT: the record, the module state and the hidden page's description; null when the record cannot be
// had (the lock is left then).
DocumentSheetRecord* PrepareSheet(const DOCUMENTPROPERTYHEADER& header) {
  CRITICAL_SECTION* lock = SheetOpeningLock();
  EnterCriticalSection(lock);
  DocumentSheetRecord* record = CreateDocumentRecord(header.hPrinter, header.pdmIn);
  if (!record) {
    SetLastError(ERROR_INVALID_DATA);
    LeaveCriticalSection(lock);
    return nullptr;
  }
  DocumentSheetState& sheet = CurrentDocumentSheet();
  sheet.printer = header.hPrinter;
  sheet.working = record->working();
  sheet.shown = false;
  sheet.answer = 0;
  sheet.mode = header.fMode;
  const bool writes_back = WantsWriteBack(header.fMode, header.pdmOut);
  record->flags = kSheetFlagsBase | (writes_back ? kSheetWritesBack : 0);
  record->output = writes_back ? header.pdmOut : nullptr;

  sheet.page = DLGPAGE{};
  sheet.page.cbSize = sizeof(DLGPAGE);
  sheet.page.DlgProc = PreferencesPageProc;
  sheet.page.pTabName = sheet.tabName;
  sheet.page.DlgTemplateID = IDD_PREFERENCES_PAGE;
  FillTabName(header.hPrinter, sheet.tabName);

  COMPROPSHEETUI& ui = *record->commonUi;
  ui.Flags = 0;
  ui.pfnCallBack = ApplyDocumentSettings;
  ui.pDlgPage = &sheet.page;
  ui.cDlgPage = 1;
  ui.pHelpFile = record->helpFile;
  BuildOptionItems(record);
  return record;
}

LONG AddCommonSheet(PROPSHEETUI_INFO& info, DocumentSheetRecord& record) {
  info.Result = 0;
  info.UserData = reinterpret_cast<ULONG_PTR>(&record);
  COMPROPSHEETUI& ui = *record.commonUi;
  ui.cbSize = sizeof(COMPROPSHEETUI);
  ui.hInstCaller = OwnInstance();
  // The module carries no string table, so the name stays empty; the hidden sheet never shows it.
  g_callerName[0] = u'\0';
  LoadStringW(OwnInstance(), IDS_CALLER_NAME, g_callerName, kCallerNameChars);
  ui.pCallerName = g_callerName;
  ui.UserData = reinterpret_cast<ULONG_PTR>(&record);
  ui.pHelpFile = record.helpFile;
  ui.pOptItem = record.optionItems;
  ui.cOptItem = record.itemCount;
  ui.IconID = IDI_SHEET_ICON;
  ui.pOptItemName = record.working()->dmDeviceName;
  ui.CallerVersion = kCallerVersion;
  ui.OptItemVersion = kOptItemVersion;
  for (ULONG_PTR& reserved : ui.dwReserved) reserved = 0;
  ui.Flags |= CPSUIF_UPDATE_PERMISSION;
  record.sheetHandle = reinterpret_cast<HANDLE>(
      info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&ui), 0));
  if (!record.sheetHandle) return kFailed;
  info.Result = 1;
  return 1;
}

LONG HandleSheetReason(PROPSHEETUI_INFO& info, LPARAM lParam, DocumentSheetRecord* record, LPWSTR printerName) {
  if (!record) return kFailed;
  switch (info.Reason) {
    case PROPSHEETUI_REASON_INIT:
      return AddCommonSheet(info, *record);
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
      if (!header) return kFailed;
      header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
      header->pTitle = printerName;
      header->hInst = OwnInstance();
      header->IconID = IDI_SHEET_ICON;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT: {
      const auto* result = reinterpret_cast<const SETRESULT_INFO*>(lParam);
      if (!result || result->hSetResult != record->sheetHandle) return kFailed;
      info.Result = static_cast<ULONG_PTR>(result->Result);
      return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
      FreeDocumentRecord(record);
      info.UserData = 0;
      return 1;
    default:
      return kFailed;
  }
}

}  // namespace

LONG DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  if (!pPSUIInfo) return SettingsWithoutSheet(reinterpret_cast<DOCUMENTPROPERTYHEADER*>(lParam));
  auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(pPSUIInfo->lParamInit);
  if (!header) return kFailed;
  if (pPSUIInfo->Reason == PROPSHEETUI_REASON_INIT) {
    DocumentSheetRecord* record = PrepareSheet(*header);
    if (!record) return kFailed;
    const LONG added = HandleSheetReason(*pPSUIInfo, lParam, record, header->pszPrinterName);
    // A sheet that was not added never shows its page, which would have left the lock.
    if (added == kFailed) LeaveCriticalSection(SheetOpeningLock());
    return added;
  }
  return HandleSheetReason(*pPSUIInfo, lParam, reinterpret_cast<DocumentSheetRecord*>(pPSUIInfo->UserData),
                           header->pszPrinterName);
}
