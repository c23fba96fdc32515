/*
 * Maps a Windows locale id to a setup language index, and that index to the font character set its
 * texts need. The one-argument form compares the language with the one derived from the system's
 * default locale.
 */
#include "kit/font_charset.h"

#include "base/locale.h"
#include "gdi/wingdi.h"

int SetupLanguageForLocale(LCID locale) {
  switch (locale) {
    case 1028:
    case 3076:
      return 20;
    case 1029:
      return 1;
    case 1041:
      return 10;
    case 1042:
      return 11;
    case 1045:
      return 14;
    case 1049:
      return 16;
    case 2052:
    case 4100:
      return 19;
    default:
      return 4;
  }
}

BYTE FontCharsetForLanguage(int language, int systemLanguage) {
  // When the language matches the system's, the font mapper picks its own set, even for a language
  // listed below.
  if (language == systemLanguage) return DEFAULT_CHARSET;
  switch (language) {
    case 1:
    case 14:
      return EASTEUROPE_CHARSET;
    case 10:
      return SHIFTJIS_CHARSET;
    case 11:
      return HANGUL_CHARSET;
    case 16:
      return RUSSIAN_CHARSET;
    case 19:
      return GB2312_CHARSET;
    case 20:
      return CHINESEBIG5_CHARSET;
    default:
      return DEFAULT_CHARSET;
  }
}

BYTE FontCharsetForLanguage(int language) {
  // The system language goes through the same locale table, so an unlisted system locale counts as
  // language 4.
  return FontCharsetForLanguage(language, SetupLanguageForLocale(GetSystemDefaultLCID()));
}
