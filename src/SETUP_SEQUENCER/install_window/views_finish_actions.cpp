// The install window's finish actions: the printer options, regional settings and printing defaults of the
// printer just installed, and its web application.

#include "browser_start.h"
#include "context/setup_context.h"
#include "install_window/install_window_ids.h"
#include "install_window/user_action_texts.h"
#include "install_window/views.h"
#include "printer_list/printer_properties.h"
#include "records/model.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "regional_settings/regional_settings_dialog.h"

// Each handler passes its button's index in m_finishButtons and m_finishKinds.
void CViews::OnFinish1Clicked() { RunFinishAction(0); }
void CViews::OnFinish2Clicked() { RunFinishAction(1); }
void CViews::OnFinish3Clicked() { RunFinishAction(2); }

void CViews::RunFinishAction(int button) {
  CloseRefreshTooltip();
  const auto index = static_cast<std::size_t>(button);
  // Only the first click swaps in the clicked bitmaps; later clicks only run the action.
  if (!m_finishHot[index]) {
    m_finishHot[index] = 1;
    SetFinishBitmaps(button, true);
    Invalidate();
  }
  switch (m_finishKinds[index]) {
    case kFinishPrinterOptions:
      OpenPrinterOptions();
      break;
    case kFinishRegionalSettings:
      OpenRegionalSettings();
      break;
    case kFinishPrintingDefaults:
      // Without a printer to install, the click does nothing beyond the bitmap change.
      if (m_pContext && m_pContext->m_pPrinterToInstall) m_pContext->m_pPrinterToInstall->OpenPrintingDefaults(m_hWnd);
      break;
    default:
      break;
  }
}

// This returns null when there is no context or no x86 package; both option dialogs return on null
// before dereferencing m_pContext.
const std::u16string* CViews::X86PackageInfPath() const {
  if (!m_pContext || !m_pContext->m_pCurrentPackagex86) return nullptr;
  return &m_pContext->m_pCurrentPackagex86->m_strSourceInfPath;
}

void CViews::OpenPrinterOptions() {
  const std::u16string* infPath = X86PackageInfPath();
  // m_pContext is known to be non-null here because a path was returned.
  if (!infPath || !m_pContext->m_pPrinterToInstall) return;
  const std::u16string library = UserInterfaceLibraryPath(*infPath);
  ShowDriverPrinterProperties(m_pContext->m_pPrinterToInstall->m_strPrinterName.c_str(), m_nLanguage, m_hWnd,
                              library.c_str());
}

void CViews::OpenRegionalSettings() {
  const std::u16string* infPath = X86PackageInfPath();
  if (!infPath || !m_pContext->m_pPrinterToInstall) return;
  const CPrinterRecord& printer = *m_pContext->m_pPrinterToInstall;
  // Without a selected model, 0 is passed as the model id.
  const std::int32_t modelId = m_pContext->m_pSelectedModel ? m_pContext->m_pSelectedModel->GetModelId() : 0;
  CRegionalSettingsDialog dialog(this, m_panel.m_translator, printer.m_strPrinterName,
                                 UserInterfaceLibraryFolder(*infPath), kUserInterfaceLibraryName, printer.m_strHost,
                                 modelId, true);
  dialog.DoModal();
}

void CViews::OnWebLinkClicked() {
  // The URL is built from the host of the printer to install.
  if (!m_pContext || !m_pContext->m_pPrinterToInstall) return;
  OpenUrlInBrowser(u" http://" + m_pContext->m_pPrinterToInstall->m_strHost + u"/home.jsp");
}
