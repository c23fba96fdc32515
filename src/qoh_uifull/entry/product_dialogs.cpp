#include "entry/product_dialogs.h"

#include "entry/dialog_requests.h"
#include "entry/translated_string.h"
#include "error_dialog/error_request.h"
#include "finishing/finishing_page_factory.h"
#include "finishing/printer_name_dialog.h"
#include "profiles/custom_full_paper.h"
#include "profiles/profiles_dialog.h"
#include "sheet/warning_dialog.h"

namespace {

class ProductDialogs final : public DialogRequests {
 public:
  // Templates come from this DLL whoever calls: the dialogs run in its module state.
  DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request) override {
    return ShowErrorRequest(request, &LoadTranslatedString);
  }

  DialogAnswer AskNewPrinterName(std::u16string& name, int languageIndex, HANDLE printer) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    WCHAR text[kPrinterNameChars] = {};
    name.copy(text, kPrinterNameChars - 1);
    const int result = ::AskNewPrinterName(text, static_cast<unsigned>(languageIndex), printer);
    if (result == IDOK) name = text;
    return {result, 0};
  }

  DialogAnswer ShowPlotDriverWarning(const PlotDriverWarningRequest& request) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWarningDialog dialog(CWnd::FromHandle(request.parent));
    dialog.m_languageIndex = request.languageIndex;
    dialog.m_printer = request.printer;
    const int result = static_cast<int>(dialog.DoModal());
    return {result, result == IDOK ? dialog.m_checkResult : 0};
  }

  std::unique_ptr<CPropertyPage> CreateFinishingPage(const FinishingPageRequest& request) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CreateFinishingPageFor(request);
  }

  // The opener learns of a changed list whichever button closed the dialog.
  CustomPaperSizesAnswer ShowCustomPaperSizes(HWND parent, PropertySheetContext* context) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CCustomFullPaper dialog(CWnd::FromHandle(parent));
    dialog.context = context;
    const int result = static_cast<int>(dialog.DoModal());
    return {result, dialog.m_modified != 0};
  }

  DialogAnswer ShowProfiles(HWND parent, PropertySheetContext* context) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CProfiles dialog(CWnd::FromHandle(parent));
    dialog.SetContext(context);
    return {static_cast<int>(dialog.DoModal()), 0};
  }
};

ProductDialogs productDialogs;

}  // namespace

DialogRequests& ProductDialogRequests() { return productDialogs; }

void InstallProductDialogs() { InstallDialogs(&productDialogs); }

// Only this DLL's own dialogs are taken back; a test's recorder stays.
void RemoveProductDialogs() { RemoveDialogs(&productDialogs); }
