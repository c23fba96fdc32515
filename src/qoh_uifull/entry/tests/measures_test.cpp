#include "entry/measures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "entry/measure_texts.h"
#include "entry/value_names.h"

namespace {

struct UnsignedCase {
  std::uint32_t (*convert)(std::uint32_t);
  std::uint32_t value;
  std::uint32_t expected;
};

TEST(MeasureConversions, UnsignedConversionsRoundAsTheDialogsDo) {
  const UnsignedCase cases[] = {
      {HundredthsInchToTenthsMm, 100, 254},
      {HundredthsInchToTenthsMm, 1, 3},    // 2.54 rounds up
      {HundredthsInchToTenthsMm, 25, 63},  // 63.5: exactly one half rounds down
      {HundredthsInchToTenthsMm, 0, 0},
      {MmToHundredthsInch, 254, 1000},
      {MmToHundredthsInch, 1, 3},  // 3.93 truncated
      {TenthsMmToHundredthsInchRounded, 127, 50},
      {TenthsMmToHundredthsInchRounded, 381, 150},  // 150.0
      {TenthsMmToHundredthsInchRounded, 1, 0},      // 0.39 + 0.5
      {TenthsMmToHundredthsInchRounded, 2, 1},      // 0.79 + 0.5
      {TenthsMmToHundredthsInch, 253, 99},
      {TenthsMmToHundredthsInch, 254, 100},
      // Beyond the result type the value saturates instead of wrapping.
      {HundredthsInchToTenthsMm, std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max()},
      {MmToHundredthsInch, std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.convert(c.value), c.expected) << c.value;
}

TEST(MeasureConversions, SignedConversionsMoveNegativeValuesTowardZero) {
  EXPECT_EQ(HundredthsInchToTenthsMmSigned(-1), -2);
  EXPECT_EQ(HundredthsInchToTenthsMmSigned(1), 3);
  EXPECT_EQ(HundredthsInchToTenthsMmSigned(-100), -254);
  EXPECT_EQ(HundredthsInchToTenthsMmSigned(std::numeric_limits<std::int32_t>::min()),
            std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(TenthsMmToHundredthsInchOpt(2, 1), 1);  // 0.787 rounds up
  EXPECT_EQ(TenthsMmToHundredthsInchOpt(2, 0), 0);
  EXPECT_EQ(TenthsMmToHundredthsInchOpt(-2, 1), 0);  // negative fractions never round up
  EXPECT_EQ(TenthsMmToHundredthsInchOpt(254, 0), 100);
}

TEST(MeasureClamps, WriteTheViolatedBoundAndAnswerWhetherTheValueFitted) {
  std::uint32_t value = 5;
  EXPECT_EQ(ClampToRange(&value, 10, 20), 0);
  EXPECT_EQ(value, 10u);
  value = 20;
  EXPECT_EQ(ClampToRange(&value, 10, 20), 1);
  EXPECT_EQ(value, 20u);
  value = 21;
  EXPECT_EQ(ClampToRange(&value, 10, 20), 0);
  EXPECT_EQ(value, 20u);
  EXPECT_EQ(ClampToRange(nullptr, 10, 20), 0);

  // Inch bounds first, millimetre bounds second.
  value = 500;
  EXPECT_EQ(ClampToUnitRange(&value, 0, 10, 400, 100, 1000), 0);
  EXPECT_EQ(value, 400u);
  value = 500;
  EXPECT_EQ(ClampToUnitRange(&value, 1, 10, 400, 100, 1000), 1);
  // Unsigned: a negative lower bound is a huge one.
  value = 5;
  EXPECT_EQ(ClampToUnitRange(&value, 0, -10, -5, 0, 0), 0);
  EXPECT_EQ(value, static_cast<std::uint32_t>(-10));

  std::int32_t shift = -30;
  EXPECT_EQ(ClampToUnitRangeSigned(&shift, 1, -10, 10, -25, 25), 0);
  EXPECT_EQ(shift, -25);
  shift = -8;
  EXPECT_EQ(ClampToUnitRangeSigned(&shift, 0, -10, 10, -25, 25), 1);
  EXPECT_EQ(ClampToUnitRangeSigned(nullptr, 0, -10, 10, -25, 25), 0);
}

TEST(MeasureTexts, HundredthsAndRanges) {
  EXPECT_EQ(FormatHundredths(0), CString(u""));
  EXPECT_EQ(FormatHundredths(1205), CString(u"12.05"));
  EXPECT_EQ(FormatHundredths(1250), CString(u"12.50"));
  EXPECT_EQ(FormatHundredths(7), CString(u"0.07"));
  CString range;
  FormatRangeText(range, 10, 1500);
  EXPECT_EQ(range, CString(u"[ 10  ...  1500 ]"));
}

TEST(MeasureTexts, DecimalValuesFollowTheLanguage) {
  struct Case {
    int hundredths;
    int language;
    int group;
    int force;
    const char16_t* expected;
  };
  const Case cases[] = {
      {1205, 1, 0, 0, u"12,05 mm"},        // French
      {1200, 0, 0, 0, u"12 mm"},           // English, no decimals needed
      {1200, 0, 0, 1, u"12.00 mm"},        // forced decimals
      {1234567, 0, 1, 0, u"12 345.67 mm"}, // one blank before the last three digits
      {123456789, 0, 1, 0, u"1234 567.89 mm"},  // only one blank ever
      {123456, 0, 1, 0, u"1 234.56 mm"},
      {1234567, 0, 0, 0, u"12345.67 mm"},
      {505, 17, 0, 0, u"5.05 mm"},  // Japanese uses the point
      {505, 19, 0, 0, u"5,05 mm"},  // Russian the comma
  };
  for (const auto& c : cases) {
    CString text;
    FormatDecimalValue(text, c.hundredths, c.language, u" mm", c.group, c.force);
    EXPECT_EQ(text, CString(c.expected)) << c.hundredths << " " << c.language;
  }
}

TEST(MeasureTexts, SeparatorsByLanguage) {
  for (int language = 0; language <= 20; ++language) {
    CString decimal;
    CString grouping;
    GetLanguageSeparators(decimal, language, grouping);
    const bool point = language == 0 || language == 2 || language == 15 || language == 16 || language == 17 ||
                       language == 20;
    EXPECT_EQ(decimal, CString(point ? u"." : u",")) << language;
    EXPECT_EQ(grouping, CString(point ? u"," : u".")) << language;
  }
}

TEST(MeasureTexts, ParsesTypedDecimals) {
  const std::pair<const char16_t*, int> cases[] = {
      {u"12", 1200}, {u"12.", 1200}, {u"12.5", 1250}, {u"12,50", 1250}, {u"0.05", 5},
      {u"7,5", 750}, {u".5", 500},   {u"0", 0},       {u"", 0},         {u"1.234", 1234},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseHundredths(text), expected) << CString(text).GetLength();
  // A text far longer than any number saturates instead of overflowing.
  EXPECT_EQ(ParseHundredths(u"99999999999999999999999999999"), std::numeric_limits<int>::max());
}

TEST(ValueNames, EntryIndexAndProfileKeyName) {
  char16_t name[] = u"EB762_00";
  SetValueNameIndex(7, name);
  EXPECT_EQ(std::u16string(name), u"EB762_07");
  SetValueNameIndex(42, name);
  EXPECT_EQ(std::u16string(name), u"EB762_42");
  SetValueNameIndex(100, name);  // outside the list: unchanged
  SetValueNameIndex(-1, name);
  EXPECT_EQ(std::u16string(name), u"EB762_42");
  SetValueNameIndex(3, nullptr);

  EXPECT_EQ(EncodeProfileKeyName(u"Test"), CString(u"T_e_s_t_"));
  EXPECT_EQ(EncodeProfileKeyName(u""), CString(u""));
}

}  // namespace
