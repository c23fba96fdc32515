// The uninstall wizard's window: construction, initialisation, the protocol's commands and the window's own
// messages (paint, caption drag, hover, cursor).

#include "uninstall_window/unsetup_views.h"

#include <vector>

#include "base/modules.h"
#include "install_window/install_window_ids.h"
#include "kit/caption_drag.h"
#include "kit/relayout.h"
#include "kit/resource_module.h"
#include "printer_list/printer_list_ids.h"
#include "records/driver_record.h"
#include "records/printer_record.h"
#include "ui/afxmsg.h"
#include "uninstall_window/uninstall_window_ids.h"

namespace {

// The wizard thread makes this window for removal sessions.
const bool kRegistered = (SetWizardWindowFactory(WizardKind::Uninstall, &CUnsetupViews::Make), true);

// The controls that take the fixed placements, in the order of the kit's uninstall table.
constexpr int kRelayoutOrder[] = {IDC_UNSETUP_NEXT, IDC_UNSETUP_CANCEL,       IDC_UNSETUP_BACK,
                                  IDC_UNSETUP_HELP, IDC_UNSETUP_CONFIRMATION, IDC_UNSETUP_PROGRESS,
                                  IDC_UNSETUP_LIST, IDC_UNSETUP_ALL,          IDC_UNSETUP_NONE};

constexpr int kIconSize = 16;
constexpr int kWindowIconSize = 32;

}  // namespace

BEGIN_MESSAGE_MAP(CUnsetupViews, CWizardWindow)
  ON_BN_CLICKED(IDC_UNSETUP_NEXT, &CUnsetupViews::OnNextClicked)
  ON_BN_CLICKED(IDC_UNSETUP_CANCEL, &CUnsetupViews::OnCancelClicked)
  ON_BN_CLICKED(IDC_UNSETUP_BACK, &CUnsetupViews::OnBackClicked)
  ON_BN_CLICKED(IDC_UNSETUP_HELP, &CUnsetupViews::OnHelpClicked)
  ON_BN_CLICKED(IDC_UNSETUP_ALL, &CUnsetupViews::OnAllClicked)
  ON_BN_CLICKED(IDC_UNSETUP_NONE, &CUnsetupViews::OnNoneClicked)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_UNSETUP_LIST, &CUnsetupViews::OnListItemChanged)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CUnsetupViews::CUnsetupViews() : CWizardWindow(IDD_UNSETUP_VIEWS) {
  (void)kRegistered;
  m_content.m_pPanel = &m_panel;
  m_hModule = SetupResourceModule();
  m_panel.m_hModule = m_hModule;
  m_hHandCursor = LoadCursorW(nullptr, IDC_HAND);
  m_hIcon = LoadIconW(m_hModule, MAKEINTRESOURCEW(IDI_UNSETUP_VIEWS));
  m_hAllIcon = LoadIconW(m_hModule, MAKEINTRESOURCEW(IDI_SELECT_ALL));
  m_hNoneIcon = LoadIconW(m_hModule, MAKEINTRESOURCEW(IDI_SELECT_NONE));
}

// The icons are the module's shared ones: they live as long as the module.
CUnsetupViews::~CUnsetupViews() {
  // The answers must not point at the lists that go with the window.
  ReleaseAnswerLists();
}

std::unique_ptr<CWizardWindow> CUnsetupViews::Make() { return std::make_unique<CUnsetupViews>(); }

BOOL CUnsetupViews::OnInitDialog() {
  SetWindowText(u"Jiv FYK un-installation");
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  m_panel.m_pContext = m_pContext;
  m_content.m_pContext = m_pContext;
  m_content.m_pAnswers = m_pAnswers;
  if (m_pContext) {
    m_nLanguage = m_pContext->m_nLanguage;
    m_panel.m_nLanguage = m_nLanguage;
    m_panel.m_bBold = IsAsianLanguage(m_nLanguage) ? 0 : 1;
    m_panel.m_translator.BuildHelpPath(m_nLanguage);
  }
  // The texts first: the pages are built from translated texts. The panel keeps the language's table.
  m_panel.SetSteps(this);

  BindControls();
  // A dialog font larger than the kit's cell spreads the template: the controls then take their fixed places.
  RECT window{};
  GetWindowRect(&window);
  if (window.right > kWindowSize.cx) {
    std::vector<CWnd*> controls;
    for (const int id : kRelayoutOrder) controls.push_back(GetDlgItem(id));
    RelayoutControls(controls, RELAYOUT_UNINSTALL_WIZARD);
  }
  SetWindowPos(nullptr, window.left, window.top, kWindowSize.cx, kWindowSize.cy, SWP_NOZORDER);
  m_rcWindow = RECT{0, 0, kWindowSize.cx, kWindowSize.cy};
  POINT corner{window.left + kWindowSize.cx, window.top + kWindowSize.cy};
  ScreenToClient(&corner);
  m_ptClientCorner = corner;

  m_helpButton.LoadBitmaps(IDB_HELP, IDB_HELP_SELECTED, IDB_HELP_SELECTED);
  m_helpButton.SizeToContent();
  PrepareLists();

  m_allButton.SetButtonIcon(m_hAllIcon);
  m_noneButton.SetButtonIcon(m_hNoneIcon);
  m_allButton.SetWindowText(Translate(u"MSG_SETUP_ALL").c_str());
  m_noneButton.SetWindowText(Translate(u"MSG_SETUP_NONE").c_str());
  m_allButton.GetWindowRect(&m_rcAll);
  ScreenToClient(&m_rcAll);
  m_noneButton.GetWindowRect(&m_rcNone);
  ScreenToClient(&m_rcNone);

  // The link's window and result 0, then the first page.
  return CWizardWindow::OnInitDialog();
}

void CUnsetupViews::BindControls() {
  m_pNext = GetDlgItem(IDC_UNSETUP_NEXT);
  m_pCancel = GetDlgItem(IDC_UNSETUP_CANCEL);
  m_pBack = GetDlgItem(IDC_UNSETUP_BACK);
  m_helpButton.SubclassDlgItem(IDC_UNSETUP_HELP, this);
  m_confirmationList.SubclassDlgItem(IDC_UNSETUP_CONFIRMATION, this);
  m_progressList.SubclassDlgItem(IDC_UNSETUP_PROGRESS, this);
  m_list.SubclassDlgItem(IDC_UNSETUP_LIST, this);
  m_allButton.SubclassDlgItem(IDC_UNSETUP_ALL, this);
  m_noneButton.SubclassDlgItem(IDC_UNSETUP_NONE, this);
}

void CUnsetupViews::PrepareLists() {
  m_progressImages.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 2, 1);
  for (const UINT id : {IDI_REMOVED, IDI_REMOVAL_ERROR})
    m_progressImages.Add(LoadIconW(m_hModule, MAKEINTRESOURCEW(id)));
  m_progressList.SetImageList(&m_progressImages, LVSIL_SMALL);

  m_printerImages.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 2, 1);
  for (const UINT id : {IDI_PRINTER, IDI_PRINTER_COLOUR})
    m_printerImages.Add(LoadIconW(m_hModule, MAKEINTRESOURCEW(id)));
  m_list.SetImageList(&m_printerImages, LVSIL_SMALL);
  m_list.SetOwnerState(&m_printerImages, &m_ptMouse, &m_panel);
  m_list.EnableToolTips(TRUE);
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT |
                          LVS_EX_ONECLICKACTIVATE | LVS_EX_INFOTIP);
  m_list.SetBkColor(kListGrey);
  m_list.SetTextBkColor(kListGrey);
  m_list.SetPopupsOn(false);
}

void CUnsetupViews::ShowPage(std::int32_t pageId, std::int32_t command) {
  if (pageId != m_content.m_nPageId) {
    m_content.SetPage(pageId);
    RefreshControls();
    return;
  }
  // The removal is over: the progress page's only button wakes up and the waiting line goes.
  if (command == kWizardShowUninstallPage && m_content.m_bShowProgressList) {
    m_pCancel->EnableWindow(TRUE);
    m_panel.m_bBoxed = 1;
    m_panel.SetBodyLines(12);
    m_panel.RenderBodyBox();
    Invalidate();
  }
}

void CUnsetupViews::RefreshPage() { AppendProgressRow(); }

void CUnsetupViews::OnPaint() {
  CPaintDC dc(this);
  if (GetStyle() & WS_MINIMIZE) {
    RECT client{};
    GetClientRect(&client);
    DrawIcon(dc.m_hDC, (client.right - kWindowIconSize + 1) / 2, (client.bottom - kWindowIconSize + 1) / 2, m_hIcon);
    return;
  }
  m_panel.PaintWizardWindow(dc.m_hDC, m_rcWindow, m_ptClientCorner);
}

void CUnsetupViews::OnLButtonDown(UINT flags, CPoint point) {
  StartCaptionDrag(*this, m_panel.m_rcDrag, point);
  CWizardWindow::OnLButtonDown(flags, point);
}

void CUnsetupViews::OnMouseMove(UINT flags, CPoint point) {
  m_allButton.SetHovered(CRect(m_rcAll).PtInRect(point));
  m_noneButton.SetHovered(CRect(m_rcNone).PtInRect(point));
  // The mouse is over the window, not the list.
  m_list.ClearMouseOver();
  m_ptMouse = point;
  CWizardWindow::OnMouseMove(flags, point);
}

BOOL CUnsetupViews::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (window && window->GetSafeHwnd() == m_helpButton.GetSafeHwnd()) {
    SetCursor(m_hHandCursor);
    return TRUE;
  }
  return CWizardWindow::OnSetCursor(window, hitTest, message);
}
