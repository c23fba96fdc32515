// The install wizard's window: construction, initialisation, the protocol's commands and the window's own
// messages (paint, colours, caption drag, close, activation).

#include "install_window/views.h"

#include "base/modules.h"
#include "custom_port/custom_print_port.h"
#include "install_window/install_window_ids.h"
#include "kit/caption_drag.h"
#include "kit/relayout.h"
#include "kit/resource_module.h"
#include "printer_list/printer_list_ids.h"
#include "records/port_record.h"
#include "ui/afxmsg.h"

namespace {

// The wizard thread makes this window for installation sessions.
[[maybe_unused]] const bool kRegistered = (SetWizardWindowFactory(WizardKind::Install, &CViews::Make), true);

// The body controls that stand on the grey brush.
constexpr int kBodyControlIds[] = {
    IDC_WIZ_CHOICE1,   IDC_WIZ_CHOICE2,  IDC_WIZ_CHOICE3,          IDC_WIZ_NOT_IN_LIST,       IDC_WIZ_NO_PRINTER,
    IDC_WIZ_SUMMARY,   IDC_WIZ_NAME_LABEL, IDC_WIZ_SHARE_QUESTION, IDC_WIZ_SHARE_YES,         IDC_WIZ_SHARE_NO,
    IDC_WIZ_PORT_RECOMMENDED, IDC_WIZ_PORT_CONNECTIVITY, IDC_WIZ_CHECK, IDC_WIZ_SHARE_LABEL};

// The controls that take the fixed placements, in the order of the kit's install table.
constexpr int kRelayoutOrder[] = {
    IDC_WIZ_NEXT,       IDC_WIZ_CANCEL,     IDC_WIZ_AGREEMENT,      IDC_WIZ_BACK,          IDC_WIZ_CHOICE1,
    IDC_WIZ_CHOICE2,    IDC_WIZ_CHOICE3,    IDC_WIZ_PROGRESS,       IDC_WIZ_REFRESH,       IDC_WIZ_HELP,
    IDC_WIZ_NOT_IN_LIST, IDC_WIZ_LIST,      IDC_WIZ_EDIT,           IDC_WIZ_NO_PRINTER,    IDC_WIZ_SUMMARY,
    IDC_WIZ_NAME_LABEL, IDC_WIZ_SHARE_QUESTION, IDC_WIZ_SHARE_YES,  IDC_WIZ_SHARE_NO,      IDC_WIZ_FINISH1,
    IDC_WIZ_FINISH2,    IDC_WIZ_FINISH3,    IDC_WIZ_TEST_PAGE,      IDC_WIZ_PORT_RECOMMENDED, IDC_WIZ_PORT_CONNECTIVITY,
    IDC_WIZ_PORT_TEXT,  IDC_WIZ_PORTS,      IDC_WIZ_MORE,           IDC_WIZ_WEB_LINK,      IDC_WIZ_SHARE_NAME,
    IDC_WIZ_CHECK,      IDC_WIZ_SHARE_LABEL};

// The window's size once initialised, whatever the dialog font made of the template.
constexpr int kWindowWidth = 500;
constexpr int kWindowHeight = 428;

}  // namespace

BEGIN_MESSAGE_MAP(CViews, CWizardWindow)
  ON_MESSAGE(WM_WIZARD_COMMAND, &CViews::OnWizardCommand)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_CLOSE()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_WIZ_BACK, &CViews::OnBackClicked)
  ON_BN_CLICKED(IDC_WIZ_NEXT, &CViews::OnNextClicked)
  ON_BN_CLICKED(IDC_WIZ_CANCEL, &CViews::OnCancelClicked)
  ON_BN_CLICKED(IDC_WIZ_CHOICE1, &CViews::OnChoice1Clicked)
  ON_BN_CLICKED(IDC_WIZ_CHOICE2, &CViews::OnChoice2Clicked)
  ON_BN_CLICKED(IDC_WIZ_CHOICE3, &CViews::OnChoice3Clicked)
  ON_BN_CLICKED(IDC_WIZ_REFRESH, &CViews::OnRefreshClicked)
  ON_BN_CLICKED(IDC_WIZ_HELP, &CViews::OnHelpClicked)
  ON_STN_CLICKED(IDC_WIZ_NOT_IN_LIST, &CViews::OnNotInListClicked)
  ON_EN_CHANGE(IDC_WIZ_EDIT, &CViews::OnPrinterNameChanged)
  ON_BN_CLICKED(IDC_WIZ_SHARE_YES, &CViews::OnShareYesClicked)
  ON_BN_CLICKED(IDC_WIZ_SHARE_NO, &CViews::OnShareNoClicked)
  ON_BN_CLICKED(IDC_WIZ_FINISH1, &CViews::OnFinish1Clicked)
  ON_BN_CLICKED(IDC_WIZ_FINISH2, &CViews::OnFinish2Clicked)
  ON_BN_CLICKED(IDC_WIZ_FINISH3, &CViews::OnFinish3Clicked)
  ON_BN_CLICKED(IDC_WIZ_TEST_PAGE, &CViews::OnTestPageClicked)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_WIZ_LIST, &CViews::OnListItemChanged)
  ON_BN_CLICKED(IDC_WIZ_PORT_RECOMMENDED, &CViews::OnRecommendedPortClicked)
  ON_BN_CLICKED(IDC_WIZ_PORT_CONNECTIVITY, &CViews::OnConnectivityClicked)
  ON_CBN_SELCHANGE(IDC_WIZ_PORTS, &CViews::OnPortSelected)
  ON_STN_CLICKED(IDC_WIZ_MORE, &CViews::OnMoreClicked)
  ON_STN_CLICKED(IDC_WIZ_WEB_LINK, &CViews::OnWebLinkClicked)
  ON_BN_CLICKED(IDC_WIZ_CHECK, &CViews::OnCheckClicked)
  ON_EN_CHANGE(IDC_WIZ_SHARE_NAME, &CViews::OnShareNameChanged)
END_MESSAGE_MAP()

CViews::CViews() : CWizardWindow(IDD_INSTALL_WIZARD) {
  m_content.m_pPanel = &m_panel;
  m_hModule = SetupResourceModule();
  m_panel.m_hModule = m_hModule;
  m_hHandCursor = LoadCursorW(nullptr, IDC_HAND);
  m_hIcon = LoadIconW(m_hModule, MAKEINTRESOURCEW(IDI_INSTALL_WIZARD));
}

CViews::~CViews() = default;

std::unique_ptr<CWizardWindow> CViews::Make() { return std::make_unique<CViews>(); }

void CViews::DoDataExchange(CDataExchange* exchange) {
  CWizardWindow::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_WIZ_PROGRESS, m_progress);
  DDX_Control(exchange, IDC_WIZ_REFRESH, m_refreshButton);
  DDX_Control(exchange, IDC_WIZ_HELP, m_helpButton);
  DDX_Control(exchange, IDC_WIZ_FINISH1, m_finishButtons[0]);
  DDX_Control(exchange, IDC_WIZ_FINISH2, m_finishButtons[1]);
  DDX_Control(exchange, IDC_WIZ_FINISH3, m_finishButtons[2]);
  DDX_Control(exchange, IDC_WIZ_LIST, m_list);
  DDX_Control(exchange, IDC_WIZ_EDIT, m_edit);
  DDX_Control(exchange, IDC_WIZ_PORT_TEXT, m_portText);
  DDX_Control(exchange, IDC_WIZ_PORTS, m_ports);
  DDX_Control(exchange, IDC_WIZ_MORE, m_moreLink);
  DDX_Control(exchange, IDC_WIZ_WEB_LINK, m_webLink);
  DDX_Text(exchange, IDC_WIZ_SHARE_NAME, m_strShareName);
  DDV_MaxChars(exchange, m_strShareName, 80);
}

BOOL CViews::OnInitDialog() {
  // The request's values for the panel and the content manager (the window took its own before the run).
  m_nPageId = m_nFirstPageId;
  m_panel.m_pContext = m_pContext;
  m_panel.m_nPageId = m_nPageId;
  m_content.m_pContext = m_pContext;
  m_content.m_pnResult = m_pnResult;
  m_content.m_pAnswers = m_pAnswers;

  CDialog::OnInitDialog();
  SetWindowText(u"Jiv FYK installation");

  GetDlgItem(IDC_WIZ_REFRESH)->GetWindowRect(&m_rcRefresh);
  ScreenToClient(&m_rcRefresh);
  m_notInListLink.SubclassDlgItem(IDC_WIZ_NOT_IN_LIST, this);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  // The run's language first, so that the buttons' captions take its character set.
  if (m_pContext) {
    m_nLanguage = m_pContext->m_nLanguage;
    m_panel.m_nLanguage = m_nLanguage;
    m_panel.m_bBold = IsAsianLanguage(m_nLanguage) ? 0 : 1;  // the Asian languages draw without bold
  }
  m_panel.m_translator.SelectLanguage(m_nLanguage, m_hModule);

  m_refreshButton.LoadBitmaps(IDB_REFRESH, IDB_REFRESH_SELECTED, IDB_REFRESH_SELECTED);
  m_refreshButton.SizeToContent();
  m_helpButton.LoadBitmaps(IDB_HELP, IDB_HELP_SELECTED, IDB_HELP_SELECTED);
  m_helpButton.SizeToContent();
  constexpr UINT kFirstBitmaps[3][2] = {{IDB_OPTIONS, IDB_OPTIONS_CLICKED},
                                        {IDB_DEFAULTS, IDB_DEFAULTS_SELECTED},
                                        {IDB_REGIONAL, IDB_REGIONAL_CLICKED}};
  for (std::size_t i = 0; i < m_finishButtons.size(); ++i) {
    m_finishButtons[i].LoadBitmaps(kFirstBitmaps[i][0], kFirstBitmaps[i][1]);
    m_finishButtons[i].SetLanguage(m_nLanguage);
    m_finishButtons[i].SizeToContent();
  }

  if (m_pnResult) *m_pnResult = 0;

  m_pNext = GetDlgItem(IDC_WIZ_NEXT);
  m_pBack = GetDlgItem(IDC_WIZ_BACK);
  m_pCancel = GetDlgItem(IDC_WIZ_CANCEL);
  m_pAgreementBox = GetDlgItem(IDC_WIZ_AGREEMENT);
  for (const int id : kBodyControlIds) m_bodyControls.push_back(GetDlgItem(id)->GetSafeHwnd());

  // A dialog font larger than the kit's cell spreads the template: the controls then take their fixed places.
  RECT window{};
  GetWindowRect(&window);
  if (window.right > kWindowWidth) {
    std::vector<CWnd*> controls;
    for (const int id : kRelayoutOrder) controls.push_back(GetDlgItem(id));
    RelayoutControls(controls, RELAYOUT_INSTALL_WIZARD);
  }

  ApplyPage(m_content.SetPage(m_nPageId));
  m_panel.SetSteps(this);

  window.right = window.left + kWindowWidth;
  window.bottom = window.top + kWindowHeight;
  m_rcWindow = RECT{0, 0, kWindowWidth, kWindowHeight};
  SetWindowPos(nullptr, window.left, window.top, kWindowWidth, kWindowHeight, 0);  // and on top
  POINT corner{window.left + kWindowWidth, window.top + kWindowHeight};
  ScreenToClient(&corner);
  m_ptClientCorner = corner;

  if (m_phLinkWindow) *m_phLinkWindow = m_hWnd;

  m_greyBrush.CreateSolidBrush(kBodyGrey);
  m_progress.SetRange(0, 100);
  m_progress.SetBkColor(RGB(255, 255, 255));
  m_progress.SetPos(0);

  RECT listClient{};
  m_list.GetClientRect(&listClient);
  m_nFirstColumnWidth = (listClient.right - listClient.left) / 10;
  m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1);
  m_images.Add(LoadIconW(m_hModule, MAKEINTRESOURCEW(IDI_PRINTER)));
  m_images.Add(LoadIconW(m_hModule, MAKEINTRESOURCEW(IDI_PRINTER_COLOUR)));
  m_list.SetImageList(&m_images, LVSIL_SMALL);
  m_list.SetOwnerState(&m_images, &m_ptMouse, &m_panel);
  m_list.SetSavedSelectionSlot(&m_nSavedSelection);

  ApplyPage(0);
  UpdateDescriptions();
  return TRUE;
}

BOOL CViews::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lparam);
  // A list choice answers: the list keeps its selection while an answer is pending.
  if (header && header->idFrom == IDC_WIZ_LIST && header->code == LVN_ITEMCHANGING && AnswerPending()) {
    *result = TRUE;
    return TRUE;
  }
  if (header && header->idFrom == IDC_WIZ_LIST && header->code == NM_CUSTOMDRAW && m_nListKind != kListNone) {
    // The discovered printers show model and host, the models their name alone.
    const int textColumns = m_nListKind == kListDiscoveredPrinters ? 2 : 1;
    m_list.DrawDiscoveredListItem(reinterpret_cast<NMLVCUSTOMDRAW*>(lparam), result, textColumns);
    return TRUE;
  }
  return CWizardWindow::OnNotify(wparam, lparam, result);
}

LRESULT CViews::OnWizardCommand(WPARAM pageId, LPARAM command) {
  // An open custom port dialog never outlives the step that asked for it: it ends with the wizard, and another
  // page means its port was not taken.
  if (m_hCustomPortDialog && command == kWizardEnd) ::SendMessageW(m_hCustomPortDialog, WM_CUSTOM_PORT_CLOSE, 0, 0);
  if (m_hCustomPortDialog && command == kWizardShowPage && static_cast<std::int32_t>(pageId) != m_nPageId) {
    ::SendMessageW(m_hCustomPortDialog, WM_CUSTOM_PORT_READY, 0, 0);
  }
  switch (command) {
    case kWizardShowPage:
      m_notInListLink.SetBusy(false);
      break;
    case kWizardAcknowledge:
      m_notInListLink.SetBusy(true);
      break;
    case kWizardRefreshPage:
      // The Next routine writes the page's state code and signals: nothing more to signal here.
      RefreshPage();
      OnNextClicked();
      return 0;
    default:
      break;
  }
  const LRESULT handled = CWizardWindow::OnWizardCommand(pageId, command);
  UpdateDescriptions();
  return handled;
}

// The printer descriptions read the context's discovered printers: only on their list, and only while the
// session's thread waits for the page.
void CViews::UpdateDescriptions() {
  const bool on = m_nListKind == kListDiscoveredPrinters && !AnswerPending();
  m_list.SetPopupsOn(on);
  if (!on) m_list.HideDescription();
}

void CViews::OnAnswered() { UpdateDescriptions(); }

void CViews::RefreshPage() {
  if (!m_pContext) return;
  m_progress.SetPos(m_pContext->m_nProgress);
  m_panel.m_bBoxed = 1;
  m_panel.SetBodyLines(m_pContext->m_nCurrentAction);
  m_panel.RenderBodyBox();
  Invalidate();
}

void CViews::OnDescriptionChosen() {
  // The description was clicked: it has served.
  m_list.HideDescription();
  const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (selected >= 0) m_list.SetItemState(selected, 0, LVIS_SELECTED);
  // The entry chosen before the description opened is the user's choice again; without one Next stays as it
  // was.
  if (m_nSavedSelection < 0) return;
  m_list.SetItemState(m_nSavedSelection, LVIS_SELECTED, LVIS_SELECTED);
  if (m_pNext) m_pNext->EnableWindow(TRUE);
}

void CViews::ShowPage(std::int32_t pageId, std::int32_t /*command*/) {
  if (pageId != m_nPageId) {
    // The sharing step that shows the page anew queues both architectures' drivers until told otherwise.
    if (pageId == kPageSharing) m_bBothArchitectures = 1;
    const std::int32_t refresh = m_content.SetPage(pageId);
    m_nPageId = pageId;
    ApplyPage(refresh);
    return;
  }
  if (m_pFocusControl && m_pFocusControl->GetSafeHwnd()) m_pFocusControl->SetFocus();
  if (!m_pContext) return;
  const std::int32_t result = m_pnResult ? *m_pnResult : 0;
  if (pageId == kPageDiscoveredPrinters && result == kStateSearchAgain) ApplyPage(0);

  const bool portPage = pageId == kPagePortRecommendation || pageId == kPageModelPortRecommendation;
  if (!portPage) return;
  if ((result == kCustomPortLocal || result == kCustomPortNetwork) && m_hCustomPortDialog) {
    // The open custom port dialog waits for the step's verdict on its port: it always gets one, so that it
    // never stays busy; without a chosen port the port was not taken.
    const CPortRecord* port = m_pContext->m_pChosenPort;
    const bool taken =
        port && !port->m_strPortName.empty() && (result == kCustomPortLocal || !port->m_strIpAddress.empty());
    ::SendMessageW(m_hCustomPortDialog, taken ? WM_CUSTOM_PORT_CLOSE : WM_CUSTOM_PORT_READY, 0, 0);
    return;
  }
  if (result == kCustomPortTypeChanged && m_hCustomPortDialog) {
    // The step has taken the new type: the dialog is the user's again.
    ::SendMessageW(m_hCustomPortDialog, WM_CUSTOM_PORT_READY, 0, 0);
  }
  if (m_pContext->m_eInstallationType != 2) return;
  if (!m_bListMadeRoomForPorts) {
    if (m_pContext->m_pSelectedModel) ShowPortChoice(0);
    return;
  }
  if (result == kStateModelChosen) ShowPortChoice(0);
}

void CViews::OnPaint() {
  CPaintDC dc(this);
  if (GetStyle() & WS_MINIMIZE) {
    DrawIcon(dc.m_hDC, 0, 0, m_hIcon);
    return;
  }
  m_panel.PaintWizardWindow(dc.m_hDC, m_rcWindow, m_ptClientCorner);
}

void CViews::OnLButtonDown(UINT flags, CPoint point) {
  StartCaptionDrag(*this, m_panel.m_rcDrag, point);
  CWizardWindow::OnLButtonDown(flags, point);
}

// The system close command does nothing: the wizard ends only through its pages (or Escape).
void CViews::OnClose() {}

HBRUSH CViews::OnCtlColor(CDC* dc, CWnd* window, UINT controlType) {
  const HBRUSH brush = CWizardWindow::OnCtlColor(dc, window, controlType);
  const bool colourable = controlType == CTLCOLOR_STATIC || controlType == CTLCOLOR_SCROLLBAR ||
                          controlType == CTLCOLOR_MSGBOX;
  if (!colourable || !window) return brush;
  for (const HWND body : m_bodyControls) {
    if (body == window->GetSafeHwnd()) {
      dc->SetTextColor(RGB(0, 0, 0));
      dc->SetBkColor(kBodyGrey);
      return static_cast<HBRUSH>(m_greyBrush.GetSafeHandle());
    }
  }
  return brush;
}

void CViews::OnDestroy() {
  CWizardWindow::OnDestroy();
  m_greyBrush.DeleteObject();
}
