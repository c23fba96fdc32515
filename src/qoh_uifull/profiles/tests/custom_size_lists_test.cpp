// The custom size entry rules (typed millimetres, typed inches, a printer form), the limit check in both units
// with its bounds, the stored record, and the tidying of a typed inch text.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/winplat.h"
#include "profiles/custom_size_entry.h"
#include "profiles/custom_size_fields.h"
#include "profiles/custom_size_lists.h"
#include "settings/printer_description.h"

namespace {

// One expected outcome: the entry built by one of the constructors and its length, width, length
// and width in inches, and the units flag.
struct EntryCase {
  const char* what;
  CustomSizeEntry entry;
  std::int32_t length, width, lengthInch, widthInch, units;
};

TEST(CustomSizeRulesTest, EntriesFollowTheTypedUnitOrTheForm) {
  // Typed millimetres give tenths and hundredths of an inch cut down: 210 mm is 2100 and 8.2677 in
  // gives 826; typed inches round to the nearest tenth, 8.27 in being 210.058 mm, so 2101. A form
  // in thousandths of a millimetre rounds, so 210000 gives 827; the flag is 1 for typed inches and
  // for a form in the inch dialog (last argument 0).
  const EntryCase cases[] = {
      {"210 x 297 mm typed", CustomSizeFromMillimetres(u"A", 210, 297), 2970, 2100, 1169, 826, 0},
      {"8.27 x 11.69 in typed", CustomSizeFromInches(u"A", 827, 1169), 2969, 2101, 1169, 827, 1},
      {"form A4, millimetre dialog", CustomSizeFromForm(u"A", 210000, 297000, 1), 2970, 2100, 1169, 827, 0},
      {"form A4, inch dialog", CustomSizeFromForm(u"A", 210000, 297000, 0), 2970, 2100, 1169, 827, 1},
      // 127 thousandths is exactly half a hundredth of an inch: it rounds down; one more rounds up.
      {"form with halves", CustomSizeFromForm(u"A", 254 * 100 + 127, 254 * 200 + 128, 1), 509, 255, 201, 100, 0},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.entry.name, u"A");
    EXPECT_EQ(c.entry.length, c.length);
    EXPECT_EQ(c.entry.width, c.width);
    EXPECT_EQ(c.entry.lengthInch, c.lengthInch);
    EXPECT_EQ(c.entry.widthInch, c.widthInch);
    EXPECT_EQ(c.entry.flagWord, c.units);
  }
}

TEST(CustomSizeRulesTest, LimitsHoldTheirBoundsInEitherUnit) {
  auto description = std::make_unique<PrinterDescription>();
  // The description is zeroed byte by byte so only the four limits set below bear on the bounds.
  std::memset(static_cast<void*>(description.get()), 0, sizeof *description);
  description->FWMin = 210;
  description->MaxPlotWidth = 9140;
  description->FLMin = 297;
  description->FLMax = 15000;
  // For the millimetre dialog (1) FWMin, FLMin and FLMax are multiplied by ten while MaxPlotWidth
  // stands as it is: 210 gives 2100, 15000 gives 150000, 9140 stays 9140.
  const CustomSizeBounds mm = CustomSizeBoundsFor(*description, 1);
  EXPECT_EQ(mm.minWidth, 2100);
  EXPECT_EQ(mm.maxWidth, 9140);
  EXPECT_EQ(mm.minLength, 2970);
  EXPECT_EQ(mm.maxLength, 150000);
  // In the inch dialog the same limits become hundredths of an inch, cut down: 914 mm is 35.98 in,
  // giving 3598, and 15000 mm is 590.55 in, giving 59055.
  const CustomSizeBounds inch = CustomSizeBoundsFor(*description, 0);
  EXPECT_EQ(inch.minWidth, 826);
  EXPECT_EQ(inch.maxWidth, 3598);
  EXPECT_EQ(inch.minLength, 1169);
  EXPECT_EQ(inch.maxLength, 59055);

  struct Case {
    int metric;
    std::int32_t width, length;  // in the checked unit
    int within;
  };
  // Each bound is inclusive: cases ending in 1 sit on a bound, and each 0 case lies one step
  // outside a single bound with the other number inside.
  const Case cases[] = {
      {1, 2100, 2970, 1},  {1, 9140, 150000, 1}, {1, 2099, 2970, 0}, {1, 9141, 3000, 0},
      {1, 3000, 2969, 0},  {1, 3000, 150001, 0}, {0, 826, 1169, 1},  {0, 3598, 59055, 1},
      {0, 825, 1169, 0},   {0, 3599, 2000, 0},   {0, 900, 1168, 0},  {0, 900, 59056, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.metric << " " << c.width << " x " << c.length);
    CustomSizeRecord record{};
    // The numbers of the other unit are far outside: only the dialog's unit counts.
    record.width = c.metric ? c.width : 1;
    record.length = c.metric ? c.length : 1;
    record.widthInch = c.metric ? 1 : c.width;
    record.lengthInch = c.metric ? 1 : c.length;
    record.flagWord = c.metric ? 1 : 0;
    EXPECT_EQ(IsWithinCustomSizeBounds(record, c.metric ? mm : inch, c.metric), c.within);
  }
}

TEST(CustomSizeRecordTest, NamesKeepThirtyTwoUnitsAndEndInZerosBelow) {
  // Through MakeCustomSizeRecord a 31-unit name keeps its last character and a terminator at index
  // 31, with the numbers of the typed entry.
  CustomSizeEntry entry = CustomSizeFromMillimetres(std::u16string(31, u'n'), 210, 297);
  auto record = MakeCustomSizeRecord(entry);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name[30], u'n');
  EXPECT_EQ(record->name[31], u'\0') << "a name of 31 characters keeps its terminator";
  EXPECT_EQ(record->length, 2970);
  EXPECT_EQ(record->widthInch, 826);
  // Through ToCustomSizeRecord a 40-unit name comes back as its first 32 units, one more than the
  // 31 the file reader keeps.
  entry.name = std::u16string(40, u'x');
  EXPECT_EQ(FromCustomSizeRecord(ToCustomSizeRecord(entry)).name, std::u16string(32, u'x'));
  entry.name = u"Poster";
  // A short name and every number survive the round trip unchanged.
  const CustomSizeEntry back = FromCustomSizeRecord(ToCustomSizeRecord(entry));
  EXPECT_EQ(back.name, u"Poster");
  EXPECT_EQ(back.length, entry.length);
  EXPECT_EQ(back.width, entry.width);
  EXPECT_EQ(back.lengthInch, entry.lengthInch);
  EXPECT_EQ(back.widthInch, entry.widthInch);
  EXPECT_EQ(back.flagWord, entry.flagWord);
}

TEST(InchTextTest, TypedTextsAreTidiedOneCorrectionAtATime) {
  struct Case {
    const char16_t* read;
    char16_t decimal;
    int limit;
    const char16_t* text;
    bool changed;
  };
  // The default text of the field is "8,26" (or "8.26"); the limit is the field's character limit.
  const Case cases[] = {
      {u"8.5", u',', 4, u"8,5", true},
      {u"8,5,2", u',', 4, u"8,52", true},
      {u",5", u',', 4, u"8,26", true},
      {u"8,567", u',', 4, u"8,56", true},
      {u"05", u',', 4, u"5", true},
      {u"0,5", u',', 4, u",5", true},
      {u"0", u',', 4, u"8,26", true},
      {u"", u',', 4, u"8,26", true},
      {u"8a,5", u',', 4, u"8,5", true},
      {u"8,5.2", u',', 4, u"8,52", true},
      {u"12345", u'.', 4, u"1234", true},
      {u"1234.56", u'.', 4, u"1234.56", false},
      {u"12345.67", u'.', 4, u"2345.67", true},
      {u"8,5", u',', 4, u"8,5", false},
  };
  // Each call makes one correction: the other separator is replaced or, after one already,
  // dropped; a second separator, a letter or decimals past two are dropped; a leading zero goes;
  // an empty text, "0" or a bare leading separator falls back to the default. So "0,5" becomes
  // ",5" and needs a second call to reach the default; with limit 4, "12345" keeps its first four
  // digits, "12345.67" loses its first one and "1234.56" is left as it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.read));
    const char16_t other = c.decimal == u',' ? u'.' : u',';
    // The fallback uses the same separator as the check, so a reset never mixes separators.
    const std::u16string fallback = c.decimal == u',' ? u"8,26" : u"8.26";
    const InchTextResult result = FilterInchText(c.read, c.decimal, other, c.limit, fallback);
    EXPECT_EQ(winplat::to_utf8(result.text), winplat::to_utf8(c.text));
    EXPECT_EQ(result.changed, c.changed);
  }
}

TEST(InchTextTest, ValuesShowTwoDecimalsAfterTheSeparator) {
  // Hundredths of an inch show as whole inches, separator and two decimals with no leading zero:
  // 50 gives ".50" and 5 gives ".05".
  EXPECT_EQ(InchValueText(827, u','), u"8,27");
  EXPECT_EQ(InchValueText(1169, u'.'), u"11.69");
  EXPECT_EQ(InchValueText(50, u'.'), u".50");
  EXPECT_EQ(InchValueText(5, u'.'), u".05");
}

}  // namespace
