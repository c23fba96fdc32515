// The list of the printers found on the network (page 7), the model list (pages 9 and 10) and the port choice
// beside the model list.

#include <algorithm>

#include "base/strings.h"
#include "install_window/install_window_ids.h"
#include "install_window/views.h"
#include "printer_list/model_pictures.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "records/port_record.h"

namespace {


// Every "- FYK2" of a model name is left out of the list.
std::u16string WithoutFamilyTag(std::u16string name) {
  // Each match is erased and the search resumes at the same position, so text that moves into
  // place after an erase is checked too.
  static constexpr std::u16string_view kTag = u"- FYK2";
  for (std::size_t at = name.find(kTag); at != std::u16string::npos; at = name.find(kTag, at)) {
    name.erase(at, kTag.size());
  }
  return name;
}

// A character counts as a letter when its upper and lower case differ, so digits and dots do not.
bool IsLetter(char16_t c) {
  WCHAR upper[2] = {c, 0};
  WCHAR lower[2] = {c, 0};
  CharUpperW(upper);
  CharLowerW(lower);
  return upper[0] != lower[0];
}

// A host name shows up to its first dot; a numeric address whole; without a name the IP address.
std::u16string HostText(const CConnectedPrinter& printer) {
  const std::u16string& address = printer.m_strAddress;
  // Without an address, the IP address text is returned as it stands, even when it is empty.
  if (address.empty()) return printer.m_strIpAddress;
  if (IsLetter(address.front())) return address.substr(0, address.find(u'.'));
  return address;
}

// The names are compared without regard to case.
bool SameName(const std::u16string& a, const std::u16string& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

}  // namespace

int CViews::ListRoomForColumns(int entries) {
  RECT client{};
  m_list.GetClientRect(&client);
  // This is the width left for the text columns after the first column.
  int room = static_cast<int>(client.right - client.left) - m_nFirstColumnWidth;
  // More entries than one page means a vertical scroll bar, whose width is subtracted; e.g. a 300
  // client width with a 40 first column and a 20 scroll bar leaves 240.
  if (entries > m_list.GetCountPerPage()) room -= GetSystemMetrics(SM_CXVSCROLL);
  return room;
}

void CViews::ShortenList(int rows) {
  int header = 0;
  if (CHeaderCtrl* headings = m_list.GetHeaderCtrl()) {
    RECT heading{};
    if (headings->GetItemRect(0, &heading)) header = static_cast<int>(heading.bottom - heading.top);
  }
  RECT row{};
  // Without a first row there is no row height to measure, so the list keeps its size.
  if (m_list.GetItemCount() == 0 || !m_list.GetItemRect(0, &row, LVIR_BOUNDS)) return;
  // E.g. a 20-pixel header and three 17-pixel rows need 71 pixels.
  const int needed = header + static_cast<int>(row.bottom - row.top) * rows;
  // The list only shrinks: one that is already shorter than needed is never grown.
  if (needed < m_rcList.bottom - m_rcList.top) {
    m_rcList.bottom = m_rcList.top + needed;
    m_list.MoveWindow(&m_rcList);
  }
}

void CViews::FillDiscoveredList() {
  // The user chooses a printer before going on; with none found there is nothing to choose.
  if (m_pNext) m_pNext->EnableWindow(FALSE);
  const CConnectedPrinterList* printers = m_pContext ? m_pContext->m_pDiscoveredPrinters : nullptr;
  if (!printers || printers->IsEmpty()) {
    m_list.ShowWindow(SW_HIDE);
    return;
  }
  m_list.ShowWindow(SW_SHOW);
  // Columns are added only once; later fills reuse them with the widths set by the first fill.
  if (m_list.GetHeaderCtrl() && m_list.GetHeaderCtrl()->GetItemCount() == 0) {
    // Each of the two text columns gets half of the room.
    const int half = ListRoomForColumns(printers->GetCount()) / 2;
    m_list.InsertColumn(0, u"", LVCFMT_LEFT, m_nFirstColumnWidth);
    m_list.InsertColumn(1, m_content.Translate(u"MSG_SETUP_DISCOVERY_FIELD_MODEL").c_str(), LVCFMT_LEFT, half);
    const std::u16string hostHeading =
        m_content.Translate(u"MSG_SETUP_DISCOVERY_HOSTNAME") + u"/" + m_content.Translate(u"MSG_SETUP_DISCOVERY_IP");
    m_list.InsertColumn(2, hostHeading.c_str(), LVCFMT_LEFT, half);
  }
  m_nListKind = kListDiscoveredPrinters;

  // Redraw stays off while rows are added and sorted, and comes back on after the list is
  // shortened.
  m_list.SendMessage(WM_SETREDRAW, FALSE);
  // m_pContext is non-null here, since the printers came from it.
  const CModelList* models = m_pContext->m_pLocalModelList;
  int entry = 0;
  for (const CConnectedPrinter& printer : *printers) {
    m_list.InsertItem(entry, u"", ListImageOfModel(printer.m_nModelId));
    // The item data keeps the printer's index in the discovered list, so a row can still be
    // matched to its printer after SortRows reorders the rows.
    m_list.SetItemData(entry, static_cast<DWORD_PTR>(entry));
    m_list.SetItemText(entry, 1, WithoutFamilyTag(ModelNameOf(models, printer.m_nModelId)).c_str());
    m_list.SetItemText(entry, 2, HostText(printer).c_str());
    ++entry;
  }
  m_list.SortRows();
  // All entries count, not one page, so a list taller than its box keeps its size.
  ShortenList(entry);
  m_list.SendMessage(WM_SETREDRAW, TRUE);
}

void CViews::FillModelList() {
  const CModelList* models = m_pContext ? m_pContext->m_pLocalModelList : nullptr;
  if (!models || models->IsEmpty()) {
    m_list.ShowWindow(SW_HIDE);
    return;
  }
  m_list.ShowWindow(SW_SHOW);
  if (m_list.GetHeaderCtrl() && m_list.GetHeaderCtrl()->GetItemCount() == 0) {
    m_list.InsertColumn(0, u"", LVCFMT_LEFT, m_nFirstColumnWidth);
    m_list.InsertColumn(1, m_content.Translate(u"MSG_SETUP_MODEL_NAME").c_str(), LVCFMT_LEFT,
                        ListRoomForColumns(models->GetCount()));
  }
  m_nListKind = kListModels;
  m_list.SendMessage(WM_SETREDRAW, FALSE);

  // With no selected model the name is empty, and nothing is preselected.
  const std::u16string preselect = m_pContext->m_pSelectedModel ? m_pContext->m_pSelectedModel->GetName() : u"";
  bool preselected = false;
  int entry = 0;
  for (const CModel& model : *models) {
    m_list.InsertItem(entry, u"", ListImageOfModel(model.GetModelId()));
    m_list.SetItemData(entry, static_cast<DWORD_PTR>(entry));
    if (!preselect.empty() && SameName(model.GetName(), preselect)) {
      // Selected before its name is in: the list choice takes it for the page's state, not for a new answer.
      m_list.SetItemState(entry, LVIS_SELECTED, LVIS_SELECTED);
      preselected = true;
      // Custom type passes 0, which always shows the port choice; other types show it only where
      // the page's m_bPortChoiceShown asks for it.
      ShowPortChoice(m_pContext->m_eInstallationType == 2 ? 0 : 1);
    }
    m_list.SetItemText(entry, 1, model.GetName().c_str());
    ++entry;
  }
  // The row count is capped at one page, so the list never needs more than one page of height.
  ShortenList(std::min(entry, m_list.GetCountPerPage()));
  m_list.SendMessage(WM_SETREDRAW, TRUE);
  // Next is enabled only when a model was preselected; otherwise the user must choose one first.
  if (m_pNext) m_pNext->EnableWindow(preselected ? TRUE : FALSE);
}

void CViews::ShowPortChoice(std::int32_t flag) {
  // Flag 0 forces the choice to show; any other flag follows the page's m_bPortChoiceShown.
  const bool wanted = flag == 0 || m_content.m_bPortChoiceShown;
  const int show = wanted ? SW_SHOW : SW_HIDE;
  GetDlgItem(IDC_WIZ_PORT_RECOMMENDED)->ShowWindow(show);
  GetDlgItem(IDC_WIZ_PORT_CONNECTIVITY)->ShowWindow(show);
  m_portText.ShowWindow(show);

  std::u16string portText;
  if (wanted) {
    // Recommended is checked by default; the context below can switch the check to connectivity.
    CheckDlgButton(IDC_WIZ_PORT_RECOMMENDED, BST_CHECKED);
    CheckDlgButton(IDC_WIZ_PORT_CONNECTIVITY, BST_UNCHECKED);
    SetDlgItemText(IDC_WIZ_PORT_RECOMMENDED, m_content.Translate(u"MSG_SETUP_TVR_FIELD_PORT_RECOMMENDED").c_str());
    SetDlgItemText(IDC_WIZ_PORT_CONNECTIVITY, m_content.Translate(u"MSG_SETUP_TVR_USE_CONNECTIVITY").c_str());
    m_moreLink.SetWindowText(m_content.Translate(u"MSG_SETUP_TVR_MORE").c_str());
    if (m_pContext) {
      if (m_pContext->m_pRecommendedPort) portText = m_pContext->m_pRecommendedPort->m_strPortName;
      // Any port choice other than 1 checks connectivity instead.
      if (m_pContext->m_ePortChoice != 1) {
        CheckDlgButton(IDC_WIZ_PORT_RECOMMENDED, BST_UNCHECKED);
        CheckDlgButton(IDC_WIZ_PORT_CONNECTIVITY, BST_CHECKED);
      }
      // The move happens once per window, because m_bListMadeRoomForPorts blocks a second one.
      if (m_pContext->m_pSelectedModel && m_pContext->m_eInstallationType == 2 && !m_bListMadeRoomForPorts) {
        // The list makes room for the port choice below it.
        m_list.SendMessage(WM_SETREDRAW, FALSE);
        m_rcList.bottom = kShortenedListBottom;
        m_bListMadeRoomForPorts = true;
        m_list.MoveWindow(&m_rcList);
        m_list.SendMessage(WM_SETREDRAW, TRUE);
        // The band moves to 140, the value FillPage uses on the port-choice page, and the body is
        // redrawn to match.
        m_panel.m_nBandPosition = 140;
        m_panel.SetBodyLines(0);
        m_panel.RenderBodyBox();
        Invalidate();
      }
    }
  }
  const bool custom = m_pContext && m_pContext->m_eInstallationType == 2;
  // The port list and the More link show only for a custom installation with connectivity checked,
  // and hide whenever the choice itself is hidden.
  const bool listedPorts = wanted && custom && IsDlgButtonChecked(IDC_WIZ_PORT_CONNECTIVITY) == BST_CHECKED;
  m_ports.ShowWindow(listedPorts ? SW_SHOW : SW_HIDE);
  m_moreLink.ShowWindow(listedPorts ? SW_SHOW : SW_HIDE);
  // The text is set even when the choice is hidden, in which case it becomes empty.
  m_portText.SetWindowText(portText.c_str());
}
