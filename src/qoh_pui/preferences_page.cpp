#include "preferences_page.h"

#include <string_view>

#include "document_sheet_record.h"
#include "preferences_calls.h"
#include "ui/winuser.h"

namespace {

constexpr int kTitleChars = 100;
constexpr int kHostPathChars = 100;
// A host that shows the common sheet's window itself and must keep it visible while it closes.
constexpr WCHAR kProjectHostMark[] = u"WINPROJ";

void CloseCommonSheet(HWND page) {
  const HWND sheet = GetParent(page);
  ShowWindow(page, SW_HIDE);
  WCHAR host[kHostPathChars] = {};
  GetModuleFileNameW(nullptr, host, kHostPathChars);
  if (std::u16string_view(host).find(kProjectHostMark) == std::u16string_view::npos) ShowWindow(sheet, SW_HIDE);
  const int button = CurrentDocumentSheet().answer == 1 ? IDOK : IDCANCEL;
  SendMessageW(GetDlgItem(sheet, button), BM_CLICK, 0, 0);
}

}  // namespace

INT_PTR CALLBACK PreferencesPageProc(HWND page, UINT message, WPARAM, LPARAM) {
  WCHAR title[kTitleChars] = {};
  switch (message) {
    case WM_INITDIALOG:
      GetWindowTextW(GetParent(page), title, kTitleChars);
      SetWindowTextW(page, title);
      break;
    case WM_SHOWWINDOW: {
      DocumentSheetState& sheet = CurrentDocumentSheet();
      if (sheet.shown) break;
      GetWindowTextW(GetParent(page), title, kTitleChars);
      sheet.shown = true;
      sheet.answer = ShowPreferencesFromUi(title, sheet.mode);
      break;
    }
    case WM_PAINT:
      CloseCommonSheet(page);
      break;
    default:
      break;
  }
  return FALSE;
}

LONG CALLBACK ApplyDocumentSettings(PCPSUICBPARAM param) {
  if (!param || param->Reason != CPSUICB_REASON_APPLYNOW) return CPSUICB_ACTION_NONE;
  auto* record = reinterpret_cast<DocumentSheetRecord*>(param->UserData);
  if (!record || !(record->flags & kSheetWritesBack) || !record->output) return CPSUICB_ACTION_NONE;
  WithUiExport<PFN_QohConvertDevModeOut>(
      "QohConvertDevModeOut",
      [&](PFN_QohConvertDevModeOut function) { function(record->working(), record->input, record->output, 0); },
      /*report=*/true);
  param->Result = CPSUI_OK;
  return CPSUICB_ACTION_ITEMS_APPLIED;
}
