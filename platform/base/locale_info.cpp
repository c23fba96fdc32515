// GetLocaleInfoW over a table of the locales a printer driver meets; the user and system defaults come
// from the locale seam.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/locale.h"
#include "base/seams.h"

namespace {

struct LocaleEntry {
  LANGID language;
  const char16_t* name;
  const char16_t* iso639;
  const char16_t* iso3166;
  const char16_t* english_language;
  const char16_t* english_country;
  const char16_t* decimal;
  const char16_t* thousand;
  DWORD measure;  // 0 metric, 1 U.S.
  GEOID nation;
  DWORD ansi_code_page;
  DWORD country_code;
};

constexpr LocaleEntry kLocales[] = {
    {0x0409, u"en-US", u"en", u"US", u"English", u"United States", u".", u",", 1, 244, 1252, 1},
    {0x0809, u"en-GB", u"en", u"GB", u"English", u"United Kingdom", u".", u",", 0, 242, 1252, 44},
    {0x0407, u"de-DE", u"de", u"DE", u"German", u"Germany", u",", u".", 0, 94, 1252, 49},
    {0x040C, u"fr-FR", u"fr", u"FR", u"French", u"France", u",", u"\u00A0", 0, 84, 1252, 33},
    {0x0410, u"it-IT", u"it", u"IT", u"Italian", u"Italy", u",", u".", 0, 118, 1252, 39},
    {0x0C0A, u"es-ES", u"es", u"ES", u"Spanish", u"Spain", u",", u".", 0, 217, 1252, 34},
    {0x040A, u"es-ES_tradnl", u"es", u"ES", u"Spanish", u"Spain", u",", u".", 0, 217, 1252, 34},
    {0x0413, u"nl-NL", u"nl", u"NL", u"Dutch", u"Netherlands", u",", u".", 0, 176, 1252, 31},
    {0x0416, u"pt-BR", u"pt", u"BR", u"Portuguese", u"Brazil", u",", u".", 0, 32, 1252, 55},
    {0x041D, u"sv-SE", u"sv", u"SE", u"Swedish", u"Sweden", u",", u"\u00A0", 0, 221, 1252, 46},
    {0x0406, u"da-DK", u"da", u"DK", u"Danish", u"Denmark", u",", u".", 0, 61, 1252, 45},
    {0x0415, u"pl-PL", u"pl", u"PL", u"Polish", u"Poland", u",", u"\u00A0", 0, 191, 1250, 48},
    {0x0405, u"cs-CZ", u"cs", u"CZ", u"Czech", u"Czech Republic", u",", u"\u00A0", 0, 75, 1250, 420},
    {0x0419, u"ru-RU", u"ru", u"RU", u"Russian", u"Russia", u",", u"\u00A0", 0, 203, 1251, 7},
    {0x041F, u"tr-TR", u"tr", u"TR", u"Turkish", u"Turkey", u",", u".", 0, 235, 1254, 90},
    {0x0411, u"ja-JP", u"ja", u"JP", u"Japanese", u"Japan", u".", u",", 0, 122, 932, 81},
    {0x0412, u"ko-KR", u"ko", u"KR", u"Korean", u"Korea", u".", u",", 0, 134, 949, 82},
    {0x0804, u"zh-CN", u"zh", u"CN", u"Chinese", u"People's Republic of China", u".", u",", 0, 45, 936, 86},
    {0x0404, u"zh-TW", u"zh", u"TW", u"Chinese", u"Taiwan", u".", u",", 0, 237, 950, 886},
    {0x007F, u"", u"iv", u"IV", u"Invariant Language", u"Invariant Country", u".", u",", 0, 244, 1252, 1},
};

constexpr WORD kSubLanguageNeutral = 0;

std::optional<LCID> resolve_defaults(LCID locale) {
  switch (locale) {
    case LOCALE_NEUTRAL:
    case LOCALE_USER_DEFAULT:
    case LOCALE_CUSTOM_DEFAULT:
    case LOCALE_CUSTOM_UNSPECIFIED:
    case LOCALE_CUSTOM_UI_DEFAULT:
      return winplat::seams::locale().user_locale;
    case LOCALE_SYSTEM_DEFAULT:
      return winplat::seams::locale().system_locale;
    default:
      return locale;
  }
}

// The entry of a locale; a language without its country ("en") takes the first of its language.
const LocaleEntry* find_locale(LCID locale) {
  const LANGID language = LANGIDFROMLCID(locale);
  for (const auto& entry : kLocales) {
    if (entry.language == language) return &entry;
  }
  if (SUBLANGID(language) != kSubLanguageNeutral) return nullptr;
  for (const auto& entry : kLocales) {
    if (PRIMARYLANGID(entry.language) == PRIMARYLANGID(language)) return &entry;
  }
  return nullptr;
}

std::optional<DWORD> number_of(const LocaleEntry& entry, LCTYPE type) {
  switch (type) {
    case LOCALE_ILANGUAGE:
      return entry.language;
    case LOCALE_ICOUNTRY:
      return entry.country_code;
    case LOCALE_IMEASURE:
      return entry.measure;
    case LOCALE_IGEOID:
      return static_cast<DWORD>(entry.nation);
    case LOCALE_IDEFAULTANSICODEPAGE:
      return entry.ansi_code_page;
    default:
      return std::nullopt;
  }
}

std::optional<std::u16string> text_of(const LocaleEntry& entry, LCTYPE type) {
  switch (type) {
    case LOCALE_SDECIMAL:
      return entry.decimal;
    case LOCALE_STHOUSAND:
      return entry.thousand;
    case LOCALE_SISO639LANGNAME:
      return entry.iso639;
    case LOCALE_SISO3166CTRYNAME:
      return entry.iso3166;
    case LOCALE_SNAME:
      return entry.name;
    case LOCALE_SENGLANGUAGE:
      return entry.english_language;
    case LOCALE_SENGCOUNTRY:
      return entry.english_country;
    default:
      break;
  }
  const auto number = number_of(entry, type);
  if (!number) return std::nullopt;
  // The language appears as four hex digits ("0409"); the other numbers in decimal.
  char digits[16];
  std::snprintf(digits, sizeof digits, type == LOCALE_ILANGUAGE ? "%04x" : "%u", *number);
  return std::u16string(digits, digits + std::strlen(digits));
}

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

WINBASEAPI int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
  if (size < 0 || (size > 0 && !data)) return fail(ERROR_INVALID_PARAMETER);
  const LocaleEntry* entry = find_locale(*resolve_defaults(locale));
  if (!entry) return fail(ERROR_INVALID_PARAMETER);
  const LCTYPE kind = type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);

  if (type & LOCALE_RETURN_NUMBER) {
    const auto number = number_of(*entry, kind);
    if (!number) return fail(ERROR_INVALID_FLAGS);
    constexpr int kNumberSize = sizeof(DWORD) / sizeof(WCHAR);
    if (size == 0) return kNumberSize;
    if (size < kNumberSize) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(data, &*number, sizeof(DWORD));
    return kNumberSize;
  }

  const auto text = text_of(*entry, kind);
  if (!text) return fail(ERROR_INVALID_FLAGS);
  const int needed = static_cast<int>(text->size() + 1);
  if (size == 0) return needed;
  if (size < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(text->c_str(), text->c_str() + needed, data);
  return needed;
}
