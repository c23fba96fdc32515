/*
 * Runs one error request through CErrorMessage inside the carrying module's framework state, so
 * its template is found there. Icons fall back to that module's instance handle, and the answer
 * pairs DoModal's result with the check box state.
 */
#include "error_dialog/error_request.h"

DialogAnswer ShowErrorRequest(const ErrorDialogRequest& request, ErrorTextLookup lookup) {
  AFX_MODULE_STATE* carrier = AfxGetStaticModuleState();
  AFX_MANAGE_STATE(carrier);
  const HINSTANCE icons = request.resourceModule ? request.resourceModule : carrier->m_hCurrentInstanceHandle;
  CErrorMessage dialog(CWnd::FromHandle(request.parent), request.errorCode, lookup);
  dialog.SetMessageInfo(request.productKind, request.languageIndex, request.printer, icons,
                        request.firstInsert.c_str(), request.secondInsert.c_str(), request.checkBoxOffer);
  const int result = static_cast<int>(dialog.DoModal());
  return {result, dialog.CheckBoxState()};
}
