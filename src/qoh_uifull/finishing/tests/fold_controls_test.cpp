// The integrated folder's fold combos and length edits on a small kit dialog: the lists by key, selections
// kept over refills and key changes, the program combo's entries, the limits of each length from a
// description, reading, snapping, writing and labelling in both units, the folder's maximum, and the
// program that stands for a set of fold settings.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "finishing/fold_combos.h"
#include "finishing/fold_template.h"
#include "finishing/fold_values.h"
#include "settings/printer_description.h"
#include "ui_test_support.h"

namespace {

// Ids of the three combos; the edits take the kBindingStripEdit, kPacketWidthEdit and
// kPacketHeightEdit ids that the fold rules look up in the dialog, so the controls here must carry
// exactly those ids.
constexpr int kProgramCombo = 3540;
constexpr int kActionCombo = 3541;
constexpr int kMethodCombo = 3542;

// Turns each enum value into "action N" or "method N", so a combo's item texts show which values
// it listed and in what order; the two fixed texts let the program combo's translated entries be
// told apart from its untranslated ones.
class Translator : public IFoldSettingsTranslator, public IFoldProgramTranslator {
 public:
  std::u16string FoldMethodText(INTEGRATED_VORN_FOLD_METHOD method) override {
    return u"method " + winplat::from_utf8(std::to_string(method));
  }
  std::u16string FoldActionText(INTEGRATED_VORN_FOLD_ACTION action) override {
    return u"action " + winplat::from_utf8(std::to_string(action));
  }
  std::u16string CustomEntryText() override { return u"Custom"; }
  std::u16string DefaultEntryText() override { return u"Default"; }
};

class FoldControlsTest : public UiTest {
 protected:
  // Builds a visible popup with the three drop-down combos and the three edits as children, so
  // GetDlgItem on the dialog finds each by id, then fills the printer description that every case
  // below is traced against.
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(dialog_.CreateEx(0, AfxRegisterWndClass(0), u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr));
    const DWORD comboStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
    ASSERT_TRUE(programs_.Create(u"COMBOBOX", u"", comboStyle, CRect(10, 10, 200, 200), &dialog_, kProgramCombo));
    ASSERT_TRUE(actions_.Create(u"COMBOBOX", u"", comboStyle, CRect(10, 40, 200, 200), &dialog_, kActionCombo));
    ASSERT_TRUE(methods_.Create(u"COMBOBOX", u"", comboStyle, CRect(10, 70, 200, 200), &dialog_, kMethodCombo));
    int top = 100;
    // The edits are stacked 30 pixels apart and pushed in this order, so edits_[2] is the height
    // edit.
    for (const int id : {kBindingStripEdit, kPacketWidthEdit, kPacketHeightEdit}) {
      edits_.push_back(std::make_unique<CEdit>());
      ASSERT_TRUE(edits_.back()->Create(u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, top, 100, top + 20),
                                        &dialog_, static_cast<UINT>(id)));
      top += 30;
    }
    // Only the action and method combos get the translator here; the program combo gets it partway
    // through ProgramComboEntries, which is why its first fill shows "<default>" and "<custom>".
    actions_.m_translator = &translator_;
    methods_.m_translator = &translator_;
    description_ = std::make_unique<PrinterDescription>();
    // Zeroing the whole description leaves every limit this setup does not name at 0.
    std::memset(description_.get(), 0, sizeof *description_);
    PrinterDescription& d = *description_;
    // Fields ending in MM are millimetres and those ending in IN tenths of an inch: 4 and 12 are
    // labelled "[0.4 ... 1.2]" below.
    d.MinBindingStripMM = 10, d.MaxBindingStripMM = 30, d.MinBindingStripIN = 4, d.MaxDefBindingStripIN = 12;
    d.DefBindingStripMM = 20;
    d.MinPacketWidthFoldReinforceMM = 180, d.MaxPacketWidthFoldReinforceMM = 220;
    d.MinPacketWidthFoldReinforceIN = 71, d.MaxPacketWidthFoldReinforceIN = 87, d.DefPacketWidthFoldReinforceMM = 210;
    d.MinPacketWidthCompactFoldMM = 150, d.MaxPacketWidthCompactFoldMM = 230;
    d.MinPacketWidthCompactFoldIN = 59, d.MaxPacketWidthCompactFoldIN = 91, d.DefPacketWidthCompactFoldMM = 190;
    d.MinPacketWidthCompactFoldNarrowMM = 100, d.MinPacketWidthCompactFoldNarrowIN = 39;
    d.MinPacketWidthNoReinforceMM = 160, d.MaxPacketWidthNoReinforceMM = 240;
    d.MinPacketWidthNoReinforceIN = 63, d.MaxPacketWidthNoReinforceIN = 94, d.DefPacketWidthNoReinforceMM = 200;
    d.MinPacketWidthNoReinforceFullFoldMM = 170, d.MaxPacketWidthNoReinforceFullFoldMM = 250;
    d.MinPacketWidthNoReinforceFullFoldIN = 67, d.MaxPacketWidthNoReinforceFullFoldIN = 98;
    d.DefPacketWidthNoReinforceFullFoldMM = 400;  // outside its range: an empty edit still reads it
    // Capabilities 39 and 47 offer these two heights as a list; capabilities 3 and 7 offer only
    // 297 mm, which is 117 tenths in inches.
    d.MinPacketHeightMM = 250, d.MaxPacketHeightMM = 400, d.MinPacketHeightIN = 98, d.MaxPacketHeightIN = 157;
    d.DefPacketHeightMM = 297;
  }
  void TearDown() override {
    dialog_.DestroyWindow();
    UiTest::TearDown();
  }

  // Reads every item's text in list order, so a combo's whole contents can be compared with an
  // expected vector in one assertion.
  static std::vector<std::u16string> Items(const CComboBox& combo) {
    std::vector<std::u16string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }
  // Both helpers reach the control through the dialog by id, the same way the fold rules reach the
  // edits.
  void SetText(int id, const std::u16string& text) { dialog_.GetDlgItem(id)->SetWindowText(text.c_str()); }
  std::u16string Text(int id) {
    CString text;
    dialog_.GetDlgItem(id)->GetWindowText(text);
    return std::u16string(text.GetString());
  }

  CWnd dialog_;
  FoldProgramCombo programs_;
  FoldActionComboBox actions_;
  FoldMethodComboBox methods_;
  std::vector<std::unique_ptr<CEdit>> edits_;
  Translator translator_;
  std::unique_ptr<PrinterDescription> description_;
};

using Texts = std::vector<std::u16string>;

// Action lists per capability key: only keys with a row in the action table list anything, matched
// exactly, so 63, 0, 1 and 9999 list nothing while 47 lists three actions.
TEST_F(FoldControlsTest, FoldActionsByFolderCapabilities) {
  struct Case {
    unsigned long key;
    Texts items;
  };
  const Case cases[] = {
      {3, {u"action 0"}},
      {19, {u"action 0"}},
      {7, {u"action 0", u"action 1"}},
      {39, {u"action 0", u"action 1"}},
      {15, {u"action 0", u"action 1", u"action 2"}},
      {47, {u"action 0", u"action 1", u"action 2"}},
      {0, {}},
      {1, {}},
      {9999, {}},
      {63, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    actions_.m_key = c.key;
    actions_.Fill();
    EXPECT_EQ(Items(actions_), c.items);
    // Nothing selected yet reads as 0; the last value selects itself, an absent one the first item.
    EXPECT_EQ(actions_.GetSelectedValue(), 0);
    actions_.SelectValue(VORN_FOLD_ACTION_FOLD_AND_REINFORCE);
    // Only the three-action keys list fold and reinforce, at index 2; elsewhere selecting it falls
    // back to the first item, value 0, and an empty list keeps no selection, -1.
    const bool hasReinforce = c.items.size() == 3;
    EXPECT_EQ(actions_.GetSelectedValue(), hasReinforce ? VORN_FOLD_ACTION_FOLD_AND_REINFORCE : 0);
    EXPECT_EQ(actions_.GetCurSel(), c.items.empty() ? -1 : (hasReinforce ? 2 : 0));
  }
}

// Method lists per fold action: every action from none to full fold lists methods 0, 2 and 3, with
// 1 never appearing; fold and reinforce lists only 2, and action 5, having no row, lists nothing.
TEST_F(FoldControlsTest, FoldMethodsFollowTheFoldAction) {
  struct Case {
    INTEGRATED_VORN_FOLD_ACTION key;
    Texts items;
  };
  const Texts every = {u"method 0", u"method 2", u"method 3"};
  const Case cases[] = {
      {VORN_FOLD_ACTION_NONE, every},
      {VORN_FOLD_ACTION_FIRST_FOLD_ONLY, every},
      {VORN_FOLD_ACTION_FULL_FOLD, every},
      {VORN_FOLD_ACTION_FOLD_AND_REINFORCE, {u"method 2"}},
      {static_cast<INTEGRATED_VORN_FOLD_ACTION>(5), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    methods_.m_key = c.key;
    methods_.Fill();
    EXPECT_EQ(Items(methods_), c.items);
  }

  // From full fold to fold and reinforce only "With same size back" stays, and stays selected on the way back.
  methods_.m_key = VORN_FOLD_ACTION_FULL_FOLD;
  methods_.Fill();
  methods_.SelectValue(VORN_FOLD_METHOD_BINDING_EDGE);
  EXPECT_EQ(methods_.GetSelectedValue(), VORN_FOLD_METHOD_BINDING_EDGE);
  // Binding edge is not in the fold-and-reinforce list, so the selection falls to its only entry,
  // same size back, and that becomes the kept value: going back to full fold restores same size
  // back, not binding edge.
  methods_.SetKey(VORN_FOLD_ACTION_FOLD_AND_REINFORCE);
  EXPECT_EQ(Items(methods_), Texts{u"method 2"});
  EXPECT_EQ(methods_.GetSelectedValue(), VORN_FOLD_METHOD_SAME_SIZE_BACK);
  methods_.SetKey(VORN_FOLD_ACTION_FULL_FOLD);
  EXPECT_EQ(Items(methods_), every);
  EXPECT_EQ(methods_.GetSelectedValue(), VORN_FOLD_METHOD_SAME_SIZE_BACK);
  // A kept value survives a key change and a refill.
  methods_.SelectValue(VORN_FOLD_METHOD_BINDING_EDGE);
  // First fold only also lists binding edge, so the kept value is found again; in the list 0, 2, 3
  // it sits at index 2.
  methods_.SetKey(VORN_FOLD_ACTION_FIRST_FOLD_ONLY);
  EXPECT_EQ(methods_.GetSelectedValue(), VORN_FOLD_METHOD_BINDING_EDGE);
  methods_.Refill();
  EXPECT_EQ(methods_.GetSelectedValue(), VORN_FOLD_METHOD_BINDING_EDGE);
  EXPECT_EQ(methods_.GetCurSel(), 2);
  // A key without a row empties the list.
  methods_.SetKey(static_cast<INTEGRATED_VORN_FOLD_ACTION>(5));
  EXPECT_EQ(methods_.GetCount(), 0);
  // With nothing listed, the selected value reads 0, as it does before the first fill.
  EXPECT_EQ(methods_.GetSelectedValue(), 0);
}

// IndexOfValue gives 0 both for a value missing from a row (compact under fold and reinforce) and
// for a key without a row (7); ValueAtIndex gives 0 for an index outside 0..count-1 and for a key
// without a row (46).
TEST_F(FoldControlsTest, TableLookups) {
  EXPECT_EQ(FoldActionEnumCombo::FindRow(8), nullptr);
  ASSERT_NE(FoldActionEnumCombo::FindRow(15), nullptr);
  // Key 15's row holds three actions, matching the three items Fill listed for it.
  EXPECT_EQ(FoldActionEnumCombo::FindRow(15)->count, 3);
  EXPECT_EQ(FoldMethodEnumCombo::IndexOfValue(VORN_FOLD_ACTION_FULL_FOLD, VORN_FOLD_METHOD_BINDING_EDGE), 2);
  EXPECT_EQ(FoldMethodEnumCombo::IndexOfValue(VORN_FOLD_ACTION_FOLD_AND_REINFORCE, VORN_FOLD_METHOD_COMPACT), 0);
  EXPECT_EQ(
      FoldMethodEnumCombo::IndexOfValue(static_cast<INTEGRATED_VORN_FOLD_ACTION>(7), VORN_FOLD_METHOD_BINDING_EDGE), 0);
  EXPECT_EQ(FoldMethodEnumCombo::ValueAtIndex(VORN_FOLD_ACTION_NONE, 1), VORN_FOLD_METHOD_SAME_SIZE_BACK);
  EXPECT_EQ(FoldMethodEnumCombo::ValueAtIndex(VORN_FOLD_ACTION_NONE, 3), 0);
  EXPECT_EQ(FoldMethodEnumCombo::ValueAtIndex(VORN_FOLD_ACTION_NONE, -1), 0);
  EXPECT_EQ(FoldActionEnumCombo::ValueAtIndex(47, 2), VORN_FOLD_ACTION_FOLD_AND_REINFORCE);
  EXPECT_EQ(FoldActionEnumCombo::ValueAtIndex(46, 0), 0);
}

// Without a translator, Fill still adds one item per action in the row (two for key 7), each with
// empty text.
TEST_F(FoldControlsTest, FoldActionWithoutTranslatorListsEmptyTexts) {
  FoldActionComboBox bare;
  ASSERT_TRUE(
      bare.Create(u"COMBOBOX", u"", WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(0, 0, 10, 10), &dialog_, 99));
  bare.m_key = 7;
  bare.Fill();
  EXPECT_EQ(Items(bare), (Texts{u"", u""}));
}

// Fresh templates with only a name set; names may repeat, and the program combo lists each one as
// given.
std::vector<std::unique_ptr<IFoldTemplate>> Programs(const std::vector<std::u16string>& names) {
  std::vector<std::unique_ptr<IFoldTemplate>> programs;
  for (const std::u16string& name : names) {
    programs.emplace_back(CreateFoldTemplate());
    programs.back()->SetName(name);
  }
  return programs;
}

// Borrowed raw pointers for the Fill and Refill calls; the vector of unique_ptrs keeps ownership
// and must outlive them.
std::vector<IFoldTemplate*> Array(const std::vector<std::unique_ptr<IFoldTemplate>>& programs) {
  std::vector<IFoldTemplate*> array;
  for (const auto& program : programs) array.push_back(program.get());
  return array;
}

// The two outputs of GetSelection as one comparable value; PrintTo below lets gtest show a
// mismatch as kind/index.
struct Selection {
  FoldProgramEntry kind;
  int index;
  bool operator==(const Selection&) const = default;
};

void PrintTo(const Selection& s, std::ostream* out) { *out << static_cast<int>(s.kind) << '/' << s.index; }

// Program combo layout: the default entry first, then one item per non-null program in array
// order, then the custom entry last, so program i sits at combo index i + 1.
TEST_F(FoldControlsTest, ProgramComboEntries) {
  const auto selection = [this] {
    Selection s{};
    programs_.GetSelection(s.kind, s.index);
    return s;
  };
  // With no translator and no programs, only the two built-in texts are listed; the default entry
  // starts selected, and the index comes back 0 for both built-in entries.
  programs_.Fill(nullptr, 0);
  EXPECT_EQ(Items(programs_), (Texts{u"<default>", u"<custom>"}));
  EXPECT_EQ(selection(), (Selection{FoldProgramEntry::defaultEntry, 0}));
  programs_.SetCurSel(1);
  EXPECT_EQ(selection(), (Selection{FoldProgramEntry::custom, 0}));

  programs_.m_translator = &translator_;
  const auto three = Programs({u"A", u"B", u"A"});
  std::vector<IFoldTemplate*> array = Array(three);
  // Custom was selected before this refill and stays selected, though three programs now sit in
  // front of it; duplicate names are each listed.
  programs_.Refill(array.data(), 3);
  EXPECT_EQ(Items(programs_), (Texts{u"Default", u"A", u"B", u"A", u"Custom"}));
  EXPECT_EQ(programs_.m_programCount, 3);
  EXPECT_EQ(selection(), (Selection{FoldProgramEntry::custom, 0}));
  programs_.Select(FoldProgramEntry::program, 2);
  EXPECT_EQ(programs_.GetCurSel(), 3);
  EXPECT_EQ(selection(), (Selection{FoldProgramEntry::program, 2}));

  // Fewer programs: the third is gone, its values stay as custom ones.
  const auto one = Programs({u"C"});
  array = Array(one);
  // Program 2 no longer exists after refilling with one program, so the selection turns into
  // custom.
  programs_.Refill(array.data(), 1);
  EXPECT_EQ(Items(programs_), (Texts{u"Default", u"C", u"Custom"}));
  EXPECT_EQ(selection(), (Selection{FoldProgramEntry::custom, 0}));
  programs_.Select(FoldProgramEntry::program, 0);
  // A program index that still exists survives the refill.
  programs_.Refill(array.data(), 1);
  EXPECT_EQ(selection(), (Selection{FoldProgramEntry::program, 0}));
  // For the default entry the given index is dropped and 0 is reported.
  programs_.Select(FoldProgramEntry::defaultEntry, 5);
  EXPECT_EQ(selection(), (Selection{FoldProgramEntry::defaultEntry, 0}));

  // Null entries are not listed; the custom entry stays last.
  IFoldTemplate* withNull[] = {nullptr, one[0].get()};
  // The null entry takes no item, so custom lands at index 2, right after the one listed program.
  programs_.Fill(withNull, 2);
  EXPECT_EQ(Items(programs_), (Texts{u"Default", u"C", u"Custom"}));
  programs_.Select(FoldProgramEntry::custom, 0);
  EXPECT_EQ(programs_.GetCurSel(), 2);
}

// Packet width class per capability key, action and method, each class picking one set of width
// limits in the description. Action 2 gives class 0 under both 15 and 3; action 0 with method 3
// gives class 4 under 7 but class 3 under 19; action 0 with method 0 gives class 2 under 19 and
// class 1 under 3, which an unknown action also reaches.
TEST_F(FoldControlsTest, PacketWidthClasses) {
  struct Case {
    unsigned long capabilities;
    int action;
    int method;
    int widthClass;
  };
  const Case cases[] = {
      {15, 2, 2, 0},   {3, 2, 0, 0},  {7, 1, 0, 4},  {7, 0, 3, 4}, {3, 0, 2, 3},
      {3, 0, 9999, 3}, {19, 0, 3, 3}, {19, 0, 0, 2}, {3, 0, 0, 1}, {3, 9999, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capabilities << ' ' << c.action << ' ' << c.method);
    EXPECT_EQ(FoldValueRules(description_.get(), c.capabilities).GetPacketWidthClass(c.action, c.method), c.widthClass);
  }
}

// Each constraint holds kind, unit, count or minimum, first entry or maximum, second entry,
// default, and the default's unit. Kind 1 rows are ranges labelled "[min ... max]" and kind 0 rows
// are lists of count entries; limits follow the requested unit, while the default stays in
// millimetres with unit 0.
TEST_F(FoldControlsTest, ConstraintsFromTheDescription) {
  struct Case {
    const char* name;
    unsigned long capabilities;
    int unit;
    int action;
    int method;
    int id;
    FoldValueConstraint constraint;
    std::u16string label;
  };
  // Width class 2 takes its minimum from the narrow compact field (100) and its maximum and
  // default from the compact fields (230, 190); the fixed inch height 117 is 297 mm, 116.93
  // tenths, rounded.
  const Case cases[] = {
      {"strip, mm", 3, 0, 0, 0, kBindingStripEdit, {1, 0, 10, 30, 0, 20, 0}, u"[10 ... 30]"},
      {"strip, inch", 3, 1, 0, 0, kBindingStripEdit, {1, 1, 4, 12, 0, 20, 0}, u"[0.4 ... 1.2]"},
      {"width class 0", 15, 0, 2, 2, kPacketWidthEdit, {1, 0, 180, 220, 0, 210, 0}, u"[180 ... 220]"},
      {"width class 1", 3, 1, 0, 0, kPacketWidthEdit, {1, 1, 59, 91, 0, 190, 0}, u"[5.9 ... 9.1]"},
      {"width class 2", 19, 0, 0, 0, kPacketWidthEdit, {1, 0, 100, 230, 0, 190, 0}, u"[100 ... 230]"},
      {"width class 3", 3, 0, 0, 3, kPacketWidthEdit, {1, 0, 160, 240, 0, 200, 0}, u"[160 ... 240]"},
      {"width class 4", 7, 1, 1, 0, kPacketWidthEdit, {1, 1, 67, 98, 0, 400, 0}, u"[6.7 ... 9.8]"},
      {"height, fixed, mm", 7, 0, 1, 0, kPacketHeightEdit, {0, 0, 1, 297, 0, 297, 0}, u"[297]"},
      {"height, fixed, inch", 7, 1, 1, 0, kPacketHeightEdit, {0, 1, 1, 117, 0, 297, 0}, u"[11.7]"},
      {"height, switchable, mm", 39, 0, 1, 0, kPacketHeightEdit, {0, 0, 2, 250, 400, 297, 0}, u"[250, 400]"},
      {"height, switchable, inch", 47, 1, 1, 0, kPacketHeightEdit, {0, 1, 2, 98, 157, 297, 0}, u"[9.8, 15.7]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FoldValueRules rules(description_.get(), c.capabilities);
    const FoldValueConstraint constraint = c.id == kBindingStripEdit ? rules.GetBindingStripConstraint(c.unit)
                                           : c.id == kPacketWidthEdit
                                               ? rules.GetPacketWidthConstraint(c.unit, c.action, c.method)
                                               : rules.GetPacketHeightConstraint(c.unit);
    // memcmp checks all seven fields of the constraint against the expected row at once.
    EXPECT_EQ(0, std::memcmp(&constraint, &c.constraint, sizeof constraint));
    EXPECT_EQ(utf8(FoldValueRules::FormatConstraint(constraint)), utf8(c.label));
  }
  // An empty list formats as "[]" and an unknown kind as an empty string; FormatFoldValue shows
  // unit 1 values as tenths with one decimal (82 as "8.2") and returns nothing for an unknown
  // unit.
  EXPECT_EQ(FoldValueRules::FormatConstraint({0, 0, 0, 1, 2, 0, 0}), u"[]");
  EXPECT_EQ(FoldValueRules::FormatConstraint({5, 0, 0, 1, 2, 0, 0}), u"");
  EXPECT_EQ(FoldValueRules::FormatFoldValue(82, 1), u"8.2");
  EXPECT_EQ(FoldValueRules::FormatFoldValue(-5, 0), u"-5");
  EXPECT_EQ(FoldValueRules::FormatFoldValue(82, 2), u"");
  // Without a description every limit is 0.
  const FoldValueConstraint none = FoldValueRules(nullptr, 47).GetPacketWidthConstraint(0, 1, 0);
  EXPECT_EQ(none.countOrMinimum, 0);
  EXPECT_EQ(none.firstOrMaximum, 0);
  EXPECT_EQ(FoldValueRules(nullptr, 47).GetPacketHeightConstraint(0).firstOrMaximum, 297);
}

// ReadFoldValue parses the edit in the given unit and snaps it into the field's constraint, except
// that an empty edit yields the unsnapped default converted to that unit; WriteFoldValue snaps
// again and formats. For example, "12" in inches is 120 tenths, clamped to class 1's 91, and an
// empty class 4 width reads its 400 mm default, written as the 250 maximum; in inches that default
// is 157 tenths, written as 98.
TEST_F(FoldControlsTest, ReadingAndWritingEdits) {
  struct Case {
    const char* name;
    unsigned long capabilities;
    int unit;
    int action;
    int method;
    int id;
    std::u16string typed;
    int read;
    std::u16string written;
  };
  // Switchable heights snap to the nearer of 250 and 400, and 325, 75 from each, goes to 250;
  // "wide" parses as 0 and clamps to the strip minimum of 10.
  const Case cases[] = {
      {"inches read as tenths", 3, 1, 0, 0, kPacketWidthEdit, u"8.27", 82, u"8.2"},
      {"whole millimetres", 3, 0, 0, 0, kPacketWidthEdit, u"210", 210, u"210"},
      {"millimetre decimals dropped", 3, 0, 0, 0, kPacketWidthEdit, u"210.7", 210, u"210"},
      {"below the range", 3, 0, 0, 0, kPacketWidthEdit, u"20", 150, u"150"},
      {"above the range", 3, 1, 0, 0, kPacketWidthEdit, u"12", 91, u"9.1"},
      {"not a number", 3, 0, 0, 0, kBindingStripEdit, u"wide", 10, u"10"},
      {"empty width: class default, unclamped", 7, 0, 1, 0, kPacketWidthEdit, u"", 400, u"250"},
      {"empty width in inches: default converted", 7, 1, 1, 0, kPacketWidthEdit, u"", 157, u"9.8"},
      {"empty strip", 7, 1, 1, 0, kBindingStripEdit, u"", 7, u"0.7"},
      {"fixed height", 7, 0, 1, 0, kPacketHeightEdit, u"300", 297, u"297"},
      {"fixed height in inches", 7, 1, 1, 0, kPacketHeightEdit, u"1", 117, u"11.7"},
      {"switchable height, nearer value", 39, 0, 1, 0, kPacketHeightEdit, u"380", 400, u"400"},
      {"switchable height, tie to the minimum", 39, 0, 1, 0, kPacketHeightEdit, u"325", 250, u"250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FoldValueRules rules(description_.get(), c.capabilities);
    SetText(c.id, c.typed);
    const int read = rules.ReadFoldValue(dialog_, c.id, c.unit, c.action, c.method);
    EXPECT_EQ(read, c.read);
    rules.WriteFoldValue(dialog_, c.id, read, c.unit, c.action, c.method);
    EXPECT_EQ(utf8(Text(c.id)), utf8(c.written));
  }
  const FoldValueRules rules(description_.get(), 7);
  // An id that names a combo rather than an edit reads -1, and writing to it adds nothing to the
  // combo's list.
  EXPECT_EQ(rules.ReadFoldValue(dialog_, kProgramCombo, 0, 1, 0), -1);
  rules.WriteFoldValue(dialog_, kProgramCombo, 5, 0, 1, 0);
  EXPECT_EQ(Items(programs_), Texts{});
  // With the height edit destroyed, its id finds no control: reading gives -1, and the write call
  // must still return.
  edits_[2]->DestroyWindow();
  EXPECT_EQ(rules.ReadFoldValue(dialog_, kPacketHeightEdit, 0, 1, 0), -1);
  rules.WriteFoldValue(dialog_, kPacketHeightEdit, 5, 0, 1, 0);
}

// ValidateFoldValues reads, snaps and rewrites all three edits for action 1, method 0; under
// capability 7 it also cuts the strip so that width plus strip stays within a folder maximum. That
// maximum is 230 in millimetres: 215 + 25 leaves 15 for the strip, and 228 + 25 leaves 2, which is
// raised to the strip minimum of 10; in inches it is 91 tenths, so 85 + 12 becomes 85 + 6.
TEST_F(FoldControlsTest, ValidationKeepsWidthAndStripWithinTheFolder) {
  struct Case {
    const char* name;
    unsigned long capabilities;
    int unit;
    std::u16string strip, width, height;
    std::u16string stripAfter, widthAfter, heightAfter;
  };
  // Under capability 3 there is no maximum, so 220 + 30 stands; an empty inch width there reads 74
  // tenths, which is 190 mm truncated, and "abc" or "5" for the height become the fixed 297 mm.
  const Case cases[] = {
      {"full fold: 200 + 40 mm becomes 200 + 30", 7, 0, u"40", u"200", u"297", u"30", u"200", u"297"},
      {"full fold: the cut strip clamped into its range", 7, 0, u"25", u"215", u"297", u"15", u"215", u"297"},
      {"full fold: the cut strip below its minimum", 7, 0, u"25", u"228", u"297", u"10", u"228", u"297"},
      {"full fold: within the maximum", 7, 0, u"30", u"200", u"297", u"30", u"200", u"297"},
      {"full fold in inches: 91 tenths", 7, 1, u"1.2", u"8.5", u"", u"0.6", u"8.5", u"11.7"},
      {"no full fold: no maximum", 3, 0, u"30", u"220", u"5", u"30", u"220", u"297"},
      {"every edit formatted and snapped", 3, 1, u"0.45", u"", u"abc", u"0.4", u"7.4", u"11.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(kBindingStripEdit, c.strip);
    SetText(kPacketWidthEdit, c.width);
    SetText(kPacketHeightEdit, c.height);
    FoldValueRules(description_.get(), c.capabilities).ValidateFoldValues(dialog_, c.unit, 1, 0);
    EXPECT_EQ(utf8(Text(kBindingStripEdit)), utf8(c.stripAfter));
    EXPECT_EQ(utf8(Text(kPacketWidthEdit)), utf8(c.widthAfter));
    EXPECT_EQ(utf8(Text(kPacketHeightEdit)), utf8(c.heightAfter));
  }
}

// Template widths, heights and strips are in hundredths of a millimetre: 19000 is the 190 mm the
// settings below compare against.
std::unique_ptr<IFoldTemplate> MakeTemplate(int operation, int method, int width, int height, int option, int strip) {
  std::unique_ptr<IFoldTemplate> program(CreateFoldTemplate());
  program->SetFoldOperation(operation);
  program->SetFoldMethod(method);
  program->SetFoldPackageWidth(width);
  program->SetFoldPackageHeight(height);
  program->SetFoldOption(option);
  program->SetFoldBindingStripWidth(strip);
  return program;
}

// FindMatchingProgram returns the index of the first program whose values, snapped under the
// capability key and taken in the given unit, equal the settings, or -1 when none does.
TEST_F(FoldControlsTest, MatchingPrograms) {
  std::vector<std::unique_ptr<IFoldTemplate>> list;
  list.push_back(MakeTemplate(0, 0, 19000, 0, 0, 0));         // first fold, compact, 190 mm
  list.push_back(MakeTemplate(1, 2, 35000, 29700, 0, 2500));  // full fold, binding strip 25 mm, 350 mm snaps to 250
  list.push_back(MakeTemplate(1, 1, 21000, 29700, 1, 0));     // fold and reinforce, same size back, 210 mm
  list.push_back(MakeTemplate(1, 2, 35000, 29700, 0, 2500));  // the same as the second
  const std::vector<IFoldTemplate*> array = Array(list);
  struct Case {
    const char* name;
    unsigned long capabilities;
    int unit;
    FoldProgramSettings settings;
    int match;
  };
  // Operation 1 with option 1 becomes action 2, and methods 1 and 2 become 2 and 3. In inches,
  // program 2's 210 mm and 297 mm compare as 82 and 117 tenths; for first fold, the height 5 and
  // strip 3 are not compared, and a default-size request matches none of these programs.
  const Case cases[] = {
      {"first fold only", 7, 0, {0, 0, 0, 190, 0, 0}, 0},
      {"a width that snaps to the same value", 7, 0, {1, 3, 0, 250, 297, 25}, 1},
      {"the first of two equal programs", 7, 0, {1, 3, 0, 250, 297, 25}, 1},
      {"another strip", 7, 0, {1, 3, 0, 250, 297, 20}, -1},
      {"fold and reinforce", 15, 0, {2, 2, 0, 210, 297, 0}, 2},
      {"in inches", 15, 1, {2, 2, 0, 82, 117, 0}, 2},
      {"in inches, first fold", 7, 1, {0, 0, 0, 74, 5, 3}, 0},
      {"the default packet size", 7, 0, {0, 0, 1, 0, 0, 0}, -1},
      {"no such action", 7, 0, {9999, 0, 0, 190, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FoldValueRules rules(description_.get(), c.capabilities);
    EXPECT_EQ(rules.FindMatchingProgram(array.data(), static_cast<int>(array.size()), c.settings, c.unit), c.match);
  }
  const FoldValueRules rules(description_.get(), 7);
  // A null array or a count of 0 finds nothing, whatever the settings.
  EXPECT_EQ(rules.FindMatchingProgram(nullptr, 4, {0, 0, 0, 190, 0, 0}, 0), -1);
  EXPECT_EQ(rules.FindMatchingProgram(array.data(), 0, {0, 0, 0, 190, 0, 0}, 0), -1);
}

}  // namespace
