// The device property sheet belongs to jivfyksui.dll. The sheet's user data keeps that module loaded from
// the sheet's start until it reports its result or is destroyed.

#include "pui_exports.h"
#include "sibling_modules.h"

LONG DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  if (!pPSUIInfo) return 0;
  const WORD reason = pPSUIInfo->Reason;
  const auto kept = reinterpret_cast<HMODULE>(pPSUIInfo->UserData);
  HMODULE module = kept;
  bool for_this_call = false;
  if (reason == PROPSHEETUI_REASON_INIT) {
    if (!module && LoadSettingsDll(&module)) pPSUIInfo->UserData = reinterpret_cast<ULONG_PTR>(module);
  } else if (!module) {
    for_this_call = LoadSettingsDll(&module) != 0;
  }
  LONG result = 0;
  if (module) {
    const auto sheets =
        reinterpret_cast<PFN_DrvDevicePropertySheets>(GetProcAddress(module, "DrvDevicePropertySheets"));
    if (sheets) result = sheets(pPSUIInfo, lParam);
  }
  const bool sheet_done = reason == PROPSHEETUI_REASON_DESTROY || reason == PROPSHEETUI_REASON_SET_RESULT;
  if (for_this_call || (sheet_done && kept)) {
    FreeLibrary(for_this_call ? module : kept);
    pPSUIInfo->UserData = 0;
  }
  return result;
}
