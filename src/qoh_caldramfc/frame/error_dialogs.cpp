#include "frame/error_dialogs.h"

#include "base/modules.h"
#include "entry/dialog_requests.h"
#include "entry/own_module.h"

namespace {
// Shifted left by this, a Windows error code becomes an error code of the dialog's table.
constexpr int kWindowsErrorShift = 16;
}  // namespace

void ShowErrorDialog(HANDLE printer, int languageIndex, int errorCode, HWND owner) {
  ErrorDialogRequest request;
  request.parent = owner;
  request.errorCode = errorCode;
  request.languageIndex = languageIndex;
  request.printer = printer;
  request.resourceModule = GetModuleHandleW(kUiModuleName);
  CurrentDialogs().ShowErrorMessage(request);
}

void ShowLastErrorDialog(HANDLE printer, int languageIndex, HWND owner) {
  const DWORD error = GetLastError();
  ShowErrorDialog(printer, languageIndex, static_cast<int>(error << kWindowsErrorShift), owner);
}
