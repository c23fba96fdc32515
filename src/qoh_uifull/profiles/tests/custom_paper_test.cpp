// The simple custom size dialog as its creator uses it: ranges and texts in both units, saving (a new size,
// a turned size, an existing name, a full list of 99, a standard size's name), deleting, showing a saved size,
// the typed and left values brought into range, a printer form, the name handed back at Close, and help.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/custom_paper.h"
#include "profiles/custom_paper_ids.h"
#include "sheet/page_size_embedded.h"
#include "custom_size_file_test_support.h"

namespace {

using custom_size_file_test::ListLines;
using winplat::ui::DialogSession;

// The arguments come as length then width, the reverse of the millimetre helper in the other
// dialog's tests.
CustomSizeEntry Entry(std::u16string name, std::int32_t length, std::int32_t width) {
  CustomSizeEntry entry;
  entry.name = std::move(name);
  entry.length = length;
  entry.width = width;
  return entry;
}

class CustomPaperTest : public custom_size_file_test::CustomSizeDialogTest {
 protected:
  // The fixture's dialog_ is used as the dialog's creator prepares it: metric units, editing
  // allowed, and SizeDefaultsAv at 0, which picks the fixed ranges seen in the first test.
  void SetUp() override {
    CustomSizeDialogTest::SetUp();
    d().SizeDefaultsAv = 0;
    dialog_.m_context = &context_;
    dialog_.m_language = 0;
    dialog_.m_metric = 1;
    dialog_.m_editEnabled = 1;
  }

  // Fill copies into the dialog's array from index 0 and sets the count. Slots past the count keep
  // whatever an earlier Fill left there, and more entries than the array holds are not checked
  // for.
  void Fill(const std::vector<CustomSizeEntry>& sizes) {
    for (std::size_t i = 0; i < sizes.size(); ++i) dialog_.m_sizes[i] = sizes[i];
    dialog_.m_sizeCount = static_cast<std::int32_t>(sizes.size());
  }
  // Each numbered size is 400 long and 300 wide, named "Size 0", "Size 1", and so on.
  void FillNumbered(int count) {
    std::vector<CustomSizeEntry> sizes;
    for (int i = 0; i < count; ++i) sizes.push_back(Entry(u"Size " + winplat::from_utf8(std::to_string(i)), 400, 300));
    Fill(sizes);
  }

  // dialog_ outlives each run, so counts, sizes and m_modified carry from one RunDialog to the
  // next within a test.
  INT_PTR RunDialog(const winplat::ui::DialogScript& script) { return Run(dialog_, script); }

  // The sizes as "name length x width", in list order.
  std::vector<std::string> Sizes() const {
    std::vector<std::string> sizes;
    for (std::int32_t i = 0; i < dialog_.m_sizeCount; ++i) {
      const CustomSizeEntry& size = dialog_.m_sizes[static_cast<std::size_t>(i)];
      // Each line reads length then width: "Poster 800x700" is 800 long and 700 wide.
      sizes.push_back(winplat::to_utf8(size.name) + " " + std::to_string(size.length) + "x" +
                      std::to_string(size.width));
    }
    return sizes;
  }

  // The three fields are typed and then Save is clicked, so one call adds or updates a size.
  static void Save(DialogSession& s, std::u16string_view width, std::u16string_view length, std::u16string_view name) {
    s.type(IDC_CUSTOM_PAPER_WIDTH, width);
    s.type(IDC_CUSTOM_PAPER_LENGTH, length);
    s.type(IDC_CUSTOM_PAPER_NAME, name);
    s.click(IDC_CUSTOM_PAPER_SAVE);
  }

  CCustomPaper dialog_{nullptr};
};

TEST_F(CustomPaperTest, OpensWithTheRangesOfItsUnitAndTheList) {
  struct Case {
    const char* what;
    std::int32_t metric;
    std::int32_t limitsDefined;
    std::u16string widthMin, widthMax, lengthMin, lengthMax, unit, width, length;
  };
  const Case cases[] = {
      {"millimetres, fixed limits", 1, 0, u"[210", u"914]", u"[297", u"15000]", u"mm", u"210", u"297"},
      {"tenths of an inch, fixed limits", 0, 0, u"[83", u"360]", u"[117", u"5905]", u"0.1 in", u"83", u"117"},
      {"millimetres, the description's limits", 1, 1, u"[300", u"914]", u"[400", u"2000]", u"mm", u"300", u"400"},
      {"tenths of an inch, the description's limits", 0, 1, u"[118", u"359]", u"[157", u"787]", u"0.1 in", u"118",
       u"157"},
  };
  // The list is not sorted, so it should show Zebra before Alpha.
  Fill({Entry(u"Zebra", 500, 300), Entry(u"Alpha", 600, 400)});
  // These values give the ranges of the two cases with limitsDefined set: 300 to 914 mm wide and
  // 400 to 2000 mm long.
  d().FWMin = 300;
  d().MaxPlotWidth = 9140;
  d().FLMin = 400;
  d().FLMax = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog_.m_metric = c.metric;
    // Each case changes only the unit and the source of the limits; the list stays the same across
    // runs.
    d().SizeDefaultsAv = c.limitsDefined;
    EXPECT_EQ(RunDialog([&](DialogSession& s) {
                EXPECT_EQ(s.caption(), u"Custom size");
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH_MIN), c.widthMin);
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH_MAX), c.widthMax);
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LENGTH_MIN), c.lengthMin);
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LENGTH_MAX), c.lengthMax);
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH_UNIT), c.unit);
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LENGTH_UNIT), c.unit);
                // The dialog opens with width and length at their ranges' minimums in every case,
                // such as 210 and 297 in millimetres.
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH), c.width);
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LENGTH), c.length);
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_SAVE), u"Save");
                EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LIST_LABEL), u"List");
                EXPECT_EQ(s.text(IDOK), u"Close");
                // The list in its own order, not sorted.
                EXPECT_EQ(ListLines(s, IDC_CUSTOM_PAPER_LIST), (std::vector<std::u16string>{u"Zebra", u"Alpha"}));
                EXPECT_EQ(s.current(IDC_CUSTOM_PAPER_FORMS), 0);
                // Escape ends each run with IDCANCEL.
                s.press_key(VK_ESCAPE);
              }),
              IDCANCEL);
  }
}

TEST_F(CustomPaperTest, SavingKeepsTheLongerSideAsLengthAndUpdatesAnExistingName) {
  Fill({Entry(u"Poster", 900, 600)});
  EXPECT_EQ(RunDialog([&](DialogSession& s) {
              // Typed as 500 wide and 300 long, Wide is stored with length 500 and width 300. It
              // is appended and selected at index 1.
              Save(s, u"500", u"300", u"Wide");
              EXPECT_EQ(ListLines(s, IDC_CUSTOM_PAPER_LIST), (std::vector<std::u16string>{u"Poster", u"Wide"}));
              EXPECT_EQ(s.current(IDC_CUSTOM_PAPER_LIST), 1);
              // Saving under an existing name replaces that entry without asking, and selects it
              // at index 0.
              Save(s, u"700", u"800", u"Poster");
              EXPECT_EQ(s.current(IDC_CUSTOM_PAPER_LIST), 0);
              s.ok();
            }),
            IDOK);
  EXPECT_EQ(Sizes(), (std::vector<std::string>{"Poster 800x700", "Wide 500x300"}));
  EXPECT_EQ(dialog_.m_modified, 1);
  // The name handed back at Close is the last one saved.
  EXPECT_EQ(dialog_.m_name, u"Poster");
}

TEST_F(CustomPaperTest, SavesThatChangeNothingStillMayMarkTheListChanged) {
  struct Case {
    const char* what;
    std::u16string name;
    std::int32_t modified;
  };
  const Case cases[] = {
      {"an empty name", u"", 0},
      {"an existing name with the same size", u"Poster", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill({Entry(u"Poster", 900, 600)});
    // m_modified is reset because dialog_ keeps it from the previous case.
    dialog_.m_modified = 0;
    RunDialog([&](DialogSession& s) {
      // An empty name saves nothing. The same name and size leaves the list as it was, but still
      // marks it changed.
      Save(s, u"600", u"900", c.name);
      s.ok();
    });
    EXPECT_EQ(Sizes(), std::vector<std::string>{"Poster 900x600"});
    EXPECT_EQ(dialog_.m_modified, c.modified);
  }
}

TEST_F(CustomPaperTest, TheListTakesNinetyNineSizes) {
  // With 98 sizes stored, "Last" makes 99, and the next save is refused.
  FillNumbered(98);
  RunDialog([&](DialogSession& s) {
    Save(s, u"300", u"400", u"Last");
    // The answer is queued only now, because the first save shows no box.
    driver().expect_message_box(IDOK);
    Save(s, u"300", u"400", u"One too many");
    EXPECT_EQ(ListLines(s, IDC_CUSTOM_PAPER_LIST).size(), 99u);
    s.ok();
  });
  EXPECT_EQ(dialog_.m_sizeCount, 99);
  EXPECT_EQ(Sizes().back(), "Last 400x300");
  const auto boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Cannot save the custom paper.\nThe maximum number of papers is reached.");
  EXPECT_EQ(boxes[0].caption, u"Attention");
}

TEST_F(CustomPaperTest, ACountBeyondTheArrayIsClamped) {
  const struct {
    std::int32_t count;
    std::size_t shown;
  } cases[] = {{kCustomSizeCapacity + 50, 100u}, {-3, 0u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // All 100 slots are filled, so the clamped count shows real entries.
    FillNumbered(kCustomSizeCapacity);
    dialog_.m_sizeCount = c.count;
    RunDialog([&](DialogSession& s) {
      EXPECT_EQ(ListLines(s, IDC_CUSTOM_PAPER_LIST).size(), c.shown);
      s.ok();
    });
    EXPECT_EQ(dialog_.m_sizeCount, static_cast<std::int32_t>(c.shown));
  }
}

TEST_F(CustomPaperTest, AStandardSizesNameIsRefusedInAnyLetterCase) {
  std::u16string standard;
  CPageSizeEmbedded(&context_, nullptr).GetName(&standard, 0);
  ASSERT_FALSE(standard.empty());
  // Only ASCII capitals are lowered, by adding 32; other characters stay as they are.
  for (char16_t& c : standard) c = (c >= u'A' && c <= u'Z') ? c + 32 : c;
  driver().expect_message_box(IDOK);
  RunDialog([&](DialogSession& s) {
    Save(s, u"300", u"400", standard);
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_NAME), u"");
    EXPECT_TRUE(ListLines(s, IDC_CUSTOM_PAPER_LIST).empty());
    s.ok();
  });
  EXPECT_EQ(dialog_.m_sizeCount, 0);
  const auto boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"A custom size with the same name already exists in the list: Standard page sizes");
}

TEST_F(CustomPaperTest, DeleteNeedsASelectionAndMovesTheFollowingSizesUp) {
  Fill({Entry(u"A", 400, 300), Entry(u"B", 500, 300), Entry(u"C", 600, 300)});
  driver().expect_message_box(IDOK);
  RunDialog([&](DialogSession& s) {
    // With nothing selected, Delete only shows the message, and nothing is marked changed.
    s.click(IDC_CUSTOM_PAPER_DELETE);
    EXPECT_EQ(dialog_.m_modified, 0);
    // Choosing row 1 fills the fields from B, which is 500 long and 300 wide.
    s.choose(IDC_CUSTOM_PAPER_LIST, 1);
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_NAME), u"B");
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH), u"300");
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LENGTH), u"500");
    s.click(IDC_CUSTOM_PAPER_DELETE);
    // C moves up into B's place.
    EXPECT_EQ(ListLines(s, IDC_CUSTOM_PAPER_LIST), (std::vector<std::u16string>{u"A", u"C"}));
    s.ok();
  });
  EXPECT_EQ(Sizes(), (std::vector<std::string>{"A 400x300", "C 600x300"}));
  EXPECT_EQ(dialog_.m_modified, 1);
  const auto boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Please, select the media to delete");
  EXPECT_EQ(boxes[0].caption, u"Attention");
}

TEST_F(CustomPaperTest, TypedAndLeftValuesAreBroughtIntoRange) {
  RunDialog([&](DialogSession& s) {
    s.type(IDC_CUSTOM_PAPER_WIDTH, u"9999");
    // 9999 is above the 914 maximum and is replaced at once.
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH), u"914");
    s.type(IDC_CUSTOM_PAPER_WIDTH, u"150");
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH), u"150");
    s.focus(IDC_CUSTOM_PAPER_NAME);
    // 150 stays while it is being typed and is raised to the 210 minimum only when focus leaves
    // the field.
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH), u"210");
    s.type(IDC_CUSTOM_PAPER_LENGTH, u"99999");
    // 99999 is above 15000 yet stays as typed; only the six-digit 999999 is replaced at once.
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LENGTH), u"99999");
    s.type(IDC_CUSTOM_PAPER_LENGTH, u"999999");
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LENGTH), u"15000");
    s.ok();
  });
}

TEST_F(CustomPaperTest, AChosenFormFillsSizeAndName) {
  RunDialog([&](DialogSession& s) {
    // CB_FINDSTRINGEXACT with -1 searches the whole combo box and returns CB_ERR when A3 is
    // absent, which the assert below catches.
    const auto index = static_cast<int>(
        SendMessageW(s.item(IDC_CUSTOM_PAPER_FORMS), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(u"A3")));
    ASSERT_GE(index, 0);
    s.choose(IDC_CUSTOM_PAPER_FORMS, index);
    // A3 fills its width of 297 and length of 420 together with its name.
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_WIDTH), u"297");
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_LENGTH), u"420");
    EXPECT_EQ(s.text(IDC_CUSTOM_PAPER_NAME), u"A3");
    s.ok();
  });
}

TEST_F(CustomPaperTest, WithoutEditingSaveAndDeleteAreDisabled) {
  dialog_.m_editEnabled = 0;
  RunDialog([&](DialogSession& s) {
    // With m_editEnabled at 0, both buttons are off as soon as the dialog opens.
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_PAPER_SAVE));
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_PAPER_DELETE));
    s.ok();
  });
}

TEST_F(CustomPaperTest, HelpOpensTheTopicOfTheControl) {
  const dialog_test::HelpRow rows[] = {
      {IDC_CUSTOM_PAPER_WIDTH, u"M026376"},  {IDC_CUSTOM_PAPER_LENGTH_MAX, u"M026376"},
      {IDC_CUSTOM_PAPER_LIST, u"M026378"},   {IDC_CUSTOM_PAPER_NAME, u"M026379"},
      {IDC_CUSTOM_PAPER_FORMS, u"M026377"},  {IDC_CUSTOM_PAPER_DELETE, u"M026380"},
      {IDC_CUSTOM_PAPER_SAVE, u""},
  };
  for (const dialog_test::HelpRow& row : rows) {
    SCOPED_TRACE(row.first);
    RunDialog([&](DialogSession& s) {
      AskHelp(s, row.first);
      // Each run is closed with Escape after the help request.
      s.press_key(VK_ESCAPE);
    });
    EXPECT_EQ(ShownTopics(), TopicsOf(row.second));
  }
}

}  // namespace
