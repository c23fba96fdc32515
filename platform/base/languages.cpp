// The user's and system's languages, geography and language groups, from the locale seam.

#include <cstdio>
#include <string>

#include "base/locale.h"
#include "base/seams.h"

namespace {

constexpr const char16_t* kLanguageGroupNames[] = {u"Western Europe and United States",
                                                   u"Central Europe",
                                                   u"Baltic",
                                                   u"Greek",
                                                   u"Cyrillic",
                                                   u"Turkic",
                                                   u"Japanese",
                                                   u"Korean",
                                                   u"Traditional Chinese",
                                                   u"Simplified Chinese",
                                                   u"Thai",
                                                   u"Hebrew",
                                                   u"Arabic",
                                                   u"Vietnamese",
                                                   u"Indic",
                                                   u"Georgian",
                                                   u"Armenian"};

}  // namespace

WINBASEAPI LANGID WINAPI GetUserDefaultUILanguage(void) { return winplat::seams::locale().user_ui_language; }

WINBASEAPI LANGID WINAPI GetSystemDefaultUILanguage(void) { return winplat::seams::locale().system_ui_language; }

WINBASEAPI LANGID WINAPI GetUserDefaultLangID(void) { return LANGIDFROMLCID(winplat::seams::locale().user_locale); }

WINBASEAPI LANGID WINAPI GetSystemDefaultLangID(void) { return LANGIDFROMLCID(winplat::seams::locale().system_locale); }

WINBASEAPI LCID WINAPI GetUserDefaultLCID(void) { return winplat::seams::locale().user_locale; }

WINBASEAPI LCID WINAPI GetSystemDefaultLCID(void) { return winplat::seams::locale().system_locale; }

WINBASEAPI GEOID WINAPI GetUserGeoID(GEOCLASS geo_class) {
  return geo_class == GEOCLASS_NATION ? winplat::seams::locale().nation : GEOID_NOT_AVAILABLE;
}

WINBASEAPI BOOL WINAPI EnumSystemLanguageGroupsW(LANGUAGEGROUP_ENUMPROCW callback, DWORD flags, LONG_PTR param) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (flags != LGRPID_INSTALLED && flags != LGRPID_SUPPORTED) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  const DWORD installed = winplat::seams::locale().installed_language_groups;
  for (LGRPID group = LGRPID_WESTERN_EUROPE; group <= LGRPID_ARMENIAN; ++group) {
    const bool is_installed = (installed >> group) & 1;
    if (flags == LGRPID_INSTALLED && !is_installed) continue;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%x", group);
    std::u16string id(digits, digits + std::char_traits<char>::length(digits));
    std::u16string name = kLanguageGroupNames[group - 1];
    if (!callback(group, id.data(), name.data(), is_installed ? LGRPID_INSTALLED : LGRPID_SUPPORTED, param)) break;
  }
  return TRUE;
}
