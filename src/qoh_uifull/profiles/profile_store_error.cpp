/*
 * Builds an error dialog request from the caller's window, printer, language, resource module,
 * error code and first insert, and passes it to the current dialogs' ShowErrorMessage. The second
 * overload takes the language from the sheet's settings and the printer and module from the
 * sheet's context, then forwards to the first.
 */
#include "profiles/profile_store_error.h"

#include "entry/dialog_requests.h"
#include "error_dialog/error_message.h"

void ShowProfileErrorDialog(HWND parent, int languageIndex, HANDLE printer, HMODULE resourceModule, int errorCode,
                            const std::u16string& insert) {
  ErrorDialogRequest request;
  request.parent = parent;
  request.errorCode = errorCode;
  // Both overloads report as the driver product.
  request.productKind = kProductKindDriver;
  request.languageIndex = languageIndex;
  request.printer = printer;
  request.resourceModule = resourceModule;
  request.firstInsert = insert;
  CurrentDialogs().ShowErrorMessage(request);
}

void ShowProfileErrorDialog(HWND parent, const PropertySheetContext& context, int errorCode,
                            const std::u16string& insert) {
  ShowProfileErrorDialog(parent, context.devMode->LanguageIndex, context.printer, context.moduleInstance, errorCode,
                         insert);
}
