// The setup's own text resources as the program carries them: the English tables with every key, the
// agreement of every language, and the names of the driver's languages.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/resources.h"
#include "translator/translator.h"
#include "translator_test_support.h"

namespace {

using translator_test::kEnglish;
using translator_test::Utf8;

// The translator's index of English (United States), whose code is "US".
constexpr int kEnglishUnitedStates = 18;

// Reads one key per line and skips empty lines and lines that start with '#'. Each byte becomes
// one char16_t, which keeps only ASCII keys intact.
std::vector<std::u16string> EnglishKeys() {
  std::ifstream in(ENGLISH_KEYS_FILE);
  std::vector<std::u16string> keys;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') keys.emplace_back(line.begin(), line.end());
  }
  return keys;
}

// The test program's own module carries the setup's text tables, so the translator is bound to it
// instead of a fixture module.
CTranslator ProgramTranslator(int language) {
  CTranslator translator;
  translator.SelectLanguage(language, GetModuleHandleW(nullptr));
  return translator;
}

TEST(SetupTexts, EveryLanguageFindsEveryKeyInEnglish) {
  const std::vector<std::u16string> keys = EnglishKeys();
  ASSERT_FALSE(keys.empty());
  const CTranslator english = ProgramTranslator(kEnglish);
  // The loop also runs indexes 0 and 21, outside 1 to 20. Every language must find every English
  // key with a non-empty text, and any language other than English must give the very same text as
  // the English table.
  for (int language = 0; language <= 21; ++language) {
    const CTranslator translator = ProgramTranslator(language);
    for (const std::u16string& key : keys) {
      int found = 0;
      const std::u16string text = translator.GetText(key, &found);
      EXPECT_GE(found, 1) << "language " << language << ": " << Utf8(key);
      EXPECT_FALSE(text.empty()) << Utf8(key);
      if (language != kEnglish) {
        EXPECT_EQ(text, english.GetText(key)) << Utf8(key);
      }
    }
  }
}

// The found count is the number of lines the text holds after its "\n" pairs are turned into
// breaks. For example, the DNS advice has two breaks and so counts 3. Blanks at either end of a
// button label stay part of the text.
TEST(SetupTexts, EnglishTextsAsTheWindowsShowThem) {
  const CTranslator translator = ProgramTranslator(kEnglishUnitedStates);
  const struct {
    const char16_t* key;
    std::u16string text;
    int found;
  } cases[] = {
      {u"BACK_BTN", u" Back", 1},
      {u"NEXT_BTN", u"Next ", 1},
      {u"MSG_SETUP_WELCOME_CONNECT", u"Connect", 1},
      {u"MSG_SETUP_FINISH_INSTALL_AVAILABLE", u"\"%s\" is now available to print.", 1},
      {u"MSG_SETUP_ERR_PACK_TEMP_VAR", u"Make sure that the %TEMP% environment variable is correctly defined.", 1},
      {u"MSG_SETUP_ERR_PRINTER_NAME_CHARACTERS",
       u"A printer name cannot contain the characters '!', '\\' and ','.", 1},
      {u"MSG_SETUP_OVERLOADED", u"The network or printer is overloaded.\nRetry later.", 2},
      {u"MSG_SETUP_INVALID_DNS_NAME_WHATTODO",
       u"Make sure this hostname or IP address is correct.\nMake sure the network cable is correctly plugged and "
       u"the network connection is enabled.\nIf the error persists, contact your administrator. There may be a "
       u"problem with the DNS.",
       3},
      {u"MSG_SETUP_REGIONAL_SETTINGS", u"Regional settings", 1},
  };
  for (const auto& c : cases) {
    int found = 0;
    EXPECT_EQ(Utf8(translator.GetText(c.key, &found)), Utf8(c.text)) << Utf8(c.key);
    EXPECT_EQ(found, c.found) << Utf8(c.key);
  }
}

// Each language from 1 to 20 must carry an agreement equal to the English one, ending in CR LF,
// with every LF preceded by CR. Indexes 0 and 21 get an empty text because the agreement has no
// English fallback.
TEST(SetupTexts, EveryLanguageHasAnAgreementWithWindowsLineEnds) {
  for (int language = 1; language <= 20; ++language) {
    const std::u16string agreement = ProgramTranslator(language).GetLicenseText();
    ASSERT_FALSE(agreement.empty()) << language;
    EXPECT_EQ(agreement, ProgramTranslator(kEnglish).GetLicenseText()) << language;
    EXPECT_EQ(agreement.substr(agreement.size() - 2), u"\r\n");
    for (std::size_t i = 0; i < agreement.size(); ++i) {
      if (agreement[i] == u'\n') {
        ASSERT_TRUE(i > 0 && agreement[i - 1] == u'\r') << "a line end without CR";
      }
    }
  }
  EXPECT_EQ(ProgramTranslator(0).GetLicenseText(), u"");
  EXPECT_EQ(ProgramTranslator(21).GetLicenseText(), u"");
}

// The program's string resources 300 upward name the driver's languages in this order. LoadStringW
// returns the number of characters copied into the 64-character buffer, and that count bounds the
// compared string.
TEST(SetupTexts, DriverLanguageNames) {
  const std::u16string expected[] = {
      u"English (UK)", u"Fran\u00E7ais", u"English (US)", u"Deutsch", u"Nederlands", u"Italiano",
      u"Portugu\u00EAs", u"Dansk", u"Svenska", u"Espa\u00F1ol", u"Norsk", u"Suomi", u"Polski",
      u"\u010Ce\u0161tina", u"Magyar", u"\u4E2D\u6587 (\u7B80\u4F53)", u"\u4E2D\u6587 (\u7E41\u9AD4)",
      u"\u65E5\u672C\u8A9E", u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", u"\uD55C\uAD6D\uC5B4"};
  for (UINT index = 0; index < std::size(expected); ++index) {
    WCHAR name[64] = {};
    const int length = LoadStringW(GetModuleHandleW(nullptr), 300 + index, name, 64);
    EXPECT_EQ(Utf8(std::u16string(name, static_cast<std::size_t>(length))), Utf8(expected[index])) << index;
  }
}

}  // namespace
