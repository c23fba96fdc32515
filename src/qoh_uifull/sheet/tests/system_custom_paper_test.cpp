// The printer's spooler forms within the custom-size limits.

#include "sheet/system_custom_paper.h"

#include <gtest/gtest.h>

#include "sheet/tests/page_size_test_support.h"

namespace page_size_test {
namespace {

class SystemCustomPaperTest : public DefinitionTextPrinterTest {
 protected:
  // The definition lists no papers of its own; the forms come from the spooler.
  void SetUp() override { printer_ = PrinterWithDefinition("<PaperNum>0</PaperNum>"); }

  // Sizes are in thousandths of a millimetre, as FORM_INFO_1W takes them, and the imageable area
  // is the whole sheet.
  void AddForm(std::u16string name, LONG width, LONG length) {
    FORM_INFO_1W form{};
    form.pName = name.data();
    form.Size = {width, length};
    form.ImageableArea = {0, 0, width, length};
    ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form))) << GetLastError();
  }

  static std::vector<std::u16string> Names(const FORM_INFO_1W* forms, std::int32_t count) {
    std::vector<std::u16string> names;
    for (std::int32_t i = 0; i < count; ++i) names.emplace_back(forms[i].pName);
    return names;
  }
};

// Unit 1 limits are in tenths of a millimetre and are compared against thousandths times a
// hundred. "Turned" is given landscape and is kept because its shorter side is taken as the width:
// 2104 by 2974 tenths. "Too long", at 2990 tenths, exceeds 2980. The names are sorted because
// enumeration order is not fixed.
TEST_F(SystemCustomPaperTest, KeepsTheFormsWithinTheLimitsWidthTheShorterSide) {
  AddForm(u"Near A4", 209960, 297000);
  AddForm(u"Turned", 297400, 210400);
  AddForm(u"Too long", 210000, 299000);
  CSystemCustomPaper paper;
  FORM_INFO_1W* forms = nullptr;
  const std::int32_t kept = paper.LoadForms(printer_, 1, 2090, 2105, 2960, 2980, &forms);
  ASSERT_NE(forms, nullptr);
  auto names = Names(forms, kept);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A4", u"Near A4", u"Turned"}));

  const struct {
    std::u16string name;
    std::int32_t width, length, rawWidth, rawLength;
  } cases[] = {
      {u"Near A4", 210, 297, 209960, 297000},  // 2099 tenths and 60 left: rounded up to 2100
      {u"Turned", 210, 297, 210400, 297400},
      {u"A4", 210, 297, 210000, 297000},
  };
  for (const auto& c : cases) {
    std::int32_t width = -1, length = -1, rawWidth = -1, rawLength = -1;
    // Outputs are whole millimetres plus the raw thousandths. For "Turned" the raw pair comes back
    // swapped into width-then-length order.
    ASSERT_TRUE(paper.GetFormSize(&width, &length, c.name, &rawWidth, &rawLength)) << winplat::to_utf8(c.name);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(rawWidth, c.rawWidth);
    EXPECT_EQ(rawLength, c.rawLength);
  }
}

// 296950 thousandths is 2969 tenths with 50 left over. That is not above half, so it stays 2969,
// which is 296 whole millimetres.
TEST_F(SystemCustomPaperTest, OnlyARemainderAboveHalfRoundsUp) {
  AddForm(u"Almost", 209951, 296950);
  CSystemCustomPaper paper;
  FORM_INFO_1W* forms = nullptr;
  ASSERT_GE(paper.LoadForms(printer_, 1, 2000, 2100, 2900, 2970, &forms), 1);
  std::int32_t width = 0, length = 0, rawWidth = 0, rawLength = 0;
  ASSERT_TRUE(paper.GetFormSize(&width, &length, u"Almost", &rawWidth, &rawLength));
  EXPECT_EQ(width, 210);   // 2099 tenths and 51 left: 2100
  EXPECT_EQ(length, 296);  // 2969 tenths and 50 left: stays 2969
}

// Unit 0 limits are in hundredths of an inch. The forms are first converted to ten-thousandths of
// an inch, and the kept array holds the converted sizes.
TEST_F(SystemCustomPaperTest, InchUnitsConvertTheFormsFirst) {
  CSystemCustomPaper paper;
  FORM_INFO_1W* forms = nullptr;
  // A4 is 8.27 x 11.69 in: ten-thousandths 82677 x 116929.
  const std::int32_t kept = paper.LoadForms(printer_, 0, 820, 830, 1160, 1170, &forms);
  ASSERT_EQ(Names(forms, kept), std::vector<std::u16string>{u"A4"});
  EXPECT_EQ(forms[0].Size.cx, 82677);
  EXPECT_EQ(forms[0].Size.cy, 116929);
  std::int32_t width = 0, length = 0, rawWidth = 0, rawLength = 0;
  ASSERT_TRUE(paper.GetFormSize(&width, &length, u"A4", &rawWidth, &rawLength));
  EXPECT_EQ(width, 82);    // 827 hundredths of an inch
  EXPECT_EQ(length, 116);  // 1169
}

TEST_F(SystemCustomPaperTest, UnknownNameIsNotFoundAndLeavesTheOutputs) {
  CSystemCustomPaper paper;
  std::int32_t width = 7, length = 7, rawWidth = 7, rawLength = 7;
  EXPECT_FALSE(paper.GetFormSize(&width, &length, u"A4", &rawWidth, &rawLength));  // nothing loaded yet
  FORM_INFO_1W* forms = nullptr;
  ASSERT_GE(paper.LoadForms(printer_, 1, 2090, 2105, 2960, 2980, &forms), 1);
  EXPECT_FALSE(paper.GetFormSize(&width, &length, u"a4", &rawWidth, &rawLength));      // names compare exactly
  EXPECT_FALSE(paper.GetFormSize(&width, &length, u"Letter", &rawWidth, &rawLength));  // not within the limits
  // Four sevens make 28, so no failed lookup wrote any output.
  EXPECT_EQ(width + length + rawWidth + rawLength, 28);
}

TEST_F(SystemCustomPaperTest, NoKeptFormsOrNoFormsGiveNull) {
  CSystemCustomPaper paper;
  // The pointer is preset to a non-null value so that the null afterwards proves LoadForms wrote
  // it.
  FORM_INFO_1W* forms = reinterpret_cast<FORM_INFO_1W*>(this);
  EXPECT_EQ(paper.LoadForms(printer_, 1, 1, 2, 1, 2, &forms), 0);
  EXPECT_EQ(forms, nullptr);
  forms = reinterpret_cast<FORM_INFO_1W*>(this);
  // A null printer also yields no forms and a null pointer.
  EXPECT_EQ(paper.LoadForms(nullptr, 1, 0, 100000, 0, 100000, &forms), 0);
  EXPECT_EQ(forms, nullptr);
}

TEST_F(SystemCustomPaperTest, LoadingAgainReplacesTheKeptForms) {
  CSystemCustomPaper paper;
  FORM_INFO_1W* forms = nullptr;
  const std::int32_t wide = paper.LoadForms(printer_, 1, 0, 100000, 0, 100000, &forms);
  EXPECT_GT(wide, 1);
  // The second load discards the first set; the returned pointer and count describe the new set
  // only.
  EXPECT_EQ(Names(forms, paper.LoadForms(printer_, 1, 2090, 2105, 2960, 2980, &forms)),
            std::vector<std::u16string>{u"A4"});
}

// IsWithinLimits uses the last limits given, even after a load that found no printer: 100..200 and
// 300..400 become 10000..20000 and 30000..40000, inclusive at both ends. 0xFFFFFFFF is compared
// unsigned, so it is too wide rather than -1.
TEST(SystemCustomPaperLimits, AreComparedUnsignedTimesAHundred) {
  CSystemCustomPaper paper;
  FORM_INFO_1W* forms = nullptr;
  paper.LoadForms(nullptr, 1, 100, 200, 300, 400, &forms);
  const struct {
    std::uint32_t width, length;
    BOOL within;
  } cases[] = {{10000, 30000, TRUE},  {20000, 40000, TRUE},  {9999, 30000, FALSE},
               {20001, 30000, FALSE}, {10000, 40001, FALSE}, {0xFFFFFFFFu, 30000, FALSE}};
  for (const auto& c : cases)
    EXPECT_EQ(paper.IsWithinLimits(c.width, c.length), c.within) << c.width << "x" << c.length;
}

}  // namespace
}  // namespace page_size_test
