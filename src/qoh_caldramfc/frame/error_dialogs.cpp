/*
 * Builds error dialog requests and hands them to the current dialogs object. The plain and
 * last-error forms take their texts from the module named kUiModuleName. The form with an insert
 * takes them from the DLL's own resources and returns the user's answer.
 */
#include "frame/error_dialogs.h"

#include "base/modules.h"
#include "entry/own_module.h"
#include "frame/caldra_dll_app.h"

namespace {

// Shifted left by this, a Windows error code becomes an error code of the dialog's table.
constexpr int kWindowsErrorShift = 16;

// Fills only the fields every form shares. Callers that need an insert set it on the result.
ErrorDialogRequest Request(HWND owner, HANDLE printer, int languageIndex, int errorCode, HMODULE resources) {
  ErrorDialogRequest request;
  request.parent = owner;
  request.errorCode = errorCode;
  request.languageIndex = languageIndex;
  request.printer = printer;
  request.resourceModule = resources;
  return request;
}

}  // namespace

void ShowErrorDialog(HANDLE printer, int languageIndex, int errorCode, HWND owner) {
  CurrentDialogs().ShowErrorMessage(
      Request(owner, printer, languageIndex, errorCode, GetModuleHandleW(kUiModuleName)));
}

// GetLastError is read first, before any other call can change it. An error of 5 becomes 5 << 16 =
// 327680.
void ShowLastErrorDialog(HANDLE printer, int languageIndex, HWND owner) {
  const DWORD error = GetLastError();
  ShowErrorDialog(printer, languageIndex, static_cast<int>(error << kWindowsErrorShift), owner);
}

DialogAnswer ShowErrorDialogOver(HWND owner, HANDLE printer, int languageIndex, int errorCode,
                                 std::u16string_view firstInsert) {
  ErrorDialogRequest request = Request(owner, printer, languageIndex, errorCode, CaldraInstance());
  request.firstInsert = firstInsert;
  return CurrentDialogs().ShowErrorMessage(request);
}
