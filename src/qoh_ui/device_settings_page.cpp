#include "device_settings_page.h"

#include "device_settings_ids.h"
#include "module_state.h"
#include "page_help.h"
#include "page_services.h"
#include "page_state.h"
#include "ui/commctrl.h"
#include "ui/htmlhelp.h"

namespace {

constexpr int kControlsNeedingPermission[] = {IDC_CONNECT, IDC_HOST_NAME, IDC_HOST_GROUP, IDC_CONFIGURATION_GROUP,
                                              IDC_CONFIGURATION_TEXT, IDC_MODIFY};

void TellUnchanged(HWND page) { SendMessageW(GetParent(page), PSM_UNCHANGED, reinterpret_cast<WPARAM>(page), 0); }

void InitPage(HWND page, const PROPSHEETPAGEW& sheetPage) {
  PageState& state = CurrentPageState();
  state.printer = reinterpret_cast<HANDLE>(sheetPage.lParam);
  PrinterOptions options;
  RefreshPageTexts(page, state.printer, options, RefreshMode::Texts);
  SavePageState(page);
  state.description[0] = u'\0';
  ShowFinisherDescription(state.printer, options.feeds, options.finishers, state.description, state.language);
  SetDlgItemTextW(page, IDC_CONFIGURATION_TEXT, state.description);
  EnableWindow(GetDlgItem(page, IDC_CONNECT), options.backchannel != 0);
  if (!state.permission) {
    for (int control : kControlsNeedingPermission) EnableWindow(GetDlgItem(page, control), FALSE);
  }
  TellUnchanged(page);
}

// The sheet's state and the model's options, as the page's actions start from them.
PrinterOptions ReloadForAction(HWND page) {
  LoadPageState(page);
  PrinterOptions options;
  RefreshPageTexts(page, CurrentPageState().printer, options, RefreshMode::OptionsOnly);
  LoadPageState(page);
  return options;
}

void Connect(HWND page) {
  if (!TryEnterConnectGuard()) return;
  const PrinterOptions options = ReloadForAction(page);
  PageState& state = CurrentPageState();
  const int result = ConnectPrinterFromPage(state.printer, state.hostName, state.language, page);
  SaveHostName(page);
  LeaveConnectGuard();
  if (result == 0 || result == 1) SetDlgItemTextW(page, IDC_HOST_NAME, state.hostName);
  if (result == 0) {
    ShowFinisherDescription(state.printer, options.feeds, options.finishers, state.description, state.language);
    SetDlgItemTextW(page, IDC_CONFIGURATION_TEXT, state.description);
  }
}

void Modify(HWND page) {
  const PrinterOptions options = ReloadForAction(page);
  PageState& state = CurrentPageState();
  ModifyFinishersFromPage(state.printer, options, state.description, state.helpPath, state.language, page);
  SetDlgItemTextW(page, IDC_CONFIGURATION_TEXT, state.description);
}

void ShowTopic(HWND page, HWND owner, std::u16string_view topic, std::u16string_view windowSuffix) {
  LoadPageState(page);
  const std::u16string path = HelpTopicPath(CurrentPageState().helpPath, topic, windowSuffix);
  LoadHtmlHelp(owner, path.c_str(), HH_DISPLAY_TOPIC, 0);
}

void Notify(HWND page, const NMHDR& header) {
  switch (header.code) {
    case PSN_HELP:
      ShowTopic(page, page, kPageHelpTopic, u"");
      break;
    case PSN_RESET: {
      LoadPageState(page);
      PrinterOptions options;
      RefreshPageTexts(page, CurrentPageState().printer, options, RefreshMode::Texts);
      SaveHostName(page);
      TellUnchanged(page);
      break;
    }
    case PSN_APPLY:
      // Connect and Modify store their results as they happen; there is nothing left to save.
      LoadPageState(page);
      TellUnchanged(page);
      break;
    default:
      break;
  }
}

}  // namespace

INT_PTR CALLBACK DeviceSettingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (lParam) InitPage(page, *reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_CONNECT) Connect(page);
      if (LOWORD(wParam) == IDC_MODIFY) Modify(page);
      break;
    case WM_NOTIFY:
      if (lParam) Notify(page, *reinterpret_cast<const NMHDR*>(lParam));
      break;
    case WM_HELP: {
      const auto* request = reinterpret_cast<const HELPINFO*>(lParam);
      if (request && HasHelpTopic(request->iCtrlId)) {
        ShowTopic(page, reinterpret_cast<HWND>(wParam), FindHelpTopic(request->iCtrlId), u">second");
      }
      break;
    }
    case WM_CONTEXTMENU: {
      const auto control = reinterpret_cast<HWND>(wParam);
      const int id = GetDlgCtrlID(control);
      if (HasHelpTopic(id)) ShowTopic(page, control, FindHelpTopic(id), u">second");
      break;
    }
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_SETCURSOR:
      LoadPageState(page);
      break;
    case WM_DESTROY:
      RemovePageState(page);
      break;
    default:
      break;
  }
  return FALSE;
}
