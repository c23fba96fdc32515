/*
 * CStampingPropertyPage edits two things: the printer's stored stamp definition and the job's
 * StampExist in the sheet's DEVMODE. The definition (selection, position, font, size and text) is
 * read into stored_ and edited in definition_. OnInitDialog and OnSetActive load the definition
 * and build the lists in the settings' language, and the handlers change definition_ or StampExist
 * and mark the page changed. OnApply writes definition_ back only when the user may write and it
 * differs from stored_.
 */
#include "sheet/stamping_page.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "entry/help_display.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "sheet/dialog_texts.h"
#include "sheet/stamping_page_ids.h"
#include "sheet/stamping_page_rules.h"
#include "sheet/stamping_page_text.h"
#include "ui/afxmsg.h"
#include "ui/commctrl.h"

namespace {

// The page's slot in the description's PageReloadFlags; a nonzero entry makes the next activation
// reload.
constexpr std::size_t kThisPagesReloadFlag = 4;
constexpr WCHAR kPageHelpTopic[] = u"M071141";
// LoadByFlag takes 244 when the description's ColAv is nonzero, else 369.
constexpr WORD kMonochromePicture = 369;
constexpr WORD kColourPicture = 244;
constexpr std::int32_t kFullPageWarningText = 6418;
constexpr std::int32_t kWarningCaptionText = 11000;

// Texts of the description's list values, by value.
constexpr std::int32_t kSelectionTexts[] = {6302, 6303, 6304};
// A negative value, or one past a table's end, has no text, so its selection or position item is
// left out.
constexpr std::int32_t kPositionTexts[] = {6305, 6306, 6307, 6308};
constexpr std::int32_t kFontTexts[] = {6309, 6310, 6311, 6318, 6570, 6571, 6572, 6573};

// Labels set by BuildInShownLanguage; a row whose text comes back empty keeps the template's
// label.
constexpr DialogTextRow kTexts[] = {
    {IDC_STAMP_SELECTION_LABEL, 6317},  {IDC_STAMPING_PAGE_DEFAULT, 3074},  {IDC_STAMP_FONT_SIZE_LABEL, 6288},
    {IDC_STAMP_POINTS_LABEL, 6294},     {IDC_STAMP_FONT_NAME_LABEL, 6295},  {IDC_STAMP_INSERT_FIELD, 6296},
    {IDC_JOB_STAMP_NONE, 6297},         {IDC_JOB_STAMP_ALL_PAGES, 6298},    {IDC_STAMP_DEFINITION_GROUP, 6299},
    {IDC_STAMP_POSITION_LABEL, 6287},   {IDC_STAMP_TEXT_LABEL, 6301},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_JOB_STAMP_NONE, u"M071141"},      {IDC_JOB_STAMP_ALL_PAGES, u"M071141"},
    {IDC_STAMP_SELECTION, u"M071141"},     {IDC_STAMP_PAGE_POSITION, u"M071141"},
    {IDC_STAMP_TEXT, u"M071141"},          {IDC_STAMP_INSERT_FIELD, u"M071141"},
    {IDC_STAMP_FONT, u"M071141"},          {IDC_STAMP_SIZE, u"M071141"},
    {IDC_STAMPING_PAGE_DEFAULT, u"M028595"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

// The controls of the definition, and those the field list covers while it is shown.
constexpr int kDefinitionControls[] = {IDC_STAMP_PAGE_POSITION, IDC_STAMP_TEXT, IDC_STAMP_INSERT_FIELD,
                                       IDC_STAMP_FONT,          IDC_STAMP_SIZE, IDC_STAMP_SIZE_SPIN};
constexpr int kFontControls[] = {IDC_STAMP_FONT,      IDC_STAMP_SIZE,       IDC_STAMP_FONT_NAME_LABEL,
                                 IDC_STAMP_FONT_SIZE_LABEL, IDC_STAMP_SIZE_SPIN, IDC_STAMP_SIZE_RANGE,
                                 IDC_STAMP_POINTS_LABEL};

// The first `count` entries of a description list; a count beyond the list reads the whole list.
std::span<const std::int32_t> ListEntries(std::span<const std::int32_t> list, std::int32_t count) {
  const auto whole = static_cast<std::int32_t>(list.size());
  // The clamp keeps a bad count inside the list: count 7 on 4 entries reads 4, and -1 reads none.
  return list.first(static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, whole)));
}

// The text id of a list value, 0 for a value the table has no text for.
std::int32_t TextOfValue(std::span<const std::int32_t> texts, std::int32_t value) {
  // For example, value 2 in kSelectionTexts gives 6304, while value 3 gives 0 and is skipped.
  if (value < 0 || value >= static_cast<std::int32_t>(texts.size())) return 0;
  return texts[static_cast<std::size_t>(value)];
}

void SelectItemWithValue(CComboBox& combo, std::int32_t value) {
  const int count = combo.GetCount();
  for (int item = 0; item < count; ++item) {
    // Items are matched by their stored value, not their index, because skipped values leave gaps;
    // with no match the selection is cleared.
    if (static_cast<std::int32_t>(combo.GetItemData(item)) == value) {
      combo.SetCurSel(item);
      return;
    }
  }
  combo.SetCurSel(-1);
}

std::u16string WindowText(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text.GetString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CStampingPropertyPage, CPropertyPage)
  ON_COMMAND(ID_HELP, &CStampingPropertyPage::OnHelpButton)
  ON_BN_CLICKED(IDC_STAMPING_PAGE_DEFAULT, &CStampingPropertyPage::OnDefault)
  ON_BN_CLICKED(IDC_STAMP_INSERT_FIELD, &CStampingPropertyPage::OnInsertFieldButton)
  ON_BN_CLICKED(IDC_JOB_STAMP_NONE, &CStampingPropertyPage::OnJobStampNone)
  ON_BN_CLICKED(IDC_JOB_STAMP_ALL_PAGES, &CStampingPropertyPage::OnJobStampAllPages)
  ON_CBN_SELCHANGE(IDC_STAMP_SELECTION, &CStampingPropertyPage::OnSelectionChange)
  ON_CBN_SELCHANGE(IDC_STAMP_PAGE_POSITION, &CStampingPropertyPage::OnPositionChange)
  ON_CBN_SELCHANGE(IDC_STAMP_FONT, &CStampingPropertyPage::OnFontChange)
  ON_EN_CHANGE(IDC_STAMP_TEXT, &CStampingPropertyPage::OnTextChange)
  ON_EN_UPDATE(IDC_STAMP_TEXT, &CStampingPropertyPage::OnTextUpdate)
  ON_NOTIFY(NM_CLICK, IDC_STAMP_FIELD_LIST, &CStampingPropertyPage::OnFieldListClick)
  ON_EN_SETFOCUS(IDC_STAMP_TEXT, &CStampingPropertyPage::OnControlFocus)
  ON_CBN_SETFOCUS(IDC_STAMP_SELECTION, &CStampingPropertyPage::OnControlFocus)
  ON_CBN_SETFOCUS(IDC_STAMP_PAGE_POSITION, &CStampingPropertyPage::OnControlFocus)
  ON_EN_SETFOCUS(IDC_STAMP_SIZE, &CStampingPropertyPage::OnControlFocus)
  ON_EN_KILLFOCUS(IDC_STAMP_SIZE, &CStampingPropertyPage::OnSizeKillFocus)
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
  ON_WM_HSCROLL()
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CStampingPropertyPage::CStampingPropertyPage() : CPropertyPage(IDD_STAMPING_PAGE) {}

CStampingPropertyPage::~CStampingPropertyPage() = default;

void CStampingPropertyPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_STAMP_TEXT, text_);
  DDX_Control(exchange, IDC_STAMP_FIELD_LIST, fieldList_);
  DDX_Control(exchange, IDC_STAMP_POSITION_ICON, positionIcon_);
  DDX_Control(exchange, IDC_STAMP_FONT, font_);
  DDX_Control(exchange, IDC_STAMP_PAGE_POSITION, position_);
  DDX_Control(exchange, IDC_STAMP_SELECTION, selection_);
  DDX_Control(exchange, IDC_STAMP_SIZE_SPIN, sizeSpin_);
  DDX_Control(exchange, IDC_STAMP_CARET_BAR, caretBar_);
}

CString CStampingPropertyPage::Text(std::int32_t textId) const { return SheetText(*context_, DevMode(), textId); }

BOOL CStampingPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  DebugTrace("----->CStampingPropertyPage::OnInitDialog call");
  const PrinterDescription& d = Description();
  // Kept so that OnSetActive rebuilds the texts only after another page has changed the language.
  shownLanguage_ = DevMode().LanguageIndex;
  CString range;
  range.Format(u"[%d ... %d]", d.StFontMin, d.StFontMax);
  SetDlgItemText(IDC_STAMP_SIZE_RANGE, range);
  sizeSpin_.SetRange32(d.StFontMin, d.StFontMax);

  CRegistryOperations store(context_->printer);
  // stored_ holds what the printer has, definition_ the edit; WriteDefinitionIfChanged compares
  // the two.
  stored_ = ReadStampDefinition(store, d);
  definition_ = stored_;
  BuildInShownLanguage();
  picture_.LoadByFlag(d.ColAv, context_->moduleInstance, kMonochromePicture, kColourPicture);
  return TRUE;
}

void CStampingPropertyPage::BuildInShownLanguage() {
  for (const DialogTextRow& row : kTexts) {
    const CString text = Text(row.textId);
    if (!text.IsEmpty()) SetDlgItemText(row.controlId, text);
  }
  // The lists are rebuilt from scratch so that every item is retitled; ShowDefinition then
  // reselects by value, which survives the rebuild.
  FillFontList();
  FillFieldList();
  const PrinterDescription& d = Description();
  selection_.ResetContent();
  for (const std::int32_t value : ListEntries(d.StDefList, d.StDefSize)) {
    if (const std::int32_t textId = TextOfValue(kSelectionTexts, value)) {
      selection_.SetItemData(selection_.AddString(Text(textId)), static_cast<DWORD_PTR>(value));
    }
  }
  position_.ResetContent();
  for (const std::int32_t value : ListEntries(d.StampPos, d.StPosSize)) {
    if (const std::int32_t textId = TextOfValue(kPositionTexts, value)) {
      position_.SetItemData(position_.AddString(Text(textId)), static_cast<DWORD_PTR>(value));
    }
  }
  // The definition can be shown only once the combos are filled; ApplySelection then fits the job
  // choice and the enabling to it.
  ShowDefinition();
  ApplySelection();
}

void CStampingPropertyPage::FillFontList() {
  const PrinterDescription& d = Description();
  font_.ResetContent();
  // The item is the font's list position, which the printer keeps: a font without a text keeps its place.
  for (const std::int32_t font : ListEntries(d.StFontNList, d.StFontNS)) {
    const std::int32_t textId = TextOfValue(kFontTexts, font);
    font_.AddString(textId != 0 ? Text(textId) : CString());
  }
}

void CStampingPropertyPage::FillFieldList() {
  fieldList_.HideScrollBars();
  fieldList_.DeleteAllItems();
  // Rebuilds call this again, so old columns are deleted until none is left.
  while (fieldList_.DeleteColumn(0)) {
  }
  CRect client;
  fieldList_.GetClientRect(&client);
  // Name column 7/10 of the client width, placeholder column the width minus a tenth; a 200-pixel
  // list gives 140 and 180.
  fieldList_.InsertColumn(0, u"", LVCFMT_LEFT, client.Width() * 7 / 10);
  fieldList_.InsertColumn(1, u"", LVCFMT_LEFT, client.Width() - client.Width() / 10);
  for (std::size_t row = 0; row < kStampFields.size(); ++row) {
    const auto item = static_cast<int>(row);
    fieldList_.InsertItem(item, Text(kStampFields[row].nameTextId));
    fieldList_.SetItemText(item, 1, std::u16string(kStampFields[row].placeholder).c_str());
  }
  fieldList_.SetExtendedStyle(fieldList_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CStampingPropertyPage::ShowDefinition() {
  SelectItemWithValue(selection_, definition_.selection);
  SelectItemWithValue(position_, definition_.position);
  // A font position outside the filled list, such as -1, shows no font instead of a wrong one.
  const bool listed = definition_.fontListPosition >= 0 && definition_.fontListPosition < font_.GetCount();
  font_.SetCurSel(listed ? definition_.fontListPosition : -1);
  ShowSize(definition_.size);
  text_.SetWindowText(definition_.text.c_str());
}

void CStampingPropertyPage::ShowSize(std::int32_t size) {
  SetDlgItemInt(IDC_STAMP_SIZE, static_cast<UINT>(size), FALSE);
  sizeSpin_.SetPos32(size);
}

// The job's choice follows the printer's selection; the controls follow both.
void CStampingPropertyPage::ApplySelection() {
  // StampExist is recomputed from the selection before the radios and icon are drawn from it.
  DevMode().StampExist = JobStampAfterSelection(definition_.selection, DevMode().StampExist);
  ShowJobStamp();
  ShowPositionIcon();
  ApplyControlStates();
}

void CStampingPropertyPage::ShowJobStamp() {
  const bool stamped = DevMode().StampExist != 0;
  CheckDlgButton(IDC_JOB_STAMP_NONE, stamped ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_JOB_STAMP_ALL_PAGES, stamped ? BST_CHECKED : BST_UNCHECKED);
}

void CStampingPropertyPage::ShowPositionIcon() {
  const std::int32_t icon = StampPositionIcon(DevMode().StampExist, definition_.selection, definition_.position);
  positionIcon_.SetIcon(icon != 0 ? LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(icon)) : nullptr);
}

void CStampingPropertyPage::ApplyControlStates() {
  const StampingControlStates states =
      StampingControlStatesFor(writable_, DevMode().TicketAv != 0, definition_.selection);
  for (const int id : {IDC_STAMP_SELECTION, IDC_STAMPING_PAGE_DEFAULT}) GetDlgItem(id)->EnableWindow(states.selection);
  for (const int id : kDefinitionControls) GetDlgItem(id)->EnableWindow(states.definition);
  for (const int id : {IDC_JOB_STAMP_NONE, IDC_JOB_STAMP_ALL_PAGES}) GetDlgItem(id)->EnableWindow(states.jobChoice);
}

BOOL CStampingPropertyPage::OnSetActive() {
  caretKept_ = false;
  // Writing the stored text back unchanged tells whether this user may write the printer's values.
  writable_ = CRegistryOperations(context_->printer).RefreshStampText() == 1;
  // Taken by reference, so clearing it below consumes the reload once.
  std::int32_t& profileApplied = context_->description->PageReloadFlags[kThisPagesReloadFlag];
  const bool reload = profileApplied != 0;
  if (reload) {
    // The profile wrote its own definition and job choice: what the page held is dropped.
    profileApplied = 0;
    CRegistryOperations store(context_->printer);
    stored_ = ReadStampDefinition(store, Description());
    definition_ = stored_;
  }
  // A reload rebuilds even in an unchanged language, because a new definition must be shown.
  if (reload || DevMode().LanguageIndex != shownLanguage_) {
    shownLanguage_ = DevMode().LanguageIndex;
    BuildInShownLanguage();
  }
  ApplyControlStates();
  return CPropertyPage::OnSetActive();
}

BOOL CStampingPropertyPage::OnKillActive() {
  // Gathers the job choice and definition so that a later OnApply sees them; nothing reaches the
  // printer here.
  SaveJobStamp();
  TakeDefinitionFromControls();
  HideFieldList();
  return CPropertyPage::OnKillActive();
}

BOOL CStampingPropertyPage::OnApply() {
  // After a profile was applied the page's controls are stale until it is shown again, and the printer's
  // definition is the profile's.
  if (context_->description->PageReloadFlags[kThisPagesReloadFlag] == 0) {
    SaveJobStamp();
    TakeDefinitionFromControls();
    WriteDefinitionIfChanged();
    HideFieldList();
  }
  return CPropertyPage::OnApply();
}

void CStampingPropertyPage::SaveJobStamp() {
  DriverDevMode& devMode = DevMode();
  devMode.StampExist = IsDlgButtonChecked(IDC_JOB_STAMP_ALL_PAGES) == BST_CHECKED ? 1 : 0;
  // A stamped job also gets InkedArea 1, the full page that ShowFullPageWarning announces.
  if (devMode.StampExist == 1) devMode.InkedArea = 1;
}

void CStampingPropertyPage::TakeDefinitionFromControls() {
  definition_.text = WindowText(text_);
  const int font = font_.GetCurSel();
  // With no font selected, the previous list position is kept.
  if (font != CB_ERR) definition_.fontListPosition = font;
  definition_.size = FontSizeFromControls();
}

void CStampingPropertyPage::WriteDefinitionIfChanged() {
  // Equal to stored_ means no write, so an unchanged page applies without touching the printer.
  if (!writable_ || definition_ == stored_) return;
  CRegistryOperations store(context_->printer);
  // A definition that could not be written stays pending for the next apply.
  if (WriteStampDefinition(store, Description(), definition_)) stored_ = definition_;
}

// The spin's position; text that is no position in range is read as a number, and a size outside the
// printer's range becomes its default size.
std::int32_t CStampingPropertyPage::FontSizeFromControls() {
  BOOL error = FALSE;
  std::int64_t size = sizeSpin_.GetPos32(&error);
  // For a range of 6 to 72, typing "100" fails the spin, reads as 100, is out of range and becomes
  // StFontDef; int64 keeps huge unsigned reads positive.
  if (error) size = GetDlgItemInt(IDC_STAMP_SIZE, nullptr, FALSE);
  return StampSizeInRange(Description(), size) ? static_cast<std::int32_t>(size) : Description().StFontDef;
}

void CStampingPropertyPage::OnSizeKillFocus() {
  // Nothing is read while the spin has no window yet.
  if (sizeSpin_.m_hWnd == nullptr) return;
  const std::int32_t size = FontSizeFromControls();
  ShowSize(size);
  // The edit was rewritten above even when the size is unchanged, so a typed bad value is always
  // replaced.
  if (size == definition_.size) return;
  definition_.size = size;
  MarkChanged();
}

void CStampingPropertyPage::OnSelectionChange() {
  const int item = selection_.GetCurSel();
  if (item == CB_ERR) return;
  definition_.selection = static_cast<std::int32_t>(selection_.GetItemData(item));
  // The warning is judged on the job's choice before ApplySelection may change it.
  if (definition_.selection == kStampMandatory && DevMode().StampExist != 1) ShowFullPageWarning();
  ApplySelection();
  MarkChanged();
}

// A stamp cannot be placed on a page whose white border is cut away. The box only tells; saving the
// job's stamp choice prints the full page.
void CStampingPropertyPage::ShowFullPageWarning() {
  // A job that already prints the full page needs no warning.
  if (DevMode().InkedArea != 0) return;
  MessageBox(Text(kFullPageWarningText), Text(kWarningCaptionText), MB_ICONWARNING | MB_OK);
}

void CStampingPropertyPage::OnPositionChange() {
  const int item = position_.GetCurSel();
  if (item == CB_ERR) return;
  definition_.position = static_cast<std::int32_t>(position_.GetItemData(item));
  ShowPositionIcon();
  MarkChanged();
}

void CStampingPropertyPage::OnFontChange() {
  const int item = font_.GetCurSel();
  if (item == CB_ERR) return;
  // The item index is the font's list position, since FillFontList adds an item for every entry.
  definition_.fontListPosition = item;
  MarkChanged();
}

void CStampingPropertyPage::OnJobStampNone() {
  // Acts only when the radio ends up checked.
  if (IsDlgButtonChecked(IDC_JOB_STAMP_NONE) != BST_CHECKED) return;
  DevMode().StampExist = 0;
  ShowPositionIcon();
  HideFieldList();
  MarkChanged();
}

void CStampingPropertyPage::OnJobStampAllPages() {
  if (IsDlgButtonChecked(IDC_JOB_STAMP_ALL_PAGES) != BST_CHECKED) return;
  DevMode().StampExist = 1;
  ShowFullPageWarning();
  ShowPositionIcon();
  HideFieldList();
  MarkChanged();
}

void CStampingPropertyPage::OnDefault() {
  // definition_ takes the description's defaults and the job becomes unstamped; the printer's copy
  // changes only at OnApply.
  definition_ = DefaultStampDefinition(Description());
  ShowDefinition();
  DevMode().StampExist = 0;
  ShowJobStamp();
  ShowPositionIcon();
  HideFieldList();
  ApplyControlStates();
  MarkChanged();
}

// ---- The stamp text ----

void CStampingPropertyPage::OnTextUpdate() {
  // The caret is recorded here and again in OnTextChange, unless a rewrite by the page asked for
  // it to be kept.
  if (!caretKept_) caret_ = static_cast<std::size_t>(LOWORD(text_.GetSel()));
}

void CStampingPropertyPage::OnTextChange() {
  if (!caretKept_) caret_ = static_cast<std::size_t>(LOWORD(text_.GetSel()));
  caretKept_ = false;
  std::u16string text = WindowText(text_);
  // A partial trailing placeholder is removed and an overlong text is shortened; either rewrite
  // sets caretKept_ so that the EN_CHANGE it sends keeps caret_.
  const bool brokenFieldRemoved = RemoveBrokenTrailingField(text);
  const bool shortened = ShortenStampText(text);
  if (brokenFieldRemoved || shortened) {
    // Shown again with the caret kept where the user left it; that change comes back here and fits.
    caretKept_ = true;
    text_.SetWindowText(text.c_str());
  }
  // Compared with definition_ so that a rewrite with unchanged text does not mark the page
  // changed.
  if (text != definition_.text) {
    definition_.text = text;
    MarkChanged();
  }
  PutCaret(caret_);
}

void CStampingPropertyPage::PutCaret(std::size_t caret) {
  // Clamped to the length: a caret of 30 in a 25-character text lands at 25.
  const auto at = static_cast<int>(std::min(caret, WindowText(text_).size()));
  text_.SetSel(at, at);
  text_.SendMessage(EM_SCROLLCARET);
}

// The scroll bar beside the text moves the caret a character at a time.
void CStampingPropertyPage::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  // Only line steps from the caret bar move the caret; every other scroll goes to the base class.
  if (bar == nullptr || bar->m_hWnd != caretBar_.m_hWnd || (code != SB_LINELEFT && code != SB_LINERIGHT)) {
    CPropertyPage::OnHScroll(code, position, bar);
    return;
  }
  std::size_t caret = LOWORD(text_.GetSel());
  if (code == SB_LINELEFT) {
    // A left step at 0 stays at 0; right steps past the end are clamped below.
    caret = caret > 0 ? caret - 1 : 0;
  } else {
    ++caret;
  }
  text_.SetFocus();
  caret_ = std::min(caret, WindowText(text_).size());
  PutCaret(caret_);
}

// ---- The field list ----

void CStampingPropertyPage::OnInsertFieldButton() {
  // Captured before the list opens, because WithFieldInserted builds on definition_.text, not on
  // the edit.
  definition_.text = WindowText(text_);
  ShowFieldList();
}

void CStampingPropertyPage::ShowFieldList() {
  // The list shares its place with the font controls, which step aside while it is shown.
  for (const int id : kFontControls) GetDlgItem(id)->ShowWindow(SW_HIDE);
  fieldList_.ShowWindow(SW_SHOW);
  fieldList_.SetFocus();
  fieldListShown_ = true;
}

void CStampingPropertyPage::HideFieldList() {
  // Does nothing while the list is hidden, so focus and click handlers may call it on every event.
  if (!fieldListShown_) return;
  fieldList_.ShowWindow(SW_HIDE);
  for (const int id : kFontControls) GetDlgItem(id)->ShowWindow(SW_SHOW);
  fieldListShown_ = false;
}

void CStampingPropertyPage::InsertSelectedField() {
  // With no row selected this gives -1, and nothing is inserted.
  const int row = fieldList_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0 || row >= static_cast<int>(kStampFields.size())) return;
  const StampField& field = kStampFields[static_cast<std::size_t>(row)];
  // Set before SetWindowText so that the EN_CHANGE it sends keeps caret_ instead of reading the
  // selection.
  caretKept_ = true;
  HideFieldList();
  int start = 0;
  int end = 0;
  text_.GetSel(start, end);
  // The field goes in at the selection's end, and the caret after it: a selection at 4 with a
  // 6-character placeholder gives caret 11.
  caret_ = static_cast<std::size_t>(start) + field.placeholder.size() + 1;
  // The text change that follows fits the text and marks the page changed.
  text_.SetWindowText(WithFieldInserted(definition_.text, static_cast<std::size_t>(end), field).c_str());
  text_.SetFocus();
}

void CStampingPropertyPage::OnFieldListClick(NMHDR*, LRESULT* result) {
  InsertSelectedField();
  *result = 0;
}

BOOL CStampingPropertyPage::PreTranslateMessage(MSG* message) {
  // Enter in the shown field list inserts the selected field and is kept from the sheet's own key
  // handling.
  if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN && fieldListShown_ &&
      message->hwnd == fieldList_.m_hWnd) {
    InsertSelectedField();
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(message);
}

// Focus on the text, selection, position or size control closes the field list.
void CStampingPropertyPage::OnControlFocus() { HideFieldList(); }

void CStampingPropertyPage::OnLButtonDown(UINT flags, CPoint point) {
  HideFieldList();
  CPropertyPage::OnLButtonDown(flags, point);
}

// ---- Picture and help ----

void CStampingPropertyPage::OnPaint() {
  CPaintDC dc(this);
  picture_.Paint(m_hWnd, &dc);
}

void CStampingPropertyPage::OnHelpButton() { ShowHelpTopic(m_hWnd, kPageHelpTopic, context_->helpPath); }

BOOL CStampingPropertyPage::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return TRUE;
}

void CStampingPropertyPage::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}
