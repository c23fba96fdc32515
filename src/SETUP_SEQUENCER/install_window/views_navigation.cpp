// The install window's navigation: Next, Back, Cancel or Close, and the page's plain answers (Refresh, the
// search link, the test page, Help).

#include "install_window/install_window_ids.h"
#include "install_window/user_action_texts.h"
#include "install_window/views.h"

namespace {

constexpr std::array<int, 3> kChoiceRadios{IDC_WIZ_CHOICE1, IDC_WIZ_CHOICE2, IDC_WIZ_CHOICE3};

bool ControlVisible(const CWnd& window, int control) {
  const HWND item = GetDlgItem(window.m_hWnd, control);
  return item && IsWindowVisible(item);
}

}  // namespace

// Radio states are recorded only for radios that are showing, so a hidden radio keeps its earlier
// value. The address is empty when the edit box is hidden, and the share name takes the address
// when the share-name field is not in use. DecideNext then works from these answers, and
// NoteAnswered marks the page as answered.
void CViews::OnNextClicked() {
  CloseRefreshTooltip();
  for (std::size_t radio = 0; radio < kChoiceRadios.size(); ++radio) {
    if (ControlVisible(*this, kChoiceRadios[radio]))
      m_content.m_bRadioCheckedAtNext[radio] = IsDlgButtonChecked(kChoiceRadios[radio]) == BST_CHECKED ? 1 : 0;
  }
  m_content.m_strAddress =
      ControlVisible(*this, IDC_WIZ_EDIT) ? TrimmedText(ControlText(m_hWnd, IDC_WIZ_EDIT, kTypedNameLimit)) : u"";
  m_content.m_strShareName = m_content.m_bShareNameInUse
                                 ? TrimmedText(ControlText(m_hWnd, IDC_WIZ_SHARE_NAME, kShareNameLimit))
                                 : m_content.m_strAddress;
  m_content.DecideNext();
  NoteAnswered();
}

void CViews::OnBackClicked() {
  CloseRefreshTooltip();
  Answer(kStateBack);
}

void CViews::OnCancelClicked() {
  CloseRefreshTooltip();
  m_content.CancelOrClose(this);
  NoteAnswered();
}

void CViews::OnRefreshClicked() {
  CloseRefreshTooltip();
  // Answering through AnswerFor sets the clicked control as the focus control before the state
  // code goes to Answer.
  AnswerFor(IDC_WIZ_REFRESH, kStateSearchAgain);
}

void CViews::OnNotInListClicked() {
  CloseRefreshTooltip();
  // On the manual-address page this link starts a new search; on any other page it switches to
  // typing an address.
  AnswerFor(IDC_WIZ_NOT_IN_LIST, m_nPageId == kPageManualAddress ? kStateSearchAgain : kStateTypeAddressInstead);
}

void CViews::OnTestPageClicked() { AnswerFor(IDC_WIZ_TEST_PAGE, kStatePrintTestPage); }

void CViews::OnHelpClicked() {
  CloseRefreshTooltip();
  // The help file is found once, for the run's language.
  if (m_panel.m_translator.GetHelpBase().empty()) m_panel.m_translator.BuildHelpPath(m_nLanguage);
  m_panel.m_translator.ShowPageHelp(m_nPageId, m_hWnd);
}

void CViews::AnswerFor(int control, std::int32_t stateCode) {
  m_pFocusControl = GetDlgItem(control);
  Answer(stateCode);
}
