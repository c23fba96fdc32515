/*
 * Formats and parses lengths held as hundredths. The whole part and the two fraction digits come
 * from division and remainder by 100, and the decimal separator comes from the language index.
 * ParseHundredths reads a typed decimal back by summing its digits from the right, each with its
 * place weight, and takes either "." or "," as the separator.
 */
#include "entry/measure_texts.h"

#include <algorithm>
#include <limits>

namespace {

// Gives true for the language indices that write a decimal point. Every other index, unlisted ones
// included, gets the comma.
bool UsesDecimalPoint(int languageIndex) {
  switch (languageIndex) {
    case 0:   // en
    case 2:   // us
    case 15:  // zs
    case 16:  // zt
    case 17:  // ja
    case 20:  // ko
      return true;
    default: return false;
  }
}

bool IsSeparator(WCHAR c) { return c == u'.' || c == u','; }

// Two digits of fraction with a leading zero.
CString Fraction(std::uint32_t fraction) {
  CString text;
  // %02d pads to two digits: a fraction of 5 gives "05", so 1205 reads "12.05".
  text.Format(u"%02d", static_cast<int>(fraction));
  return text;
}

}  // namespace

CString FormatHundredths(std::uint32_t hundredths) {
  if (hundredths == 0) return CString();
  CString text;
  text.Format(u"%d.", static_cast<int>(hundredths / 100));
  return text + Fraction(hundredths % 100);
}

void FormatRangeText(CString& text, std::uint32_t min, std::uint32_t max) {
  text.Format(u"[ %d  ...  %d ]", static_cast<int>(min), static_cast<int>(max));
}

void FormatDecimalValue(CString& text, int hundredths, int languageIndex, CString suffix, int group,
                        int forceDecimals) {
  const auto value = static_cast<std::uint32_t>(hundredths);
  const std::uint32_t fraction = value % 100;
  text.Format(u"%d", static_cast<int>(value / 100));
  if (group && text.GetLength() > 3) text.Insert(text.GetLength() - 3, u" ");
  if (forceDecimals || fraction != 0) {
    CString decimal;
    CString grouping;
    GetLanguageSeparators(decimal, languageIndex, grouping);
    text += decimal + Fraction(fraction);
  }
  text += suffix;
}

void GetLanguageSeparators(CString& decimal, int languageIndex, CString& grouping) {
  const bool point = UsesDecimalPoint(languageIndex);
  decimal = point ? u"." : u",";
  grouping = point ? u"," : u".";
}

int ParseHundredths(CString text) {
  int separator = -1;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (IsSeparator(text[i])) {
      separator = i;
      break;
    }
  }
  // A trailing separator gets two zeros: "12." becomes "12.00" and then reads with weight 1 as
  // 1200.
  if (separator > 0 && separator == text.GetLength() - 1) text += u"00";
  std::int64_t weight = 100;
  // Weight of the rightmost digit. For "12.5" it is 10, and 5×10 + 2×100 + 1×1000 gives 1250.
  if (separator > 0) weight = text.GetLength() - separator - 1 == 1 ? 10 : 1;
  // Past this the sum can only saturate; keeping the weight there keeps the arithmetic in range.
  constexpr std::int64_t kLimit = std::numeric_limits<int>::max();
  std::int64_t sum = 0;
  for (int i = text.GetLength() - 1; i >= 0; --i) {
    if (IsSeparator(text[i])) continue;
    sum += weight * (static_cast<std::int64_t>(text[i]) - u'0');
    sum = std::clamp<std::int64_t>(sum, -kLimit - 1, kLimit);
    weight = std::min<std::int64_t>(weight * 10, kLimit);
  }
  return static_cast<int>(sum);
}
