// The welcome dialog's life: what the program gives it, its preparation for the mode, its layout, its
// painting and the mouse.
#include "front_end_view.h"

#include <array>
#include <vector>

#include "base/modules.h"
#include "base/resources.h"
#include "browser_start.h"
#include "command_line.h"
#include "front_end_ids.h"
#include "kit/caption_drag.h"
#include "kit/relayout.h"
#include "logger_binding.h"
#include "setup_languages.h"
#include "ui/winuser.h"

namespace {

// When the dialog's font makes the template wider than 500 pixels, its controls move to these rectangles.
constexpr int kRelayoutWidth = 500;
// Row i gives the new rectangle of the control at position i of kRelayoutControls, so the two
// arrays must keep the same length and order.
constexpr std::array<RelayoutRow, 11> kRelayout = {{
    {326, 401, 398, 421},  // Install
    {411, 486, 398, 421},  // Cancel
    {9, 141, 67, 80},      // web link
    {384, 485, 255, 276},  // language
    {17, 175, 398, 422},   // Driver only
    {9, 477, 41, 85},      // welcome text
    {381, 489, 367, 396},  // copyright
    {387, 485, 237, 253},  // language label
    {38, 352, 50, 74},     // removal text
    {11, 152, 371, 389},   // removal copyright
    {15, 31, 50, 66},      // removal icon
}};
// Relayout passes the controls in this order, with a null pointer for any id the template lacks.
constexpr std::array<int, 11> kRelayoutControls = {
    IDC_FRONT_END_START,         IDCANCEL,
    IDC_FRONT_END_WEB_LINK,      IDC_FRONT_END_LANGUAGE,
    IDC_FRONT_END_DRIVER_ONLY,   IDC_FRONT_END_WELCOME,
    IDC_FRONT_END_COPYRIGHT,     IDC_FRONT_END_LANGUAGE_LABEL,
    IDC_FRONT_END_REMOVAL_TEXT,  IDC_FRONT_END_REMOVAL_COPYRIGHT,
    IDC_FRONT_END_REMOVAL_ICON,
};

// These sizes are forced at the end of OnInitDialog, which keeps the window's position.
constexpr int kWindowWidth = 500;
constexpr int kWindowHeight = 428;
// This value is tested against the window rectangle's right edge in screen coordinates: the link
// gets the 13-pixel font only when that edge lies beyond 580.
constexpr int kWidthForLargeLink = 580;
// It centres the icon of a minimized window: a client area 100 wide puts the icon at (100 - 32 +
// 1) / 2 = 34.
constexpr int kIconSize = 32;
constexpr COLORREF kTextColour = RGB(59, 75, 94);
constexpr COLORREF kRemovalCopyrightColour = RGB(255, 255, 255);
// COLORREF keeps red in its low byte, so 0xFF0000 is full blue.
constexpr COLORREF kLinkColour = 0xFF0000;
constexpr int kLargeFont = 13;
constexpr int kSmallFont = 11;
constexpr char16_t kFace[] = u"Tahoma";
constexpr char16_t kCopyright[] = u"\u00A9 2026 Example Imaging";
constexpr char16_t kDownloadPath[] = u"/products/drelm-drivers/downloads.aspx";

// The result is in the dialog's client coordinates; an absent control gives an all-zero rectangle.
RECT ClientRectOfControl(const CWnd& dialog, int id) {
  RECT rect{};
  if (const CWnd* control = dialog.GetDlgItem(id)) {
    control->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
  }
  return rect;
}

// The test is half-open: a point on the right or bottom edge lies outside.
bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void ShowControl(const CWnd& dialog, int id, bool show) {
  if (CWnd* control = dialog.GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void StyleText(CStatCtrlColor& text, COLORREF colour, int height) {
  text.SetTextColour(colour);
  text.SetFaceName(kFace);
  text.SetFontHeight(height);
}

}  // namespace

// The Cancel button, Escape and the close command all end in OnCancelButton: this map catches
// IDCANCEL, and the OnCancel override routes there too.
BEGIN_MESSAGE_MAP(CFrontEndView, CDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_BN_CLICKED(IDC_FRONT_END_START, &CFrontEndView::OnInstall)
  ON_BN_CLICKED(IDC_FRONT_END_DRIVER_ONLY, &CFrontEndView::OnDriverOnly)
  ON_CBN_SELCHANGE(IDC_FRONT_END_LANGUAGE, &CFrontEndView::OnLanguageChange)
  ON_BN_CLICKED(IDCANCEL, &CFrontEndView::OnCancelButton)
  ON_STN_CLICKED(IDC_FRONT_END_WEB_LINK, &CFrontEndView::OnWebLink)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CFrontEndView::CFrontEndView(CWnd* parent) : CDialog(IDD_FRONT_END_VIEW, parent), m_strCopyright(kCopyright) {}

// Loading banner 0 empties the image and frees the bitmap without loading another.
CFrontEndView::~CFrontEndView() { LoadBanner(0); }

void CFrontEndView::LoadBanner(int id) {
  // The image keeps the bitmap as its source: it is emptied before the bitmap goes.
  m_banner.Create(0, 0);
  if (m_hBanner) DeleteObject(m_hBanner);
  // A failed load leaves m_hBanner null and the image emptied above.
  m_hBanner = id ? LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)) : nullptr;
  if (m_hBanner) m_banner.LoadFromBitmap(m_hBanner);
}

void CFrontEndView::SetSetupMode(std::int32_t setupMode) { m_nSetupMode = setupMode; }

void CFrontEndView::SetProduct(std::int32_t product) { m_nProduct = product; }

// Any mode other than removal counts as installing, so a value such as 0 or 3 shows the
// installation layout.
bool CFrontEndView::Installing() const { return m_nSetupMode != kSetupModeRemoval; }

// This only stores the language and passes it on; the dialog's texts follow it in OnInitDialog or
// OnLanguageChange.
void CFrontEndView::SetLanguage(std::int32_t language) {
  m_nLanguage = language;
  ApplyLanguageToPanel();
}

void CFrontEndView::ApplyLanguageToPanel() {
  m_panel.m_nLanguage = m_nLanguage;
  m_panel.SetLanguage(m_nLanguage);
  m_panel.m_bBold = IsAsianSetupLanguage(m_nLanguage) ? 0 : 1;
  m_panel.m_translator.BuildHelpPath(m_nLanguage);
}

// The list is rebuilt in the given order. FillLanguageChoice adds the names in that same order, so
// OnLanguageChange can map a combo position back through At.
void CFrontEndView::FillLanguageList(const CursorList<std::int32_t>& languages) {
  m_languages.Clear();
  languages.ForEach([this](std::int32_t index) {
    WCHAR name[64] = {};
    // Names are cut to 63 characters; a missing string leaves the zeroed buffer, which gives an
    // empty name.
    LoadStringW(GetModuleHandleW(nullptr), SetupLanguageTable::NameStringId(index), name, 64);
    m_languages.Add(LanguageEntry{index, name});
  });
}

// Only the pointers are kept, so the services and the logger must stay alive while the dialog can
// run Driver only or write to the log.
void CFrontEndView::SetDriverOnlySource(ISystemServices* services, std::u16string_view setupFolder,
                                        const LoggerBinding* logger) {
  m_pSystemServices = services;
  m_strSetupFolder = setupFolder;
  m_pLogger = logger;
}

void CFrontEndView::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_FRONT_END_LANGUAGE, m_languageChoice);
  DDX_Control(exchange, IDC_FRONT_END_WEB_LINK, m_webLink);
  DDX_Control(exchange, IDC_FRONT_END_WELCOME, m_welcomeText);
  DDX_Control(exchange, IDC_FRONT_END_COPYRIGHT, m_copyright);
  DDX_Control(exchange, IDC_FRONT_END_LANGUAGE_LABEL, m_languageLabel);
  DDX_Control(exchange, IDC_FRONT_END_REMOVAL_TEXT, m_removalText);
  DDX_Control(exchange, IDC_FRONT_END_REMOVAL_COPYRIGHT, m_removalCopyright);
}

BOOL CFrontEndView::OnInitDialog() {
  // CDialog::OnInitDialog runs DoDataExchange, which attaches the member controls that every later
  // step styles or fills.
  CDialog::OnInitDialog();
  // Relayout runs first so that m_rcWelcome records the welcome text's moved position.
  Relayout();
  m_rcWelcome = ClientRectOfControl(*this, IDC_FRONT_END_WELCOME);
  // PrepareForMode must come before the icon messages and SetWelcomeTexts, because it loads
  // m_hIcon and records m_linkPlacement and m_rcDriverOnly.
  PrepareForMode();

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  m_panel.SetSteps(this);

  StyleText(m_welcomeText, kTextColour, kLargeFont);
  StyleText(m_languageLabel, kTextColour, kLargeFont);
  StyleText(m_copyright, kTextColour, kSmallFont);
  StyleText(m_removalText, kTextColour, kLargeFont);
  StyleText(m_removalCopyright, kRemovalCopyrightColour, kSmallFont);
  SetWelcomeTexts();
  m_languageLabel.SetWindowText(Translated(u"MSG_LANGUAGE").c_str());

  FillLanguageChoice();
  // The placement is saved once, before any widening, so each SetButtonTexts call, including those
  // on a language change, starts from the button's template width.
  if (!m_bInstallPlacementSaved) {
    m_installPlacement.length = sizeof m_installPlacement;
    GetDlgItem(IDC_FRONT_END_START)->GetWindowPlacement(&m_installPlacement);
    m_bInstallPlacementSaved = true;
  }
  SetButtonTexts();

  // Without SWP_NOACTIVATE the move activates the window too.
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE);
  return TRUE;
}

// The template's controls move only when the window's right edge, in screen coordinates, lies
// beyond 500.
void CFrontEndView::Relayout() {
  RECT window{};
  GetWindowRect(&window);
  if (window.right <= kRelayoutWidth) return;
  std::vector<CWnd*> controls;
  for (int id : kRelayoutControls) controls.push_back(GetDlgItem(id));
  RelayoutControls(controls, kRelayout);
}

void CFrontEndView::PrepareForMode() {
  const HMODULE program = GetModuleHandleW(nullptr);
  RECT window{};
  GetWindowRect(&window);
  if (Installing()) {
    SetWindowText(u"Jiv FYK installation");
    m_hIcon = LoadIconW(program, MAKEINTRESOURCEW(IDI_FRONT_END_INSTALL));
    LoadBanner(IDB_FRONT_END_INSTALL_BANNER);
    m_webLink.SetLinkColour(kLinkColour);
    m_webLink.SetFaceName(kFace);
    if (window.right > kWidthForLargeLink) m_webLink.SetFontHeight(kLargeFont);
    m_webLink.SetTarget(u"http://" + std::u16string(kMakerWebHost) + kDownloadPath);
    m_webLink.SetWindowText(m_strLinkText.c_str());
    // This rectangle bounds the balloon, and OnMouseMove uses it as the area that keeps the
    // balloon open; in removal mode it stays all zero.
    m_rcDriverOnly = ClientRectOfControl(*this, IDC_FRONT_END_DRIVER_ONLY);
    m_linkPlacement.length = sizeof m_linkPlacement;
    // This is the link's template placement, the base from which SetWelcomeTexts moves the link on
    // each language change.
    m_webLink.GetWindowPlacement(&m_linkPlacement);
    m_copyright.SetWindowText(m_strCopyright.c_str());
    ShowControl(*this, IDC_FRONT_END_REMOVAL_COPYRIGHT, false);
    ShowControl(*this, IDC_FRONT_END_REMOVAL_ICON, false);
  } else {
    SetWindowText(u"Jiv FYK un-installation");
    m_hIcon = LoadIconW(program, MAKEINTRESOURCEW(IDI_FRONT_END_REMOVAL));
    LoadBanner(IDB_FRONT_END_REMOVAL_BANNER);
    ShowControl(*this, IDC_FRONT_END_DRIVER_ONLY, false);
    ShowControl(*this, IDC_FRONT_END_WEB_LINK, false);
    ShowControl(*this, IDC_FRONT_END_WELCOME, false);
    ShowControl(*this, IDC_FRONT_END_REMOVAL_TEXT, true);
    ShowControl(*this, IDC_FRONT_END_REMOVAL_ICON, true);
    ShowControl(*this, IDC_FRONT_END_REMOVAL_COPYRIGHT, true);
    ShowControl(*this, IDC_FRONT_END_COPYRIGHT, false);
    m_removalCopyright.SetWindowText(m_strCopyright.c_str());
  }
}

// The entry of m_nLanguage is selected, or the first entry when that language is not listed: with
// languages 4, 1, 8 and m_nLanguage 8, position 2 is selected.
void CFrontEndView::FillLanguageChoice() {
  m_languageChoice.ResetContent();
  int selected = 0;
  int position = 0;
  m_languages.ForEach([&](const LanguageEntry& entry) {
    m_languageChoice.AddString(entry.name.c_str());
    if (entry.index == m_nLanguage) selected = position;
    ++position;
  });
  m_languageChoice.SetCurSel(selected);
}

void CFrontEndView::OnPaint() {
  CPaintDC dc(this);
  // When minimized, the dialog paints only a button-face background with the icon centred, and
  // none of the panel's drawing.
  if (GetStyle() & WS_MINIMIZE) {
    RECT client{};
    GetClientRect(&client);
    CBrush background;
    background.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc.m_hDC, &client, static_cast<HBRUSH>(background.GetSafeHandle()));
    DrawIcon(dc.m_hDC, (client.right - kIconSize + 1) / 2, (client.bottom - kIconSize + 1) / 2, m_hIcon);
    return;
  }
  RECT window{};
  GetWindowRect(&window);
  // The window's lower-right corner, in client coordinates, goes to the frame painter together
  // with the screen rectangle.
  POINT corner{window.right, window.bottom};
  ScreenToClient(&corner);
  m_panel.PaintFrame(dc.m_hDC, window, corner);
  m_panel.PaintBanner(dc.m_hDC);
  // The banner image is drawn 4 pixels in and 4 pixels below the panel's own banner height.
  m_banner.Draw(dc.m_hDC, 4, m_panel.m_banner.GetHeight() + 4);
  m_panel.PaintRule(dc.m_hDC);
}

void CFrontEndView::OnLButtonDown(UINT flags, CPoint point) {
  // When StartCaptionDrag reports false, the press goes to the default handler.
  if (!StartCaptionDrag(*this, m_panel.m_rcDrag, point)) CDialog::OnLButtonDown(flags, point);
}

void CFrontEndView::OnMouseMove(UINT flags, CPoint point) {
  if (m_bTooltipShown && !Contains(m_rcDriverOnly, point)) CloseTooltip();
  CDialog::OnMouseMove(flags, point);
}

// Child windows pass WM_SETCURSOR to their parent, so the dialog learns when the pointer is over
// Driver only. m_bTooltipShown keeps the balloon from being shown again until CloseTooltip clears
// it.
BOOL CFrontEndView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  const CWnd* driverOnly = GetDlgItem(IDC_FRONT_END_DRIVER_ONLY);
  const bool overDriverOnly = Installing() && window != nullptr && driverOnly != nullptr &&
                              window->GetSafeHwnd() == driverOnly->GetSafeHwnd();
  if (overDriverOnly && !m_bTooltipShown) {
    m_bTooltipShown = true;
    m_panel.ShowTooltip(m_strTooltip, m_rcDriverOnly, this);
  }
  return CDialog::OnSetCursor(window, hitTest, message);
}

void CFrontEndView::CloseTooltip() {
  // This does nothing when no balloon is shown, so every exit path can call it.
  if (!m_bTooltipShown) return;
  m_panel.HideTooltip();
  m_bTooltipShown = false;
}

void CFrontEndView::OnInstall() {
  CloseTooltip();
  // The result is set before EndDialog, so the caller reads 10000 through GetResult once the modal
  // loop returns.
  m_nResult = 10000;
  EndDialog(IDOK);
}

void CFrontEndView::OnCancelButton() {
  m_nResult = 10002;
  CloseTooltip();
  EndDialog(IDCANCEL);
}

void CFrontEndView::OnCancel() { OnCancelButton(); }

// However the dialog ended (Enter ends it without a handler of ours), its balloon goes with it.
void CFrontEndView::OnDestroy() {
  CloseTooltip();
  CDialog::OnDestroy();
}

// This opens the target set in PrepareForMode; in removal mode the link is hidden.
void CFrontEndView::OnWebLink() { OpenUrlInBrowser(m_webLink.GetTarget()); }

void CFrontEndView::Log(std::u16string_view text) const {
  if (m_pLogger) m_pLogger->Write(text);
}
