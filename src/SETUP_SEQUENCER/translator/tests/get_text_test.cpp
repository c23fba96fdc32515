// Texts by key from the tables of a test module: the line-break rule, missing and repeated keys, the found
// counts, broken tables, and the choice of the table by language.

#include <gtest/gtest.h>

#include "translator/translator.h"
#include "translator_test_support.h"

namespace {

using translator_test::LoadedModule;
using translator_test::kEnglish;
using translator_test::Utf8;

constexpr int kGerman = 3;
constexpr int kCzech = 1;
constexpr int kDanish = 2;
constexpr int kSpanish = 5;

class GetTextTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { ASSERT_NE(fixture_.get(), nullptr); }

  CTranslator Translator(int language) const {
    CTranslator translator;
    translator.SelectLanguage(language, fixture_.get());
    return translator;
  }

  LoadedModule fixture_{"translator_fixture.dll"};
};

TEST_F(GetTextTest, TextsByTheRules) {
  const CTranslator translator = Translator(kEnglish);
  const struct {
    const char16_t* key;
    std::u16string text;
    int found;
  } cases[] = {
      {u"PLAIN", u"Plain text", 1},
      {u"SPACED", u" Back ", 1},                           // blanks belong to the text
      {u"ONE_BREAK", u"A\nB", 2},                          // on a line after an empty and an indented one
      {u"LEADING_BREAK", u"\\nB", 1},                      // a backslash that opens the text stays
      {u"PATH", u"C:\\temp\\nfolder", 1},                  // the first backslash is no break: none turned
      {u"TWO_BREAKS", u"A\nB\nC", 3},
      {u"THREE_BREAKS", u"A\nB\nC\\nD", 3},                // the third pair stays as it stands
      {u"TRAILING_BACKSLASH", u"A\\", 1},
      {u"EMPTY", u"", 1},                                  // present, though empty
      {u"REPEATED", u"first", 1},                          // the first entry wins
      {u"PREFIX_LONGER", u"longer", 1},
      {u"PREFIX", u"", 0},                                 // no match on a longer key
      {u"LOWER", u"", 0},                                  // keys compare with case
      {u"UMLAUT", u"Gr\u00FCn caf\u00E9", 1},
      {u"QUOTED", u"Set \"%s\" as default", 1},
      {u"MISSING", u"", 0},
      {u"", u"", 0},
  };
  for (const auto& c : cases) {
    int found = -1;
    EXPECT_EQ(Utf8(translator.GetText(c.key, &found)), Utf8(c.text)) << Utf8(c.key);
    EXPECT_EQ(found, c.found) << Utf8(c.key);
    EXPECT_EQ(translator.GetText(c.key), c.text) << Utf8(c.key) << " without a found count";
  }
}

TEST_F(GetTextTest, BrokenTablesLoadAndMissingKeysStayEmpty) {
  const struct {
    const char* table;
    int language;
    const char16_t* key;
    std::u16string text;  // empty: the key counts as missing
  } cases[] = {
      {"not UTF-8", kCzech, u"BEFORE", u"ok"},
      {"not UTF-8", kCzech, u"AFTER", u"still read"},
      {"not UTF-8", kCzech, u"SPOILED", u""},
      {"cut short", kDanish, u"COMPLETE", u"whole"},
      {"cut short", kDanish, u"CUT", u""},
      {"ended by a NUL", kSpanish, u"BEFORE_NUL", u"read"},
      {"ended by a NUL", kSpanish, u"AFTER_NUL", u""},
  };
  for (const auto& c : cases) {
    int found = -1;
    EXPECT_EQ(Utf8(Translator(c.language).GetText(c.key, &found)), Utf8(c.text)) << c.table << ": " << Utf8(c.key);
    EXPECT_EQ(found, c.text.empty() ? 0 : 1) << c.table << ": " << Utf8(c.key);
  }
  // The bytes that are not UTF-8 stand as replacement characters between the good ones.
  int found = 0;
  const std::u16string broken = Translator(kCzech).GetText(u"BROKEN", &found);
  EXPECT_EQ(found, 1);
  ASSERT_GE(broken.size(), 5u);
  EXPECT_EQ(broken.front(), u'a');
  EXPECT_NE(broken.find(u'b'), std::u16string::npos);
  EXPECT_NE(broken.find(u'c'), std::u16string::npos);
  EXPECT_NE(broken.find(u'\uFFFD'), std::u16string::npos);
}

TEST_F(GetTextTest, LanguageChoosesItsTableElseEnglish) {
  const struct {
    int language;
    const char16_t* plain;
  } cases[] = {
      {kGerman, u"Schlichter Text"},
      {kEnglish, u"Plain text"},
      {6, u"Plain text"},   // French: no table of its own
      {18, u"Plain text"},  // English (United States): none in this module
      {0, u"Plain text"},   // outside 1 to 20
      {21, u"Plain text"},
      {-1, u"Plain text"},
  };
  for (const auto& c : cases) {
    const CTranslator translator = Translator(c.language);
    EXPECT_EQ(Utf8(translator.GetText(u"PLAIN")), Utf8(c.plain)) << c.language;
    EXPECT_EQ(translator.GetLanguage(), c.language);
    EXPECT_EQ(translator.GetResourceModule(), fixture_.get());
  }
}

TEST_F(GetTextTest, ModuleWithoutTablesKeepsThePresentTable) {
  LoadedModule bare("translator_bare.dll");
  ASSERT_NE(bare.get(), nullptr);

  CTranslator fresh;
  EXPECT_EQ(fresh.GetLanguage(), 4);
  EXPECT_EQ(fresh.GetResourceModule(), nullptr);
  EXPECT_TRUE(fresh.GetHelpBase().empty());
  fresh.SelectLanguage(kGerman, bare.get());
  int found = -1;
  EXPECT_EQ(fresh.GetText(u"PLAIN", &found), u"");
  EXPECT_EQ(found, 0);

  CTranslator switched = Translator(kGerman);
  switched.SelectLanguage(kEnglish, bare.get());
  EXPECT_EQ(Utf8(switched.GetText(u"PLAIN")), "Schlichter Text");
  EXPECT_EQ(switched.GetLanguage(), kEnglish);
  EXPECT_EQ(switched.GetResourceModule(), bare.get());
}

TEST_F(GetTextTest, LicenceTextOfTheLanguageWithoutFallback) {
  const struct {
    int language;
    std::u16string text;
  } cases[] = {
      {kEnglish, u"Agreement\r\nSecond line\r\n"},            // up to the NUL byte
      {kGerman, u"\uFEFFLizenz\r\nzweite Zeile\r\n"},         // the byte-order mark stays a character
      {kCzech, u""},                                          // none of its own, and no English in its place
      {0, u""},
      {21, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(Translator(c.language).GetLicenseText()), Utf8(c.text)) << c.language;
  }
}

TEST(LoadUtf8Resource, ConvertsUpToSizeOrNul) {
  const char bytes[] = "ab\xC3\xA9\0cd";
  const struct {
    DWORD size;
    std::u16string text;
  } cases[] = {
      {0, u""},
      {1, u"a"},
      {4, u"ab\u00E9"},
      {3, u"ab\uFFFD"},  // a sequence cut by the size
      {7, u"ab\u00E9"},  // the NUL ends it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(CTranslator::LoadUtf8Resource(bytes, c.size)), Utf8(c.text)) << c.size;
  }
  EXPECT_EQ(CTranslator::LoadUtf8Resource(nullptr, 4), u"");
}

}  // namespace
