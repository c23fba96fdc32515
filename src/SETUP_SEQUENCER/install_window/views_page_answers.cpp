// The install window's page-local answers: the installation type, the address kind, the list choice, the
// sharing radios and the check box.

#include "context/setup_context.h"
#include "install_window/install_window_ids.h"
#include "records/record_list.h"
#include "install_window/user_action_texts.h"
#include "install_window/views.h"
#include "records/connected_printer.h"
#include "records/model.h"

namespace {

constexpr std::int32_t kTypeExpress = 1;
constexpr std::int32_t kTypeCustom = 2;
constexpr std::int32_t kTypeUpgradeOnly = 3;

constexpr std::int32_t kAddressTyped = 2;
constexpr std::int32_t kAddressNone = 3;

}  // namespace

std::int32_t CViews::InstallationType() const {
  // Without a context the page shows the express choice.
  return m_pContext ? m_pContext->m_eInstallationType : kTypeExpress;
}

// Clicking the type that is already chosen returns at once and sends no answer. The title is
// rebuilt only when moving into or out of upgrade-only. For example, express to custom keeps the
// title, while custom to upgrade-only passes 1 to ModeDescription and repaints.
void CViews::ChooseInstallationType(std::int32_t type, int radio) {
  const std::int32_t previous = InstallationType();
  if (previous == type) return;
  // The page's title describes the choice: it changes when the upgrade-only choice is taken or left.
  if (previous == kTypeUpgradeOnly || type == kTypeUpgradeOnly) {
    m_panel.m_strTitle = m_content.ModeDescription(type == kTypeUpgradeOnly ? 1 : 0);
    m_panel.RenderTitleBox();
    Invalidate();
  }
  // The new type goes into the answers before the answer is sent.
  if (m_pAnswers) m_pAnswers->m_eInstallationType = type;
  AnswerFor(radio, kStateInstallationTypeChosen);
}

// Typed (2) comes from choice 1 and unchecks choice 3. It enables the edit box, and Next is
// enabled only when the edit holds non-blank text. None (3) comes from choice 3, unchecks choice
// 1, disables the edit box and always enables Next.
void CViews::ChooseAddressKind(std::int32_t kind) {
  const bool typed = kind == kAddressTyped;
  CheckDlgButton(typed ? IDC_WIZ_CHOICE3 : IDC_WIZ_CHOICE1, BST_UNCHECKED);
  if (typed) {
    const bool empty = TrimmedText(ControlText(m_hWnd, IDC_WIZ_EDIT, kTypedNameLimit)).empty();
    if (m_pNext) m_pNext->EnableWindow(!empty);
    m_edit.EnableWindow(TRUE);
  } else {
    m_edit.EnableWindow(FALSE);
    if (m_pNext) m_pNext->EnableWindow(TRUE);
  }
  if (m_pAnswers) m_pAnswers->m_eManualAddressKind = kind;
  AnswerFor(typed ? IDC_WIZ_CHOICE1 : IDC_WIZ_CHOICE3, kStateAddressSourceChosen);
}

void CViews::OnChoice1Clicked() {
  if (m_nPageId == kPageInstallationMode) ChooseInstallationType(kTypeExpress, IDC_WIZ_CHOICE1);
  else if (m_nPageId == kPageManualAddress) ChooseAddressKind(kAddressTyped);
}

void CViews::OnChoice2Clicked() { ChooseInstallationType(kTypeCustom, IDC_WIZ_CHOICE2); }

void CViews::OnChoice3Clicked() {
  if (m_nPageId == kPageInstallationMode) ChooseInstallationType(kTypeUpgradeOnly, IDC_WIZ_CHOICE3);
  else if (m_nPageId == kPageManualAddress) ChooseAddressKind(kAddressNone);
}

void CViews::OnListItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  m_pFocusControl = &m_list;
  m_list.Invalidate();
  // An item index below zero disables Next and sends no answer.
  if (change->iItem < 0) {
    if (m_pNext) m_pNext->EnableWindow(FALSE);
    return;
  }
  // Only a change that newly selects an item goes on. Deselecting an item, or selecting one that
  // was already selected, does nothing more.
  const bool nowSelected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
  if (!nowSelected) return;
  if (m_pNext) m_pNext->EnableWindow(TRUE);
  // An item with empty text in column 1 enables Next but sends no answer.
  if (m_list.GetItemText(change->iItem, 1).IsEmpty()) return;
  // The item data is an index into either the discovered printers or the local models, depending
  // on m_nListKind; an index with no entry sends no answer.
  const int entry = static_cast<int>(m_list.GetItemData(change->iItem));
  if (!m_pContext || !m_pAnswers) return;
  if (m_nListKind == kListDiscoveredPrinters) {
    CConnectedPrinter* printer = EntryAt<CConnectedPrinter>(m_pContext->m_pDiscoveredPrinters, entry);
    if (!printer) return;
    m_pAnswers->m_pChosenPrinter = printer;
    Answer(kStateDiscoveredPrinterChosen);
  } else if (m_nListKind == kListModels) {
    CModel* model = EntryAt<CModel>(m_pContext->m_pLocalModelList, entry);
    if (!model) return;
    m_pAnswers->m_pChosenModel = model;
    Answer(kStateModelChosen);
  }
}

void CViews::OnShareYesClicked() {
  if (m_pAnswers) m_pAnswers->m_bShare = 1;
  AnswerFor(IDC_WIZ_SHARE_YES, kStateShareChanged);
}

void CViews::OnShareNoClicked() {
  if (m_pAnswers) m_pAnswers->m_bShare = 0;
  AnswerFor(IDC_WIZ_SHARE_NO, kStateShareChanged);
}

void CViews::OnCheckClicked() {
  const std::int32_t checked = IsDlgButtonChecked(IDC_WIZ_CHECK) == BST_CHECKED ? 1 : 0;
  // The one check box serves two pages, and m_bShareNameInUse tells them apart. The answer the
  // page does not ask for is set to 1. For example, unchecking on the sharing page gives
  // both-architectures 0 and default-printer 1.
  const bool sharingPage = m_content.m_bShareNameInUse != 0;
  // Page 12 asks for the share of both architectures; the custom finish page for the default printer.
  if (sharingPage) m_bBothArchitectures = checked;
  if (m_pAnswers) {
    m_pAnswers->m_bBothArchitectures = static_cast<std::uint8_t>(sharingPage ? checked : 1);
    m_pAnswers->m_bDefaultPrinter = static_cast<std::uint8_t>(sharingPage ? 1 : checked);
  }
  AnswerFor(IDC_WIZ_CHECK, sharingPage ? kStateBothArchitecturesChanged : kStateDefaultPrinterChanged);
}
