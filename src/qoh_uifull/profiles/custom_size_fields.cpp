// The size fields of the Custom size dialog: the controls of the dialog's unit, the ranges and their labels,
// the checks of what is typed, the up-downs, the source list of printer forms, and the size read for saving.

#include "profiles/custom_size_fields.h"

#include <algorithm>
#include <string>
#include <utility>

#include "entry/measure_edits.h"
#include "entry/measure_texts.h"
#include "entry/measures.h"
#include "profiles/custom_full_paper.h"
#include "profiles/custom_full_paper_ids.h"
#include "translated_format.h"

namespace {

constexpr UINT kCustomSourceText = 3101;  // "Custom size"
constexpr UINT kRollLengthText = 6465;    // "roll length"
constexpr UINT kSystemFormText = 6466;    // "System form - %s"
// The source list's item data: 0 for "Custom size", else the kept form's index plus one.
constexpr DWORD_PTR kCustomSource = 0;
// The inch edits are read through buffers of kReadChars plus one, so at most nine characters of a
// field are seen.
constexpr int kReadChars = 9;
// One fewer than kCustomSizeNameChars; a printer form's name is cut to this many characters before
// it goes into the name edit.
constexpr int kNameChars = 31;
// Characters a millimetre field takes before its value is brought into range while typing.
constexpr int kWidthThreshold = 3;
constexpr int kLengthThreshold = 6;

// Digits and both separators are kept, because which of "." and "," is the decimal one depends on
// the language; FilterInchText drops every other character.
bool IsInchCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u','; }

// ShowUnitControls hides this set when the dialog is in inches; kInchControls is hidden in
// millimetres. Both list the same ten roles in the same order.
constexpr int kMillimetreControls[] = {IDC_CUSTOM_WIDTH_MM,      IDC_CUSTOM_WIDTH_MM_SPIN, IDC_CUSTOM_LENGTH_MM,
                                       IDC_CUSTOM_LENGTH_MM_SPIN, IDC_CUSTOM_WIDTH_MM_MIN, IDC_CUSTOM_WIDTH_MM_MAX,
                                       IDC_CUSTOM_WIDTH_MM_UNIT,  IDC_CUSTOM_LENGTH_MM_MIN, IDC_CUSTOM_LENGTH_MM_MAX,
                                       IDC_CUSTOM_LENGTH_MM_UNIT};
constexpr int kInchControls[] = {IDC_CUSTOM_WIDTH_INCH,      IDC_CUSTOM_WIDTH_INCH_SPIN, IDC_CUSTOM_LENGTH_INCH,
                                 IDC_CUSTOM_LENGTH_INCH_SPIN, IDC_CUSTOM_WIDTH_INCH_MIN, IDC_CUSTOM_WIDTH_INCH_MAX,
                                 IDC_CUSTOM_WIDTH_INCH_UNIT,  IDC_CUSTOM_LENGTH_INCH_MIN, IDC_CUSTOM_LENGTH_INCH_MAX,
                                 IDC_CUSTOM_LENGTH_INCH_UNIT};

std::int32_t MmToInch(std::int32_t mm) {
  return static_cast<std::int32_t>(MmToHundredthsInch(static_cast<std::uint32_t>(mm)));
}

}  // namespace

// Each step corrects one thing and sets `changed`, and a leading separator is checked only after
// extra separators are gone. With "." as decimal and limit 2, "12.345" has three decimals and is
// cut to "12.34".
InchTextResult FilterInchText(std::u16string_view read, char16_t decimal, char16_t other, int limit,
                              std::u16string_view defaultText) {
  InchTextResult result;
  std::u16string& text = result.text;
  if (read.empty()) {
    text = defaultText;
    result.changed = true;
  } else {
    for (const char16_t c : read) {
      if (IsInchCharacter(c)) {
        text += c;
      } else {
        result.changed = true;
      }
    }
  }
  const auto has = [&](char16_t c) { return text.find(c) != std::u16string::npos; };
  // Both separators: only the first `other` is removed in this call; any further ones go on later
  // passes.
  if (has(decimal) && has(other)) {
    text.erase(text.find(other), 1);
    result.changed = true;
  }
  // Only the other separator: every one becomes the decimal one, so "2.5" becomes "2,5" when ","
  // is the decimal.
  if (!has(decimal) && has(other)) {
    std::replace(text.begin(), text.end(), other, decimal);
    result.changed = true;
  }
  // With two or more decimal separators one is removed: the leading one if the text starts with
  // it, else the last one.
  if (std::count(text.begin(), text.end(), decimal) >= 2) {
    text.erase(text.front() == decimal ? 0 : text.rfind(decimal), 1);
    result.changed = true;
  }
  if (!text.empty() && text.front() == decimal) {
    return {std::u16string(defaultText), true};
  }
  const std::size_t separator = text.find(decimal);
  if (separator != std::u16string::npos && text.size() - separator - 1 > 2) {
    text.resize(separator + 3);
    result.changed = true;
  }
  const auto size = static_cast<int>(text.size());
  // Without a separator the text may hold `limit` characters and the last one is dropped. With a
  // separator it may hold three more (the separator and two decimals), and the first character is
  // dropped instead.
  if (separator == std::u16string::npos && size > limit) {
    text.pop_back();
    result.changed = true;
  } else if (separator != std::u16string::npos && size > limit + 3) {
    text.erase(0, 1);
    result.changed = true;
  }
  // Leading zeros go one by one, each marking a change: "007" becomes "7", and a text of zeros
  // only ends empty and takes the default below.
  while (!text.empty() && text.front() == u'0') {
    text.erase(0, 1);
    result.changed = true;
  }
  if (text.empty()) text = defaultText;
  return result;
}

// The sign is put aside, the digits are padded with zeros to at least two, and the separator goes
// before the last two. With ".", 1234 gives "12.34" and -7 gives "-.07".
std::u16string InchValueText(int hundredths, char16_t decimal) {
  std::u16string digits;
  for (const char c : std::to_string(hundredths)) digits += static_cast<char16_t>(c);
  const bool negative = !digits.empty() && digits.front() == u'-';
  if (negative) digits.erase(0, 1);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), u'0');
  digits.insert(digits.size() - 2, 1, decimal);
  return negative ? u"-" + digits : digits;
}

// ---- The dialog's size fields ----

void CCustomFullPaper::ShowUnitControls() {
  // Only hides: with m_metric set the inch controls go, otherwise the millimetre ones; nothing
  // here shows a control.
  for (const int id : m_metric ? kInchControls : kMillimetreControls) GetDlgItem(id)->ShowWindow(SW_HIDE);
}

// ValidateMillimetreField, ClampMillimetreField, ReadInchEditClamped and FilterInchEdit all read
// the ranges, character limits and default texts set here.
void CCustomFullPaper::SetUpSizeFields() {
  ShowUnitControls();
  const PrinterDescription& d = *context->description;
  const int language = context->devMode->LanguageIndex;
  if (m_metric) {
    // Millimetre ranges are whole millimetres: the width's maximum is MaxPlotWidth divided by ten,
    // and the other bounds are taken as they are.
    m_widthRange = {d.FWMin, d.MaxPlotWidth / 10};
    m_lengthRange = {d.FLMin, d.FLMax};
    m_widthSpin.SetRange32(m_widthRange.min, m_widthRange.max);
    m_lengthSpin.SetRange32(m_lengthRange.min, m_lengthRange.max);
    m_widthSpin.SetPos32(m_widthRange.min);
    m_lengthSpin.SetPos32(m_lengthRange.min);
    CString text;
    text.Format(u"[%d", m_widthRange.min);
    SetDlgItemText(IDC_CUSTOM_WIDTH_MM_MIN, text);
    text.Format(u"%d]", m_widthRange.max);
    SetDlgItemText(IDC_CUSTOM_WIDTH_MM_MAX, text);
    text.Format(u"[%d", m_lengthRange.min);
    SetDlgItemText(IDC_CUSTOM_LENGTH_MM_MIN, text);
    SetDlgItemText(IDC_CUSTOM_LENGTH_MM_MAX, Text(kRollLengthText) + u"]");
  } else {
    // Inch ranges are hundredths of an inch from the same bounds, and the width's maximum is again
    // divided by ten after converting.
    m_widthRange = {MmToInch(d.FWMin), MmToInch(d.MaxPlotWidth) / 10};
    m_lengthRange = {MmToInch(d.FLMin), MmToInch(d.FLMax)};
    // The formatted minima are also the default texts that FilterInchText and ShowMinimumSize put
    // into an emptied field.
    FormatDecimalValue(m_widthDefaultText, m_widthRange.min, language, CString(), 1, 0);
    SetDlgItemText(IDC_CUSTOM_WIDTH_INCH, m_widthDefaultText);
    SetDlgItemText(IDC_CUSTOM_WIDTH_INCH_MIN, u"[" + m_widthDefaultText);
    CString maximum;
    FormatDecimalValue(maximum, m_widthRange.max, language, CString(), 1, 0);
    maximum += u"]";
    SetDlgItemText(IDC_CUSTOM_WIDTH_INCH_MAX, maximum);
    // The width's character limit is the length of the formatted maximum, not counting its "]".
    m_widthCharLimit = maximum.GetLength() - 1;
    FormatDecimalValue(m_lengthDefaultText, m_lengthRange.min, language, CString(), 1, 0);
    SetDlgItemText(IDC_CUSTOM_LENGTH_INCH, m_lengthDefaultText);
    SetDlgItemText(IDC_CUSTOM_LENGTH_INCH_MIN, u"[" + m_lengthDefaultText);
    const CString rollLength = Text(kRollLengthText) + u"]";
    SetDlgItemText(IDC_CUSTOM_LENGTH_INCH_MAX, rollLength);
    // The length's limit is the roll-length label less its "]", less one more when that leaves
    // over four: a 12-character label gives 11, then 10.
    m_lengthCharLimit = rollLength.GetLength() - 1;
    if (m_lengthCharLimit > 4) --m_lengthCharLimit;
  }
  m_limits = CustomSizeBoundsFor(d, m_metric);
}

void CCustomFullPaper::ShowMinimumSize() {
  if (m_metric) {
    SetDlgItemInt(IDC_CUSTOM_WIDTH_MM, static_cast<UINT>(m_widthRange.min), FALSE);
    SetDlgItemInt(IDC_CUSTOM_LENGTH_MM, static_cast<UINT>(m_lengthRange.min), FALSE);
  } else {
    SetDlgItemText(IDC_CUSTOM_WIDTH_INCH, m_widthDefaultText);
    SetDlgItemText(IDC_CUSTOM_LENGTH_INCH, m_lengthDefaultText);
  }
}

void CCustomFullPaper::FillSourceList() {
  const PrinterDescription& d = *context->description;
  // FWMin, FLMin and FLMax go in times ten and MaxPlotWidth as it is, the same scale step as the
  // millimetre width range; m_formCount forms land in m_forms.
  m_formCount = m_systemPaper.LoadForms(context->printer, 1, d.FWMin * 10, d.MaxPlotWidth, d.FLMin * 10,
                                        d.FLMax * 10, &m_forms);
  m_source.SetItemData(m_source.AddString(Text(kCustomSourceText)), kCustomSource);
  const CString formText = Text(kSystemFormText);
  for (int i = 0; i < m_formCount; ++i) {
    const std::u16string shown =
        FormatTranslatedText(std::u16string_view(formText), {std::u16string_view(m_forms[i].pName)});
    // Item data is the form's index plus one, so OnSelectSource finds the form in m_forms whatever
    // position the item takes.
    m_source.SetItemData(m_source.AddString(shown.c_str()), static_cast<DWORD_PTR>(i) + 1);
  }
  SelectCustomSource();
}

// Each item with data kCustomSource is selected in turn, so the last such item stays selected;
// FillSourceList adds one.
void CCustomFullPaper::SelectCustomSource() {
  for (int i = 0; i < m_source.GetCount(); ++i) {
    if (m_source.GetItemData(i) == kCustomSource) m_source.SetCurSel(i);
  }
}

void CCustomFullPaper::OnSelectSource() {
  const int selected = m_source.GetCurSel();
  if (selected < 0) return;
  // The form is found by its index: the shown text is only for the eye, whatever its translation holds.
  const DWORD_PTR data = m_source.GetItemData(selected);
  const bool form = data != kCustomSource && data <= static_cast<DWORD_PTR>(m_formCount);
  const PrinterDescription& d = *context->description;
  // Without a form the size shown is the description's minimum. The exact values are the
  // whole-unit ones times 1000, the scale MicronsToHundredthsInch reads.
  std::int32_t width = d.FWMin;
  std::int32_t length = d.FLMin;
  std::int32_t exactWidth = width * 1000;
  std::int32_t exactLength = length * 1000;
  CString name;
  if (form) {
    const FORM_INFO_1W& chosen = m_forms[data - 1];
    m_systemPaper.GetFormSize(&width, &length, chosen.pName, &exactWidth, &exactLength);
    // The name edit takes no more than a name can hold.
    name = CString(chosen.pName).Left(kNameChars);
  } else {
    m_source.GetLBText(selected, name);
  }
  // Set while the fields are written, so their change handlers call EndSourceMode without leaving
  // source mode.
  m_writingSource = true;
  if (m_metric) {
    SetDlgItemInt(IDC_CUSTOM_LENGTH_MM, static_cast<UINT>(length), FALSE);
    SetDlgItemInt(IDC_CUSTOM_WIDTH_MM, static_cast<UINT>(width), FALSE);
  } else {
    // Exact values go through FormatInchValue's division by 254: 210000 gives 826, shown as "8.26"
    // with ".".
    SetDlgItemText(IDC_CUSTOM_LENGTH_INCH, FormatInchValue(exactLength, true));
    SetDlgItemText(IDC_CUSTOM_WIDTH_INCH, FormatInchValue(exactWidth, true));
  }
  for (const int id : {m_metric ? IDC_CUSTOM_WIDTH_MM : IDC_CUSTOM_WIDTH_INCH,
                       m_metric ? IDC_CUSTOM_LENGTH_MM : IDC_CUSTOM_LENGTH_INCH}) {
    // The size fields are locked while a form is chosen and unlocked for "Custom size".
    GetDlgItem(id)->EnableWindow(!form);
  }
  SetDlgItemText(IDC_CUSTOM_NAME, name);
  m_writingSource = false;
  // Source mode starts for either choice, so until a field is edited ReadEnteredSize and
  // MakeEnteredEntry use these stored values rather than the fields.
  m_sizeFromSource = true;
  m_sourceLength = exactLength;
  m_sourceWidth = exactWidth;
  m_sourceLengthInch = MicronsToHundredthsInch(exactLength);
  m_sourceWidthInch = MicronsToHundredthsInch(exactWidth);
}

// Any edit of a size field ends source mode, except the writes the dialog makes itself under
// m_writingSource.
void CCustomFullPaper::EndSourceMode() {
  if (!m_writingSource) m_sizeFromSource = false;
}

void CCustomFullPaper::ValidateMillimetreField(int field, int threshold, FieldRange range) {
  EndSourceMode();
  ValidateMeasureEdit(m_hWnd, field, m_metric, threshold, range.min, range.max, range.min, range.max, 0);
}

void CCustomFullPaper::OnChangeWidthMm() {
  ValidateMillimetreField(IDC_CUSTOM_WIDTH_MM, kWidthThreshold, m_widthRange);
}
void CCustomFullPaper::OnChangeLengthMm() {
  ValidateMillimetreField(IDC_CUSTOM_LENGTH_MM, kLengthThreshold, m_lengthRange);
}

// Runs when a millimetre field loses focus. The spin's position is used unless the spin reports an
// error; then the field's text is read as an unsigned number.
void CCustomFullPaper::ClampMillimetreField(int field, CSpinButtonCtrl& spin, FieldRange range) {
  BOOL error = FALSE;
  auto value = static_cast<std::uint32_t>(spin.GetPos32(&error));
  if (error) value = GetDlgItemInt(field, nullptr, FALSE);
  const auto min = static_cast<int>(range.min);
  const auto max = static_cast<int>(range.max);
  // When ClampToUnitRange returns true nothing is written. Otherwise the value it leaves goes into
  // both the field and the spin, which keeps them in step.
  if (ClampToUnitRange(&value, m_metric, min, max, min, max)) return;
  SetDlgItemInt(field, value, FALSE);
  spin.SetPos32(static_cast<int>(value));
}

void CCustomFullPaper::OnKillFocusWidthMm() { ClampMillimetreField(IDC_CUSTOM_WIDTH_MM, m_widthSpin, m_widthRange); }
void CCustomFullPaper::OnKillFocusLengthMm() {
  ClampMillimetreField(IDC_CUSTOM_LENGTH_MM, m_lengthSpin, m_lengthRange);
}

// Only the first nine characters of the field are filtered, and the separators are the first
// characters of the language's two separator strings.
void CCustomFullPaper::FilterInchEdit(int field, int characterLimit, const CString& defaultText) {
  CString decimal;
  CString other;
  GetLanguageSeparators(decimal, context->devMode->LanguageIndex, other);
  WCHAR read[kReadChars + 1] = {};
  ::GetDlgItemTextW(m_hWnd, field, read, kReadChars + 1);
  const InchTextResult result =
      FilterInchText(read, decimal[0], other[0], characterLimit, std::u16string_view(defaultText));
  if (!result.changed) return;
  SetDlgItemText(field, result.text.c_str());
  const auto end = static_cast<int>(result.text.size());
  SendDlgItemMessage(field, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void CCustomFullPaper::OnChangeWidthInch() {
  EndSourceMode();
  // Before m_fieldsReady is set, changes still end source mode but are not filtered.
  if (m_fieldsReady) FilterInchEdit(IDC_CUSTOM_WIDTH_INCH, m_widthCharLimit, m_widthDefaultText);
}

void CCustomFullPaper::OnChangeLengthInch() {
  EndSourceMode();
  if (m_fieldsReady) FilterInchEdit(IDC_CUSTOM_LENGTH_INCH, m_lengthCharLimit, m_lengthDefaultText);
}

std::int32_t CCustomFullPaper::ReadInchEditClamped(int field, FieldRange range) {
  CString text;
  GetDlgItemText(field, text);
  // An empty field counts as the range's minimum; any other text is read as hundredths.
  auto value = static_cast<std::uint32_t>(text.IsEmpty() ? range.min : ParseHundredths(text));
  // When ClampToRange returns false the field is rewritten with the value it leaves, and that
  // value is returned either way.
  if (!ClampToRange(&value, static_cast<std::uint32_t>(range.min), static_cast<std::uint32_t>(range.max))) {
    CString corrected;
    FormatDecimalValue(corrected, static_cast<int>(value), context->devMode->LanguageIndex, CString(), 0, 1);
    SetDlgItemText(field, corrected);
  }
  return static_cast<std::int32_t>(value);
}

void CCustomFullPaper::OnKillFocusWidthInch() { ReadInchEditClamped(IDC_CUSTOM_WIDTH_INCH, m_widthRange); }
void CCustomFullPaper::OnKillFocusLengthInch() { ReadInchEditClamped(IDC_CUSTOM_LENGTH_INCH, m_lengthRange); }

// The field is read and clamped first, then moved by one hundredth: a delta of zero or less raises
// it up to the maximum, and a positive delta lowers it. 850 with a delta of -1 becomes 851.
void CCustomFullPaper::StepInchEdit(int field, FieldRange range, int step) {
  std::int32_t value = ReadInchEditClamped(field, range);
  value = step <= 0 ? std::min(value + 1, range.max) : std::max(value - 1, range.min);
  CString text;
  FormatDecimalValue(text, value, context->devMode->LanguageIndex, CString(), 0, 1);
  SetDlgItemText(field, text);
}

void CCustomFullPaper::OnDeltaPosWidthInch(NMHDR* notice, LRESULT* result) {
  EndSourceMode();
  StepInchEdit(IDC_CUSTOM_WIDTH_INCH, m_widthRange, reinterpret_cast<NMUPDOWN*>(notice)->iDelta);
  *result = 0;
}

void CCustomFullPaper::OnDeltaPosLengthInch(NMHDR* notice, LRESULT* result) {
  EndSourceMode();
  StepInchEdit(IDC_CUSTOM_LENGTH_INCH, m_lengthRange, reinterpret_cast<NMUPDOWN*>(notice)->iDelta);
  *result = 0;
}

// With `thousandths` the value is divided by 254 with truncation before formatting: 215900 gives
// 850, shown as "8.50" with ".".
CString CCustomFullPaper::FormatInchValue(std::int32_t value, bool thousandths) {
  CString decimal;
  CString other;
  GetLanguageSeparators(decimal, context->devMode->LanguageIndex, other);
  return InchValueText(thousandths ? value / 254 : value, decimal[0]).c_str();
}

std::int32_t CCustomFullPaper::ReadHundredthsFromEdit(int field) {
  WCHAR read[kReadChars + 1] = {};
  ::GetDlgItemTextW(m_hWnd, field, read, kReadChars + 1);
  // An empty field reads as 0; otherwise at most nine characters are parsed as hundredths.
  return read[0] == u'\0' ? 0 : ParseHundredths(CString(read));
}

void CCustomFullPaper::ShowEntrySize(HTREEITEM, CustomSizeRecord* record) {
  // The record is changed in place: the item keeps the corrected size, which reaches the store only when the
  // lists are written for another reason.
  if (m_metric) {
    // Millimetre records are clamped to m_limits in their stored unit, then shown truncated to
    // whole millimetres: 2105 shows as 210.
    auto width = static_cast<std::uint32_t>(record->width);
    auto length = static_cast<std::uint32_t>(record->length);
    ClampToRange(&width, static_cast<std::uint32_t>(m_limits.minWidth), static_cast<std::uint32_t>(m_limits.maxWidth));
    ClampToRange(&length, static_cast<std::uint32_t>(m_limits.minLength),
                 static_cast<std::uint32_t>(m_limits.maxLength));
    record->width = static_cast<std::int32_t>(width);
    record->length = static_cast<std::int32_t>(length);
    SetDlgItemInt(IDC_CUSTOM_WIDTH_MM, width / 10, FALSE);
    SetDlgItemInt(IDC_CUSTOM_LENGTH_MM, length / 10, FALSE);
  } else {
    // Inch records are clamped to the inch field ranges and shown through FormatInchValue without
    // division.
    auto width = static_cast<std::uint32_t>(record->widthInch);
    auto length = static_cast<std::uint32_t>(record->lengthInch);
    ClampToRange(&width, static_cast<std::uint32_t>(m_widthRange.min), static_cast<std::uint32_t>(m_widthRange.max));
    ClampToRange(&length, static_cast<std::uint32_t>(m_lengthRange.min),
                 static_cast<std::uint32_t>(m_lengthRange.max));
    record->widthInch = static_cast<std::int32_t>(width);
    record->lengthInch = static_cast<std::int32_t>(length);
    SetDlgItemText(IDC_CUSTOM_WIDTH_INCH, FormatInchValue(record->widthInch, false));
    SetDlgItemText(IDC_CUSTOM_LENGTH_INCH, FormatInchValue(record->lengthInch, false));
  }
  for (const int id : {m_metric ? IDC_CUSTOM_WIDTH_MM : IDC_CUSTOM_WIDTH_INCH,
                       m_metric ? IDC_CUSTOM_LENGTH_MM : IDC_CUSTOM_LENGTH_INCH}) {
    GetDlgItem(id)->EnableWindow(TRUE);
  }
}

CCustomFullPaper::EnteredSize CCustomFullPaper::ReadEnteredSize() {
  // In source mode the fields are not read and the stored values are returned; in millimetres the
  // exact ones are divided by 100, so 210000 gives 2100.
  if (m_sizeFromSource) {
    if (m_metric) return {m_sourceWidth / 100, m_sourceLength / 100};
    return {m_sourceWidthInch, m_sourceLengthInch};
  }
  if (m_metric) {
    return {static_cast<std::int32_t>(GetDlgItemInt(IDC_CUSTOM_WIDTH_MM, nullptr, FALSE)),
            static_cast<std::int32_t>(GetDlgItemInt(IDC_CUSTOM_LENGTH_MM, nullptr, FALSE))};
  }
  return {ReadHundredthsFromEdit(IDC_CUSTOM_WIDTH_INCH), ReadHundredthsFromEdit(IDC_CUSTOM_LENGTH_INCH)};
}

CustomSizeEntry CCustomFullPaper::MakeEnteredEntry(const CString& name, EnteredSize size) {
  const std::u16string text(name);
  // In source mode the entry is built from the exact values, and `size` is not used.
  if (m_sizeFromSource) return CustomSizeFromForm(text, m_sourceWidth, m_sourceLength, m_metric);
  if (m_metric) return CustomSizeFromMillimetres(text, size.width, size.length);
  return CustomSizeFromInches(text, size.width, size.length);
}

void CCustomFullPaper::SwapEnteredSize(EnteredSize* size) {
  std::swap(size->width, size->length);
  const int widthField = m_metric ? IDC_CUSTOM_WIDTH_MM : IDC_CUSTOM_WIDTH_INCH;
  const int lengthField = m_metric ? IDC_CUSTOM_LENGTH_MM : IDC_CUSTOM_LENGTH_INCH;
  WCHAR width[20] = {};
  WCHAR length[20] = {};
  ::GetDlgItemTextW(m_hWnd, widthField, width, 20);
  ::GetDlgItemTextW(m_hWnd, lengthField, length, 20);
  // The exchanged fields show the same size: a size from the source stays one.
  m_writingSource = true;
  SetDlgItemText(widthField, length);
  SetDlgItemText(lengthField, width);
  m_writingSource = false;
  // The stored source values are exchanged too, so ReadEnteredSize and MakeEnteredEntry return the
  // exchanged size.
  if (m_sizeFromSource) {
    std::swap(m_sourceWidth, m_sourceLength);
    std::swap(m_sourceWidthInch, m_sourceLengthInch);
  }
}
