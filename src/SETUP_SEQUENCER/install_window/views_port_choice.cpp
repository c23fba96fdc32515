// The install window's port choice: the recommended port, a port of a chosen connectivity, and the custom
// print port dialog behind the "More" link.

#include "context/setup_context.h"
#include "custom_port/custom_print_port.h"
#include "install_window/install_window_ids.h"
#include "records/record_list.h"
#include "install_window/views.h"
#include "records/port_record.h"

namespace {

std::int32_t PrintPortCount(const CSetupContext* context) {
  return context && context->m_pPrintPorts ? context->m_pPrintPorts->GetCount() : 0;
}

// A port that is not installed yet (so not among the print ports) stands in the drop-down too.
bool OffersUninstalledPort(const CPortRecord* port) { return port && !port->m_bCreated; }

}  // namespace

void CViews::AddAndSelectPort(const std::u16string& name) {
  m_ports.SetCurSel(m_ports.AddString(name.c_str()));
}

void CViews::FillPortDropDown(const std::u16string& preselect) {
  m_ports.ResetContent();
  int selection = CB_ERR;
  for (CPortRecord& port : *m_pContext->m_pPrintPorts) {
    const int index = m_ports.AddString(port.m_strPortName.c_str());
    if (selection == CB_ERR && port.m_strPortName == preselect) selection = index;
  }
  m_ports.SetCurSel(selection == CB_ERR ? 0 : selection);
}

void CViews::OnRecommendedPortClicked() {
  CheckDlgButton(IDC_WIZ_PORT_RECOMMENDED, BST_CHECKED);
  CheckDlgButton(IDC_WIZ_PORT_CONNECTIVITY, BST_UNCHECKED);
  m_ports.ShowWindow(SW_HIDE);
  m_moreLink.ShowWindow(SW_HIDE);
  if (m_pAnswers) m_pAnswers->m_nPortChoice = 1;
  AnswerFor(IDC_WIZ_PORT_RECOMMENDED, kStatePortChoiceSwitched);
}

void CViews::OnConnectivityClicked() {
  CheckDlgButton(IDC_WIZ_PORT_RECOMMENDED, BST_UNCHECKED);
  CheckDlgButton(IDC_WIZ_PORT_CONNECTIVITY, BST_CHECKED);
  if (PrintPortCount(m_pContext) > 0) {
    m_ports.ShowWindow(SW_SHOW);
    m_moreLink.ShowWindow(SW_SHOW);
    const CPortRecord* chosen = m_pContext->m_pChosenPort;
    const CPortRecord* recommended = m_pContext->m_pRecommendedPort;
    FillPortDropDown(chosen ? chosen->m_strPortName : recommended ? recommended->m_strPortName : u"");
    if (OffersUninstalledPort(recommended)) AddAndSelectPort(recommended->m_strPortName);
    if (OffersUninstalledPort(chosen) && !chosen->m_strPortName.empty()) AddAndSelectPort(chosen->m_strPortName);
  }
  if (m_pAnswers) m_pAnswers->m_nPortChoice = 2;
  AnswerFor(IDC_WIZ_PORT_CONNECTIVITY, kStatePortChoiceSwitched);
}

void CViews::OnPortSelected() {
  const int index = m_ports.GetCurSel();
  if (index == CB_ERR) return;
  m_pFocusControl = &m_ports;
  if (!m_pContext) return;
  // The entries after the print ports are ports still to be made: the custom port stands for them.
  CPortRecord* port = index < PrintPortCount(m_pContext) ? EntryAt<CPortRecord>(m_pContext->m_pPrintPorts, index)
                                                          : m_pContext->m_pCustomPort;
  if (!port) return;
  if (m_pAnswers) m_pAnswers->m_pChosenPort = port;
  Answer(kStateListedPortChosen);
}

void CViews::OnMoreClicked() {
  // The step learns that the dialog opens, and answers the dialog's requests while it is open.
  Answer(kCustomPortOpened);
  INT_PTR ending = IDCANCEL;
  {
    CCustomPrintPort dialog(this, m_nLanguage, m_hModule, m_pContext, m_pnResult, m_pAnswers, &m_hCustomPortDialog);
    ending = dialog.DoModal();
  }
  // The port's name and address in the answers were the dialog's texts, and they went with it.
  if (m_pAnswers) {
    m_pAnswers->m_pszCustomPortName = nullptr;
    m_pAnswers->m_pszCustomPortAddress = nullptr;
  }
  if (ending != IDOK || !m_pContext || !m_pContext->m_pChosenPort) return;
  const std::u16string name = m_pContext->m_pChosenPort->m_strPortName;
  if (PrintPortCount(m_pContext) > 0) FillPortDropDown(name);
  const int found = m_ports.FindStringExact(-1, name.c_str());
  if (found == CB_ERR) AddAndSelectPort(name);
  else m_ports.SetCurSel(found);
}
