/*
 * Checks two lookups: the setup language number each system locale maps to, and the font character
 * set a language gets given the system's language. Each expectation streams its inputs so a
 * failing case names itself.
 */
#include "kit/font_charset.h"

#include <gtest/gtest.h>

#include "gdi/wingdi.h"

namespace {

TEST(FontCharsetTest, SystemLocalesMapToSetupLanguages) {
  // Several locales map to one language here, and locale 0 also yields 4.
  const std::pair<LCID, int> cases[] = {{1028, 20}, {3076, 20}, {1029, 1},  {1041, 10}, {1042, 11}, {1045, 14},
                                        {1049, 16}, {2052, 19}, {4100, 19}, {1033, 4},  {1031, 4},  {0, 4}};
  for (const auto& [locale, language] : cases) EXPECT_EQ(SetupLanguageForLocale(locale), language) << locale;
}

TEST(FontCharsetTest, LanguagesOtherThanTheSystemsTakeTheirScriptsCharacterSet) {
  struct Case {
    int language;
    int systemLanguage;
    BYTE charset;
  };
  // A language equal to the system's takes DEFAULT_CHARSET. The pairs 10 on 11 and 20 on 19 keep
  // their own sets, so it takes equality, not a related system language, to give the default.
  const Case cases[] = {
      {1, 4, EASTEUROPE_CHARSET},    {14, 4, EASTEUROPE_CHARSET}, {10, 4, SHIFTJIS_CHARSET},
      {11, 4, HANGUL_CHARSET},       {16, 4, RUSSIAN_CHARSET},    {19, 4, GB2312_CHARSET},
      {20, 4, CHINESEBIG5_CHARSET},  {3, 4, DEFAULT_CHARSET},     {4, 4, DEFAULT_CHARSET},
      {18, 4, DEFAULT_CHARSET},      {10, 10, DEFAULT_CHARSET},   {1, 1, DEFAULT_CHARSET},
      {16, 16, DEFAULT_CHARSET},     {10, 11, SHIFTJIS_CHARSET},  {20, 19, CHINESEBIG5_CHARSET},
      {0, 4, DEFAULT_CHARSET},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontCharsetForLanguage(c.language, c.systemLanguage), c.charset)
        << c.language << " on " << c.systemLanguage;
  }
}

}  // namespace
