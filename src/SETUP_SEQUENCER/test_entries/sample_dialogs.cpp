// Sample dialogs of the developer test entries.

#include "test_entries/sample_dialogs.h"

#include "custom_port/custom_print_port.h"
#include "error_dialog/error_message_dlg.h"
#include "wizard/wizard_link.h"

// Every named value the dialog takes gets a sample, so any code's message has text for them. The
// dialog has no owner window and stays modal until closed.
void ShowSampleErrorDialog(std::int32_t code, std::int32_t language) {
  CErrorMessageDlg dialog(nullptr);
  dialog.SetLanguage(language);
  dialog.SetErrorCode(code);
  // Only kRestartWarningCode selects the restart form.
  dialog.SetRestartForm(code == kRestartWarningCode);
  dialog.SetValue(ErrorValue::System, u"Windows 2000");
  dialog.SetValue(ErrorValue::Printer, u"Jiv TW 2100 (sample)");
  dialog.SetValue(ErrorValue::Share, u"Jiv CW 3600 (sample)");
  dialog.SetValue(ErrorValue::Product, u"Jiv TW 3500 (sample)");
  dialog.SetValue(ErrorValue::RebootProduct, u"Jiv TW 3500 (sample)");
  dialog.SetValue(ErrorValue::Port, u"LPT1:");
  dialog.SetValue(ErrorValue::PackagePath, u"c:\\temp");
  dialog.SetValue(ErrorValue::Space, u"20");
  dialog.DoModal();
}

// The result and answers are locals that outlive DoModal; whatever the dialog leaves in them is
// dropped on return.
void ShowSampleCustomPortDialog(std::int32_t language) {
  std::int32_t result = 0;
  WizardAnswers answers;
  CCustomPrintPort dialog(nullptr, language, nullptr, nullptr, &result, &answers, nullptr);
  dialog.DoModal();
}
