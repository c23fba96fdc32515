/*
 * Checks MediaTypeTable's layout and its lookups. The first 40 rows are general kinds in id order
 * with no printer key. The catalogue follows, and its keys may repeat, so FindMediaTypeById and
 * FindMediaTypeByKey must both return the first matching row. Every row's text id must load
 * English text unless it lies in the language-DLL-only ranges. Last come the fold-program value
 * lists, where ValueNumber gives a text's position in its list or 9999.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "entry/fold_program_texts.h"
#include "entry/media_type_table.h"
#include "entry/translated_string.h"

namespace {

TEST(MediaTypeTableTest, GeneralKindsThenTheCatalogue) {
  // 114 rows: 40 general rows and then 74 catalogue rows.
  ASSERT_EQ(MediaTypeTable.size(), 114u);
  // For the general rows the position in the table equals mediaId, so row 9 is id 9.
  for (int row = 0; row < 40; ++row) {
    EXPECT_EQ(MediaTypeTable[row].mediaId, row);
    EXPECT_EQ(MediaTypeTable[row].printerKey, nullptr);
  }
  EXPECT_EQ(MediaTypeTable[9].textId, 7059);
  EXPECT_EQ(MediaTypeTable[39].textId, 7099);
  std::set<int> ids;
  int withoutKey = 0;
  std::map<std::u16string, int> keys;
  // Catalogue ids lie in 40–163 and are unique, and their text ids lie in 18000–18095.
  for (int row = 40; row < 114; ++row) {
    const MediaTypeEntry& entry = MediaTypeTable[row];
    EXPECT_GE(entry.mediaId, 40);
    EXPECT_LE(entry.mediaId, 163);
    EXPECT_GE(entry.textId, 18000);
    EXPECT_LE(entry.textId, 18095);
    EXPECT_TRUE(ids.insert(entry.mediaId).second) << entry.mediaId;
    if (entry.printerKey == nullptr)
      ++withoutKey;
    else
      ++keys[entry.printerKey];
  }
  // Exactly two catalogue rows carry no printer key.
  EXPECT_EQ(withoutKey, 2);
  int repeated = 0;
  for (const auto& [key, count] : keys) repeated += count > 1 ? 1 : 0;
  // Exactly two keys stand on more than one row, which is why key lookups must settle on the first
  // row.
  EXPECT_EQ(repeated, 2);
}

// Row ids 0 and 25 come from the general part and have no key, so only their id lookup and text id
// are checked.
TEST(MediaTypeTableTest, LookupsFindTheFirstRow) {
  const struct {
    int id;
    int textId;
    const char16_t* key;
  } cases[] = {{70, 18030, u"paper_uncoated_60-70gr"},
               {72, 18032, u"paper_uncoated_85-120gr"},
               {74, 18034, u"film_3-3_5mil"},
               {81, 18041, u"generic_translucent_bond_18lb"},
               {82, 18042, u"generic_vellum_20lb"},
               {0, 7067, nullptr},
               {25, 8118, nullptr}};
  for (const auto& c : cases) {
    const MediaTypeEntry* entry = FindMediaTypeById(c.id);
    ASSERT_NE(entry, nullptr) << c.id;
    EXPECT_EQ(entry->textId, c.textId);
    if (c.key == nullptr) {
      EXPECT_EQ(entry->printerKey, nullptr);
    } else {
      EXPECT_EQ(std::u16string(entry->printerKey), c.key);
      EXPECT_EQ(FindMediaTypeByKey(c.key), entry);
    }
  }
  EXPECT_EQ(FindMediaTypeById(164), nullptr);
  EXPECT_EQ(FindMediaTypeById(-1), nullptr);
  // An empty key and a key that differs only in case both find nothing, so key matching is exact
  // and case-sensitive.
  EXPECT_EQ(FindMediaTypeByKey(u""), nullptr);
  EXPECT_EQ(FindMediaTypeByKey(u"PAPER_UNCOATED_60-70GR"), nullptr);
  // For every keyed row, the key lookup returns a row at or before it that has the same key, which
  // is its first occurrence.
  for (const MediaTypeEntry& entry : MediaTypeTable) {
    if (entry.printerKey == nullptr) continue;
    const MediaTypeEntry* first = FindMediaTypeByKey(entry.printerKey);
    EXPECT_LE(first, &entry);
    EXPECT_EQ(std::u16string(first->printerKey), entry.printerKey);
  }
}

TEST(MediaTypeTableTest, EveryRowHasAnEnglishText) {
  for (const MediaTypeEntry& entry : MediaTypeTable) {
    const bool onlyInLanguageDlls =
        (entry.textId >= 7067 && entry.textId <= 7079) || (entry.textId >= 7213 && entry.textId <= 7219);
    EXPECT_EQ(LoadOwnString(static_cast<UINT>(entry.textId)).IsEmpty(), onlyInLanguageDlls) << entry.mediaId;
  }
  // 18030 is the text id of catalogue id 70, as the lookup case above shows.
  EXPECT_EQ(LoadOwnString(18030), u"Paper Uncoated 60-70g");
}

// ValueNumber gives a text's position in its list, so "CrossFold" is 1. A text that is absent,
// that differs in case or that is empty gives 9999.
TEST(FoldProgramTextsTest, ValueNumbers) {
  using namespace fold_program;
  const struct {
    const std::u16string_view* values;
    std::size_t count;
    std::u16string_view text;
    int number;
  } cases[] = {
      {kFoldOperationValues, 2, u"FanFold", 0},
      {kFoldOperationValues, 2, u"CrossFold", 1},
      {kFoldOperationValues, 2, u"fanfold", 9999},
      {kFoldMethodValues, 3, u"CompactFold", 0},
      {kFoldMethodValues, 3, u"BackPanelCovered", 1},
      {kFoldMethodValues, 3, u"WithBindingStrip", 2},
      {kFoldOptionValues, 2, u"None", 0},
      {kFoldOptionValues, 2, u"AddReinforcementStrip", 1},
      {kFoldOptionValues, 2, u"", 9999},
  };
  for (const auto& c : cases) {
    // c.values only selects which named array is passed to ValueNumber; number stays kUnsetValue
    // if no branch matches.
    int number = kUnsetValue;
    if (c.values == kFoldOperationValues) number = ValueNumber(kFoldOperationValues, c.text);
    if (c.values == kFoldMethodValues) number = ValueNumber(kFoldMethodValues, c.text);
    if (c.values == kFoldOptionValues) number = ValueNumber(kFoldOptionValues, c.text);
    EXPECT_EQ(number, c.number) << std::string(c.text.begin(), c.text.end());
  }
  // The two key names differ in the case of their first letter, and each is checked literally.
  EXPECT_EQ(kFoldBindingStripWidth, u"FoldBindingStripWidth");
  EXPECT_EQ(kFoldProgramDirectives, u"foldProgramDirectives");
}

}  // namespace
