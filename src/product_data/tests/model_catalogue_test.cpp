// The model catalogue's rows and its two look-ups.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "model_catalogue.h"

namespace {

using product_data::FindModelIdByDriverName;
using product_data::FindModelIdByShortId;
using product_data::FindRowByDriverName;
using product_data::IsSecondGenerationRow;
using product_data::kCatalogueTextChars;
using product_data::ModelCatalogueRecord;
using product_data::ServicesModelCatalogue;

// A NUL inside the 100 characters keeps u16string_view reads of the field inside the record.
bool IsTerminated(const char16_t (&text)[kCatalogueTextChars]) {
  return std::find(std::begin(text), std::end(text), u'\0') != std::end(text);
}

// Folds only ASCII A to Z, which is enough for these ASCII names to catch ones that differ only in
// case.
std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (auto& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
  return lower;
}

TEST(ModelCatalogueTest, RowsCoverEveryModelOnceWithTwoSecondGenerationRows) {
  const auto catalogue = ServicesModelCatalogue();
  ASSERT_EQ(catalogue.size(), 29u);
  // Maps each model id to its first row, so a repeat can be compared with the row it copies.
  std::map<std::int32_t, const ModelCatalogueRecord*> firstRows;
  int secondRows = 0;
  int otherVendorRows = 0;
  for (const auto& row : catalogue) {
    // An assertion rather than an expectation, because the string_view reads below need the
    // terminators.
    ASSERT_TRUE(IsTerminated(row.driverModelName) && IsTerminated(row.postScriptModelName) &&
                IsTerminated(row.shortModelId) && IsTerminated(row.spareText))
        << row.modelId;
    EXPECT_EQ(row.spareText[0], u'\0') << row.modelId;
    EXPECT_NE(row.driverModelName[0], u'\0') << row.modelId;
    EXPECT_TRUE(row.makerFlag == 0 || row.makerFlag == 1) << row.modelId;
    if (row.makerFlag == 0) ++otherVendorRows;
    // emplace fails for a repeated id and then points at the earlier row, which is taken as the
    // original.
    const auto [first, isFirst] = firstRows.emplace(row.modelId, &row);
    if (isFirst) continue;
    ++secondRows;
    const ModelCatalogueRecord& original = *first->second;
    EXPECT_EQ(std::u16string_view(row.driverModelName),
              std::u16string(original.driverModelName) + u" - Vanta");
    EXPECT_EQ(std::u16string_view(row.postScriptModelName), std::u16string_view(original.postScriptModelName));
    EXPECT_EQ(std::u16string_view(row.shortModelId), std::u16string_view(original.shortModelId));
  }
  EXPECT_EQ(secondRows, 2);
  EXPECT_EQ(otherVendorRows, 1);
  // 27 distinct ids whose smallest is 1 and largest is 27 means every id from 1 to 27 is present.
  ASSERT_EQ(firstRows.size(), 27u);
  EXPECT_EQ(firstRows.begin()->first, 1);
  EXPECT_EQ(firstRows.rbegin()->first, 27);
}

TEST(ModelCatalogueTest, NamesAndShortIdsEachNameOneModel) {
  std::map<std::u16string, std::int32_t> names;
  std::map<std::u16string, std::int32_t> shortIds;
  for (const auto& row : ServicesModelCatalogue()) {
    // Names are lowercased so two rows differing only in case fail here; a look-up ignoring case
    // would only ever reach the first of them.
    const auto [name, newName] = names.emplace(Lower(row.driverModelName), row.modelId);
    EXPECT_TRUE(newName) << "repeated driver model name of model " << row.modelId;
    if (row.shortModelId[0] == u'\0') continue;
    const auto [shortId, newShortId] = shortIds.emplace(row.shortModelId, row.modelId);
    // emplace keeps the first model's id, so a repeated short id passes only when it belongs to
    // the same model, as with the two Vanta rows.
    EXPECT_EQ(shortId->second, row.modelId) << "a short id of two models";
    // The oldest models have neither a PostScript name nor a short id; the others have both.
    EXPECT_NE(row.postScriptModelName[0], u'\0') << row.modelId;
  }
}

TEST(ModelCatalogueTest, LookUpByDriverNameIgnoresCase) {
  const auto catalogue = ServicesModelCatalogue();
  const struct {
    const char16_t* name;
    std::int32_t id;
  } cases[] = {
      {u"Jiv CW 3600", 3},          {u"jiv cw 3600", 3},          {u"JIV MF 7200 - VANTA", 25},
      {u"Jiv MF 7200", 25},         {u"Lorvik LX 940", 18},       {u"Jiv PW 600", 12},
      {u"Jiv CW 3600 PS", 0},       {u"CW3600", 0},               {u"Jiv CW 3600 ", 0},
      {u"", 0},                     {nullptr, 0},
  };
  for (const auto& c : cases) {
    // The message narrows each UTF-16 unit to a char, which is enough for these ASCII names.
    EXPECT_EQ(FindModelIdByDriverName(catalogue, c.name), c.id)
        << (c.name ? std::string(c.name, c.name + std::u16string_view(c.name).size()) : "null");
  }
}

TEST(ModelCatalogueTest, LookUpByShortIdIsExact) {
  const auto catalogue = ServicesModelCatalogue();
  const struct {
    const char16_t* shortId;
    std::int32_t id;
  } cases[] = {
      {u"CW3600", 3}, {u"MF7200", 25}, {u"TW2100", 1}, {u"MF8200", 27}, {u"cw3600", 0}, {u"CW3600 ", 0},
      {u"Jiv CW 3600", 0}, {u"", 0}, {nullptr, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindModelIdByShortId(catalogue, c.shortId), c.id)
        << (c.shortId ? std::string(c.shortId, c.shortId + std::u16string_view(c.shortId).size()) : "null");
  }
}

TEST(ModelCatalogueTest, LookUpsTakeTheFirstMatchingRowOfTheCatalogueGiven) {
  // Two rows matching the same name ignoring case and the same short id; both look-ups must answer
  // the first row's 40.
  const ModelCatalogueRecord rows[] = {
      {40, u"Model A", u"", u"A1", u"", 1},
      {41, u"model a", u"", u"A1", u"", 1},
  };
  EXPECT_EQ(FindModelIdByDriverName(rows, u"MODEL A"), 40);
  EXPECT_EQ(FindModelIdByShortId(rows, u"A1"), 40);
  // An empty catalogue gives 0.
  EXPECT_EQ(FindModelIdByDriverName({}, u"Model A"), 0);
}

// Only the second row of a model is the second generation's, wherever the catalogue puts it.
TEST(ModelCatalogueTest, TheSecondRowOfAModelIsTheSecondGenerations) {
  const auto catalogue = ServicesModelCatalogue();
  const struct {
    const char16_t* name;
    bool secondGeneration;
  } cases[] = {
      {u"Jiv MF 7200 - Vanta", true}, {u"jiv cw 7600 - vanta", true}, {u"Jiv MF 7200", false},
      {u"Jiv CW 7600", false},        {u"Jiv TW 2100", false},        {u"Lorvik LX 940", false},
  };
  for (const auto& c : cases) {
    // Looks up the row inside `catalogue` itself, because IsSecondGenerationRow works from the
    // row's address. The lowercase Vanta name still finds its row.
    const ModelCatalogueRecord* row = FindRowByDriverName(catalogue, c.name);
    ASSERT_NE(row, nullptr) << std::string(c.name, c.name + std::u16string_view(c.name).size());
    EXPECT_EQ(IsSecondGenerationRow(catalogue, *row), c.secondGeneration)
        << std::string(c.name, c.name + std::u16string_view(c.name).size());
  }
  // A trailing space matches no row.
  EXPECT_EQ(FindRowByDriverName(catalogue, u"Jiv MF 7200 - Vanta "), nullptr);

  // The second generation is decided by position, not by name. "Model A - Vanta" comes first and
  // gives false; rows[2] repeats id 40 later and gives true without the suffix.
  const ModelCatalogueRecord rows[] = {
      {40, u"Model A - Vanta", u"", u"", u"", 1},
      {41, u"Model B", u"", u"", u"", 1},
      {40, u"Model A", u"", u"", u"", 1},
  };
  EXPECT_FALSE(IsSecondGenerationRow(rows, rows[0]));
  EXPECT_FALSE(IsSecondGenerationRow(rows, rows[1]));
  EXPECT_TRUE(IsSecondGenerationRow(rows, rows[2]));
}

}  // namespace
