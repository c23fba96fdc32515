// The stamp text's rules: the length a field counts for, a field that lost its closing "%", shortening from
// the end, and a field inserted anywhere.

#include "sheet/stamping_page_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"

namespace {

std::string Utf8(const std::u16string& text) { return winplat::to_utf8(text); }

// Worked case: in "%Date% %Date%" the first field counts 1, the space 1 and the repeat its full 6
// characters, giving 8; "by %User% at %Time%" is 3 + 1 + 4 + 1 = 9, and "%Date" with no closing
// "%" is plain text, 5.
TEST(StampText, EachDistinctFieldCountsOnceAtItsFirstOccurrence) {
  struct Case {
    std::u16string_view text;
    std::size_t length;
  };
  const Case cases[] = {
      {u"", 0},
      {u"plan", 4},
      {u"%Date%", 1},
      {u"%Date% %Date%", 8},  // the second one counts in full
      {u"%Date%%Time%%DocPath%%DocFile%%User%", 5},
      {u"%Date", 5},
      {u"by %User% at %Time%", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(std::u16string(c.text)));
    EXPECT_EQ(EffectiveStampLength(c.text), c.length);
  }
}

// Only a remnant that runs to the very end is cut, from its "%" onwards. A remnant followed by
// text, as in "%Date x", or one that comes before a complete field stays. The return value tells
// whether anything was cut.
TEST(StampText, OnlyAFieldAtTheEndThatLostItsClosingPercentIsRemoved) {
  struct Case {
    std::u16string text;
    std::u16string after;
    bool removed;
  };
  const Case cases[] = {
      {u"Plot %Time", u"Plot ", true},
      {u"%DocFile", u"", true},
      {u"a %DocPath", u"a ", true},
      {u"%User% and %Date", u"%User% and ", true},
      {u"Plot %Time%", u"Plot %Time%", false},
      {u"%Tim by %User%", u"%Tim by %User%", false},  // a remnant in the middle stays
      {u"%Date x", u"%Date x", false},
      {u"Time", u"Time", false},
  };
  for (Case c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    EXPECT_EQ(RemoveBrokenTrailingField(c.text), c.removed);
    EXPECT_EQ(c.text, c.after);
  }
}

// Trace for the middle case: "%User% " counts 2, plus 254 letters and "%Date%" counting 1, gives
// 257. Trimming from the end drops "%Date%" whole (256) and then one letter (255), which leaves
// 253 letters.
TEST(StampText, ShortensFromTheEndAWholeFieldAtATime) {
  const std::u16string full = std::u16string(254, u'a') + u"%Date%";  // effective 255
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string after;
    bool shortened;
  };
  const Case cases[] = {
      {"fits", full, full, false},
      {"one character over", std::u16string(256, u'b'), std::u16string(255, u'b'), true},
      {"a new field and its space at the end", full + u"%DocFile% ", full, true},
      {"a field inserted in the middle stays", u"%User% " + full, u"%User% " + std::u16string(253, u'a'), true},
      {"a repeated field counts in full", full + u"%Date%", full, true},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShortenStampText(c.text), c.shortened);
    EXPECT_EQ(Utf8(c.text), Utf8(c.after));
    // The limit holds after every case, whether or not the text was shortened.
    EXPECT_LE(EffectiveStampLength(c.text), kLongestStampText);
  }
}

// The result counts 2 for "%User% " plus 253 letters, exactly the limit. Everything after that is
// removed in one call.
TEST(StampText, ALongPasteIsCutBackInOnePass) {
  // Long enough that searching the text again for every removed character would not end in a test's time.
  std::u16string pasted = u"%User% " + std::u16string(300, u'a') + u"%DocFile%";
  // Each repetition adds 18 characters, so 5000 of them give 90000. Together with the rest this
  // clears the size assertion below.
  for (int i = 0; i < 5000; ++i) pasted += u"%Date% and %Time% ";
  pasted += u"%DocPath%";
  ASSERT_GT(pasted.size(), 90000u);
  EXPECT_TRUE(ShortenStampText(pasted));
  EXPECT_EQ(Utf8(pasted), Utf8(u"%User% " + std::u16string(253, u'a')));
  EXPECT_EQ(EffectiveStampLength(pasted), kLongestStampText);
}

// A position past the end, 99 on "ab", appends. Every inserted field is followed by one space.
TEST(StampText, FieldAndASpaceGoWhereAsked) {
  EXPECT_EQ(WithFieldInserted(u"ab", 1, kStampFields[4]), u"a%User% b");
  EXPECT_EQ(WithFieldInserted(u"ab", 2, kStampFields[0]), u"ab%Date% ");
  EXPECT_EQ(WithFieldInserted(u"ab", 99, kStampFields[2]), u"ab%DocPath% ");
  EXPECT_EQ(WithFieldInserted(u"", 0, kStampFields[3]), u"%DocFile% ");
}

}  // namespace
