// The option combo's fill over hand-made descriptions and a parsed fixture: which items it lists with which
// item data, what it selects and what it writes back into the setting; and the queries after a fill.

#include "sheet/own_combo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "settings/option_tables.h"
#include "sheet/tests/option_combo_test_support.h"

namespace {

using combo_test::Item;
using combo_test::ItemsOf;
using combo_test::kFlag;
using combo_test::TextOf;

// Place binds the fixture's combo to this control id in SetUp, and ShowOptionIcon below is given
// the same id to reach its icon rows.
constexpr int kComboId = 1024;  // the quality combo: QualVal, QualListSize, DefQual

class OwnComboTest : public combo_test::OptionComboTest {
 protected:
  // Each test starts with combo_ placed on kComboId. A test that needs another control places its
  // own COwnCombo, as the fixture rotation test does.
  void SetUp() override {
    OptionComboTest::SetUp();
    d().QueueDef = 3004;
    Place(combo_, kComboId);
  }
  // Zeroes the whole QualVal array first so that entries from a longer earlier list do not linger
  // past the new end. QualListSize becomes the number written, so {0, 1, 2} gives 3. DefQual takes
  // defaultValue even when it is not in the list, which the "no default option" case relies on
  // with 5.
  void OfferQuality(const std::vector<std::int32_t>& values, std::int32_t defaultValue) {
    std::memset(d().QualVal, 0, sizeof d().QualVal);
    std::int32_t i = 0;
    for (std::int32_t value : values) d().QualVal[i++] = value;
    d().QualListSize = i;
    d().DefQual = defaultValue;
  }

  COwnCombo combo_;
};

// addUnset nonzero asks for a leading unset item with data 9999. setting is the value before the
// fill and settingAfter is what the fill wrote back. Item data of the default option carries
// kFlag. selectedValue is what GetSelectedValue reports, with the flag stripped.
struct FillCase {
  const char* name;
  std::vector<std::int32_t> values;
  std::int32_t defaultValue;
  std::int32_t addUnset;
  std::int32_t setting;
  std::vector<Item> items;
  int selected;
  std::int32_t settingAfter;
  std::int32_t selectedValue;
};

// Text of the leading unset item, whose item data is 9999.
const std::u16string kUnset = u"Printer default";

TEST_F(OwnComboTest, FillListsFlagsSelectsAndRepairsTheSetting) {
  // Trace of the third case: values {0, 1, 2} with default 2 and setting 7. 7 is not offered, so
  // the setting becomes 2 and index 3 is selected, behind the unset item at 0. In the "no default
  // option" case, default 5 is not listed, so no item is flagged and index 0 is selected; the
  // setting still becomes 5 while the selected value is 0.
  const FillCase cases[] = {
      {"offered setting after the unset item", {0, 1, 2}, 1, 1, 2,
       {{kUnset, 9999}, {u"Check", 0}, {u"Release", 1 | kFlag}, {u"Presentation", 2}}, 3, 2, 2},
      {"unset setting keeps the unset item", {0, 1, 2}, 1, 1, 9999,
       {{kUnset, 9999}, {u"Check", 0}, {u"Release", 1 | kFlag}, {u"Presentation", 2}}, 0, 9999, 9999},
      {"unoffered setting with the unset item takes the default", {0, 1, 2}, 2, 1, 7,
       {{kUnset, 9999}, {u"Check", 0}, {u"Release", 1}, {u"Presentation", 2 | kFlag}}, 3, 2, 2},
      {"unoffered setting without the unset item takes the default", {0, 1, 2}, 1, 0, 7,
       {{u"Check", 0}, {u"Release", 1 | kFlag}, {u"Presentation", 2}}, 1, 1, 1},
      {"no default option: item 0 and the parser's default", {0, 1}, 5, 0, 7,
       {{u"Check", 0}, {u"Release", 1}}, 0, 5, 0},
      {"a list holding 9999 gets no unset item", {9999, 0, 1}, 9999, 1, 4,
       {{kUnset, 9999 | kFlag}, {u"Check", 0}, {u"Release", 1}}, 0, 9999, 9999},
      {"the default flag on value 0", {0, 1}, 0, 0, 1, {{u"Check", 0 | kFlag}, {u"Release", 1}}, 1, 1, 1},
  };
  // Clear before each fill so items from the previous case do not add to the count. The setting is
  // copied because the case table is const.
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    OfferQuality(c.values, c.defaultValue);
    combo_.Clear();
    std::int32_t setting = c.setting;
    // The returned count includes the unset item when one is added, so the first case returns 4
    // for three offered values.
    EXPECT_EQ(combo_.InitializeWithId(&context_, &setting, c.addUnset, 0),
              static_cast<std::int32_t>(c.items.size()));
    EXPECT_EQ(ItemsOf(combo_), c.items);
    EXPECT_EQ(combo_.GetCurSel(), c.selected);
    EXPECT_EQ(setting, c.settingAfter);
    EXPECT_EQ(combo_.GetSelectedValue(), c.selectedValue);
    // Every non-empty fill in the table leaves the control enabled, in contrast with the
    // empty-list test below.
    EXPECT_TRUE(combo_.IsWindowEnabled());
  }
}

// Nothing is offered here, and the fill adds no unset item even though addUnset is 1. With no
// selection, GetSelectedValue falls back to 9999.
TEST_F(OwnComboTest, AnEmptyListLeavesTheComboEmptyDisabledAndTheSettingAlone) {
  std::int32_t setting = 4;
  EXPECT_EQ(combo_.InitializeWithId(&context_, &setting, 1, 0), 0);
  EXPECT_EQ(combo_.GetCount(), 0);
  EXPECT_FALSE(combo_.IsWindowEnabled());
  EXPECT_EQ(setting, 4);
  EXPECT_EQ(combo_.GetSelectedValue(), 9999);
}

// The first fill names the control id explicitly. The second uses Initialize, which reuses that
// control and clears the two old items itself, so the count is 4 (unset plus three values), not 6.
// Initialize answers 1 here, not the item count.
TEST_F(OwnComboTest, RefillClearsAndKeepsTheControl) {
  OfferQuality({0, 1}, 1);
  std::int32_t setting = 0;
  combo_.InitializeForControl(&context_, &setting, 0, 0, kComboId);
  OfferQuality({0, 1, 2}, 1);
  setting = 2;
  EXPECT_EQ(combo_.Initialize(&context_, &setting, 1, 0), 1);
  EXPECT_EQ(combo_.GetCount(), 4);
  EXPECT_EQ(combo_.GetSelectedValue(), 2);
}

// For this kind, the number of items comes from the quality list (two entries), but the item data
// comes from ResVal with RotDef as the default. So only 300 and 600 are listed, 600 carries the
// flag, and the setting 1200, which is ResVal[2], is replaced by 600 at index 1.
TEST_F(OwnComboTest, KindThirteenCountsByItsControlButListsControl1000WithTheRotationDefault) {
  OfferQuality({0, 1}, 0);  // the count: two options
  d().ResNum = 3;
  d().ResVal[0] = 300;
  d().ResVal[1] = 600;
  d().ResVal[2] = 1200;
  d().RotDef = 600;
  std::int32_t setting = 1200;
  EXPECT_EQ(combo_.InitializeWithId(&context_, &setting, 0, kRotationOptionKind), 2);
  ASSERT_EQ(combo_.GetCount(), 2);
  EXPECT_EQ(combo_.GetItemData(0), 300u);
  EXPECT_EQ(combo_.GetItemData(1), 600u | kFlag);
  EXPECT_EQ(combo_.defaultValue(), 600);
  EXPECT_EQ(setting, 600);  // 1200 lies beyond the count
  EXPECT_EQ(combo_.GetCurSel(), 1);
}

// With the media-type kind and DrVer 18 or 30, the leading item reads "Use any media type". With
// DrVer 21, or with kind 0, it keeps the plain unset text. ShowSingleEntry after Clear shows that
// same text as the only item, with data 9999, selected.
TEST_F(OwnComboTest, KindTwelveLeadsWithUseAnyMediaTypeOnCatalogueModelsOnly) {
  const struct {
    std::int32_t model;
    std::int32_t kind;
    std::u16string text;
  } cases[] = {
      {18, kMediaTypeOptionKind, u"Use any media type"}, {30, kMediaTypeOptionKind, u"Use any media type"},
      {21, kMediaTypeOptionKind, kUnset},                 {18, 0, kUnset},
  };
  OfferQuality({0, 1}, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    d().DrVer = c.model;
    std::int32_t setting = 9999;
    combo_.Clear();
    combo_.InitializeWithId(&context_, &setting, 1, c.kind);
    CString text;
    combo_.GetLBText(0, text);
    EXPECT_EQ(std::u16string(text.GetString()), c.text);
    combo_.Clear();
    combo_.ShowSingleEntry();
    ASSERT_EQ(combo_.GetCount(), 1);
    combo_.GetLBText(0, text);
    EXPECT_EQ(std::u16string(text.GetString()), c.text);
    EXPECT_EQ(combo_.GetItemData(0), 9999u);
    EXPECT_EQ(combo_.GetCurSel(), 0);
  }
}

// The fill with setting 0 selects index 1. With NoDefaultSelect set, SelectDefault picks index 0
// (the unset item) and returns that index. Without it, SelectDefault returns 3: the unset item,
// then 0, 1, 2, with the default 2 last.
TEST_F(OwnComboTest, SelectDefaultHonoursNoDefaultSelect) {
  OfferQuality({0, 1, 2}, 2);
  std::int32_t setting = 0;
  combo_.InitializeWithId(&context_, &setting, 1, 0);
  d().NoDefaultSelect = 1;
  EXPECT_EQ(combo_.SelectDefault(), 0);
  EXPECT_EQ(combo_.GetCurSel(), 0);
  d().NoDefaultSelect = 0;
  EXPECT_EQ(combo_.SelectDefault(), 3);
  EXPECT_EQ(combo_.GetSelectedValue(), 2);  // without the flag
}

// Each case fills unset, 0, 1, 2 with default 0 (flagged) and then removes one value. Removing the
// selected value falls back to the unset item and writes 9999. Removing an unlisted value changes
// nothing. Removing 0 matches despite its flag, and the selection follows value 1 down to index 1.
TEST_F(OwnComboTest, RemoveValue) {
  const struct {
    const char* name;
    std::int32_t selectedSetting;
    std::int32_t removed;
    std::vector<std::int32_t> valuesLeft;
    int selectedAfter;
    std::int32_t settingAfter;
  } cases[] = {
      {"the selected value", 1, 1, {9999, 0, 2}, 0, 9999},
      {"a value not listed", 1, 5, {9999, 0, 1, 2}, 2, 1},
      {"value 0 with the default flag", 1, 0, {9999, 1, 2}, 1, 1},
  };
  OfferQuality({0, 1, 2}, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    combo_.Clear();
    std::int32_t setting = c.selectedSetting;
    combo_.InitializeWithId(&context_, &setting, 1, 0);
    combo_.RemoveValue(c.removed, &setting);
    std::vector<std::int32_t> values;
    for (int i = 0; i < combo_.GetCount(); ++i) {
      // The flag is masked off so the comparison covers only the values, not which item is the
      // default.
      values.push_back(static_cast<std::int32_t>(combo_.GetItemData(i) & ~kFlag));
    }
    EXPECT_EQ(values, c.valuesLeft);
    EXPECT_EQ(combo_.GetCurSel(), c.selectedAfter);
    EXPECT_EQ(setting, c.settingAfter);
  }
}

// The icon shown next to the combo depends on both devMode_->Color and the selected value. For
// example, setting 0 gives the same resource for colours 0 and 2 but another for colour 1, and the
// unset item (9999) has its own.
TEST_F(OwnComboTest, IconOfTheSelectionByColour) {
  CStatic icon;
  // A static icon control on parent_ that the fill updates whenever the selection changes.
  ASSERT_TRUE(icon.Create(u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(220, 10, 252, 42), &parent_, 1025));
  const auto iconOf = [](int id) { return LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)); };
  OfferQuality({0, 1, 2}, 1);
  const struct {
    std::int32_t color;
    std::int32_t setting;
    int icon;
  } cases[] = {{0, 0, 524}, {1, 0, 525}, {2, 0, 524}, {0, 2, 215}, {1, 2, 290}, {1, 9999, 185}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Color " << c.color << " setting " << c.setting);
    devMode_->Color = c.color;
    std::int32_t setting = c.setting;
    combo_.Clear();
    combo_.InitializeWithIconAndId(&icon, &context_, &setting, 1, 0);
    // Asserting the resource loads keeps a missing icon from passing as two equal null handles.
    ASSERT_NE(iconOf(c.icon), nullptr);
    EXPECT_EQ(icon.GetIcon(), iconOf(c.icon));
  }
  combo_.ShowOptionIcon(kComboId, 77);  // no row: the unknown option's icon
  EXPECT_EQ(icon.GetIcon(), iconOf(133));
  combo_.ShowOptionIcon(option_control::kColourFeel, 1);  // a control without icons
  EXPECT_EQ(icon.GetIcon(), nullptr);
  // After a plain SetCurSel, UpdateIcon recomputes from the current selection and colour. Index 2
  // holds value 1, since the unset item is at 0.
  devMode_->Color = 0;
  combo_.SetCurSel(2);
  combo_.UpdateIcon();
  EXPECT_EQ(icon.GetIcon(), iconOf(522));
}

// context_.description points into the parsed fixture, so the fixture object must outlive every
// fill below.
TEST_F(OwnComboTest, FixtureRotationListFlagsItsDefault) {
  devmode_test::FixtureDescription fixture("colour_model.def");
  context_.description = fixture.get();
  COwnCombo rotation;
  Place(rotation, option_control::kRotation);
  // 12345 is not a listed rotation, so the fill replaces it with the description's RotDef.
  std::int32_t setting = 12345;
  const std::int32_t count = rotation.InitializeWithId(&context_, &setting, 1, 0);
  ASSERT_GT(count, 0);
  EXPECT_EQ(rotation.GetCount(), count);
  EXPECT_EQ(setting, fixture->RotDef);
  int flagged = 0;
  for (int i = 0; i < rotation.GetCount(); ++i) {
    if (rotation.GetItemData(i) & kFlag) {
      ++flagged;
      EXPECT_EQ(static_cast<std::int32_t>(rotation.GetItemData(i) & ~kFlag), fixture->RotDef);
      EXPECT_EQ(rotation.GetCurSel(), i);
    }
  }
  // Exactly one item carries the default flag, and the loop has checked that it holds RotDef and
  // is the selected one.
  EXPECT_EQ(flagged, 1);
}

}  // namespace
