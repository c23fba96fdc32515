// The length protocol of the text getters, rule by rule, in both forms, with texts that are not ASCII: an empty
// text, a receiving string one unit too small and one large enough.

#include <gtest/gtest.h>

#include <string>

#include "text_forms.h"

namespace ulvo::api {
namespace {

// Above the strings' inline capacity, so that a reserved capacity is exactly what was asked for.
const std::string kText = "Papier glänzend, 90 g/m², für Plakate – Ŋ 中文";

template <class Text>
Text InForm(const std::string& utf8);
template <>
std::string InForm<std::string>(const std::string& utf8) {
  return utf8;
}
template <>
std::u16string InForm<std::u16string>(const std::string& utf8) {
  return Widen(utf8);
}

// A receiving string `units` long (or of that capacity, for the capacity rule), filled with 'x'.
template <class Text>
Text Receiving(LengthRule rule, std::size_t units) {
  Text text;
  if (rule == LengthRule::kCapacity) {
    text.reserve(units);
  } else {
    text.assign(units, 'x');
  }
  return text;
}

struct RuleCase {
  LengthRule rule;
  int tooSmallBy;  // how much smaller than the text a string must be to be refused (0: as long as the text)
  int extra;       // what the length receives beyond the text's length
};

const RuleCase kRules[] = {{LengthRule::kCapacity, 1, 0},
                           {LengthRule::kLength, 1, 0},
                           {LengthRule::kLengthPlusZero, 1, 1},
                           {LengthRule::kLongerPlusZero, 0, 1}};

template <class Text>
void CheckRules() {
  const Text text = InForm<Text>(kText);
  for (const RuleCase& row : kRules) {
    SCOPED_TRACE(static_cast<int>(row.rule));
    // Too small: unchanged, the length written in units of this form.
    const std::size_t small = text.size() - static_cast<std::size_t>(row.tooSmallBy);
    Text receiving = Receiving<Text>(row.rule, small);
    if (row.rule == LengthRule::kCapacity) {
      ASSERT_LT(receiving.capacity(), text.size());
    }
    const Text before = receiving;
    int length = 0;
    EXPECT_EQ(DeliverText(kText, receiving, &length, row.rule), 0);
    EXPECT_EQ(receiving, before);
    EXPECT_EQ(length, static_cast<int>(text.size()) + row.extra);
    // Resized as the caller does: the text arrives whole and the length keeps the caller's value.
    receiving = Receiving<Text>(row.rule, static_cast<std::size_t>(length));
    length = 0;
    EXPECT_EQ(DeliverText(kText, receiving, &length, row.rule), 0);
    EXPECT_EQ(receiving, text);
    EXPECT_EQ(length, 0);
  }
}

TEST(TextRules, EachRuleRefusesAStringOneTooSmallAndFillsOneLargeEnoughNarrow) { CheckRules<std::string>(); }
TEST(TextRules, EachRuleRefusesAStringOneTooSmallAndFillsOneLargeEnoughWide) { CheckRules<std::u16string>(); }

// The narrow form counts bytes, the wide form UTF-16 units: the same text asks for different lengths.
TEST(TextRules, LengthsCountUnitsOfTheFormAskedFor) {
  const std::string text = "Größe 𝄞";  // 2-byte and 4-byte UTF-8 sequences; a surrogate pair in UTF-16
  std::string narrow;
  std::u16string wide;
  int narrowLength = 0;
  int wideLength = 0;
  DeliverText(text, narrow, &narrowLength, LengthRule::kLength);
  DeliverText(text, wide, &wideLength, LengthRule::kLength);
  EXPECT_EQ(narrowLength, 12);
  EXPECT_EQ(wideLength, 8);
}

TEST(TextRules, AnEmptyTextIsCopiedAtOnceExceptByTheLongerRule) {
  for (const RuleCase& row : kRules) {
    SCOPED_TRACE(static_cast<int>(row.rule));
    std::u16string wide;
    std::string narrow;
    int wideLength = 0;
    int narrowLength = 0;
    DeliverText("", wide, &wideLength, row.rule);
    DeliverText("", narrow, &narrowLength, row.rule);
    const int expected = row.rule == LengthRule::kLongerPlusZero ? 1 : 0;
    EXPECT_EQ(wideLength, expected);
    EXPECT_EQ(narrowLength, expected);
    EXPECT_TRUE(wide.empty());
  }
}

TEST(TextForms, ConvertBetweenUtf8AndUtf16WholeCharacters) {
  EXPECT_EQ(Widen("Drückerei 𝄞"), u"Drückerei 𝄞");
  EXPECT_EQ(Narrow(u"Drückerei 𝄞"), "Drückerei 𝄞");
  EXPECT_EQ(Narrow(u"Ā"), "\xC4\x80");  // above 255: converted, not cut
  EXPECT_EQ(Widen("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(Widen(""), u"");
}

}  // namespace
}  // namespace ulvo::api
