// The version record: reading its text, comparing two records and writing the short form.

#include <gtest/gtest.h>

#include <string>

#include "version_text.h"

namespace {

// Narrows each UTF-16 unit to one char by truncation. It is used only on the ASCII texts of these
// tables.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Spells a record as "major,minor,build,revision" so a mismatch shows all four parts at once.
std::string Parts(const VersionRecord& v) {
  return std::to_string(v.major) + "," + std::to_string(v.minor) + "," + std::to_string(v.build) + "," +
         std::to_string(v.revision);
}

// The rows show at most three leading digits per part ("3.1234" gives 123, "9999" gives 999). A
// part starting with a non-digit reads 0, and a text without a dot, such as "7", reads as all
// zeros.
TEST(VersionRecordTest, ReadsTheLeadingDigitsOfUpToFourParts) {
  const struct {
    const char16_t* text;
    VersionRecord expected;
  } cases[] = {
      {u"5.40.12.3", {5, 40, 12, 3}},  {u"7.0", {7, 0, 0, 0}},        {u"7", {0, 0, 0, 0}},
      {u"12.05.07.1", {12, 5, 7, 1}},  {u"3.1234.5.6", {3, 123, 5, 6}}, {u"2.1b.7", {2, 1, 7, 0}},
      {u"10.0.0.0", {10, 0, 0, 0}},    {u"1.2.3.4.5", {1, 2, 3, 4}},  {u"a.b", {0, 0, 0, 0}},
      {u".5", {0, 5, 0, 0}},           {u"4.", {4, 0, 0, 0}},         {u"-1.2", {0, 2, 0, 0}},
      {u"09.9999", {9, 999, 0, 0}},    {u" 6.1", {0, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    // Seeding every part with 9 shows that a non-empty text overwrites all four parts, even those
    // it has no digits for.
    VersionRecord read{9, 9, 9, 9};
    ReadVersionText(c.text, read);
    EXPECT_EQ(Parts(read), Parts(c.expected)) << Narrow(c.text);
  }
}

TEST(VersionRecordTest, NullOrEmptyTextLeavesTheRecordAsItWas) {
  VersionRecord kept{1, 2, 3, 4};
  ReadVersionText(nullptr, kept);
  ReadVersionText(u"", kept);
  EXPECT_EQ(Parts(kept), "1,2,3,4");
}

TEST(VersionRecordTest, TheFirstDifferingPartDecidesSigned) {
  const struct {
    VersionRecord a, b;
    int order;
  } cases[] = {
      {{1, 2, 3, 4}, {1, 2, 3, 4}, 0},  {{1, 2, 3, 4}, {1, 2, 3, 5}, -1}, {{1, 2, 4, 0}, {1, 2, 3, 9}, 1},
      {{2, 0, 0, 0}, {1, 9, 9, 9}, 1},  {{0, 0, 0, 0}, {0, 0, 0, 1}, -1}, {{-1, 0, 0, 0}, {0, 0, 0, 0}, -1},
      {{7, 0, 0, 0}, {7, 0, 0, 0}, 0},  {{7, 0, 0, 1}, {7, 0, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareVersionRecords(c.a, c.b), c.order) << Parts(c.a) << " / " << Parts(c.b);
    // Checking both argument orders requires exact -1, 0 and 1 results that flip with the
    // arguments. The row with -1 shows that parts compare as signed numbers.
    EXPECT_EQ(CompareVersionRecords(c.b, c.a), -c.order) << Parts(c.b) << " / " << Parts(c.a);
  }
}

TEST(VersionRecordTest, ShortTextEndsAtTheFirstZeroAfterTheFirstPart) {
  const struct {
    VersionRecord version;
    const char16_t* text;
  } cases[] = {
      {{1, 2, 3, 4}, u"1.2.3.4"}, {{5, 40, 0, 12}, u"5.40"},    {{7, 0, 0, 0}, u"7"},
      {{0, 5, 0, 0}, u""},        {{10, 0, 0, 0}, u"10"},       {{2, 0, 1, 0}, u"2"},
      {{3, 1, 4, 0}, u"3.1.4"},   {{1000, 2, 0, 0}, u"0.2"},    {{6, 999, 1000, 1}, u"6.999.0.1"},
  };
  // Per the rows, a part above 999 is written as 0, so 1000 as the first part gives "0.2". A first
  // part that is itself 0 gives empty text, and writing stops at the first zero after that.
  for (const auto& c : cases) EXPECT_EQ(Narrow(VersionRecordText(c.version)), Narrow(c.text)) << Parts(c.version);
}

}  // namespace
