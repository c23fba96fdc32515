// WrapWords as a table: which blanks become line feeds, and when a text is left alone.
#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"
#include "panel/wizard_panel.h"

namespace {

// `n` is the character limit handed to WrapWords.
struct WrapCase {
  const char* name;
  std::u16string text;
  int n;
  std::u16string expected;
};

std::u16string Repeat(char16_t c, std::size_t count) { return std::u16string(count, c); }

class WrapWordsTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapWordsTable, BreaksAtTheLastBlankThatKeepsEachLineWithinN) {
  // Compared as UTF-8 so that a failure prints readable text.
  EXPECT_EQ(winplat::to_utf8(WrapWords(GetParam().text, GetParam().n)), winplat::to_utf8(GetParam().expected));
}

// A raw body text of 139 characters: two 69-character words around a blank.
const std::u16string k139 = Repeat(u'a', 69) + u" " + Repeat(u'b', 69);

// Trace for "a b c d e f g h" with n 3: the last blank within "a b" is index 1, and the 13
// characters left exceed 3. The last blank within "b c" then gives the second break, and nothing
// after that is touched. For "aaaa  bbbbbbbbb" with n 5, the first break goes at index 4. The
// rest's only blank is its own first character, which is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapWordsTable,
    ::testing::Values(
        WrapCase{"short_text_unchanged", u"one two three", 13, u"one two three"}, WrapCase{"empty_text", u"", 5, u""},
        WrapCase{"text_with_a_line_feed_unchanged", u"one two\nthree four five six", 5,
                 u"one two\nthree four five six"},
        WrapCase{"no_blank_within_n_unchanged", u"abcdefghij klm", 10, u"abcdefghij klm"},
        WrapCase{"blank_just_past_n_does_not_count", u"abcde fgh", 5, u"abcde fgh"},
        WrapCase{"one_break_at_the_last_blank_within_n", u"aa bb cc dd", 8, u"aa bb\ncc dd"},
        WrapCase{"blank_at_position_n_minus_1", u"abcd efgh", 5, u"abcd\nefgh"},
        WrapCase{"second_break_when_the_rest_is_too_long", u"aaa bbb ccc ddd eee", 8, u"aaa bbb\nccc ddd\neee"},
        WrapCase{"at_most_two_breaks", u"a b c d e f g h", 3, u"a\nb\nc d e f g h"},
        WrapCase{"rest_whose_only_blank_is_its_first_character", u"aaaa  bbbbbbbbb", 5, u"aaaa\n bbbbbbbbb"},
        WrapCase{"rest_without_blank_keeps_one_break", u"aa bbbbbbbbbb", 4, u"aa\nbbbbbbbbbb"},
        WrapCase{"raw_text_of_139_is_broken_at_70", k139, 70, Repeat(u'a', 69) + u"\n" + Repeat(u'b', 69)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
