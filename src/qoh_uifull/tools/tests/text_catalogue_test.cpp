#include "text_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <iterator>
#include <string>

#include "entry/language_table.h"

namespace {

using textcat::CatalogueError;
using textcat::ParseCatalogue;
using textcat::TextsFor;

std::string CatalogueErrorOf(const std::string& content) {
  try {
    ParseCatalogue(content);
  } catch (const CatalogueError& error) {
    return error.what();
  }
  return "";
}

TEST(TextCatalogueTest, RowsReadWithTheirEscapes) {
  const auto rows = ParseCatalogue(
      "# comment\n\n  3058 en \"mm\"\r\n6069 en \"Jiv 15 \\\" 15x21 in\" \n7067 en \"Draft\\tPaper\\n\" dll-only\n"
      "6143 * \"Fran\\u00e7ais \\ud83d\\ude00 \\\\\"\n");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].id, 3058);
  EXPECT_EQ(rows[0].language, "en");
  EXPECT_EQ(rows[0].text, "mm");
  EXPECT_EQ(rows[0].line, 3);
  EXPECT_EQ(rows[1].text, "Jiv 15 \" 15x21 in");
  EXPECT_EQ(rows[2].text, "Draft\tPaper\n");
  EXPECT_TRUE(rows[2].dllOnly);
  EXPECT_FALSE(rows[1].dllOnly);
  EXPECT_EQ(rows[3].text,
            "Fran\xC3\xA7"
            "ais \xF0\x9F\x98\x80 \\");
}

TEST(TextCatalogueTest, FaultyRowsNameTheirLineAndFault) {
  const struct {
    const char* content;
    const char* error;
  } cases[] = {
      {"abc en \"x\"", "line 1: a string id (1 to 65535) must start the row"},
      {"0 en \"x\"", "line 1: string id 0 is outside 1 to 65535"},
      {"65536 en \"x\"", "line 1: string id 65536 is outside 1 to 65535"},
      {"\n12 xx \"x\"", "line 2: unknown language \"xx\""},
      {"12 en x", "line 1: the text must stand in double quotes"},
      {"12 en \"x", "line 1: the text has no closing double quote"},
      {"12 en \"x\\q\"", "line 1: unknown escape \\q"},
      {"12 en \"\\u12\"", "line 1: \\u takes four hexadecimal digits"},
      {"12 en \"\\ud800x\"", "line 1: a high surrogate must be followed by a low one"},
      {"12 en \"\\udc00\"", "line 1: a low surrogate without a high one"},
      {"12 en \"a\tb\"", "line 1: control characters must be written as escapes"},
      {"12 en \"\xC3\"", "line 1: the text is not valid UTF-8"},
      {"12 en \"x\" extra", "line 1: only \"dll-only\" may follow the text"},
      {"12 de \"x\" dll-only", "line 1: \"dll-only\" is for English rows"},
      {"12 en \"x\"\n12 en \"y\"", "line 2: string 12 en repeats line 1"},
      {"12 * \"x\"\n12 de \"y\"", "line 2: string 12 has a \"*\" row and another row"},
      {"12 de \"y\"\n12 * \"x\"", "line 2: string 12 has a \"*\" row and another row"},
      // A translation fills the same conversions as its English text, in the same order.
      {"12 en \"%s of %d\"\n12 fr \"%d de %s\"", "line 2: string 12 fr has the conversions \"%d %s\", English \"%s %d\""},
      {"12 de \"%s %s\"\n12 en \"%s\"", "line 1: string 12 de has the conversions \"%s %s\", English \"%s\""},
      {"12 en \"%s\"\n12 us \"no value\"", "line 2: string 12 us has the conversions \"\", English \"%s\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CatalogueErrorOf(c.content), c.error) << c.content;
}

TEST(TextCatalogueTest, EachTableTakesItsRows) {
  const auto rows = ParseCatalogue(
      "1 en \"one\"\n2 en \"two\" dll-only\n3 * \"three\"\n1 de \"eins\"\n1 us \"one (US)\"\n4 en \"four\"\n"
      "2 fr \"deux\"\n");
  using Table = std::map<int, std::string>;
  EXPECT_EQ(TextsFor(rows, "ui"), (Table{{1, "one"}, {3, "three"}, {4, "four"}}));
  EXPECT_EQ(TextsFor(rows, "en"), (Table{{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}}));
  EXPECT_EQ(TextsFor(rows, "us"), (Table{{1, "one (US)"}, {2, "two"}, {3, "three"}, {4, "four"}}));
  EXPECT_EQ(TextsFor(rows, "de"), (Table{{1, "eins"}, {2, "two"}, {3, "three"}}));
  EXPECT_EQ(TextsFor(rows, "fr"), (Table{{2, "deux"}, {3, "three"}}));
  EXPECT_THROW(TextsFor(rows, "xx"), CatalogueError);
}

TEST(TextCatalogueTest, TranslationWithTheEnglishConversionsIsTaken) {
  const auto rows = ParseCatalogue("12 en \"%s of %d, 100%\"\n12 fr \"%s de %d, 100 %\"\n13 * \"%d\"\n");
  EXPECT_EQ(TextsFor(rows, "fr").at(12), "%s de %d, 100 %");
}

TEST(TextCatalogueTest, IdListKeepsOnlyItsTexts) {
  const auto texts = TextsFor(ParseCatalogue("1 en \"one\"\n2 en \"two\"\n3 en \"three\"\n"), "ui");
  const std::set<int> ids = textcat::ParseIdList("# the dialog's texts\n3  1 # and one\n\n");
  EXPECT_EQ(ids, (std::set<int>{1, 3}));
  EXPECT_EQ(textcat::OnlyListed(texts, ids), (std::map<int, std::string>{{1, "one"}, {3, "three"}}));
  EXPECT_THROW(textcat::OnlyListed(texts, {4}), CatalogueError);
  EXPECT_THROW(textcat::ParseIdList("1 two"), CatalogueError);
}

TEST(TextCatalogueTest, AllButListDropsOnlyItsTexts) {
  const auto texts = TextsFor(ParseCatalogue("1 en \"one\"\n2 en \"two\"\n3 en \"three\"\n"), "ui");
  EXPECT_EQ(textcat::AllButListed(texts, {2}), (std::map<int, std::string>{{1, "one"}, {3, "three"}}));
  EXPECT_EQ(textcat::AllButListed(texts, {}), texts);
  EXPECT_EQ(textcat::AllButListed(texts, {2, 4}), (std::map<int, std::string>{{1, "one"}, {3, "three"}}));
}

TEST(TextCatalogueTest, RepositoryCatalogueGivesEveryLanguageItsOwnName) {
  std::ifstream input(TEXT_CATALOGUE, std::ios::binary);
  ASSERT_TRUE(input);
  const auto rows = ParseCatalogue(std::string(std::istreambuf_iterator<char>(input), {}));
  const auto own = TextsFor(rows, "ui");
  EXPECT_EQ(own.at(6142), "English (UK)");
  EXPECT_EQ(own.count(7067), 0u);
  for (int index = 0; index < kLanguageCount; ++index) {
    const std::u16string_view code = LanguageCode(index);
    const auto texts = TextsFor(rows, std::string(code.begin(), code.end()));
    EXPECT_TRUE(texts.count(6142 + index)) << index;
    EXPECT_EQ(texts.at(7067), "Draft Paper") << index;
  }
  EXPECT_EQ(TextsFor(rows, "es").at(6151), "Espa\xC3\xB1ol");
}

}  // namespace
