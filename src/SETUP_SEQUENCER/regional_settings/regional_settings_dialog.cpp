/*
 * Runs the regional settings dialog. The constructor opens the printer, loads the library object
 * and fills the language table. OnInitDialog then sets the texts, lists the languages, reads the
 * library's values, shows or hides the family boxes and the link, creates the balloons and puts
 * the values into the controls. The order matters: ShowSections needs the states that ReadSettings
 * read, and PutValues needs the list positions and the shown flags. OnOK takes the values back
 * from the controls and writes them through the library. While the cursor is over a shown family's
 * box, its balloon is shown.
 */
#include "regional_settings/regional_settings_dialog.h"

#include <algorithm>
#include <utility>

#include "base/resources.h"
#include "browser_start.h"
#include "error_dialog/error_dialog_ids.h"
#include "kit/caption_drag.h"
#include "regional_settings/page_size_families.h"
#include "regional_settings/regional_settings_ids.h"
#include "spooler/winspool.h"
#include "translator/text_format.h"

namespace {

// The resource string of driver language i is 300 + i, so index 0 is string 300 and index 19 is
// string 319.
constexpr int kFirstLanguageString = 300;
// The models whose controller has a media page.
constexpr std::array kMediaPageModels{3, 4, 23, 26, 27};
// Where the balloon stands beside its box: below it, past the tick mark.
constexpr int kBalloonIndent = 16;

// The buffer takes at most 127 characters plus the terminator. A missing string gives length 0 and
// so an empty name. The max turns any negative length into zero.
std::u16string LoadResourceString(HINSTANCE module, int id) {
  WCHAR text[128] = {};
  const int length = LoadStringW(module, static_cast<UINT>(id), text, static_cast<int>(std::size(text)));
  return std::u16string(text, static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace

// ON_CONTROL_RANGE sends clicks on every id from ISO A to Japan to OnFamilyClicked, so the family
// boxes' ids must form that range.
BEGIN_MESSAGE_MAP(CRegionalSettingsDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_WM_CTLCOLOR()
  ON_CONTROL_RANGE(BN_CLICKED, IDC_REGIONAL_ISO_A, IDC_REGIONAL_JAPAN, &CRegionalSettingsDialog::OnFamilyClicked)
  ON_BN_CLICKED(IDC_REGIONAL_OK, &CRegionalSettingsDialog::OnOkClicked)
  ON_BN_CLICKED(IDC_REGIONAL_CANCEL, &CRegionalSettingsDialog::OnCancelClicked)
  ON_STN_CLICKED(IDC_REGIONAL_MEDIA_LINK, &CRegionalSettingsDialog::OnLinkClicked)
END_MESSAGE_MAP()

CRegionalSettingsDialog::CRegionalSettingsDialog(CWnd* owner, const CTranslator& translator,
                                                 std::u16string_view printerName, std::u16string_view libraryFolder,
                                                 std::u16string_view libraryFileName, std::u16string_view host,
                                                 std::int32_t modelId, bool showFamilies)
    : CDialog(IDD_REGIONAL_SETTINGS, owner),
      translator_(translator),
      printerName_(printerName),
      modelId_(modelId),
      showFamilies_(showFamilies) {
  // Every family starts as not offered, so without a library, or when its read fails, no family
  // box is shown.
  states_.fill(kFamilyNotOffered);
  // OpenPrinterW takes a non-const name, so a writable copy is passed.
  std::u16string name = printerName_;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  // When opening fails, the handle is null. The library object is still bound to that null handle,
  // and the destructor skips ClosePrinter.
  if (!OpenPrinterW(name.data(), &printer_, &defaults)) printer_ = nullptr;
  // Without a name of its own the dialog must not load the library a previous one named.
  if (SetRegionalSettingDllName(libraryFileName)) api_ = LoadRegionalSettingApi(libraryFolder, printer_);

  if (std::ranges::find(kMediaPageModels, modelId_) != kMediaPageModels.end()) {
    mediaLink_ = FormatSetupText(u"http://%s/MediaManager/index.jsp", {host});
    linkAvailable_ = !host.empty();
  }
  // The language table is filled in driver-index order. Each position stays -1 until
  // FillLanguageList sorts the names into the list.
  const HINSTANCE resources = AfxGetResourceHandle();
  for (int i = 0; i < kDriverLanguageCount; ++i) {
    DriverLanguageEntry& entry = languages_[static_cast<std::size_t>(i)];
    entry.stringId = kFirstLanguageString + i;
    entry.driverLanguage = i;
    entry.name = LoadResourceString(resources, entry.stringId);
  }
}

// The library object and its library are released before the printer handle it was bound to is
// closed.
CRegionalSettingsDialog::~CRegionalSettingsDialog() {
  ReleaseRegionalSettingApi(api_);
  if (printer_ != nullptr) ClosePrinter(printer_);
  ReleaseDrawingObjects();
}

// Deletes both bitmaps and sets the members to null. OnInitDialog and the destructor both call it,
// so no bitmap is deleted twice.
void CRegionalSettingsDialog::ReleaseDrawingObjects() {
  for (HBITMAP* bitmap : {&logo_, &icon_}) {
    if (*bitmap != nullptr) DeleteObject(*bitmap);
    *bitmap = nullptr;
  }
}

BOOL CRegionalSettingsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Cleared for this window, because the controls have not been placed by PlaceControls yet.
  placed_ = false;
  // Frees the bitmaps of an earlier run of this object before new ones are loaded.
  ReleaseDrawingObjects();
  // The brush is created only once and kept across re-initialisation; OnCtlColor hands it to the
  // controls.
  if (background_.GetSafeHandle() == nullptr) background_.CreateSolidBrush(kBackground);
  const HINSTANCE resources = AfxGetResourceHandle();
  logo_ = LoadBitmapW(resources, MAKEINTRESOURCEW(IDB_SETUP_ERROR_BAND));
  icon_ = LoadBitmapW(resources, MAKEINTRESOURCEW(IDB_SETUP_ERROR_WARNING));
  border_.SetLanguage(translator_.GetLanguage());

  SetTexts();
  FillLanguageList();
  ReadSettings();
  // The link is attached only while it has no window, so a second initialisation of the same
  // object does not subclass it twice.
  if (link_.GetSafeHwnd() == nullptr) link_.SubclassDlgItem(IDC_REGIONAL_MEDIA_LINK, this);
  link_.SetTarget(mediaLink_);
  ShowSections();
  CreateBalloons();
  PutValues();
  // TRUE lets the dialog manager give the focus to the first control.
  return TRUE;
}

void CRegionalSettingsDialog::SetTexts() {
  // Translated texts come from the translator by key. The title also becomes the window caption,
  // and the other three are only kept in members.
  const auto text = [this](std::u16string_view key) { return translator_.GetText(key); };
  title_ = text(u"MSG_SETUP_REGIONAL_SETTINGS");
  configuration_ = text(u"MSG_SETUP_DEFAULT_DRIVER_CONFIGURATION");
  region_ = text(u"MSG_SETUP_REGIONAL_SETTINGS_CHOOSE_YOUR_REGION");
  also_ = text(u"MSG_SETUP_FINISH_INSTALL_ALSO");
  SetWindowText(title_.c_str());
  const std::pair<int, std::u16string_view> controls[] = {
      {IDC_REGIONAL_UNITS_LABEL, u"REGIONAL_SETTINGS_DEFINE_UNIT"},
      {IDC_REGIONAL_MILLIMETRES, u"REGIONAL_SETTINGS_DEFINE_UNIT_MM"},
      {IDC_REGIONAL_INCHES, u"REGIONAL_SETTINGS_DEFINE_UNIT_INCH"},
      {IDC_REGIONAL_LANGUAGE_LABEL, u"MSG_LANGUAGE"},
      {IDC_REGIONAL_PAGE_SIZE_LABEL, u"REGIONAL_SETTINGS_DEFINE_PAGE_SIZE_FILTERING"},
      {IDC_REGIONAL_MEDIA_LINK, u"REGIONAL_SETTINGS_DEFINE_MEDIA_SIZE"},
      {IDC_REGIONAL_OK, u"MSG_SETUP_OK"},
      {IDC_REGIONAL_CANCEL, u"CANCEL_BTN"},
  };
  for (const auto& [id, key] : controls) SetDlgItemText(id, text(key).c_str());
  // Family captions are the table's fixed texts and are not translated.
  for (const PageSizeFamily& family : PageSizeFamilies()) {
    SetDlgItemText(family.controlId, std::u16string(family.caption).c_str());
  }
}

void CRegionalSettingsDialog::FillLanguageList() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_REGIONAL_LANGUAGES));
  // The list is emptied first, so that a second initialisation does not add every name twice.
  list->ResetContent();
  // Each entry's position is -1 when its name is not found. Two equal names, such as two missing
  // strings, both get the first match's position.
  for (const DriverLanguageEntry& entry : languages_) list->AddString(entry.name.c_str());
  // The sorted list moved the names; each entry learns where its name ended up.
  for (DriverLanguageEntry& entry : languages_) entry.position = list->FindStringExact(-1, entry.name.c_str());
}

void CRegionalSettingsDialog::ReadSettings() {
  if (api_ == nullptr) return;
  // A value the library cannot read leaves the dialog's own.
  int value = 0;
  if (api_->GetUnits(&value) == 0) units_ = value;
  if (api_->GetLanguage(&value) == 0) driverLanguage_ = value;
  // The states are read into a temporary, so a failed read leaves states_ as it was.
  std::array<int, kFamilyCount> states{};
  if (api_->GetPageSizeFilter(states.data()) == 0) states_ = states;
}

void CRegionalSettingsDialog::ShowSections() {
  const auto& families = PageSizeFamilies();
  bool anyFamily = false;
  for (std::size_t i = 0; i < families.size(); ++i) {
    // A family is shown only when the caller asked for families and the library offers it. For
    // example, states {1,0,2,1,2,2} show ISO A, ISO B and Architectural.
    familyShown_[i] = showFamilies_ && states_[i] != kFamilyNotOffered;
    anyFamily = anyFamily || familyShown_[i];
    GetDlgItem(families[i].controlId)->ShowWindow(familyShown_[i] ? SW_SHOW : SW_HIDE);
  }
  // The page-size label is hidden when no family is shown.
  GetDlgItem(IDC_REGIONAL_PAGE_SIZE_LABEL)->ShowWindow(anyFamily ? SW_SHOW : SW_HIDE);
  link_.ShowWindow(linkAvailable_ ? SW_SHOW : SW_HIDE);
}

// A balloon is created for every family, shown or not; OnSetCursor only ever shows those of shown
// families.
void CRegionalSettingsDialog::CreateBalloons() {
  const auto& families = PageSizeFamilies();
  for (std::size_t i = 0; i < families.size(); ++i) {
    balloons_[i].SetLanguage(translator_.GetLanguage());
    balloons_[i].Create(GetDlgItem(families[i].controlId), families[i].balloon);
  }
}

void CRegionalSettingsDialog::PutValues() {
  // Any units value other than 1 selects millimetres.
  CheckRadioButton(IDC_REGIONAL_MILLIMETRES, IDC_REGIONAL_INCHES,
                   units_ == 1 ? IDC_REGIONAL_INCHES : IDC_REGIONAL_MILLIMETRES);
  // An unknown language, such as -1 when nothing was read, selects row 0. A position of -1 is
  // raised to row 0 as well.
  const bool known = driverLanguage_ >= 0 && driverLanguage_ < kDriverLanguageCount;
  const int position = known ? languages_[static_cast<std::size_t>(driverLanguage_)].position : 0;
  static_cast<CComboBox*>(GetDlgItem(IDC_REGIONAL_LANGUAGES))->SetCurSel(std::max(position, 0));
  const auto& families = PageSizeFamilies();
  for (std::size_t i = 0; i < families.size(); ++i) {
    // Hidden families' boxes are left alone, and their states are not changed.
    if (familyShown_[i]) CheckDlgButton(families[i].controlId, states_[i] == kFamilyOn ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CRegionalSettingsDialog::TakeValues() {
  units_ = IsDlgButtonChecked(IDC_REGIONAL_INCHES) == BST_CHECKED ? 1 : 0;
  const int selection = static_cast<CComboBox*>(GetDlgItem(IDC_REGIONAL_LANGUAGES))->GetCurSel();
  // Maps the selected row back to a driver index through the stored positions. A selection of -1
  // matches an entry whose name was not found, if there is one; otherwise driverLanguage_ becomes
  // -1.
  const auto chosen = std::ranges::find(languages_, selection, &DriverLanguageEntry::position);
  driverLanguage_ = chosen != languages_.end() ? chosen->driverLanguage : -1;
  const auto& families = PageSizeFamilies();
  for (std::size_t i = 0; i < families.size(); ++i) {
    // Only shown families are read back, so a family the library does not offer keeps state 2 when
    // it is written.
    if (familyShown_[i]) states_[i] = IsDlgButtonChecked(families[i].controlId) == BST_CHECKED ? kFamilyOn : kFamilyOff;
  }
}

// Counts over all six boxes, hidden ones included.
int CRegionalSettingsDialog::CheckedFamilies() const {
  return static_cast<int>(std::ranges::count_if(PageSizeFamilies(), [this](const PageSizeFamily& family) {
    return IsDlgButtonChecked(family.controlId) == BST_CHECKED;
  }));
}

// For example, with only JIS checked, clicking JIS clears it; the count is then 0, and JIS is
// checked again.
void CRegionalSettingsDialog::OnFamilyClicked(UINT id) {
  // The click has turned the box over already: one family stays on once one is on.
  if (CheckedFamilies() == 0) CheckDlgButton(static_cast<int>(id), BST_CHECKED);
}

void CRegionalSettingsDialog::OnOK() {
  // The values are taken from the controls while the window still exists, before EndDialog.
  TakeValues();
  // The library refuses what it cannot store (no family on, no language); its answers change nothing here.
  if (api_ != nullptr) {
    api_->SetUnits(units_);
    api_->SetLanguage(driverLanguage_);
    api_->SetPageSizeFilter(states_.data());
  }
  // IDOK is returned whether or not the library stored anything.
  EndDialog(IDOK);
}

// The OK button goes through OnOK, the same path the default OK command takes.
void CRegionalSettingsDialog::OnOkClicked() { OnOK(); }

void CRegionalSettingsDialog::OnCancelClicked() { OnCancel(); }

// Without a host the click does nothing, even though the link would then be hidden anyway.
void CRegionalSettingsDialog::OnLinkClicked() {
  if (linkAvailable_) OpenUrlInBrowser(link_.GetTarget());
}

// A press inside the title band, which runs across the full client width, goes to
// StartCaptionDrag. When that returns false, the default handling runs.
void CRegionalSettingsDialog::OnLButtonDown(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  const RECT band{0, kRegionalTitleBandTop, client.right, kRegionalTitleBandTop + kRegionalTitleBandHeight};
  if (!StartCaptionDrag(*this, band, point)) CDialog::OnLButtonDown(flags, point);
}

BOOL CRegionalSettingsDialog::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Every mouse move names the window under the cursor: a family box shows its balloon, leaving it hides it.
  const auto& families = PageSizeFamilies();
  for (std::size_t i = 0; i < families.size(); ++i) {
    CRegSetToolTip& balloon = balloons_[i];
    // Windows are compared by handle, because GetDlgItem may return a temporary CWnd and not the
    // object passed in.
    const bool over = window != nullptr && window->GetSafeHwnd() == GetDlgItem(families[i].controlId)->GetSafeHwnd();
    // A hidden family never shows its balloon. A shown balloon is hidden as soon as the cursor is
    // over any other window.
    if (over && familyShown_[i] && !balloon.IsShown()) {
      balloon.ShowBalloon();
    } else if (!over && balloon.IsShown()) {
      balloon.HideBalloon();
    }
  }
  // The base handling still sets the cursor shape.
  return CDialog::OnSetCursor(window, hitTest, message);
}

// Static texts and buttons, apart from the link, are drawn transparently on the dialog's face
// colour. The link, and every other control type, keeps the brush the base class chose.
HBRUSH CRegionalSettingsDialog::OnCtlColor(CDC* dc, CWnd* window, UINT controlType) {
  const HBRUSH own = CDialog::OnCtlColor(dc, window, controlType);
  const bool link = window != nullptr && window->GetSafeHwnd() == link_.GetSafeHwnd();
  if (link || (controlType != CTLCOLOR_STATIC && controlType != CTLCOLOR_BTN)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(kBackground);
  return static_cast<HBRUSH>(background_.GetSafeHandle());
}

// Measures each control's current window size and asks LayoutRegionalSettings where the controls
// go for the client width. It then moves them and resizes the window so that the client area has
// the layout's height. Finally it places each balloon under its box.
void CRegionalSettingsDialog::PlaceControls() {
  const auto sizeOf = [this](int id) {
    CRect rect;
    GetDlgItem(id)->GetWindowRect(&rect);
    return SIZE{rect.Width(), rect.Height()};
  };
  RegionalControlSizes sizes;
  sizes.unitsLabel = sizeOf(IDC_REGIONAL_UNITS_LABEL);
  sizes.radio = sizeOf(IDC_REGIONAL_MILLIMETRES);
  sizes.languageLabel = sizeOf(IDC_REGIONAL_LANGUAGE_LABEL);
  sizes.list = sizeOf(IDC_REGIONAL_LANGUAGES);
  sizes.pageSizeLabel = sizeOf(IDC_REGIONAL_PAGE_SIZE_LABEL);
  // All six family boxes are laid out with ISO A's measured size.
  sizes.familyBox = sizeOf(IDC_REGIONAL_ISO_A);
  sizes.link = sizeOf(IDC_REGIONAL_MEDIA_LINK);
  sizes.ok = sizeOf(IDC_REGIONAL_OK);
  sizes.cancel = sizeOf(IDC_REGIONAL_CANCEL);
  RegionalShown shown;
  shown.families = familyShown_;
  shown.link = linkAvailable_;

  CRect client;
  GetClientRect(&client);
  layout_ = LayoutRegionalSettings(client.Width(), sizes, shown);
  const std::pair<int, const RECT*> placements[] = {
      {IDC_REGIONAL_UNITS_LABEL, &layout_.unitsLabel},    {IDC_REGIONAL_MILLIMETRES, &layout_.millimetres},
      {IDC_REGIONAL_INCHES, &layout_.inches},             {IDC_REGIONAL_LANGUAGE_LABEL, &layout_.languageLabel},
      {IDC_REGIONAL_LANGUAGES, &layout_.list},            {IDC_REGIONAL_PAGE_SIZE_LABEL, &layout_.pageSizeLabel},
      {IDC_REGIONAL_MEDIA_LINK, &layout_.link},           {IDC_REGIONAL_OK, &layout_.ok},
      {IDC_REGIONAL_CANCEL, &layout_.cancel},
  };
  for (const auto& [id, rect] : placements) GetDlgItem(id)->MoveWindow(rect);
  const auto& families = PageSizeFamilies();
  for (std::size_t i = 0; i < families.size(); ++i) GetDlgItem(families[i].controlId)->MoveWindow(&layout_.families[i]);

  CRect window;
  GetWindowRect(&window);
  // The new height keeps the frame's share and swaps in the layout's client height. For example,
  // window 400, client 370 and layout 330 give 360. The width is unchanged.
  SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height() + layout_.clientHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The balloons are placed from layout_, which now holds the boxes' final positions.
  for (std::size_t i = 0; i < families.size(); ++i) PlaceBalloon(static_cast<int>(i));
  placed_ = true;
}

void CRegionalSettingsDialog::PlaceBalloon(int family) {
  CRegSetToolTip& balloon = balloons_[static_cast<std::size_t>(family)];
  // A balloon whose window was never created is skipped.
  if (balloon.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CRect area;
  balloon.GetWindowRect(&area);
  const RECT& box = layout_.families[static_cast<std::size_t>(family)];
  // Below its box and inside the window, whichever column the box stands in.
  const int left = std::max(kRegionalBorder, std::min<int>(box.left + kBalloonIndent,
                                                           client.right - kRegionalBorder - area.Width()));
  // The balloon's top is the bottom of its box.
  balloon.SetWindowPos(nullptr, left, box.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
