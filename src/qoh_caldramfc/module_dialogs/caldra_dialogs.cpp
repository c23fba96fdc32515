#include "module_dialogs/caldra_dialogs.h"

#include "entry/dialog_requests.h"
#include "error_dialog/error_request.h"
#include "frame/language_texts.h"

namespace {

// The error dialog's lookup: the language DLL loaded on the first text stays in the dialog's cache for the
// others (the dialog frees it), so the user-interface DLL is bound once per dialog, not once per text.
void LoadErrorText(CString& text, UINT textId, int languageIndex, HANDLE printer, HMODULE* cache) {
  if (*cache == nullptr) *cache = LoadLanguageDllHandle(languageIndex, printer);
  text = CString(LoadTextById(textId, *cache, languageIndex, printer));
}

class CaldraDialogs final : public DialogRequests {
 public:
  DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request) override {
    return ShowErrorRequest(request, &LoadErrorText);
  }
};

CaldraDialogs caldraDialogs;

}  // namespace

DialogRequests& CaldraDialogRequests() { return caldraDialogs; }

void InstallCaldraDialogs() { InstallDialogs(&caldraDialogs); }

void RemoveCaldraDialogs() { RemoveDialogs(&caldraDialogs); }
