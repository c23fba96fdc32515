// The Custom size dialog's size fields: the controls and range labels of each unit, the millimetre fields'
// clamps while typing and on leaving, the inch fields' corrections with "," and "." separators and their
// arrows, and a size taken from a printer form, found by its place in the list whatever the list's text says.

#include <algorithm>
#include <string>
#include <vector>

#include "custom_full_paper_test_support.h"

namespace custom_size_test {
namespace {

using dialog_test::ComboItems;

// Each test runs the Custom size dialog through RunDialog; with no unit set the fields are in
// millimetres, and setting devMode_->UnitsMM to 0 before RunDialog switches them to inches.
class CustomSizeFieldsTest : public CustomFullPaperTest {
 protected:
  // Text put in as a paste puts it: the whole text at once, one change.
  static void Paste(DialogSession& s, int edit, const std::u16string& text) {
    // Focus moves to the field first, so a later s.focus on another control counts as leaving this
    // field, which is when the range clamp runs, as the 40 inch case shows.
    s.focus(edit);
    SetWindowTextW(s.item(edit), text.c_str());
  }
  // Returns the place of the item whose text matches exactly. When none matches, the expectation
  // fails and the result is the item count, one past the last item, which the caller then passes
  // to s.choose.
  static int ItemOf(DialogSession& s, std::u16string_view text) {
    const std::vector<std::u16string> items = ComboItems(s, IDC_CUSTOM_SOURCE);
    const auto found = std::find(items.begin(), items.end(), text);
    EXPECT_NE(found, items.end()) << winplat::to_utf8(text);
    return static_cast<int>(found - items.begin());
  }
};

// With the default millimetre unit only the millimetre controls show. The range labels bracket the
// bounds: width from 210 to 914, length from 297 up to the roll length.
TEST_F(CustomSizeFieldsTest, MillimetreDialogShowsItsControlsAndRanges) {
  RunDialog([&](DialogSession& s) {
    for (const int id :
         {IDC_CUSTOM_WIDTH_MM, IDC_CUSTOM_LENGTH_MM, IDC_CUSTOM_WIDTH_MM_SPIN, IDC_CUSTOM_WIDTH_MM_MAX}) {
      EXPECT_TRUE(s.visible(id)) << id;
    }
    for (const int id : {IDC_CUSTOM_WIDTH_INCH, IDC_CUSTOM_LENGTH_INCH, IDC_CUSTOM_WIDTH_INCH_SPIN,
                         IDC_CUSTOM_LENGTH_INCH_MAX, IDC_CUSTOM_WIDTH_INCH_UNIT}) {
      EXPECT_FALSE(s.visible(id)) << id;
    }
    EXPECT_TRUE(s.visible(IDC_CUSTOM_WIDTH_DASH));
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM_MIN), u"[210");
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM_MAX), u"914]");
    EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_MM_MIN), u"[297");
    EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_MM_MAX), u"roll length]");
    // Both fields start at their lower bounds, 210 by 297.
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM), u"210");
    EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_MM), u"297");
    EXPECT_EQ(s.text(IDC_CUSTOM_SOURCE), u"Custom size");
    s.ok();
  });
}

// A value over the upper bound is cut back while typing, but one under the lower bound is raised
// only when the field is left.
TEST_F(CustomSizeFieldsTest, MillimetreFieldsClampWhileTypingAndOnLeaving) {
  RunDialog([&](DialogSession& s) {
    s.type(IDC_CUSTOM_WIDTH_MM, u"999");
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM), u"999") << "three characters pass while typing";
    // A fourth digit gives 9999, which is cut to the 914 bound at once.
    s.type(IDC_CUSTOM_WIDTH_MM, u"9999");
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM), u"914");
    // 150 stays as typed until focus moves to the name field, and then it becomes the 210 lower
    // bound.
    s.type(IDC_CUSTOM_WIDTH_MM, u"150");
    s.focus(IDC_CUSTOM_NAME);
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM), u"210");
    // Length has no 914 cap: 9999999 is cut to 15000 while typing.
    s.type(IDC_CUSTOM_LENGTH_MM, u"9999999");
    EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_MM), u"15000");
    s.ok();
  });
}

// Runs once in German, whose decimal separator is a comma, and once with language 0, a point. sep
// turns each | in an expected text into that language's separator, so one set of expectations
// covers both.
TEST_F(CustomSizeFieldsTest, InchFieldsTidyWhatIsTypedInEitherSeparator) {
  devMode_->UnitsMM = 0;
  struct Language {
    std::int32_t index;
    std::u16string decimal;
  };
  for (const Language& language : {Language{dialog_test::kGerman, u","}, Language{0, u"."}}) {
    SCOPED_TRACE(language.index);
    devMode_->LanguageIndex = language.index;
    const auto sep = [&](std::u16string text) {
      std::replace(text.begin(), text.end(), u'|', language.decimal[0]);
      return text;
    };
    const std::u16string other = language.decimal == u"," ? u"." : u",";
    RunDialog([&](DialogSession& s) {
      EXPECT_TRUE(s.visible(IDC_CUSTOM_WIDTH_INCH));
      EXPECT_FALSE(s.visible(IDC_CUSTOM_WIDTH_MM));
      // 210 / 25.4 is 8.2677, shown as 8.26, so the hundredths are cut, not rounded. In the same
      // way 914 mm gives 35.98 and 297 mm gives 11.69.
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), sep(u"8|26")) << "210 mm in hundredths of an inch";
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH_MIN), sep(u"[8|26"));
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH_MAX), sep(u"35|98]"));
      EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_INCH), sep(u"11|69"));
      // The other language's separator is typed, and it comes out as this language's.
      s.type(IDC_CUSTOM_WIDTH_INCH, u"8" + other + u"5");
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), sep(u"8|5"));
      // A second separator is dropped, so 8|5|2 becomes 8|52.
      Paste(s, IDC_CUSTOM_WIDTH_INCH, sep(u"8|5|2"));
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), sep(u"8|52"));
      // With nothing before the separator the text is not repaired but replaced as a whole.
      Paste(s, IDC_CUSTOM_WIDTH_INCH, sep(u"|5"));
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), sep(u"8|26")) << "the default text comes back";
      // Digits past two decimals are cut, not rounded: 8|567 gives 8|56.
      Paste(s, IDC_CUSTOM_WIDTH_INCH, sep(u"8|567"));
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), sep(u"8|56"));
      // A leading zero is removed.
      Paste(s, IDC_CUSTOM_WIDTH_INCH, u"09");
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), u"9");
      // Leaving a field brings it into its range, with two decimals.
      Paste(s, IDC_CUSTOM_WIDTH_INCH, u"40");
      s.focus(IDC_CUSTOM_NAME);
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), sep(u"35|98"));
      // The arrows (1 up, -1 down) step by one hundredth and stop at the bounds.
      s.spin(IDC_CUSTOM_WIDTH_INCH_SPIN, 1);
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), sep(u"35|98"));
      s.spin(IDC_CUSTOM_WIDTH_INCH_SPIN, -1);
      EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_INCH), sep(u"35|97"));
      // 11.69 is the length's lower bound, so the down arrow leaves it unchanged and the up arrow
      // adds one hundredth.
      Paste(s, IDC_CUSTOM_LENGTH_INCH, sep(u"11|69"));
      s.spin(IDC_CUSTOM_LENGTH_INCH_SPIN, -1);
      EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_INCH), sep(u"11|69"));
      s.spin(IDC_CUSTOM_LENGTH_INCH_SPIN, 1);
      EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_INCH), sep(u"11|70"));
      s.ok();
    });
  }
}

// Inches typed and saved to the shared list keep the typed hundredths, and the millimetre numbers
// are derived from them.
TEST_F(CustomSizeFieldsTest, InchSizeIsSavedAsTyped) {
  devMode_->UnitsMM = 0;
  RunDialog([&](DialogSession& s) {
    Paste(s, IDC_CUSTOM_WIDTH_INCH, u"8.27");
    Paste(s, IDC_CUSTOM_LENGTH_INCH, u"11.69");
    s.type(IDC_CUSTOM_NAME, u"Letterish");
    s.click(IDC_CUSTOM_SAVE_SHARED);
    s.ok();
  });
  const std::vector<CustomSizeEntry> shared = StoredShared();
  ASSERT_EQ(shared.size(), 1u);
  // 8.27 × 25.4 = 210.058 mm gives 2101 tenths, and 11.69 × 25.4 = 296.926 mm gives 2969, so the
  // tenths are rounded to the nearest. flagWord 1 marks a size entered in inches.
  EXPECT_EQ(shared[0].widthInch, 827);
  EXPECT_EQ(shared[0].lengthInch, 1169);
  EXPECT_EQ(shared[0].width, 2101);
  EXPECT_EQ(shared[0].length, 2969);
  EXPECT_EQ(shared[0].flagWord, 1);
}

// Choosing the A4 printer form fills and locks the millimetre fields and names the size after the
// form. Going back to Custom size unlocks them and restores that name.
TEST_F(CustomSizeFieldsTest, PrinterFormA4FillsTheFieldsAndSavesItsExactSize) {
  RunDialog([&](DialogSession& s) {
    s.choose(IDC_CUSTOM_SOURCE, ItemOf(s, u"System form - A4"));
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM), u"210");
    EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_MM), u"297");
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_WIDTH_MM));
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_LENGTH_MM));
    EXPECT_EQ(s.text(IDC_CUSTOM_NAME), u"A4");
    // The save happens while the form is still chosen, and it goes to the local list.
    s.click(IDC_CUSTOM_SAVE_LOCAL);
    s.choose(IDC_CUSTOM_SOURCE, ItemOf(s, u"Custom size"));
    EXPECT_TRUE(s.enabled(IDC_CUSTOM_WIDTH_MM));
    EXPECT_EQ(s.text(IDC_CUSTOM_NAME), u"Custom size");
    s.ok();
  });
  const std::vector<CustomSizeEntry> local = StoredLocal();
  ASSERT_EQ(local.size(), 1u);
  EXPECT_EQ(local[0].name, u"A4");
  // The form's own size is stored, 2100 by 2970 tenths. Its inches, 827 and 1169, are rounded (210
  // / 25.4 = 8.2677), unlike the cut 8.26 that the inch field shows.
  EXPECT_EQ(local[0].width, 2100);
  EXPECT_EQ(local[0].length, 2970);
  EXPECT_EQ(local[0].widthInch, 827);
  EXPECT_EQ(local[0].lengthInch, 1169);
}

// Neither list text contains A4 or the "System form - " prefix. Selecting item 1 still gives the
// name A4, which shows that the form is found by its place in the list.
TEST_F(CustomSizeFieldsTest, FormIsFoundWhateverTheListShowsForIt) {
  // Limits that keep A4 alone among the forms; the German texts name their ids and hold no hyphen.
  d().MaxPlotWidth = 2100;
  d().FLMax = 297;
  devMode_->LanguageIndex = dialog_test::kGerman;
  RunDialog([&](DialogSession& s) {
    EXPECT_EQ(ComboItems(s, IDC_CUSTOM_SOURCE), (std::vector<std::u16string>{u"de 3101", u"de 6466"}));
    s.choose(IDC_CUSTOM_SOURCE, 1);
    EXPECT_EQ(s.text(IDC_CUSTOM_NAME), u"A4");
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_WIDTH_MM));
    s.ok();
  });
}

}  // namespace
}  // namespace custom_size_test
