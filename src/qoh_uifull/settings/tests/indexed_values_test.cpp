#include "settings/indexed_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "settings/number_text.h"
#include "settings/xml_managment.h"

namespace {

// The plain path: a search of the text for each tag.
void ExpectSameAnswers(const std::u16string& text, std::u16string_view tag) {
  const IndexedValues indexed(text);
  const CXMLManagment plain(text);
  std::int32_t indexedValue = -1;
  std::int32_t plainValue = -2;
  EXPECT_EQ(indexed.GetInt(tag, indexedValue), plain.GetInt(tag, plainValue));
  EXPECT_EQ(indexedValue, plainValue);
  EXPECT_EQ(indexed.GetIntValue(tag), plain.GetIntValue(tag));
  double indexedReal = -1.0;
  double plainReal = -2.0;
  EXPECT_EQ(indexed.FindDouble(tag, indexedReal), plain.FindDouble(tag, plainReal));
  EXPECT_EQ(indexedReal, plainReal);
}

TEST(IndexedValuesTest, AnswersAsTheTaggedTextStore) {
  const struct {
    const char16_t* text;
    const char16_t* tag;
  } cases[] = {
      {u"<A>1</A><AB>2</AB>", u"AB"},
      {u"<A>1</A><AB>2</AB>", u"A"},
      {u"<A>1</A><A>2</A>", u"A"},             // the first element wins
      {u"</A>5<A>7</A>", u"A"},                // a closing tag before the opening one: empty value
      {u"<A>7", u"A"},                         // no closing tag
      {u"7</A>", u"A"},                        // no opening tag
      {u"<A></A>", u"A"},                      // empty value
      {u"<<A>3</A>", u"A"},                    // a stray bracket before the tag
      {u"<A<B>4</B>", u"B"},                   // a name broken by another tag
      {u"<A x>4</A><A>5</A>", u"A"},           // a start tag with attributes is no "<A>"
      {u"<A>&amp;lt;9</A>", u"A"},             // escapes are undone before the number is read
      {u"<A>\\\\12</A>", u"A"},
      {u"<A>  -42xyz</A>", u"A"},
      {u"<A>2.5e1</A>", u"A"},
      {u"<A>1</A><a>2</a>", u"a"},             // names are matched exactly
      {u"</x>8<//x>9</x>", u"/x"},             // a name that starts with the closing mark
      {u"<a>b>6</a>b></a>", u"a>b"},           // names with brackets are searched for
      {u"<a<b>6</a<b>", u"a<b"},
      {u"<>1</>", u""},
      {u"", u"A"},
      {u"<Opt12Val3>3</Opt12Val3><Opt13Val3>4</Opt13Val3>", u"Opt13Val3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    ExpectSameAnswers(c.text, c.tag);
  }
}

TEST(IndexedValuesTest, AgreesWithTheTaggedTextStoreOnRandomTexts) {
  std::mt19937 random(4321);
  // Few letters and many brackets make repeated, broken and nested tags frequent.
  const std::u16string alphabet = u"<>/ab1&;\\";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  auto randomText = [&](std::size_t length) {
    std::u16string text(length, u' ');
    for (auto& c : text) c = alphabet[pick(random)];
    return text;
  };
  const std::u16string tags[] = {u"a", u"b", u"ab", u"ba", u"a1", u"/a", u""};
  for (int round = 0; round < 500; ++round) {
    const std::u16string text = randomText(300);
    for (const std::u16string& tag : tags) {
      SCOPED_TRACE(::testing::Message() << "round " << round);
      ExpectSameAnswers(text, tag);
    }
  }
}

TEST(IndexedValuesTest, ThousandsOfDistinctTagsStayFindable) {
  // Long names, and three-letter names with one-digit values: tags far denser than a definition's, for which
  // the index grows.
  const std::function<std::u16string(int)> namings[] = {
      [](int i) { return u"Key" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + IntToDecimalText(i); },
      [](int i) {
        return std::u16string{static_cast<char16_t>(u'a' + i % 26), static_cast<char16_t>(u'a' + i / 26 % 26),
                              static_cast<char16_t>(u'a' + i / 676)};
      },
  };
  for (const auto& naming : namings) {
    std::u16string text;
    for (int i = 0; i < 5000; ++i) {
      text += u"<" + naming(i) + u">" + IntToDecimalText(i % 10) + u"</" + naming(i) + u">";
    }
    const IndexedValues indexed(text);
    for (int i = 0; i < 5000; i += 7) EXPECT_EQ(indexed.GetIntValue(naming(i)), i % 10) << i;
    std::int32_t value = 5;
    EXPECT_FALSE(indexed.GetInt(naming(5000), value));
    EXPECT_EQ(value, 0);
  }
}

}  // namespace
