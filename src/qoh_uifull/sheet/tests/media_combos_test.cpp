// The media-source and media-type combos over hand-made descriptions and a parsed fixture: their items and
// item data, what they select, what they write into the DEVMODE, and the queries behind the selection.

#include <gtest/gtest.h>

#include <vector>

#include "sheet/media_combo.h"
#include "sheet/media_type_combo.h"
#include "sheet/tests/option_combo_test_support.h"

namespace {

using combo_test::Item;
using combo_test::ItemsOf;
using combo_test::kFlag;

// Copies the name without its terminator; the value-initialised entry supplies the trailing zeros,
// so the name must be shorter than Name.
MediaDefinition Source(const char16_t* name, std::int32_t kind, std::int32_t constraint = 0) {
  MediaDefinition entry{};
  std::char_traits<char16_t>::copy(entry.Name, name, std::char_traits<char16_t>::length(name));
  entry.MSrcType = kind;
  entry.MSrcConstraint = constraint;
  return entry;
}

class MediaComboTest : public combo_test::OptionComboTest {
 protected:
  void SetUp() override {
    OptionComboTest::SetUp();
    Place(combo_, 1004);
    // Source 99 has no name, so it is left out of the list.
    sources_ = {Source(u"1", 1), Source(u"99", 0), Source(u"7", 0, 1), Source(u"38", 2), Source(u"5", 3)};
    // MediaList points into sources_, so a later change to sources_ is what the combo reads next.
    d().MediaList = sources_.data();
    d().MSrcNum = static_cast<std::int32_t>(sources_.size());
    // MSrcDef 2 makes entry 2 the default, which is why its item, Tray 1, carries kFlag.
    d().MSrcDef = 2;
  }

  CMediaCombo combo_;
  std::vector<MediaDefinition> sources_;
};

TEST_F(MediaComboTest, ListsNamedSourcesWithTheirPicturesAndKeepsEachItemsEntry) {
  std::int32_t selected = 4;  // entry 3, the manual feed
  // Fill returns 5, which is MSrcNum and counts the entry that is left out; the combo still shows
  // five items because Automatic is added in front of the four listed sources.
  EXPECT_EQ(combo_.Fill(&context_, &selected, 1), 5);
  const std::vector<Item> expected = {{u"Automatic", 0},
                                      {u"Roll 1", 0x400000A8},
                                      {u"Tray 1", 0x200000A6 | kFlag},
                                      {u"Manual feed", 0x100001E6},
                                      {u"Roll 5", 0x400000A8}};
  EXPECT_EQ(ItemsOf(combo_), expected);
  EXPECT_EQ(combo_.GetCurSel(), 3);
  // mediaListed reports 1 after a list was filled; the null-list test shows it at 0.
  EXPECT_EQ(combo_.mediaListed(), 1);
  EXPECT_TRUE(combo_.IsWindowEnabled());

  // A listed item's paper source is its entry's index plus one, so item 3 (entry 3) answers 4; in
  // every row the media number matches the entry's name text. With no selection (-1) the combo
  // answers as it does for Automatic.
  const struct {
    int item;
    std::int32_t paperSource;
    std::int32_t number;
    std::u16string name;
    std::int32_t kind;
    BOOL constrained;
  } queries[] = {
      {0, 0, 0, u"0", 3, FALSE},   {1, 1, 1, u"1", 1, FALSE},    {2, 3, 7, u"7", 0, TRUE},
      {3, 4, 38, u"38", 2, FALSE}, {4, 5, 5, u"5", 3, FALSE},    {-1, 0, 0, u"0", 3, FALSE},
  };
  for (const auto& q : queries) {
    SCOPED_TRACE(q.item);
    // SetCurSel(-1) clears the selection, the last row's case.
    combo_.SetCurSel(q.item);
    EXPECT_EQ(combo_.GetSelectedPaperSource(), q.paperSource);
    EXPECT_EQ(combo_.GetSelectedMediaNumber(), q.number);
    CString name;
    std::int32_t kind = -1;
    combo_.GetSelectedMedia(&name, &kind);
    EXPECT_EQ(std::u16string(name.GetString()), q.name);
    EXPECT_EQ(kind, q.kind);
    EXPECT_EQ(combo_.IsSelectedMediaConstrained(), q.constrained);
  }
}

TEST_F(MediaComboTest, SelectionByCurPaperSource) {
  const struct {
    std::int32_t curPaperSource;
    std::int32_t addAutomatic;
    int selected;
  } cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 0}, {5, 1, 4}, {9, 1, 0}, {3, 0, 2}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curPaperSource);
    std::int32_t selected = c.curPaperSource;
    combo_.Initialize(&context_, &selected, c.addAutomatic);
    // Four listed sources plus Automatic when it is asked for.
    EXPECT_EQ(combo_.GetCount(), 4 + c.addAutomatic);
    EXPECT_EQ(combo_.GetCurSel(), c.selected);
    // Initialize leaves the caller's value alone even when the selection fell back.
    EXPECT_EQ(selected, c.curPaperSource);
  }
}

// Item data depends on the source kind: kinds 1 and 3 share 0x400000A8, and marking a source as
// the default adds 0x80000000 (0x200000A6 becomes 0xA00000A6). Kind 3 with two trays, and kind 4
// in every case, give 0.
TEST_F(MediaComboTest, ItemDataByKindDefaultAndTrays) {
  const struct {
    std::int32_t kind;
    bool isDefault;
    std::int32_t trays;
    DWORD_PTR data;
  } cases[] = {
      {0, false, 0, 0x200000A6}, {0, true, 0, 0xA00000A6},  {1, false, 0, 0x400000A8}, {1, true, 0, 0xC00000A8},
      {2, false, 0, 0x100001E6}, {2, true, 0, 0x900001E6},  {3, false, 0, 0x400000A8}, {3, true, 0, 0xC00000A8},
      {3, false, 2, 0},          {3, true, 2, 0},           {4, false, 0, 0},          {4, true, 0, 0},
  };
  std::int32_t selected = 0;
  // The fill binds the combo to context_; the loop then changes entry 0 in place, and
  // BuildMediaItem reads it through MediaList.
  combo_.Fill(&context_, &selected, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << (c.isDefault ? " default" : "") << " trays " << c.trays);
    sources_[0].MSrcType = c.kind;
    // MSrcDef 0 makes the inspected entry the default; 2 leaves the default on another entry.
    d().MSrcDef = c.isDefault ? 0 : 2;
    EXPECT_EQ(combo_.BuildMediaItem(0, c.trays), c.data);
  }
}

TEST_F(MediaComboTest, WithoutAMediaListTheComboIsEmptyAndDisabled) {
  d().MediaList = nullptr;
  std::int32_t selected = 1;
  EXPECT_EQ(combo_.Fill(&context_, &selected, 1), 0);
  EXPECT_EQ(combo_.GetCount(), 0);
  EXPECT_FALSE(combo_.IsWindowEnabled());
  EXPECT_EQ(combo_.mediaListed(), 0);
  // Fill with a null list also resets the description's MSrcNum to 0.
  EXPECT_EQ(d().MSrcNum, 0);
  EXPECT_EQ(combo_.GetSelectedPaperSource(), 0);
  EXPECT_EQ(combo_.GetSelectedMediaNumber(), 0);
}

TEST_F(MediaComboTest, FixtureSources) {
  devmode_test::FixtureDescription fixture("colour_model.def");
  context_.description = fixture.get();
  // The default source's paper source is MSrcDef + 1; it is also the item index, because Automatic
  // sits at 0 and every fixture source is listed.
  std::int32_t selected = fixture->MSrcDef + 1;
  const std::int32_t count = combo_.Fill(&context_, &selected, 1);
  ASSERT_EQ(count, fixture->MSrcNum);
  ASSERT_EQ(combo_.GetCount(), count + 1);
  EXPECT_EQ(combo_.GetCurSel(), fixture->MSrcDef + 1);
  EXPECT_NE(combo_.GetItemData(fixture->MSrcDef + 1) & kFlag, 0u);
  for (int i = 1; i <= count; ++i) {
    combo_.SetCurSel(i);
    EXPECT_EQ(combo_.GetSelectedPaperSource(), i);
    // Item i shows source i - 1 as the parser names it, so the combo's texts come from the same
    // source as the parser's.
    EXPECT_EQ(std::u16string(CQueueCapsParser(&context_).GetMediaSourceText(i - 1).GetString()),
              combo_test::ItemsOf(combo_)[static_cast<std::size_t>(i)].text);
  }
}

// A printer with a media catalogue: three media, one of them loaded in a feeder; the second's media name
// and the third's display name are missing.
class MediaTypeComboTest : public combo_test::OptionComboTest {
 protected:
  void SetUp() override {
    OptionComboTest::SetUp();
    Place(combo_, 1040);
    d().MedName = 3004;
    d().MTypeNum = 3;
    d().MTypeVal[0] = 40;
    d().MTypeVal[1] = 41;
    d().MTypeVal[2] = 5000;  // no name anywhere
    d().MediaFold[0] = 10;
    d().MediaFold[1] = 11;
    d().MediaFold[2] = 12;
    d().AcqMediaCount = 3;
    d().AcqMediaKeys = keys_;
    d().AcqMediaNames = names_;
    d().AcqMediaFlags = flags_;
    // The copy below writes exactly the key's 18 characters; the value-initialised loaded_
    // supplies the terminator.
    loaded_.mediaTypeName[0] = u'\0';
    std::char_traits<char16_t>::copy(loaded_.mediaTypeName, u"jiv_red_label_75gr", 18);
    // Feeder 0 holds the medium whose key matches catalogue entry 0; feeder 1 is empty.
    feeders_[0].media.set(&loaded_);
    feeders_[1].media.set(nullptr);
    feeds_.feederTotal = 2;
    feeds_.feederEntries.set(feeders_);
  }
  // Catalogue names are used only with both MediaDyn 1 and DrVer 18; DrVer 18 with MediaDyn 0 uses
  // the description's names.
  void CatalogueMode() {
    d().MediaDyn = 1;
    d().DrVer = 18;
  }
  void SetName(const char16_t* name) {
    std::fill(std::begin(devMode_->MediaDyn), std::end(devMode_->MediaDyn), u'\0');
    std::char_traits<char16_t>::copy(devMode_->MediaDyn, name, std::char_traits<char16_t>::length(name));
  }

  CMediaTypeCombo combo_;
  // The arrays have four slots while AcqMediaCount is 3, so the fourth slot is never read as an
  // entry.
  char16_t key0_[128] = u"jiv_red_label_75gr";
  char16_t key2_[128] = u"plain_80";
  char16_t name0_[128] = u"Red Label 75";
  char16_t name1_[128] = u"Nameless";
  char16_t* keys_[4] = {key0_, nullptr, key2_, nullptr};
  char16_t* names_[4] = {name0_, name1_, nullptr, nullptr};
  std::int32_t flags_[4] = {3, 5, 7, 0};
  MediaEntry loaded_{};
  FeederEntry feeders_[2] = {};
  O_CFeedConfig feeds_{};
};

TEST_F(MediaTypeComboTest, CatalogueItemsMarkTheLoadedMediumAndShowMissingNamesAsNotFound) {
  CatalogueMode();
  // 9999 is what LoadFromSetting writes back when nothing matches, as the cases below show.
  devMode_->MediaType = 9999;
  EXPECT_TRUE(combo_.Initialize(&context_, 1, &feeds_));
  // Entry 0 matches the loaded feeder medium and gets kLoadedMediaFlag; entry 2 has no display
  // name, so it shows the not-found text.
  const std::vector<Item> expected = {{u"Printer default", 0},
                                      {u"Red Label 75", kLoadedMediaFlag},
                                      {u"Nameless", 0},
                                      {u"not found media", 0}};
  EXPECT_EQ(ItemsOf(combo_), expected);
  EXPECT_EQ(combo_.dynamic(), 1);
}

TEST_F(MediaTypeComboTest, LoadFromSettingFindsTheMediumAndWritesTheDevMode) {
  const struct {
    const char* name;
    bool catalogue;
    const char16_t* mediaName;
    std::int32_t mediaType;
    BOOL result;
    int selected;
    std::int32_t mediaTypeAfter;
    std::u16string nameAfter;
  } cases[] = {
      {"description: the value is listed", false, u"", 41, TRUE, 2, 41, u""},
      {"description: the value is not listed", false, u"", 77, TRUE, 0, 9999, u""},
      {"catalogue: the name is listed", true, u"plain_80", 40, TRUE, 3, 9999, u"plain_80"},
      {"catalogue: the name is not listed", true, u"gone", 9999, FALSE, 0, 9999, u""},
      {"catalogue: nothing chosen", true, u"", 9999, TRUE, 0, 9999, u""},
      {"catalogue: the value's key is listed", true, u"", 40, TRUE, 1, 9999, u"jiv_red_label_75gr"},
      {"catalogue: the value has no key", true, u"", 1, FALSE, 0, 9999, u""},
      {"catalogue: the value's key is not listed", true, u"", 41, FALSE, 0, 9999, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh combo per case, so earlier items and selections do not carry over; it is destroyed
    // before the next Place with the same id.
    CMediaTypeCombo combo;
    Place(combo, 1041);
    d().MediaDyn = c.catalogue ? 1 : 0;
    d().DrVer = c.catalogue ? 18 : 0;
    SetName(c.mediaName);
    devMode_->MediaType = c.mediaType;
    // In description mode the value is matched against MTypeVal (41 is index 1, item 2), and an
    // unlisted value is rewritten to 9999 while still returning TRUE. In catalogue mode the result
    // always leaves MediaType at 9999; the chosen key lands in MediaDyn, and a failed match clears
    // it.
    EXPECT_EQ(combo.LoadFromSetting(&context_, 1, &feeds_), c.result);
    EXPECT_EQ(combo.GetCurSel(), c.selected);
    EXPECT_EQ(devMode_->MediaType, c.mediaTypeAfter);
    EXPECT_EQ(std::u16string(devMode_->MediaDyn), c.nameAfter);
    CString selectedName(u"untouched");
    const std::int32_t selectedType = combo.GetSelectedMediaType(&selectedName);
    // In catalogue mode the selected type is always 9999 and the medium comes back through the
    // name parameter, which item 0 leaves unwritten.
    EXPECT_EQ(selectedType, c.catalogue ? 9999 : c.mediaTypeAfter);
    if (c.catalogue && c.selected > 0) {
      EXPECT_EQ(std::u16string(selectedName.GetString()), c.nameAfter);
    }
    if (c.selected == 0) {
      EXPECT_EQ(std::u16string(selectedName.GetString()), u"untouched");
    }
    combo.DestroyWindow();
  }
}

TEST_F(MediaTypeComboTest, DescriptionItemsUseTheParsersNamesOrNotFound) {
  // DrVer 21 is not the catalogue version, so names come from the parser and no item carries the
  // loaded flag.
  d().DrVer = 21;
  devMode_->MediaType = 9999;
  EXPECT_TRUE(combo_.Initialize(&context_, 1, &feeds_));
  CQueueCapsParser parser(&context_);
  ASSERT_EQ(combo_.GetCount(), 4);
  const std::vector<Item> items = ItemsOf(combo_);
  for (std::int32_t i = 0; i < 3; ++i) {
    const std::u16string named = parser.GetMediaTypeText(i, nullptr).GetString();
    EXPECT_EQ(items[static_cast<std::size_t>(i + 1)].text, named.empty() ? u"not found media" : named);
    EXPECT_EQ(items[static_cast<std::size_t>(i + 1)].data, 0u);
  }
  // Value 5000 has no name anywhere, so its item is always the not-found text.
  EXPECT_EQ(items[3].text, u"not found media");
}

TEST_F(MediaTypeComboTest, CatalogueModelWithoutCatalogueUsesTheDescriptionsNames) {
  d().DrVer = 18;
  d().MediaDyn = 0;
  devMode_->MediaType = 40;
  EXPECT_TRUE(combo_.Initialize(&context_, 1, &feeds_));
  EXPECT_EQ(combo_.GetCount(), 4);
  // Value 40 is MTypeVal[0], so item 1 is selected and MediaType is left as it was.
  EXPECT_EQ(combo_.GetCurSel(), 1);
  EXPECT_EQ(devMode_->MediaType, 40);
  EXPECT_EQ(ItemsOf(combo_)[3].text, u"not found media");
}

TEST_F(MediaTypeComboTest, MediaFold) {
  CatalogueMode();
  // The name lookup below works with MediaDyn 0 as well.
  d().MediaDyn = 0;
  devMode_->MediaType = 9999;
  combo_.Initialize(&context_, 1, &feeds_);
  const struct {
    std::int32_t value;
    const char16_t* name;
    std::int32_t fold;
  } cases[] = {
      {41, nullptr, 11},       {6, u"plain_80", 4097},     {-1, u"plain_80", 7},   {9999, u"plain_80", 7},
      {-1, u"", 4097},         {-1, nullptr, 4097},        {-1, u"gone", 4097},    {0, nullptr, 4097},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(combo_.GetMediaFold(c.value, c.name), c.fold);
  }
  // With no listed values, even 41 falls through to 4097.
  d().MTypeNum = 0;
  EXPECT_EQ(combo_.GetMediaFold(41, nullptr), 4097);
}

}  // namespace
