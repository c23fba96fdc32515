#include "entry/dialog_requests.h"

#include <atomic>

#include "entry/trace_text.h"
#include "settings/debug_trace.h"

namespace {

// Answers every request as the default button would, after writing it to the trace. The inserts are file
// and module paths or host names; no caller passes a credential.
class DefaultButtonDialogs final : public DialogRequests {
 public:
  DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request) override {
    DebugTrace("----->CErrorMessage::DoModal call - code 0x%X, kind %d, language %d, texts \"%s\" \"%s\", check box %d",
               static_cast<unsigned>(request.errorCode), request.productKind, request.languageIndex,
               TraceText(request.firstInsert).c_str(), TraceText(request.secondInsert).c_str(), request.checkBoxOffer);
    return {};
  }

  DialogAnswer AskNewPrinterName(std::u16string& name, int languageIndex, HANDLE) override {
    DebugTrace("----->AskNewPrinterName call - name \"%s\", language %d", TraceText(name).c_str(), languageIndex);
    return {};
  }

  DialogAnswer ShowPlotDriverWarning(const PlotDriverWarningRequest& request) override {
    DebugTrace("----->CWarningDialog::DoModal call - language %d", request.languageIndex);
    return {};
  }
};

DefaultButtonDialogs& StandIn() {
  static DefaultButtonDialogs dialogs;
  return dialogs;
}

std::atomic<DialogRequests*> installed{nullptr};

}  // namespace

DialogRequests& CurrentDialogs() {
  DialogRequests* dialogs = installed.load();
  return dialogs ? *dialogs : StandIn();
}

DialogRequests* InstallDialogs(DialogRequests* dialogs) { return installed.exchange(dialogs); }
