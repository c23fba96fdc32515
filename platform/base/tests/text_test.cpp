#include <gtest/gtest.h>

#include "base/winplat.h"

TEST(Text, Utf8RoundTripIncludingSurrogatePairs) {
  const std::u16string text = u"A\u00e9\u20ac\U0001F600z";
  EXPECT_EQ(winplat::from_utf8(winplat::to_utf8(text)), text);
  EXPECT_EQ(winplat::to_utf8(text), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
}

TEST(Text, StrictUtf8RefusesInvalidSequences) {
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80", "a\x80"}) {
    EXPECT_FALSE(winplat::from_utf8_strict(bad)) << bad;
  }
  EXPECT_EQ(winplat::from_utf8("a\x80"), u"a\uFFFD");
  EXPECT_FALSE(winplat::to_utf8_strict(std::u16string(1, char16_t(0xD800))));
}

TEST(Text, Windows1252MapsTheHighControlRange) {
  EXPECT_EQ(winplat::from_cp1252("\x80\x9F\xE9\x81"), u"\u20AC\u0178\u00E9\u0081");
  bool lossy = false;
  EXPECT_EQ(winplat::to_cp1252(u"\u20AC\u00E9\u4E00", &lossy), "\x80\xE9?");
  EXPECT_TRUE(lossy);
}

TEST(Text, CaseFoldingCoversLatin1) {
  EXPECT_TRUE(winplat::equal_ignoring_case(u"PrinterDriverData", u"PRINTERDRIVERDATA"));
  EXPECT_TRUE(winplat::equal_ignoring_case(u"\u00e9t\u00e9", u"\u00c9T\u00c9"));
  EXPECT_FALSE(winplat::equal_ignoring_case(u"\u00f7", u"\u00d7"));
}
