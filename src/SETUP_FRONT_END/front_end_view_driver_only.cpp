// "Driver only": the setup's driver files copied into a folder the user chooses, without installing anything.
#include <string>

#include "com/objbase.h"
#include "error_dialog/error_message_dlg.h"
#include "front_end_view.h"
#include "logger_binding.h"
#include "ui/commdlg.h"

namespace {

// The services' error for a target without enough free space, and for one that cannot be written.
constexpr std::int32_t kServiceNoDiskSpace = 3;
constexpr std::int32_t kServiceNoRights = 7;

// The folder the user chose ("" when the browser was cancelled); the item list is given back to the shell.
std::u16string ChooseFolder(HWND owner, const std::u16string& title) {
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_NEWDIALOGSTYLE;
  const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  WCHAR path[MAX_PATH] = {};
  if (chosen == nullptr) return {};
  SHGetPathFromIDListW(chosen, path);
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
    allocator->Free(chosen);
    allocator->Release();
  }
  return path;
}

}  // namespace

void CFrontEndView::OnDriverOnly() {
  CloseTooltip();
  std::u16string title = Translated(u"MSG_SETUP_SAVE_DRIVER_FILES");
  if (title.empty()) title = u"Save Driver files";

  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CWaitCursor wait;
  const std::u16string target = ChooseFolder(m_hWnd, title);
  Log(u"Unpacking Driver resources at:  " + target);
  if (!target.empty() && m_pSystemServices != nullptr &&
      !m_pSystemServices->SHCloneSetupResources(m_strSetupFolder.c_str(), target.c_str())) {
    const std::int32_t error = m_pSystemServices->GetLastError();
    ShowCopyError(error, target);
    Log(u" SHCloneSetupResources failed with error: " + DecimalText(error) + u" ");
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

void CFrontEndView::ShowCopyError(std::int32_t serviceError, const std::u16string& target) {
  CErrorMessageDlg dialog(this);
  dialog.SetLanguage(m_nLanguage);
  dialog.SetTranslator(&m_panel.m_translator);
  if (serviceError == kServiceNoDiskSpace || serviceError == kServiceNoRights) {
    dialog.SetErrorCode(serviceError == kServiceNoDiskSpace ? 6 : 7);
    dialog.SetValue(ErrorValue::PackagePath, target);
  } else {
    dialog.SetErrorCode(35);
  }
  dialog.DoModal();
}
