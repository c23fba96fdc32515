// DLGPAGE pages of a COMPROPSHEETUI, run by the caller's dialog procedure behind a procedure of ours that
// turns PSN_APPLY into the caller's apply callback and a SET_RESULT.

#include "ui/compstui_pages.h"

#include "base/winplat.h"

namespace winplat::ui {

namespace {

constexpr char16_t kContextProperty[] = u"winplat.cpsui.page";

// Tells the caller's callback of the apply; false when it keeps the sheet open.
bool apply(HWND page, DlgPageContext& context) {
  if (!context.ui.pfnCallBack) return true;
  CPSUICBPARAM param{};
  param.cbSize = sizeof(CPSUICBPARAM);
  param.Reason = CPSUICB_REASON_APPLYNOW;
  param.hDlg = page;
  param.pOptItem = context.ui.pOptItem;
  param.cOptItem = context.ui.cOptItem;
  param.pCurItem = context.ui.pOptItem;
  param.UserData = context.ui.UserData;
  param.Result = CPSUI_OK;
  if (context.ui.pfnCallBack(&param) == CPSUICB_ACTION_NO_APPLY_EXIT) return false;
  const PSPINFO& info = context.psp_info;
  info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(info.hCPSUIPage),
                       static_cast<LPARAM>(param.Result));
  return true;
}

INT_PTR CALLBACK dlgpage_procedure(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* context = reinterpret_cast<DlgPageContext*>(reinterpret_cast<const PROPSHEETPAGEW*>(lparam)->lParam);
    SetPropW(page, kContextProperty, context);
    return context->procedure(page, message, wparam, reinterpret_cast<LPARAM>(&context->forwarded));
  }
  auto* context = static_cast<DlgPageContext*>(GetPropW(page, kContextProperty));
  if (!context) return FALSE;
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == PSN_APPLY && !apply(page, *context)) {
    SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
    return TRUE;
  }
  const INT_PTR answer = context->procedure(page, message, wparam, lparam);
  if (message == WM_DESTROY) RemovePropW(page, kContextProperty);
  return answer;
}

}  // namespace

HPROPSHEETPAGE create_dlgpage(DlgPageContext& context, const DLGPAGE& page) {
  if (!page.DlgProc) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  context.procedure = page.DlgProc;
  PROPSHEETPAGEW record{};
  record.dwSize = sizeof(PROPSHEETPAGEW);
  record.hInstance = context.ui.hInstCaller;
  if (page.Flags & DPF_USE_HDLGTEMPLATE) {
    record.dwFlags |= PSP_DLGINDIRECT;
    record.pResource = static_cast<LPCDLGTEMPLATEW>(page.hDlgTemplate);
  } else {
    record.pszTemplate = MAKEINTRESOURCEW(page.DlgTemplateID);
  }
  if (page.pTabName) {
    record.dwFlags |= PSP_USETITLE;
    record.pszTitle = page.pTabName;
  }
  record.pfnDlgProc = dlgpage_procedure;
  record.lParam = reinterpret_cast<LPARAM>(&context);
  context.forwarded = record;
  context.forwarded.lParam = reinterpret_cast<LPARAM>(&context.psp_info);
  return CreatePropertySheetPageW(&record);
}

}  // namespace winplat::ui
