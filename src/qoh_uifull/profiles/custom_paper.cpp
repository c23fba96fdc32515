/*
 * Runs the simple custom size dialog over the array of sizes that the creator fills in.
 * OnInitDialog clamps the count, translates the texts, works out the width and length limits and
 * shows them beside the spins, lists the saved names and loads the printer's forms into the combo.
 * Save and Delete change m_sizes and the list box in step, and a list box selection index is used
 * directly as the entry's index. Picking a size or a form copies its numbers into the edits. The
 * edits are checked as the user types and are clamped into range when they lose focus.
 */
#include "profiles/custom_paper.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "entry/help_display.h"
#include "entry/job_info_exports.h"
#include "entry/measure_edits.h"
#include "entry/measures.h"
#include "entry/translated_string.h"
#include "profiles/custom_full_paper_ids.h"
#include "profiles/custom_paper_ids.h"
#include "profiles/custom_size_lists.h"
#include "sheet/dialog_texts.h"
#include "sheet/page_size_embedded.h"

namespace {

constexpr UINT kTitleText = 3101;
constexpr UINT kFullListText = 3310;
constexpr UINT kSelectToDeleteText = 3049;
constexpr UINT kAttentionText = 3057;
// The name edit accepts at most this many characters, and Save cuts any longer name to this
// length.
constexpr int kNameChars = 31;
// Three digits cover the fixed width maximum of 914 and five cover the length maximum of 15000.
constexpr int kWidthDigits = 3;
constexpr int kLengthDigits = 5;
// Custom-size limits in the dialog's units when the description defines none.
constexpr std::int32_t kMillimetreLimits[] = {210, 914, 297, 15000};
// SetLimits reads both tables in the order minimum width, maximum width, minimum length, maximum
// length.
constexpr std::int32_t kTenthInchLimits[] = {83, 360, 117, 5905};
// The description's limits come in tenths of a millimetre or hundredths of an inch; the dialog's units are
// ten times larger.
constexpr std::int32_t kDialogUnitScale = 10;

// Pairs a control with the id of its translated text. TranslateControls sets the text only when
// the lookup returns something, so otherwise the control keeps its resource text.
struct TextRow {
  int controlId;
  UINT textId;
};
constexpr TextRow kTexts[] = {
    {IDC_CUSTOM_PAPER_SAVE, 3105},       {IDC_CUSTOM_PAPER_DELETE, 3106},     {IDOK, 3104},
    {IDC_CUSTOM_PAPER_NAME_LABEL, 3102}, {IDC_CUSTOM_PAPER_LIST_LABEL, 3103}, {IDC_CUSTOM_PAPER_WIDTH_LABEL, 3098},
    {IDC_CUSTOM_PAPER_LENGTH_LABEL, 3099},
};

// F1 help and right-click help both use this table. The width and length edits and their four
// bound labels share one topic.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_CUSTOM_PAPER_WIDTH, u"M026376"},      {IDC_CUSTOM_PAPER_LENGTH, u"M026376"},
    {IDC_CUSTOM_PAPER_WIDTH_MIN, u"M026376"},  {IDC_CUSTOM_PAPER_WIDTH_MAX, u"M026376"},
    {IDC_CUSTOM_PAPER_LENGTH_MIN, u"M026376"}, {IDC_CUSTOM_PAPER_LENGTH_MAX, u"M026376"},
    {IDC_CUSTOM_PAPER_LIST, u"M026378"},       {IDC_CUSTOM_PAPER_NAME, u"M026379"},
    {IDC_CUSTOM_PAPER_FORMS, u"M026377"},      {1321, u"M026246"},
    {1287, u"M026246"},                        {IDC_CUSTOM_PAPER_DELETE, u"M026380"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

}  // namespace

BEGIN_MESSAGE_MAP(CCustomPaper, CDialog)
  ON_BN_CLICKED(IDC_CUSTOM_PAPER_SAVE, &CCustomPaper::OnSave)
  ON_BN_CLICKED(IDC_CUSTOM_PAPER_DELETE, &CCustomPaper::OnDelete)
  ON_LBN_SELCHANGE(IDC_CUSTOM_PAPER_LIST, &CCustomPaper::OnSelchangeSizeList)
  ON_CBN_SELCHANGE(IDC_CUSTOM_PAPER_FORMS, &CCustomPaper::OnSelchangeFormCombo)
  ON_EN_CHANGE(IDC_CUSTOM_PAPER_WIDTH, &CCustomPaper::OnChangeWidth)
  ON_EN_CHANGE(IDC_CUSTOM_PAPER_LENGTH, &CCustomPaper::OnChangeLength)
  ON_EN_KILLFOCUS(IDC_CUSTOM_PAPER_WIDTH, &CCustomPaper::OnKillfocusWidth)
  ON_EN_KILLFOCUS(IDC_CUSTOM_PAPER_LENGTH, &CCustomPaper::OnKillfocusLength)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CCustomPaper::CCustomPaper(CWnd* parent) : CDialog(IDD_CUSTOM_PAPER, parent) {}

// DDV_MaxChars holds the name edit to kNameChars characters. The three control members must be
// bound here before OnInitDialog uses them.
void CCustomPaper::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_CUSTOM_PAPER_FORMS, m_formCombo);
  DDX_Control(exchange, IDC_CUSTOM_PAPER_LIST, m_sizeList);
  DDX_Control(exchange, IDC_CUSTOM_PAPER_LENGTH_SPIN, m_lengthSpin);
  DDX_Control(exchange, IDC_CUSTOM_PAPER_WIDTH_SPIN, m_widthSpin);
  DDX_Text(exchange, IDC_CUSTOM_PAPER_NAME, m_name);
  DDV_MaxChars(exchange, m_name, kNameChars);
}

// Looks the id up in the dialog's language through the printer's language module. Callers treat an
// empty result as "no translation".
CString CCustomPaper::Text(UINT textId) {
  CString text;
  LoadTranslatedString(text, textId, m_language, m_context->printer, &m_context->languageModule);
  return text;
}

BOOL CCustomPaper::OnInitDialog() {
  // The creator's count indexes m_sizes: it cannot be trusted beyond the array.
  m_sizeCount = std::clamp<std::int32_t>(m_sizeCount, 0, kCustomSizeCapacity);
  // The base call runs DoDataExchange, which binds the combo, list and spins that every step below
  // uses.
  CDialog::OnInitDialog();
  TranslateControls();
  GetDlgItem(IDC_CUSTOM_PAPER_SAVE)->EnableWindow(m_editEnabled);
  GetDlgItem(IDC_CUSTOM_PAPER_DELETE)->EnableWindow(m_editEnabled);
  // SetLimits must come before ShowRanges and LoadForms, because both of them read m_minWidth
  // through m_maxLength.
  SetLimits();
  ShowRanges();
  for (std::int32_t i = 0; i < m_sizeCount; ++i) m_sizeList.AddString(CString(m_sizes[i].name));
  // The fields start at the minimum length and width.
  SetDlgItemInt(IDC_CUSTOM_PAPER_LENGTH, static_cast<UINT>(m_minLength), FALSE);
  SetDlgItemInt(IDC_CUSTOM_PAPER_WIDTH, static_cast<UINT>(m_minWidth), FALSE);
  LoadForms();
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(m_context->moduleInstance, MAKEINTRESOURCEW(IDI_CUSTOM_SIZE_DIALOG))));
  return TRUE;
}

void CCustomPaper::TranslateControls() {
  const CString title = Text(kTitleText);
  if (!title.IsEmpty()) SetWindowText(title);
  // Both unit labels get the same text, which depends on m_metric.
  const UINT unitText = static_cast<UINT>(UnitTextId(m_metric));
  std::vector<TextRow> rows(std::begin(kTexts), std::end(kTexts));
  rows.push_back({IDC_CUSTOM_PAPER_WIDTH_UNIT, unitText});
  rows.push_back({IDC_CUSTOM_PAPER_LENGTH_UNIT, unitText});
  for (const TextRow& row : rows) {
    const CString text = Text(row.textId);
    if (!text.IsEmpty()) SetDlgItemText(row.controlId, text);
  }
}

// When the description has size defaults, each bound (in tenths of a millimetre or hundredths of
// an inch) is divided by 10 and passed to ConvertDisplayValue with flag 1 for a minimum and 0 for
// a maximum. For example, a bound of 2100 becomes 210 before conversion.
void CCustomPaper::SetLimits() {
  const PrinterDescription& description = *m_context->description;
  if (description.SizeDefaultsAv) {
    const CustomSizeBounds bounds = CustomSizeBoundsFor(description, m_metric);
    const auto shown = [this](std::int32_t bound, int minimumFlag) {
      return ConvertDisplayValue(bound / kDialogUnitScale, minimumFlag, m_metric);
    };
    m_minWidth = shown(bounds.minWidth, 1);
    m_maxWidth = shown(bounds.maxWidth, 0);
    m_minLength = shown(bounds.minLength, 1);
    m_maxLength = shown(bounds.maxLength, 0);
    return;
  }
  // Without defaults, the fixed table for the unit is used as it stands.
  const std::int32_t* fixed = m_metric ? kMillimetreLimits : kTenthInchLimits;
  m_minWidth = fixed[0];
  m_maxWidth = fixed[1];
  m_minLength = fixed[2];
  m_maxLength = fixed[3];
}

// Puts each spin at its minimum and shows the bounds as "[min" and "max]". With the fixed
// millimetre table the width reads "[210" and "914]".
void CCustomPaper::ShowRanges() {
  m_widthSpin.SetRange32(m_minWidth, m_maxWidth);
  m_widthSpin.SetPos32(m_minWidth);
  m_lengthSpin.SetRange32(m_minLength, m_maxLength);
  m_lengthSpin.SetPos32(m_minLength);
  const auto show = [this](int control, LPCWSTR format, std::int32_t value) {
    CString text;
    text.Format(format, value);
    SetDlgItemText(control, text);
  };
  show(IDC_CUSTOM_PAPER_WIDTH_MIN, u"[%d", m_minWidth);
  show(IDC_CUSTOM_PAPER_LENGTH_MIN, u"[%d", m_minLength);
  show(IDC_CUSTOM_PAPER_WIDTH_MAX, u"%d]", m_maxWidth);
  show(IDC_CUSTOM_PAPER_LENGTH_MAX, u"%d]", m_maxLength);
}

void CCustomPaper::LoadForms() {
  // The form list compares in tenths of a millimetre or hundredths of an inch and answers sizes in the
  // dialog's units.
  m_formCount = m_systemForms.LoadForms(m_context->printer, m_metric, m_minWidth * kDialogUnitScale,
                                        m_maxWidth * kDialogUnitScale, m_minLength * kDialogUnitScale,
                                        m_maxLength * kDialogUnitScale, &m_forms);
  // Load multiplies each dialog limit by 10, so 210 mm is passed as 2100. SetCurSel does not send
  // a selection change, so the fields keep the minimum size until the user picks a form.
  for (std::int32_t i = 0; i < m_formCount; ++i) m_formCombo.AddString(m_forms[i].pName);
  m_formCombo.SetCurSel(0);
}

// Bundles one edit, its spin, its limits and its digit count so that the same validator serves
// both fields. The limits are read on each call.
CCustomPaper::SizeField CCustomPaper::WidthField() {
  return {IDC_CUSTOM_PAPER_WIDTH, &m_widthSpin, m_minWidth, m_maxWidth, kWidthDigits};
}

CCustomPaper::SizeField CCustomPaper::LengthField() {
  return {IDC_CUSTOM_PAPER_LENGTH, &m_lengthSpin, m_minLength, m_maxLength, kLengthDigits};
}

// Only the first m_sizeCount entries are searched.
std::int32_t CCustomPaper::FindSize(const CString& name) const {
  for (std::int32_t i = 0; i < m_sizeCount; ++i) {
    if (m_sizes[static_cast<std::size_t>(i)].name == name.str()) return i;
  }
  return -1;
}

// Shows the translated text under the translated attention caption with a single OK button.
void CCustomPaper::Attention(UINT textId) { MessageBox(Text(textId), Text(kAttentionText), MB_OK); }

// Does nothing for an empty name. A name that a standard size already uses is refused, and the
// name edit is cleared.
void CCustomPaper::OnSave() {
  CString typed;
  GetDlgItemText(IDC_CUSTOM_PAPER_NAME, typed);
  if (typed.IsEmpty()) return;
  // A form's name may be longer than a size's name keeps.
  const CString name(typed.str().substr(0, kNameChars));
  m_modified = 1;
  std::int32_t width = m_widthSpin.GetPos32();
  std::int32_t length = m_lengthSpin.GetPos32();

  CPageSizeEmbedded standardSizes(m_context, m_hWnd);
  if (!standardSizes.IsNameFree(name.str())) {
    standardSizes.ShowNameExistsError();
    SetDlgItemText(IDC_CUSTOM_PAPER_NAME, CString());
    return;
  }
  // Length is kept as the larger value: a size typed as 300 wide and 200 long is stored as width
  // 200 and length 300.
  if (length < width) std::swap(length, width);

  // When an entry of this name exists, it only takes the new numbers and becomes the selected
  // entry. Nothing is appended.
  const std::int32_t found = FindSize(name);
  if (found >= 0) {
    CustomSizeEntry& size = m_sizes[static_cast<std::size_t>(found)];
    if (size.length == length && size.width == width) return;
    size.length = length;
    size.width = width;
    m_sizeList.SetCurSel(found);
    return;
  }
  if (m_sizeCount >= kSimpleCustomSizeLimit) {
    Attention(kFullListText);
    return;
  }
  // The new entry goes into the slot at m_sizeCount and its list row is selected before the count
  // grows.
  CustomSizeEntry& size = m_sizes[static_cast<std::size_t>(m_sizeCount)];
  size.name = name.str();
  size.length = length;
  size.width = width;
  m_sizeList.SetCurSel(m_sizeList.AddString(CString(size.name)));
  ++m_sizeCount;
}

// Removes the selected size from both the list box and the array. Later entries shift down one
// place and the vacated last slot is reset; for example, deleting index 1 of 3 moves entry 2 to
// index 1 and clears slot 2.
void CCustomPaper::OnDelete() {
  const int selected = m_sizeList.GetCurSel();
  if (selected < 0 || m_sizeCount == 0) {
    Attention(kSelectToDeleteText);
    return;
  }
  m_sizeList.DeleteString(static_cast<UINT>(selected));
  m_modified = 1;
  const auto first = m_sizes.begin() + selected;
  std::move(first + 1, m_sizes.begin() + m_sizeCount, first);
  --m_sizeCount;
  m_sizes[static_cast<std::size_t>(m_sizeCount)] = CustomSizeEntry{};
}

void CCustomPaper::OnSelchangeSizeList() {
  const int selected = m_sizeList.GetCurSel();
  // A selection outside the counted entries is ignored rather than read.
  if (selected < 0 || selected >= m_sizeCount) return;
  const CustomSizeEntry& size = m_sizes[static_cast<std::size_t>(selected)];
  SetDlgItemText(IDC_CUSTOM_PAPER_NAME, CString(size.name));
  m_widthSpin.SetPos32(size.width);
  m_lengthSpin.SetPos32(size.length);
}

// Looks up the chosen form's size by its name. When it is found, the length, width and form name
// are written into the edits, where Save will later cut the name to kNameChars.
void CCustomPaper::OnSelchangeFormCombo() {
  const int selected = m_formCombo.GetCurSel();
  if (selected < 0) return;
  CString name;
  m_formCombo.GetLBText(selected, name);
  std::int32_t width = 0;
  std::int32_t length = 0;
  if (!m_systemForms.GetFormSize(&width, &length, name.str(), nullptr, nullptr)) return;
  SetDlgItemInt(IDC_CUSTOM_PAPER_LENGTH, static_cast<UINT>(length), FALSE);
  SetDlgItemInt(IDC_CUSTOM_PAPER_WIDTH, static_cast<UINT>(width), FALSE);
  SetDlgItemText(IDC_CUSTOM_PAPER_NAME, name);
}

// Runs on each change to the edit. The field's limits are passed as both bound pairs that
// ValidateMeasureEdit takes.
void CCustomPaper::ValidateTyping(const SizeField& field) {
  ValidateMeasureEdit(m_hWnd, field.edit, m_metric, field.digits, field.minimum, field.maximum, field.minimum,
                      field.maximum, 0);
}

// Takes the spin's position, or the edit's number when the spin reports its position invalid, and
// clamps it with ClampToUnitRange. A nonzero return leaves the field as it is; otherwise the
// clamped value is written to both the edit and the spin so that they agree.
void CCustomPaper::ClampOnLeaving(const SizeField& field) {
  BOOL invalid = FALSE;
  std::uint32_t value = static_cast<std::uint32_t>(field.spin->GetPos32(&invalid));
  if (invalid) value = GetDlgItemInt(field.edit, nullptr, FALSE);
  if (ClampToUnitRange(&value, m_metric, field.minimum, field.maximum, field.minimum, field.maximum)) return;
  SetDlgItemInt(field.edit, value, TRUE);
  field.spin->SetPos32(static_cast<int>(value));
}

void CCustomPaper::OnChangeWidth() { ValidateTyping(WidthField()); }
void CCustomPaper::OnChangeLength() { ValidateTyping(LengthField()); }
void CCustomPaper::OnKillfocusWidth() { ClampOnLeaving(WidthField()); }
void CCustomPaper::OnKillfocusLength() { ClampOnLeaving(LengthField()); }

// Shows the topic for the control from kHelpRows and returns TRUE so that the message goes no
// further.
BOOL CCustomPaper::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, m_context->helpPath);
  return TRUE;
}

// A right click on the dialog's own background shows no help.
void CCustomPaper::OnContextMenu(CWnd* window, CPoint) {
  if (window == this) return;
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, m_context->helpPath);
}
