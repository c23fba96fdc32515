/*
 * Answers the driver's dialog requests without showing any window: each method traces its
 * request's details and returns a default-built answer, or null for the finishing page.
 * ShowProfiles is the exception and answers IDCANCEL. Callers reach the dialogs through
 * CurrentDialogs, which reads a process-wide atomic pointer and falls back to the static object of
 * this file while nothing is installed. InstallDialogs and RemoveDialogs swap that pointer without
 * taking ownership of the object.
 */
#include "entry/dialog_requests.h"

#include <atomic>

#include "entry/trace_text.h"
#include "settings/debug_trace.h"
#include "ui/afxdlgs.h"

// The stand-in answers. The inserts are file and module paths or host names; no caller passes a credential.

DialogAnswer DialogRequests::ShowErrorMessage(const ErrorDialogRequest& request) {
  // The trace shows the error code in hex, followed by the kind, the language, both inserts and
  // the check-box offer.
  DebugTrace("----->CErrorMessage::DoModal call - code 0x%X, kind %d, language %d, texts \"%s\" \"%s\", check box %d",
             static_cast<unsigned>(request.errorCode), request.productKind, request.languageIndex,
             TraceText(request.firstInsert).c_str(), TraceText(request.secondInsert).c_str(), request.checkBoxOffer);
  return {};
}

DialogAnswer DialogRequests::AskNewPrinterName(std::u16string& name, int languageIndex, HANDLE) {
  DebugTrace("----->AskNewPrinterName call - name \"%s\", language %d", TraceText(name).c_str(), languageIndex);
  return {};
}

DialogAnswer DialogRequests::ShowPlotDriverWarning(const PlotDriverWarningRequest& request) {
  DebugTrace("----->CWarningDialog::DoModal call - language %d", request.languageIndex);
  return {};
}

// Returns no page, so the sheet has to cope with a null finishing page.
std::unique_ptr<CPropertyPage> DialogRequests::CreateFinishingPage(const FinishingPageRequest& request) {
  DebugTrace("----->CreateFinishingPage call - kind %d, language %d, folder word %d, fold action %d - no page",
             static_cast<int>(request.kind), request.languageIndex, request.folderWord, request.foldAction);
  return nullptr;
}

CustomPaperSizesAnswer DialogRequests::ShowCustomPaperSizes(HWND, PropertySheetContext*) {
  DebugTrace("----->ShowCustomPaperSizes call - cancelled, unchanged");
  return {};
}

DialogAnswer DialogRequests::ShowProfiles(HWND, PropertySheetContext*) {
  DebugTrace("----->ShowProfiles call - cancelled");
  // Answers IDCANCEL with a second value of 0, unlike the other default-built answers.
  return {IDCANCEL, 0};
}

namespace {

DialogRequests& StandIn() {
  // Built on the first use of CurrentDialogs and kept for the life of the process.
  static DialogRequests dialogs;
  return dialogs;
}

std::atomic<DialogRequests*> installed{nullptr};

}  // namespace

// The pointer is read again on every call. An installed object must therefore stay alive until it
// is removed.
DialogRequests& CurrentDialogs() {
  DialogRequests* dialogs = installed.load();
  return dialogs ? *dialogs : StandIn();
}

// Returns the previously installed object, or null, so the caller can put it back later.
DialogRequests* InstallDialogs(DialogRequests* dialogs) { return installed.exchange(dialogs); }

// Clears the pointer only while it still holds this object. A newer install by another caller
// stays in place.
void RemoveDialogs(DialogRequests* dialogs) { installed.compare_exchange_strong(dialogs, nullptr); }
