#include "entry/measure_edits.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "entry/measures.h"
#include "ui/afxstr.h"

namespace {

// The checks look at no more of a control's text than this.
constexpr int kCheckedChars = 8;

// Letters and punctuation that no measure holds.
constexpr std::u16string_view kLettersAndPunctuation =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,<>?~`!@#$%^&*()_+=[]{}|';:/\\";
constexpr std::u16string_view kLettersPunctuationAndMinus =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,<>?~`!@#$%^&*()_+=[]{}|';:/\\-";

struct UnitBounds {
  int useSecond;
  int firstMin;
  int firstMax;
  int secondMin;
  int secondMax;

  int Min() const { return useSecond ? secondMin : firstMin; }
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string ReadCheckedText(HWND dialog, int id) {
  WCHAR buffer[kCheckedChars + 1] = {};
  GetDlgItemTextW(dialog, id, buffer, kCheckedChars + 1);
  return buffer;
}

std::u16string WholeText(HWND dialog, int id) {
  const int length = GetWindowTextLengthW(GetDlgItem(dialog, id));
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  text.resize(GetDlgItemTextW(dialog, id, text.data(), length + 1));
  return text;
}

// Writing raises EN_CHANGE and so runs the check again; an unchanged text is not written, which ends that.
void WriteBack(HWND dialog, int id, const std::u16string& text) {
  if (WholeText(dialog, id) != text) SetDlgItemTextW(dialog, id, text.c_str());
}

// The number as SetDlgItemInt writes it.
void WriteNumberBack(HWND dialog, int id, UINT value, bool asSigned) {
  CString text;
  if (asSigned) {
    text.Format(u"%d", static_cast<int>(value));
  } else {
    text.Format(u"%u", value);
  }
  WriteBack(dialog, id, text.str());
}

void Trim(std::u16string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
  text.erase(text.begin(), first);
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
}

// Empty, or nothing but zeros: a text that becomes "0".
bool OnlyZeros(const std::u16string& text) { return text.find_first_not_of(u'0') == std::u16string::npos; }

// Without its leading zeros; "0" when nothing else is left.
std::u16string WithoutLeadingZeros(const std::u16string& text) {
  const std::size_t first = text.find_first_not_of(u'0');
  return first == std::u16string::npos ? u"0" : text.substr(first);
}

bool RemoveAll(std::u16string& text, std::u16string_view characters) {
  const auto kept = std::remove_if(text.begin(), text.end(),
                                   [characters](char16_t c) { return characters.find(c) != std::u16string_view::npos; });
  const bool removed = kept != text.end();
  text.erase(kept, text.end());
  return removed;
}

// Deletes the first blank and writes the text back; false when there is none.
bool DeleteInnerBlank(HWND dialog, int id, std::u16string& text) {
  const auto blank = std::find_if(text.begin(), text.end(), IsBlank);
  if (blank == text.end()) return false;
  text.erase(blank);
  WriteBack(dialog, id, text);
  return true;
}

// Clamps the control's number into the chosen bounds and writes it back (signed) when it lay outside;
// true when it was written.
bool ClampIntoBounds(HWND dialog, int id, UINT value, bool signedValue, const UnitBounds& bounds) {
  if (signedValue) {
    auto clamped = static_cast<std::int32_t>(value);
    if (ClampToUnitRangeSigned(&clamped, bounds.useSecond, bounds.firstMin, bounds.firstMax, bounds.secondMin,
                               bounds.secondMax)) {
      return false;
    }
    WriteNumberBack(dialog, id, static_cast<UINT>(clamped), true);
    return true;
  }
  std::uint32_t clamped = value;
  if (ClampToUnitRange(&clamped, bounds.useSecond, bounds.firstMin, bounds.firstMax, bounds.secondMin,
                       bounds.secondMax)) {
    return false;
  }
  WriteNumberBack(dialog, id, clamped, true);
  return true;
}

// One pass over the text: every character that is not a digit (nor the leading "-" of a signed edit)
// is removed and the rest written back, until the control gives a number.
void RemoveNonDigits(HWND dialog, int id, std::u16string text, bool signedValue) {
  for (std::size_t at = 0; at < text.size();) {
    if (IsDigit(text[at]) || (signedValue && at == 0 && text[at] == u'-')) {
      ++at;
      continue;
    }
    text.erase(at, 1);
    WriteBack(dialog, id, text);
    BOOL isNumber = FALSE;
    GetDlgItemInt(dialog, id, &isNumber, signedValue);
    if (isNumber) return;
  }
}

}  // namespace

void ValidateMeasureEdit(HWND dialog, int controlId, int useSecond, int minLength, int firstMin, int firstMax,
                         int secondMin, int secondMax, int signedValue) {
  const UnitBounds bounds{useSecond, firstMin, firstMax, secondMin, secondMax};
  const std::u16string read = ReadCheckedText(dialog, controlId);
  std::u16string text = WithoutLeadingZeros(read);
  Trim(text);
  if (text.size() != read.size()) WriteBack(dialog, controlId, text);

  BOOL isNumber = FALSE;
  const UINT value = GetDlgItemInt(dialog, controlId, &isNumber, signedValue);
  if (isNumber) {
    if (static_cast<int>(text.size()) > minLength) ClampIntoBounds(dialog, controlId, value, signedValue, bounds);
  } else {
    RemoveNonDigits(dialog, controlId, text, signedValue);
  }
  if (text.empty()) WriteBack(dialog, controlId, u"0");
}

void ValidateMeasureEditSigned(HWND dialog, int controlId, int useSecond, int minLength, int firstMin, int firstMax,
                               int secondMin, int secondMax, int defaultSecond, int defaultFirst, int signedValue) {
  const UnitBounds bounds{useSecond, firstMin, firstMax, secondMin, secondMax};
  const std::u16string read = ReadCheckedText(dialog, controlId);
  std::u16string text = read;
  if (const std::size_t doubled = text.find(u"--"); doubled != std::u16string::npos) {
    text.erase(doubled, 1);
    WriteBack(dialog, controlId, text);
    return;
  }
  Trim(text);
  if (DeleteInnerBlank(dialog, controlId, text)) return;
  if (OnlyZeros(text)) {
    text = u"0";
    WriteBack(dialog, controlId, text);
  }
  text = WithoutLeadingZeros(text);
  if (text.size() != read.size()) {
    WriteBack(dialog, controlId, text);
    return;
  }
  if (RemoveAll(text, kLettersAndPunctuation)) {
    WriteBack(dialog, controlId, text);
    return;
  }

  BOOL isNumber = FALSE;
  const UINT value = GetDlgItemInt(dialog, controlId, &isNumber, signedValue);
  if (isNumber && static_cast<int>(text.size()) > minLength &&
      ClampIntoBounds(dialog, controlId, value, signedValue, bounds)) {
    return;
  }
  if (const std::size_t minus = text.find(u'-', 1); minus != std::u16string::npos) {
    text.erase(minus, 1);
    RemoveAll(text, kLettersAndPunctuation);
    WriteBack(dialog, controlId, text);
    return;
  }
  if (!text.empty() && text.front() == u'-' && !signedValue) {
    WriteNumberBack(dialog, controlId, static_cast<UINT>(bounds.Min()), false);
    return;
  }
  if (!isNumber && value == 0) {
    WriteNumberBack(dialog, controlId, static_cast<UINT>(useSecond ? defaultSecond : defaultFirst), true);
  }
}

void ValidateMeasureEditDecimal(HWND dialog, int controlId, int, UINT maximum, int resetValue) {
  CString limitText;
  limitText.Format(u"%d", static_cast<int>(maximum));
  const std::u16string read = ReadCheckedText(dialog, controlId);
  std::u16string text = read;
  Trim(text);
  if (DeleteInnerBlank(dialog, controlId, text)) return;
  if (OnlyZeros(text)) {
    WriteBack(dialog, controlId, u"0");
    return;
  }
  text = WithoutLeadingZeros(text);
  if (text.size() != read.size()) {
    WriteBack(dialog, controlId, text);
    return;
  }
  if (RemoveAll(text, kLettersPunctuationAndMinus)) {
    WriteBack(dialog, controlId, text);
    return;
  }

  BOOL isNumber = FALSE;
  const UINT value = GetDlgItemInt(dialog, controlId, &isNumber, FALSE);
  CString valueText;
  valueText.Format(u"%d", static_cast<int>(value));
  if (!isNumber || valueText.GetLength() > limitText.GetLength()) {
    WriteNumberBack(dialog, controlId, static_cast<UINT>(resetValue), false);
  }
}
