// What a page change of a wizard window forgets.

#include "wizard/wizard_link.h"

// Only the per-page choices are reset: the custom port address, default printer, port type,
// architecture flag and removal lists are kept. The port choice returns to 1.
void ClearPageAnswers(WizardAnswers& answers) {
  answers.m_eInstallationType = 0;
  answers.m_nRestartChoice = 0;
  answers.m_pChosenPrinter = nullptr;
  answers.m_pszPrinterName = nullptr;
  answers.m_pChosenModel = nullptr;
  answers.m_bShare = 0;
  answers.m_eManualAddressKind = 0;
  answers.m_nPortChoice = 1;
  answers.m_pChosenPort = nullptr;
  answers.m_pszAddress = nullptr;
  answers.m_pszShareName = nullptr;
  answers.m_pszCustomPortName = nullptr;
}
