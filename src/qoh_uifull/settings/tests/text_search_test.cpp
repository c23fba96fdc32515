#include "settings/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/machine_root_fixture.h"

namespace {

class TextSearchTest : public winplat::testing::MachineRootTest {};

TEST_F(TextSearchTest, AnswersAsStandardFind) {
  struct Case {
    std::u16string text;
    std::u16string needle;
    std::size_t from;
  };
  const Case cases[] = {
      {u"<A>1</A><AB>2</AB>", u"<AB>", 0},
      {u"<A>1</A><AB>2</AB>", u"</AB>", 0},
      {u"<A>1</A><AB>2</AB>", u"<AB>", 9},
      {u"<A>1</A><AB>2</AB>", u"</AC>", 0},
      {u"abcd", u"abcd", 0},
      {u"abcd", u"abcd", 1},
      {u"abcd", u"abcde", 0},
      {u"abcd", u"bcd", 5},
      {u"abcdefghijklmnopqrstuvwxyz", u"yz", 0},
      {u"abcdefghijklmnopqrstuvwxyz", u"xyz", 0},
      {u"abcdefghijklmnopqrstuvwxyz", u"z", 3},
      {u"", u"", 0},
      {u"xyz", u"", 2},
      // Characters that share a byte with a needle character are no match.
      {u"\u0141\u0241\u0341A<tag>", u"A<tag>", 0},
      {u"\u013Ctag>..<tag>", u"<tag>", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindText(c.text, c.needle, c.from), std::u16string_view(c.text).find(c.needle, c.from))
        << "case " << (&c - cases);
  }
}

TEST_F(TextSearchTest, AgreesWithStandardFindOnRandomTexts) {
  std::mt19937 random(1234);
  // A small alphabet, with characters that share a byte, makes candidates and near misses frequent.
  const std::u16string alphabet = u"<>/ab\u013C\u023E\u0161";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  auto randomText = [&](std::size_t length) {
    std::u16string text(length, u' ');
    for (auto& c : text) c = alphabet[pick(random)];
    return text;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::u16string text = randomText(200);
    const std::u16string needle = randomText(2 + round % 7);
    for (std::size_t from : {std::size_t{0}, std::size_t{37}}) {
      ASSERT_EQ(FindText(text, needle, from), std::u16string_view(text).find(needle, from)) << round;
    }
  }
}

}  // namespace
