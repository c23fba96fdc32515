// The custom size warnings: the replace question's texts in both units and its answers, and the three lists
// of an import's sizes that were not added, each showing its own status only, sorted, in both units.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/printer_helpers.h"
#include "profiles/custom_size_warnings.h"
#include "profiles/custom_size_warnings_ids.h"
#include "custom_size_file_test_support.h"

namespace {

using custom_size_file_test::ListLines;
using custom_size_file_test::Record;
using winplat::ui::DialogSession;

// Runs the warning dialogs against the base fixture's context and printer; each helper ends its
// dialog through a script and returns what it read.
class CustomSizeWarningsTest : public custom_size_file_test::CustomSizeDialogTest {
 protected:
  // Reads the end-user name the way the dialogs do, so expected list labels can embed it.
  std::u16string UserName() {
    CString name;
    GetEndUserNameText(printer_, name);
    return name.str();
  }

  // The question about replacing `existing` by `replacement`; the script answers it.
  std::int32_t Ask(std::int32_t sharedList, const CustomSizeRecord& existing, const CustomSizeRecord& replacement,
                   const winplat::ui::DialogScript& script, INT_PTR expected) {
    // The question gets both records as entries and no parent; Run returns the end code, checked
    // against expected, and the replace choice is read afterwards.
    CCustomSizeExists question(sharedList, FromCustomSizeRecord(existing), FromCustomSizeRecord(replacement), nullptr);
    question.SetContext(&context_);
    EXPECT_EQ(Run(question, script), expected);
    return question.IsReplaceChosen();
  }

  // Opens one import warning over the list, checks its caption and any given control texts, copies
  // the lines of the list control, then presses OK; every warning must end with IDOK.
  template <class Warning>
  std::vector<std::u16string> Lines(const CustomSizeImportList& import, int list,
                                    std::vector<std::pair<int, std::u16string>> texts = {}) {
    Warning warning(&import, nullptr);
    warning.SetContext(&context_);
    std::vector<std::u16string> lines;
    EXPECT_EQ(Run(warning,
                  [&](DialogSession& s) {
                    EXPECT_EQ(s.caption(), u"Warning");
                    for (const auto& [id, text] : texts) EXPECT_EQ(s.text(id), text) << id;
                    lines = ListLines(s, list);
                    s.ok();
                  }),
              IDOK);
    return lines;
  }

  // Sizes of every status, in an order that is not the sorted one.
  static CustomSizeImportList Import() {
    CustomSizeImportList import;
    // Three rejected sizes, one with a taken name, one accepted and two for a full local list, out
    // of name order so sorting shows; Record takes length, width, length and width in inches.
    const ImportedCustomSize sizes[] = {
        {Record(u"Poster", 9000, 6000, 3543, 2362), ImportStatus::Rejected},
        {Record(u"Banner", 11000, 805, 1100, 805), ImportStatus::Rejected},
        {Record(u"Tiny", 20, 5, 1, 1), ImportStatus::Rejected},
        {Record(u"A4", 2970, 2100, 1169, 826), ImportStatus::NameTaken},
        {Record(u"Kept", 3000, 2000, 1181, 787), ImportStatus::Accepted},
        {Record(u"Zeta", 4000, 3000, 1574, 1181), ImportStatus::LocalListFull},
        {Record(u"Alpha", 5000, 3000, 1968, 1181), ImportStatus::LocalListFull},
    };
    // count advances with each copy, so after the loop it equals the seven entries filled.
    for (const ImportedCustomSize& size : sizes) import.entries[static_cast<std::size_t>(import.count++)] = size;
    return import;
  }
};

TEST_F(CustomSizeWarningsTest, QuestionNamesTheListAndBothSizes) {
  struct Case {
    const char* what;
    std::int32_t sharedList;
    std::int32_t metric;
    std::u16string list, existingSize, newSize;
  };
  const std::u16string user = UserName();
  // The local label ends with the user name and a space, the shared one with a space; millimetres
  // show width first and cut tenths down, so 2109 and 2979 show as 210x297.
  const Case cases[] = {
      {"local, millimetres", 0, 1, u"Local page sizes for " + user + u" ", u"(210x297) mm", u"(1100x805) mm"},
      {"shared, millimetres", 1, 1, u"Shared page sizes ", u"(210x297) mm", u"(1100x805) mm"},
      // Whole inches show without decimals; the thousands are grouped.
      {"local, inches", 0, 0, u"Local page sizes for " + user + u" ", u"(8.26x11.69) inch", u"(11x1 805) inch"},
  };
  const CustomSizeRecord existing = Record(u"Drawing", 2979, 2109, 1169, 826);
  // In inches the replacement's widthInch 1100 shows as 11 and its lengthInch 180500 as "1 805",
  // while the existing 826 and 1169 keep their decimals.
  const CustomSizeRecord replacement = Record(u"Drawing", 8050, 11000, 180500, 1100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The unit follows UnitsMM of the fixture's device mode, set before each question opens.
    devMode_->UnitsMM = c.metric;
    Ask(c.sharedList, existing, replacement,
        [&](DialogSession& s) {
          EXPECT_EQ(s.caption(), u"Warning");
          EXPECT_EQ(s.text(IDC_CUSTOM_EXISTS_SAME_NAME), u"A custom size with the same name already exists in the list:");
          EXPECT_EQ(s.text(IDC_CUSTOM_EXISTS_LIST), c.list);
          EXPECT_EQ(s.text(IDC_CUSTOM_EXISTS_REPLACE), u"Would you like to replace the existing size");
          EXPECT_EQ(s.text(IDC_CUSTOM_EXISTS_WITH), u"with this one?");
          EXPECT_EQ(s.text(IDC_CUSTOM_EXISTS_OLD_NAME), u"Drawing");
          EXPECT_EQ(s.text(IDC_CUSTOM_EXISTS_OLD_SIZE), c.existingSize);
          EXPECT_EQ(s.text(IDC_CUSTOM_EXISTS_NEW_NAME), u"Drawing");
          EXPECT_EQ(s.text(IDC_CUSTOM_EXISTS_NEW_SIZE), c.newSize);
          // No ends the question with IDCANCEL in every case.
          s.click(IDNO);
        },
        IDCANCEL);
  }
}

TEST_F(CustomSizeWarningsTest, OnlyYesChoosesToReplace) {
  const CustomSizeRecord size = Record(u"Drawing", 2970, 2100);
  // Only Yes sets the replace choice and ends with IDOK; No and Escape both end with IDCANCEL and
  // leave it 0.
  EXPECT_EQ(Ask(0, size, size, [](DialogSession& s) { s.click(IDYES); }, IDOK), 1);
  EXPECT_EQ(Ask(0, size, size, [](DialogSession& s) { s.click(IDNO); }, IDCANCEL), 0);
  EXPECT_EQ(Ask(0, size, size, [](DialogSession& s) { s.press_key(VK_ESCAPE); }, IDCANCEL), 0);
}

TEST_F(CustomSizeWarningsTest, EachListShowsItsOwnSizesSortedInMillimetres) {
  const CustomSizeImportList import = Import();
  // Each warning lists only its own status, sorted by name: rejected sizes, the taken name, the
  // full-list sizes; the accepted "Kept" is in none. Tenths are cut down with width first, so
  // Banner's 805 and 11000 give 80x1100 and Tiny's 5 and 20 give 0x2.
  EXPECT_EQ(Lines<CCustomSizeValidity>(import, IDC_CUSTOM_WARNING_LIST,
                                       {{IDC_CUSTOM_WARNING_NOT_ADDED, u"The custom page sizes below cannot be added."},
                                        {IDC_CUSTOM_WARNING_OUT_OF_RANGE, u"The sizes are out of range."}}),
            (std::vector<std::u16string>{u"Banner (80x1100) mm", u"Poster (600x900) mm", u"Tiny (0x2) mm"}));
  EXPECT_EQ(Lines<CCustomSizeShStExist>(import, IDC_CUSTOM_WARNING_LIST,
                                        {{IDC_CUSTOM_WARNING_ALREADY_EXIST, u"They already exist in one of the lists:"},
                                         {IDC_CUSTOM_WARNING_SHARED, u"Shared page sizes"},
                                         {IDC_CUSTOM_WARNING_STANDARD, u"Standard page sizes"}}),
            (std::vector<std::u16string>{u"A4 (210x297) mm"}));
  EXPECT_EQ(Lines<CCustomFullList>(import, IDC_CUSTOM_WARNING_FULL_LIST,
                                   {{IDC_CUSTOM_WARNING_LIST_FULL, u"Your list of local sizes is full (100 entries)."}}),
            (std::vector<std::u16string>{u"Alpha (300x500) mm", u"Zeta (300x400) mm"}));
}

TEST_F(CustomSizeWarningsTest, ListLinesInInchesAlwaysShowTwoDecimals) {
  devMode_->UnitsMM = 0;
  // Unlike the question, these lines keep two decimals and a leading zero: Banner's 1100 shows as
  // 11.00 and Tiny's 1 as 0.01.
  EXPECT_EQ(Lines<CCustomSizeValidity>(Import(), IDC_CUSTOM_WARNING_LIST),
            (std::vector<std::u16string>{u"Banner (8.05x11.00) inch", u"Poster (23.62x35.43) inch",
                                         u"Tiny (0.01x0.01) inch"}));
}

TEST_F(CustomSizeWarningsTest, AListWithoutSizesOfItsStatusIsEmpty) {
  // An import holding only an accepted size leaves the full-list warning with no lines, though the
  // dialog still opens and closes with OK.
  CustomSizeImportList import;
  import.entries[0] = {Record(u"Kept", 3000, 2000), ImportStatus::Accepted};
  import.count = 1;
  EXPECT_TRUE(Lines<CCustomFullList>(import, IDC_CUSTOM_WARNING_FULL_LIST).empty());
}

}  // namespace
