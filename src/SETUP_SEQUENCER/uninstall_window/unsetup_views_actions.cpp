// What the user does in the uninstall wizard, and the progress rows the session's thread asks for: each
// answer goes into the link (state code, then the signal).

#include "error_dialog/error_message_dlg.h"
#include "error_dialog/error_table.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/printer_record.h"
#include "translator/text_format.h"
#include "uninstall_window/uninstall_window_ids.h"
#include "uninstall_window/unsetup_views.h"

namespace {

// The removal result that tells everything of the product went.
constexpr std::int32_t kEverythingRemoved = 2;
constexpr char16_t kRebootProduct[] = u"Jiv FYK";

// Images of the progress rows.
constexpr int kRemovedImage = 0;
constexpr int kErrorImage = 1;

}  // namespace

void CUnsetupViews::ReleaseAnswerLists() {
  // The answers point at these lists only until the page changes.
  if (m_pAnswers && m_pAnswers->m_pPrintersToRemove == m_pPrintersToRemove.get()) {
    m_pAnswers->m_pPrintersToRemove = nullptr;
  }
  if (m_pAnswers && m_pAnswers->m_pDriversToRemove == m_pDriversToRemove.get()) {
    m_pAnswers->m_pDriversToRemove = nullptr;
  }
  m_pPrintersToRemove.reset();
  m_pDriversToRemove.reset();
}

int CUnsetupViews::TickedRowCount() const {
  int ticked = 0;
  for (int row = 0; row < m_list.GetItemCount(); ++row) ticked += m_list.GetCheck(row) ? 1 : 0;
  return ticked;
}

void CUnsetupViews::EnableNextForTicks() {
  if (m_content.m_nListMode == kListPrinters) m_pNext->EnableWindow(TickedRowCount() > 0 ? TRUE : FALSE);
}

void CUnsetupViews::TickAll(bool tick) {
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetCheck(row, tick ? TRUE : FALSE);
}

void CUnsetupViews::OnListItemChanged(NMHDR*, LRESULT* result) {
  EnableNextForTicks();
  *result = 0;
}

void CUnsetupViews::OnAllClicked() {
  TickAll(true);
  m_pNext->EnableWindow(TRUE);
}

void CUnsetupViews::OnNoneClicked() {
  TickAll(false);
  EnableNextForTicks();
}

void CUnsetupViews::OnNextClicked() {
  if (m_pAnswers && m_list.GetItemCount() > 0) {
    if (m_content.m_nListMode == kListPrinters) {
      m_pPrintersToRemove = std::make_unique<CPrinterRecordList>();
      for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetCheck(row))
          m_pPrintersToRemove->Append(*reinterpret_cast<CPrinterRecord*>(m_list.GetItemData(row)));
      }
      m_pAnswers->m_pPrintersToRemove = m_pPrintersToRemove.get();
    } else if (m_content.m_nListMode == kListDrivers) {
      m_pDriversToRemove = std::make_unique<CDriverRecordList>();
      for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetCheck(row))
          m_pDriversToRemove->Append(*reinterpret_cast<CDriverRecord*>(m_list.GetItemData(row)));
      }
      m_pAnswers->m_pDriversToRemove = m_pDriversToRemove.get();
    }
  }
  // On the cancelled page the button reads Back.
  Answer(m_content.m_nPageId == kPageUninstallCancelled ? kStateBack : kStateNext);
}

void CUnsetupViews::OnBackClicked() { Answer(kStateBack); }

void CUnsetupViews::OnCancelClicked() {
  std::int32_t state = kStateFinishNow;
  switch (m_content.m_nPageId) {
    case kPageRemovalProgress:
      // The button reads Next there.
      state = kStateNext;
      break;
    case kPageUninstallCancelled:
    case kPageUninstallIncomplete:
      state = kStateStop;
      break;
    case kPageUninstallCompleted:
      if (m_pContext && m_pContext->m_eRemovalResult == kEverythingRemoved && m_pContext->m_bRebootNeeded) {
        CErrorMessageDlg question(this);
        question.SetLanguage(m_nLanguage);
        question.SetTranslator(&m_panel.m_translator);
        question.SetErrorCode(kRestartWarningCode);
        question.SetRestartForm(true);
        question.SetValue(ErrorValue::RebootProduct, kRebootProduct);
        question.DoModal();
        if (m_pAnswers) m_pAnswers->m_nRestartChoice = question.Result();
      }
      state = kStateStop;
      break;
    default:
      break;
  }
  Answer(state);
}

void CUnsetupViews::OnHelpClicked() { m_panel.m_translator.ShowPageHelp(m_content.m_nPageId, m_hWnd); }

void CUnsetupViews::AppendProgressRow() {
  std::u16string component;
  std::int32_t errorCode = 0;
  if (m_pContext) {
    // During the removal the printer to install is the printer being removed, the selected model the model of
    // the driver being removed.
    if (m_pContext->m_pPrinterToInstall) {
      component = m_pContext->m_pPrinterToInstall->m_strPrinterName;
    } else if (m_pContext->m_pSelectedModel) {
      component = m_pContext->m_pSelectedModel->GetName() + u" " + Translate(u"MSG_SETUP_UNINSTALL_UNUSED");
    }
    errorCode = m_pContext->m_nErrorCode;
  }
  std::u16string status = Translate(u"MSG_SETUP_PROGRESS_REMOVED");
  int image = kRemovedImage;
  if (errorCode != 0) {
    // A text's "%s" names the component (and goes when there is none).
    status = Translate(u"MSG_SETUP_IDS_N_ERR") + u" - " +
             FormatSetupText(Translate(GetErrorMessageId(errorCode)), {component});
    image = kErrorImage;
  }
  const int row = m_progressList.InsertItem(m_nProgressRows, u"", image);
  m_progressList.SetItemText(row, 1, component.c_str());
  m_progressList.SetItemText(row, 2, status.c_str());
  m_progressList.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
  m_progressList.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
  m_progressList.EnsureVisible(row, FALSE);
  ++m_nProgressRows;
  m_progressList.Invalidate();
}
