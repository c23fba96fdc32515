/*
 * ShowCaldraDialog shows the accounting dialog modally from the preferences and returns the
 * dialog's fallBack flag. With useSovanta it first asks the URL provider for the accounting URL. A
 * provider failure shows a box and returns 0 without any dialog. The stored cache path goes to the
 * dialog.
 */
#include "dialog/account_view.h"
#include "frame/text_boxes.h"
#include "jivfykxml_exports.h"
#include "provider/url_provider.h"
#include "store/accounting_store.h"

namespace {


}  // namespace

DLLEXPORT int WINAPI ShowCaldraDialog(LPCWSTR host, HANDLE printer, int languageIndex, LPCWSTR helpFile,
                                      int useSovanta, LPCWSTR userName, int reportErrors, HWND owner) {
  // The dialog's template and texts are the module's own.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAccountView view(owner ? CWnd::FromHandle(owner) : nullptr);
  view.host = host;
  if (useSovanta) {
    const int answer = QueryAccountingUrl(printer, host, view.accountingUrl, languageIndex);
    if (answer == kProviderFailed) {
      ShowTextBox(kAdvancedAccountingFailedText, kServiceFailedMessageText, nullptr, languageIndex, printer);
      return 0;
    }
    view.urlCheck = answer;
    if (userName) view.userName = userName;
  }
  std::u16string cachePath;
  // A failed read must not leave a partial path, so the dialog then gets an empty one.
  if (ReadCachePath(printer, cachePath) != ERROR_SUCCESS) cachePath.clear();
  view.cachePath = cachePath;
  view.printer = printer;
  view.language = languageIndex;
  view.helpFile = helpFile;
  view.reportErrors = reportErrors;
  view.DoModal();
  return view.fallBack;
}
