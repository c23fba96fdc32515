#include "settings/xml_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/machine_root_fixture.h"

namespace {

class XmlStringTest : public winplat::testing::MachineRootTest {};

std::u16string Item(std::u16string_view tag, std::u16string_view escapedValue) {
  return std::u16string(CXMLString::kItemPrefix) + std::u16string(tag) + u">" + std::u16string(escapedValue) + u"</" +
         std::u16string(tag) + std::u16string(CXMLString::kItemEnd);
}

std::size_t Occurrences(std::u16string_view text, std::u16string_view piece) {
  std::size_t count = 0;
  for (std::size_t hit = text.find(piece); hit != std::u16string_view::npos; hit = text.find(piece, hit + 1)) ++count;
  return count;
}

struct EscapeCase {
  std::u16string plain;
  std::u16string escaped;
};

TEST_F(XmlStringTest, EscapingPassesReplaceInTheirOrder) {
  const EscapeCase entities[] = {
      {u"a<b & c", u"a&lt;b &amp; c"}, {u"&lt;", u"&amp;lt;"},       {u"x>y", u"x&gt;y"},
      {u"'\"", u"&apos;&quot;"},       {u"1\r\n2", u"1&#xD;&#xA;2"}, {u"plain", u"plain"},
  };
  for (const auto& c : entities) {
    std::u16string s = c.plain;
    CXMLString::EscapeEntities(s);
    EXPECT_EQ(s, c.escaped);
    CXMLString::UnescapeEntities(s);
    EXPECT_EQ(s, c.plain);
  }
  const EscapeCase backslashes[] = {
      {u"\\", u"\\\\"},
      {u"50%", u"50\\%"},
      {u"\\%", u"\\\\\\%"},
      {u"\\\\server\\share", u"\\\\\\\\server\\\\share"},
  };
  for (const auto& c : backslashes) {
    std::u16string s = c.plain;
    CXMLString::EscapeBackslashes(s);
    EXPECT_EQ(s, c.escaped);
    CXMLString::UnescapeBackslashes(s);
    EXPECT_EQ(s, c.plain);
  }
}

TEST_F(XmlStringTest, UnescapingRestoresPairsBeforePercentSigns) {
  // The pairs are restored first, so a pair followed by a percent sign then reads as an escaped percent.
  std::u16string s = u"\\\\%";
  CXMLString::UnescapeBackslashes(s);
  EXPECT_EQ(s, u"%");
}

TEST_F(XmlStringTest, EscapeQuotesDoublesBackslashesThenEscapesQuotes) {
  std::u16string s = u"say \"\\\"";
  CXMLString::EscapeQuotes(s);
  EXPECT_EQ(s, u"say \\\"\\\\\\\"");
}

TEST_F(XmlStringTest, UnescapeTextRestoresEscapedBackslashesAndQuotesOnly) {
  const EscapeCase cases[] = {
      {u"", u""},
      {u"plain", u"plain"},
      {u"a\\b", u"a\\\\b"},
      {u"say \"hi\"", u"say \\\"hi\\\""},
      {u"\\\"", u"\\\\\\\""},
      {u"\\\\server\\share", u"\\\\\\\\server\\\\share"},
  };
  for (const auto& c : cases) {
    std::u16string s = c.plain;
    CXMLString::EscapeQuotes(s);
    EXPECT_EQ(s, c.escaped) << "the case is what EscapeQuotes writes";
    CXMLString::UnescapeText(s);
    EXPECT_EQ(s, c.plain);
  }
  // What EscapeQuotes never writes: a backslash before another character stays, and so does a bare quote,
  // also after an escaped backslash (the restored backslash escapes nothing more).
  const EscapeCase others[] = {{u"\\n", u"\\n"}, {u"50\\%", u"50\\%"}, {u"end\\", u"end\\"}, {u"\\\"", u"\\\\\""}};
  for (const auto& c : others) {
    std::u16string s = c.escaped;
    CXMLString::UnescapeText(s);
    EXPECT_EQ(s, c.plain);
  }
}

TEST_F(XmlStringTest, UnescapeTextIsTheExactInverseOfEscapeQuotes) {
  const std::u16string values[] = {
      u"",     u"\\",        u"\"",          u"\\\"",        u"\"\\",      u"\\\\\"\"",
      u"end\\", u"\\n and \\%", u"\"quoted\" text", u"caf\u00e9 \\ \u00fcber", u"\r\n\\\r\n",
  };
  for (const auto& value : values) {
    std::u16string s = value;
    CXMLString::EscapeQuotes(s);
    CXMLString::UnescapeText(s);
    EXPECT_EQ(s, value);
  }
}

TEST_F(XmlStringTest, ItemsStoreEscapedValuesAndReadThemBackUnchanged) {
  const std::u16string values[] = {
      u"a<b & c", u"&lt;", u"\\%", u"100% of \\\\srv\\q", u"\"quoted\" and 'single'", u"line\r\nbreak", u"&amp;",
  };
  CXMLString store;
  for (const auto& value : values) {
    store.ClearText();
    ASSERT_EQ(store.SetItem(u"V", value), TRUE);
    std::u16string tag, readBack;
    EXPECT_EQ(store.GetItem(tag, readBack, 0), TRUE);
    EXPECT_EQ(tag, u"V");
    EXPECT_EQ(readBack, value);
  }
  store.ClearText();
  store.SetItem(u"V", u"a<b & c");
  EXPECT_EQ(store.GetText(), Item(u"V", u"a&lt;b &amp; c"));
  store.ClearText();
  store.SetItem(u"V", u"&lt;");
  EXPECT_EQ(store.GetText(), Item(u"V", u"&amp;lt;"));
}

TEST_F(XmlStringTest, SetItemWithAnEmptyValueChangesNothing) {
  CXMLString store;
  store.SetItem(u"A", u"1");
  const std::u16string before = store.GetText();
  EXPECT_EQ(store.SetItem(u"A", u""), FALSE);
  EXPECT_EQ(store.GetText(), before);
}

TEST_F(XmlStringTest, SetItemMovesAReplacedItemToTheEnd) {
  CXMLString store;
  store.SetItem(u"A", u"1");
  store.SetItem(u"B", u"2");
  EXPECT_EQ(store.SetItem(u"A", u"3"), TRUE);
  EXPECT_EQ(store.GetText(), Item(u"B", u"2") + Item(u"A", u"3"));
  EXPECT_EQ(store.CountItems(), 2);
}

TEST_F(XmlStringTest, SetItemReplacesOnlyTheItemWithTheWholeTag) {
  CXMLString store;
  store.SetItem(u"RotVal1", u"180");
  store.SetItem(u"Note", u"see RotVal");
  store.SetItem(u"XRotVal", u"x");
  const std::u16string others = store.GetText();

  EXPECT_EQ(store.SetItem(u"RotVal", u"90"), TRUE);
  EXPECT_EQ(store.GetText(), others + Item(u"RotVal", u"90"));

  EXPECT_EQ(store.SetItem(u"RotVal", u"270"), TRUE);
  EXPECT_EQ(store.GetText(), others + Item(u"RotVal", u"270"));
}

// Item writes as a search of the whole text makes them, for comparison with the store's kept positions.
void SearchedSetItem(std::u16string& text, std::u16string_view tag, std::u16string_view value) {
  if (value.empty()) return;
  const std::u16string opening = std::u16string(CXMLString::kItemPrefix) + std::u16string(tag) + u">";
  const std::size_t old = text.find(opening);
  if (old != std::u16string::npos) {
    const std::size_t next = text.find(CXMLString::kItemPrefix, old + 1);
    text.erase(old, next == std::u16string::npos ? std::u16string::npos : next - old);
  }
  std::u16string escaped(value);
  CXMLString::EscapeEntities(escaped);
  CXMLString::EscapeBackslashes(escaped);
  text += Item(tag, escaped);
}

enum class ItemWriteStep { kSet, kSetText, kClear, kAppend, kDelete, kWrap, kReplaceValue, kSetInt, kCopy };

struct ItemWrite {
  ItemWriteStep step;
  std::u16string first;
  std::u16string second;
};

struct ItemWriteSequence {
  const char* name;
  std::vector<ItemWrite> writes;
};

// Every item write, after any other change of the text, leaves the text a search of the whole text leaves.
TEST_F(XmlStringTest, ItemWritesMatchAWholeTextSearchAfterEveryChange) {
  using enum ItemWriteStep;
  const std::u16string longTag(300, u'T');
  const ItemWriteSequence sequences[] = {
      {"new items keep their order", {{kSet, u"A", u"1"}, {kSet, u"B", u"2"}, {kSet, u"C", u"3"}}},
      {"a replaced item moves to the end, again and again",
       {{kSet, u"A", u"1"},
        {kSet, u"B", u"2"},
        {kSet, u"C", u"3"},
        {kSet, u"B", u"x"},
        {kSet, u"B", u"y"},
        {kSet, u"A", u"z"},
        {kSet, u"C", u"w"},
        {kSet, u"D", u"4"}}},
      {"values that hold look-alike items",
       {{kSet, u"A", u"<B>1</B>"},
        {kSet, u"B", u"\r\n+ \"<A>2</A>\""},
        {kSet, u"C", u"</A>\"\r\n+ \"<A>"},
        {kSet, u"A", u"3"},
        {kSet, u"B", u"4"}}},
      {"tags that begin alike",
       {{kSet, u"RotVal1", u"180"},
        {kSet, u"RotVal", u"90"},
        {kSet, u"XRotVal", u"x"},
        {kSet, u"Rot", u"r"},
        {kSet, u"RotVal", u"270"},
        {kSet, u"Rot", u"s"},
        {kSet, u"RotVal1", u"0"}}},
      {"after a deleted item",
       {{kSet, u"A", u"1"},
        {kSet, u"B", u"2"},
        {kSet, u"C", u"3"},
        {kDelete, u"A", u""},
        {kSet, u"C", u"4"},
        {kSet, u"B", u"5"}}},
      {"after appended text, an item's tag ended by a later append",
       {{kSet, u"A", u"1"},
        {kAppend, Item(u"D", u"raw"), u""},
        {kSet, u"D", u"2"},
        {kAppend, u"\r\n+ \"<E", u""},
        {kSet, u"A", u"3"},
        {kAppend, u">e</E>\"", u""},
        {kSet, u"E", u"4"},
        {kSet, u"A", u"5"}}},
      {"a text given whole, with a tag twice",
       {{kSet, u"Q", u"1"},
        {kSet, u"X", u"0"},
        {kSet, u"R", u"2"},
        {kSetText, Item(u"X", u"1") + Item(u"Y", u"2") + Item(u"X", u"3") + u"tail", u""},
        {kSet, u"X", u"a"},
        {kSet, u"X", u"b"},
        {kSet, u"Y", u"c"},
        {kSet, u"X", u"d"}}},
      {"after long items were wrapped",
       {{kSet, u"L", std::u16string(300, u'v')},
        {kSet, u"M", u"m"},
        {kSet, u"N", u"n"},
        {kWrap, u"", u""},
        {kSet, u"M", u"o"},
        {kSet, u"L", u"short"},
        {kSet, u"N", u"p"}}},
      {"after a value replaced in place",
       {{kSet, u"A", u"1"},
        {kSet, u"B", u"2"},
        {kSet, u"C", u"3"},
        {kReplaceValue, u"A", u"a longer value"},
        {kSet, u"B", u"4"},
        {kSet, u"C", u"5"}}},
      {"after an element written over an item",
       {{kSet, u"A", u"1"}, {kSet, u"B", u"2"}, {kSet, u"C", u"3"}, {kSetInt, u"A", u""}, {kSet, u"B", u"4"}}},
      {"after the text was emptied",
       {{kSet, u"A", u"1"}, {kSet, u"B", u"2"}, {kClear, u"", u""}, {kSet, u"B", u"3"}, {kSet, u"A", u"4"}}},
      {"in a copy of the store",
       {{kSet, u"A", u"1"}, {kSet, u"B", u"2"}, {kCopy, u"", u""}, {kSet, u"A", u"3"}, {kSet, u"C", u"4"}}},
      {"tags whose items are searched for",
       {{kSet, u"a>b", u"1"},
        {kSet, u"c", u"2"},
        {kSet, u"x\ry", u"3"},
        {kSet, longTag, u"4"},
        {kSet, u"a>b", u"5"},
        {kSet, longTag, u"6"},
        {kSet, u"x\ry", u"7"},
        {kSet, u"c", u"8"}}},
      {"an empty value writes nothing", {{kSet, u"A", u"1"}, {kSet, u"A", u""}, {kSet, u"B", u"2"}}},
  };
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    CXMLString store;
    std::u16string expected;
    for (std::size_t n = 0; n < sequence.writes.size(); ++n) {
      const ItemWrite& write = sequence.writes[n];
      switch (write.step) {
        case kSet:
          EXPECT_EQ(store.SetItem(write.first, write.second), write.second.empty() ? FALSE : TRUE) << n;
          SearchedSetItem(expected, write.first, write.second);
          break;
        case kSetText:
          store.SetText(write.first);
          break;
        case kClear:
          store.ClearText();
          break;
        case kAppend:
          store.AppendText(write.first);
          break;
        case kDelete:
          store.DeleteItem(write.first);
          break;
        case kWrap:
          store.WrapLongItems();
          break;
        case kReplaceValue:
          store.ReplaceValue(write.first, write.second);
          break;
        case kSetInt:
          store.SetIntElement(write.first, 12345);
          break;
        case kCopy:
          store = CXMLString(store);
          break;
      }
      if (write.step != kSet) expected = store.GetText();
      ASSERT_EQ(store.GetText(), expected) << n;
    }
  }
}

// Hundreds of items written, then replaced in two orders: each write leaves what a search of the whole text
// leaves.
TEST_F(XmlStringTest, ManyItemWritesMatchAWholeTextSearch) {
  const auto number = [](int i) {
    const std::string digits = std::to_string(i);
    return std::u16string(digits.begin(), digits.end());
  };
  std::vector<std::pair<std::u16string, std::u16string>> writes;
  for (int i = 0; i < 300; ++i) writes.emplace_back(u"F" + number(i), u"v" + number(i));
  for (int i = 0; i < 300; i += 3) writes.emplace_back(u"F" + number(i), u"w" + number(i));
  for (int i = 299; i >= 0; i -= 7) writes.emplace_back(u"F" + number(i), u"z");
  CXMLString store;
  std::u16string expected;
  for (std::size_t n = 0; n < writes.size(); ++n) {
    store.SetItem(writes[n].first, writes[n].second);
    SearchedSetItem(expected, writes[n].first, writes[n].second);
    ASSERT_EQ(store.GetText(), expected) << n;
  }
  EXPECT_EQ(store.CountItems(), 300);
}

TEST_F(XmlStringTest, GetItemWalksItemsAndAnswersZeroPastTheLast) {
  CXMLString store;
  store.SetItem(u"User", u"ann");
  store.SetItem(u"Account", u"a&b");
  struct Case {
    std::int32_t index;
    BOOL result;
    std::u16string tag;
    std::u16string value;
  };
  const Case cases[] = {
      {0, TRUE, u"User", u"ann"}, {1, TRUE, u"Account", u"a&b"}, {2, FALSE, u"", u""},
      {7, FALSE, u"", u""},       {-1, FALSE, u"", u""},
  };
  for (const auto& c : cases) {
    std::u16string tag = u"stale", value = u"stale";
    EXPECT_EQ(store.GetItem(tag, value, c.index), c.result) << c.index;
    EXPECT_EQ(tag, c.tag) << c.index;
    EXPECT_EQ(value, c.value) << c.index;
  }
}

TEST_F(XmlStringTest, GetItemWithoutAnyMarkerAnswersZero) {
  CXMLString store;
  store.SetText(u"<A>1</A>");
  std::u16string tag, value;
  EXPECT_EQ(store.GetItem(tag, value, 0), FALSE);
  EXPECT_EQ(tag, u"");
  EXPECT_EQ(value, u"");
}

TEST_F(XmlStringTest, CountItemsCountsItemPrefixes) {
  CXMLString store;
  EXPECT_EQ(store.CountItems(), 0);
  store.SetItem(u"A", u"1");
  store.SetItem(u"B", u"2");
  store.SetItem(u"C", u"\r\n+ \"<");  // escaped, so it adds no prefix
  EXPECT_EQ(store.CountItems(), 3);
}

TEST_F(XmlStringTest, DeleteItemRemovesTheWholeItem) {
  CXMLString store;
  store.SetItem(u"A", u"1");
  store.SetItem(u"B", u"2");
  store.SetItem(u"C", u"3");
  store.DeleteItem(u"B");
  EXPECT_EQ(store.GetText(), Item(u"A", u"1") + Item(u"C", u"3"));
  store.DeleteItem(u"C");
  EXPECT_EQ(store.GetText(), Item(u"A", u"1"));
  store.DeleteItem(u"Missing");
  EXPECT_EQ(store.GetText(), Item(u"A", u"1"));
}

TEST_F(XmlStringTest, DeleteItemLeavesTextWhoseClosingTagComesFirst) {
  CXMLString store;
  const std::u16string text = u"</B>" + Item(u"B", u"2");
  store.SetText(text);
  store.DeleteItem(u"B");
  EXPECT_EQ(store.GetText(), text);
}

TEST_F(XmlStringTest, WrapLongItemsBreaksAt252AndScansOnFrom266) {
  // The first item end lies 300 characters after position 0.
  const std::u16string text = Item(u"T", std::u16string(289, u'x'));
  ASSERT_EQ(text.find(CXMLString::kItemEnd), 300u);
  CXMLString store;
  store.SetText(text);
  store.WrapLongItems();
  const std::u16string& wrapped = store.GetText();
  EXPECT_EQ(wrapped.substr(252, CXMLString::kLineBreak.size()), CXMLString::kLineBreak);
  EXPECT_EQ(Occurrences(wrapped, CXMLString::kLineBreak), 1u);
  EXPECT_EQ(wrapped.size(), text.size() + CXMLString::kLineBreak.size());
}

TEST_F(XmlStringTest, WrapLongItemsLeavesShortItemsAlone) {
  CXMLString store;
  store.SetItem(u"A", std::u16string(200, u'a'));
  store.SetItem(u"B", std::u16string(240, u'b'));
  const std::u16string before = store.GetText();
  store.WrapLongItems();
  EXPECT_EQ(store.GetText(), before);
}

TEST_F(XmlStringTest, WrapLongItemsNeverSplitsABackslashEscape) {
  struct Case {
    std::size_t backslashesBefore252;
    std::size_t expectedBreak;
  };
  const Case cases[] = {{0, 252}, {1, 251}, {2, 252}, {3, 251}, {4, 252}};
  for (const auto& c : cases) {
    std::u16string value(280, u'x');
    const std::size_t valueStart = CXMLString::kItemPrefix.size() + 2;  // after "T>"
    for (std::size_t i = 0; i < c.backslashesBefore252; ++i) value[252 - valueStart - 1 - i] = u'\\';
    value[252 - valueStart] = u'%';
    CXMLString store;
    store.SetText(Item(u"T", value));
    store.WrapLongItems();
    EXPECT_EQ(store.GetText().find(CXMLString::kLineBreak), c.expectedBreak) << c.backslashesBefore252;
  }
}

TEST_F(XmlStringTest, WrappedEscapesStayWholeInEveryPiece) {
  // A long value of backslashes and percent signs: every piece between breaks must begin with whole escapes.
  std::u16string value;
  for (int i = 0; i < 300; ++i) value += (i % 3 == 0) ? u"%" : u"\\";
  CXMLString store;
  store.SetItem(u"Path", value);
  store.WrapLongItems();
  const std::u16string& wrapped = store.GetText();
  ASSERT_GE(Occurrences(wrapped, CXMLString::kLineBreak), 2u);
  for (std::size_t hit = wrapped.find(CXMLString::kLineBreak); hit != std::u16string::npos;
       hit = wrapped.find(CXMLString::kLineBreak, hit + 1)) {
    EXPECT_EQ(CXMLString::SafeCutPosition(wrapped, hit), hit) << "break after an odd run at " << hit;
  }
}

// Long items broken as inserting each break into the text as the scan reaches it breaks them, for comparison
// with the store's one pass.
std::u16string InsertedBreaks(std::u16string text) {
  std::size_t scan = 0;
  while (scan <= text.size()) {
    const std::size_t itemEnd = text.find(CXMLString::kItemEnd, scan);
    if (itemEnd == std::u16string::npos) break;
    if (itemEnd - scan >= 256) {
      const std::size_t cut = CXMLString::SafeCutPosition(text, scan + 252);
      text.insert(cut, CXMLString::kLineBreak);
      scan = cut + 14;
    } else {
      scan = itemEnd + 6;
    }
  }
  return text;
}

// Many long items, lines of every length about the limit, and runs of backslashes up to a cut and across a
// break: the breaks fall where inserting them one by one puts them.
TEST_F(XmlStringTest, WrapLongItemsBreaksAsInsertingEachBreakDoes) {
  // Items tagged by one letter each, with the values given by number.
  const auto items = [](int count, const auto& valueOf) {
    std::u16string text;
    for (int i = 0; i < count; ++i) text += Item(std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), valueOf(i));
    return text;
  };
  const struct {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"many long items", items(200, [](int i) { return std::u16string(300 + 37 * (i % 19), u'x'); })},
      {"lines about the limit", items(280, [](int i) { return std::u16string(240 + i, u'y'); })},
      {"backslash runs up to a cut",
       items(60, [](int i) { return std::u16string(230 + i % 30, u'z') + std::u16string(1 + i % 9, u'\\'); })},
      {"a backslash run across breaks", items(3, [](int i) { return std::u16string(4000 + i, u'\\'); })},
      {"no item end", u"\r\n+ \"<A>" + std::u16string(600, u'a')},
      {"an item end at the very end", std::u16string(700, u'b') + u">\""},
      {"an empty text", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CXMLString store;
    store.SetText(c.text);
    store.WrapLongItems();
    EXPECT_EQ(store.GetText(), InsertedBreaks(c.text));
  }
}

TEST_F(XmlStringTest, SafeCutPositionMovesBeforeAnOddRun) {
  struct Case {
    std::u16string text;
    std::size_t pos;
    std::size_t expected;
  };
  const Case cases[] = {
      {u"ab\\%", 3, 2}, {u"ab\\\\%", 4, 4}, {u"ab\\\\\\%", 5, 4}, {u"\\x", 1, 0}, {u"abc", 2, 2}, {u"ab", 9, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CXMLString::SafeCutPosition(c.text, c.pos), c.expected);
}

TEST_F(XmlStringTest, GetValueReadsTheFirstElement) {
  CXMLString store;
  store.SetText(u"<A>1</A><A>2</A><E>a&amp;b&lt;\\\\</E><Open>x");
  std::u16string value = u"stale";
  EXPECT_EQ(store.GetValue(u"A", value), TRUE);
  EXPECT_EQ(value, u"1");
  EXPECT_EQ(store.GetValue(u"E", value), TRUE);
  EXPECT_EQ(value, u"a&b<\\");
  EXPECT_EQ(store.GetValue(u"Open", value), FALSE);
  EXPECT_EQ(value, u"");
  EXPECT_EQ(store.GetValue(u"Missing", value), FALSE);
}

TEST_F(XmlStringTest, GetValueFromWalksRepeatedElements) {
  CXMLString store;
  store.SetText(u"<A>1</A><A>2</A>");
  struct Case {
    std::int32_t start;
    std::int32_t result;
    std::u16string value;
  };
  const Case cases[] = {{0, 8, u"1"}, {8, 16, u"2"}, {16, -1, u""}, {-1, -1, u""}, {17, -1, u""}, {1, 16, u"2"}};
  for (const auto& c : cases) {
    std::u16string value = u"stale";
    EXPECT_EQ(store.GetValueFrom(u"A", value, c.start), c.result) << c.start;
    EXPECT_EQ(value, c.value) << c.start;
  }
}

TEST_F(XmlStringTest, GetValueAndEndGivesThePositionAfterTheClosingTag) {
  CXMLString store;
  store.SetText(u"<X/><A>5</A>");
  std::u16string value;
  EXPECT_EQ(store.GetValueAndEnd(u"A", value), 12);
  EXPECT_EQ(value, u"5");
  EXPECT_EQ(store.GetValueAndEnd(u"B", value), 0);
  EXPECT_EQ(value, u"");
}

TEST_F(XmlStringTest, ReplaceValueWritesTheNewValueAsGiven) {
  CXMLString store;
  store.SetText(u"<A>1</A><B>2</B>");
  EXPECT_EQ(store.ReplaceValue(u"B", u"x<y"), TRUE);
  EXPECT_EQ(store.GetText(), u"<A>1</A><B>x<y</B>");
  EXPECT_EQ(store.ReplaceValue(u"C", u"z"), FALSE);
  EXPECT_EQ(store.GetText(), u"<A>1</A><B>x<y</B>");
}

TEST_F(XmlStringTest, SetIntElementReplacesTheElementWithTheWholeTag) {
  struct Case {
    std::u16string before;
    std::u16string after;
  };
  const Case cases[] = {
      {u"", u"<RotVal>-7</RotVal>"},
      {u"<RotVal>1</RotVal><B>2</B>", u"<B>2</B><RotVal>-7</RotVal>"},
      {u"<RotVal1>5</RotVal1>", u"<RotVal1>5</RotVal1><RotVal>-7</RotVal>"},
      {u"<Note>RotVal</Note>", u"<Note>RotVal</Note><RotVal>-7</RotVal>"},
      {u"<XRotVal>3</XRotVal>", u"<XRotVal>3</XRotVal><RotVal>-7</RotVal>"},
  };
  for (const auto& c : cases) {
    CXMLString store;
    store.SetText(c.before);
    EXPECT_EQ(store.SetIntElement(u"RotVal", -7), TRUE);
    EXPECT_EQ(store.GetText(), c.after);
  }
}

TEST_F(XmlStringTest, SetIntElementWithoutClosingTagChangesNothing) {
  CXMLString store;
  store.SetText(u"<A>1");
  EXPECT_EQ(store.SetIntElement(u"A", 2), FALSE);
  EXPECT_EQ(store.GetText(), u"<A>1");
}

TEST_F(XmlStringTest, TextOperationsAndCopies) {
  CXMLString store;
  store.SetText(u"<A>1</A>");
  store.AppendText(u"");
  EXPECT_EQ(store.GetText(), u"<A>1</A>");
  store.AppendText(u"<B>2</B>");
  const CXMLString copy(store);
  store.ClearText();
  EXPECT_EQ(store.GetText(), u"");
  EXPECT_EQ(copy.GetText(), u"<A>1</A><B>2</B>");
  store.SetText(u"x");
  store.SetText(u"");
  EXPECT_EQ(store.GetText(), u"");
}

}  // namespace
