// The device property sheet: the device settings page inserted through the common property sheet UI.

#include "base/winerror.h"
#include "device_settings_ids.h"
#include "device_settings_page.h"
#include "module_state.h"
#include "page_services.h"
#include "page_state.h"
#include "ui/compstui.h"

namespace {

constexpr DWORD kPageFlags = PSP_USETITLE | PSP_HASHELP;
constexpr char16_t kDefaultTitle[] = u"Device Settings";

// The page's title lives as long as the sheet may read it.
WCHAR g_pageTitle[ui_dll::kTextChars];

LONG InsertPage(PROPSHEETUI_INFO& info, const DEVICEPROPERTYHEADER& header) {
  info.Result = 0;
  if (!info.pfnComPropSheet) return -1;
  LoadPageTitle(header.hPrinter, g_pageTitle);
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof page;
  page.dwFlags = kPageFlags;
  page.hInstance = ModuleInstance();
  page.pszTemplate = MAKEINTRESOURCEW(IDD_DEVICE_SETTINGS);
  page.pszTitle = g_pageTitle[0] != u'\0' ? g_pageTitle : kDefaultTitle;
  page.pfnDlgProc = DeviceSettingsPageProc;
  page.lParam = reinterpret_cast<LPARAM>(header.hPrinter);
  INSERTPSUIPAGE_INFO insert{sizeof insert, PSUIPAGEINSERT_PROPSHEETPAGE, INSPSUIPAGE_MODE_FIRST_CHILD,
                             reinterpret_cast<ULONG_PTR>(&page), 0, 0};
  const LONG_PTR inserted =
      info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_INSERT_PSUIPAGEW, 0, reinterpret_cast<LPARAM>(&insert));
  return inserted ? 1 : -1;
}

LONG AddDeviceSettingsPage(PROPSHEETUI_INFO& info, LPARAM lParam, const DEVICEPROPERTYHEADER& header) {
  switch (info.Reason) {
    case PROPSHEETUI_REASON_INIT:
      return InsertPage(info, header);
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* infoHeader = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
      if (!infoHeader) return -1;
      infoHeader->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
      infoHeader->pTitle = nullptr;
      infoHeader->hInst = ModuleInstance();
      infoHeader->IconID = IDI_DEVICE_SHEET;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT: {
      // The page was inserted without a handle of its own; only a result for no handle is the sheet's.
      const auto* result = reinterpret_cast<const SETRESULT_INFO*>(lParam);
      if (!result || result->hSetResult) return -1;
      info.Result = static_cast<ULONG_PTR>(result->Result);
      return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
      info.UserData = 0;
      return 1;
    default:
      return -1;
  }
}

}  // namespace

DLLEXPORT LONG DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  if (!pPSUIInfo || !pPSUIInfo->lParamInit) {
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  const auto& header = *reinterpret_cast<const DEVICEPROPERTYHEADER*>(pPSUIInfo->lParamInit);
  if (pPSUIInfo->Reason == PROPSHEETUI_REASON_INIT) {
    CurrentPageState().permission = (header.Flags & DPS_NOPERMISSION) ? 0 : 1;
  }
  return AddDeviceSettingsPage(*pPSUIInfo, lParam, header);
}
