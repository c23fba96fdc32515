#include "entry/printer_event_language.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "entry/language_table.h"
#include "settings/language_bits.h"

namespace {

struct UiLanguageCodes {
  std::u16string_view code;
  std::vector<LANGID> languages;
};

const std::array<UiLanguageCodes, 18>& UiLanguageTable() {
  static const std::array<UiLanguageCodes, 18> table = {{
      {u"es", {1027, 1110, 2058, 3082, 4106, 5130, 6154, 7178, 8202, 9226, 10250, 11274, 12298, 13322, 14346, 15370,
               16394, 17418, 18442, 19466, 20490, 21514}},
      {u"zs", {1028, 2052, 3076, 4100, 5124}},
      {u"cz", {1029}},
      {u"da", {1030}},
      {u"de", {1031, 2055, 3079, 4103, 5127}},
      {u"fi", {1035}},
      {u"fr", {1036, 1150, 1154, 2060, 3084, 4108, 5132, 6156}},
      {u"hu", {1038}},
      {u"it", {1040, 2064}},
      {u"ja", {1041}},
      {u"ko", {1042, 2066}},
      {u"nl", {1043, 2067}},
      {u"no", {1044, 2068}},
      {u"pl", {1045}},
      {u"pt", {1046, 2070}},
      {u"ru", {1049, 1092, 1133, 1157}},
      {u"sv", {1053, 2077}},
      {u"en", {1106, 3081, 5129, 7177, 10249, 11273, 13321, 16393, 18441}},
  }};
  return table;
}

constexpr std::u16string_view kOtherLanguagesCode = u"us";

std::int32_t LanguageIndexOfCode(std::u16string_view code) {
  for (std::int32_t index = 0; index < kLanguageCount; ++index) {
    if (LanguageCode(index) == code) return index;
  }
  return kFallbackLanguage;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

constexpr std::size_t kTagNumberChars = 19;

// Leading blanks, an optional "0x", then hexadecimal digits up to the first other character; a number
// beyond 32 bits stays at the largest value.
std::uint32_t ParseTagNumber(std::u16string_view text) {
  text = text.substr(0, kTagNumberChars);
  std::size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  if (text.size() - at >= 2 && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X')) at += 2;
  std::uint64_t value = 0;
  for (; at < text.size() && HexDigit(text[at]) >= 0; ++at) {
    value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(HexDigit(text[at])),
                                    std::numeric_limits<std::uint32_t>::max());
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::u16string_view LanguageCodeForUiLanguage(LANGID language) {
  for (const UiLanguageCodes& row : UiLanguageTable()) {
    if (std::find(row.languages.begin(), row.languages.end(), language) != row.languages.end()) return row.code;
  }
  return kOtherLanguagesCode;
}

PrinterLanguage LanguageForUiLanguage(LANGID language) {
  const std::int32_t index = LanguageIndexOfCode(LanguageCodeForUiLanguage(language));
  return {index, LanguageIndexToBit(index)};
}

PrinterLanguage LanguageForTagValue(std::u16string_view value) {
  const std::uint32_t bit = ParseTagNumber(value);
  if (IsLanguageBit(bit)) return {LanguageBitToIndex(bit), bit};
  const std::int32_t index =
      bit < static_cast<std::uint32_t>(kLanguageCount) ? static_cast<std::int32_t>(bit) : kFallbackLanguage;
  return {index, bit};
}
