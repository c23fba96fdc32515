#include "store/stored_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/xml_string.h"
#include "testing/machine_root_fixture.h"

namespace {

class StoredLinesTest : public winplat::testing::MachineRootTest {};

constexpr std::u16string_view kBreak = CXMLString::kLineBreak;

// A value of the given length; with escapes, every seventh character is one the store escapes.
std::u16string ValueOf(std::size_t length, bool withEscapes) {
  constexpr std::u16string_view escaped = u"&<>\"'\\%\r\n";
  std::u16string value;
  for (std::size_t i = 0; i < length; ++i) {
    value.push_back(withEscapes && i % 7 == 3 ? escaped[(i / 7) % escaped.size()]
                                              : static_cast<char16_t>(u'a' + i % 26));
  }
  return value;
}

// Item lengths around the store's 256-character line limit, and one that breaks twice.
std::vector<std::size_t> ItemLengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t length = 240; length <= 270; ++length) lengths.push_back(length);
  lengths.push_back(600);
  return lengths;
}

struct Item {
  std::u16string tag;
  std::u16string value;
};

// Stores the items, wraps them as the store does before writing, joins them again and checks that the
// text and every value come back whole. Answers whether a break fell right before an end tag.
bool RoundTrips(const std::vector<Item>& items) {
  CXMLString store;
  for (const Item& item : items) EXPECT_EQ(store.SetItem(item.tag, item.value), TRUE);
  const std::u16string unwrapped = store.GetText();
  store.WrapLongItems();
  std::u16string stored = store.GetText();
  const bool breakBeforeEndTag = stored.find(std::u16string(kBreak) + u"</") != std::u16string::npos;
  JoinStoredLines(stored);
  EXPECT_EQ(stored, unwrapped);
  store.SetText(stored);
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::u16string tag, value;
    EXPECT_EQ(store.GetItem(tag, value, static_cast<std::int32_t>(i)), TRUE);
    EXPECT_EQ(tag, items[i].tag);
    EXPECT_EQ(value, items[i].value) << "tag " << tag.size() << " chars, value " << items[i].value.size();
  }
  return breakBeforeEndTag;
}

TEST_F(StoredLinesTest, EveryLongItemAloneReadsWhole) {
  const std::u16string tags[] = {u"F", u"F2", u"F23", u"F234", u"F2345"};
  for (const auto& tag : tags) {
    std::size_t breaksBeforeEndTag = 0;
    for (const std::size_t length : ItemLengths()) {
      for (const bool withEscapes : {false, true}) {
        if (RoundTrips({{tag, ValueOf(length, withEscapes)}})) ++breaksBeforeEndTag;
      }
    }
    // Values that end right at a break are among them (their break is then followed by the end tag).
    if (tag.size() > 1) {
      EXPECT_GT(breaksBeforeEndTag, 0u) << "tag " << tag.size() << " chars";
    }
  }
}

// The n-th tag of the given length: n in base 26, as letters.
std::u16string TagOf(std::size_t length, std::size_t n) {
  std::u16string tag(length, u'A');
  for (std::size_t i = length; i > 0 && n > 0; --i, n /= 26) tag[i - 1] = static_cast<char16_t>(u'A' + n % 26);
  return tag;
}

TEST_F(StoredLinesTest, ManyLongItemsInOneTextReadWhole) {
  std::vector<Item> items;
  for (std::size_t tagLength = 1; tagLength <= 5; ++tagLength) {
    std::size_t n = 0;
    for (const std::size_t length : ItemLengths()) {
      for (const bool withEscapes : {false, true}) {
        // One-letter tags run out after 26; no item may replace another.
        if (tagLength == 1 && n == 26) break;
        items.push_back({TagOf(tagLength, n++), ValueOf(length, withEscapes)});
      }
    }
  }
  EXPECT_TRUE(RoundTrips(items));
}

TEST_F(StoredLinesTest, AnItemBrokenOnceGivesBackAllItsCharacters) {
  CXMLString store;
  ASSERT_EQ(store.SetItem(u"Account", ValueOf(300, false)), TRUE);
  store.WrapLongItems();
  std::u16string stored = store.GetText();
  ASSERT_EQ(stored.find(kBreak), stored.rfind(kBreak));
  JoinStoredLines(stored);
  store.SetText(stored);
  std::u16string value;
  ASSERT_EQ(store.GetValue(u"Account", value), TRUE);
  EXPECT_EQ(value, ValueOf(300, false));
}

TEST_F(StoredLinesTest, OnlyBreaksThatOpenAnItemStay) {
  const std::u16string br(kBreak);
  struct Case {
    std::u16string stored;
    std::u16string joined;
  };
  const Case cases[] = {
      {u"", u""},
      {u"\r\n+ \"<A>1</A>\"", u"\r\n+ \"<A>1</A>\""},
      {u"\r\n+ \"<A>1</A>" + br + u"<B>2</B>\"", u"\r\n+ \"<A>1</A>" + br + u"<B>2</B>\""},
      {u"\r\n+ \"<A>12" + br + u"34</A>\"", u"\r\n+ \"<A>1234</A>\""},
      {u"\r\n+ \"<A>1234" + br + u"</A>\"", u"\r\n+ \"<A>1234</A>\""},
      {u"\r\n+ \"<A>12" + br + u"&lt;" + br + u"</A>" + br + u"<B>x</B>\"",
       u"\r\n+ \"<A>12&lt;</A>" + br + u"<B>x</B>\""},
      {u"\r\n+ \"<A>1" + br + u"/A>\"", u"\r\n+ \"<A>1/A>\""},
      {u"\r\n+ \"<A>1" + br, u"\r\n+ \"<A>1"},
  };
  for (const Case& c : cases) {
    std::u16string stored = c.stored;
    JoinStoredLines(stored);
    EXPECT_EQ(stored, c.joined);
  }
}

TEST_F(StoredLinesTest, IdentitiesAreTheTextBetweenTheirFirstTags) {
  using Getter = void (*)(std::u16string&, std::u16string_view);
  struct Case {
    Getter get;
    std::u16string stored;
    std::u16string identity;
  };
  const std::u16string all = u"\r\n+ \"<_USR>jane &amp; co</_USR>\"\r\n+ \"<_AID>4711</_AID>\"\r\n+ \"<_UID>u-9</_UID>\"";
  const Case cases[] = {
      {GetStoredAid, all, u"4711"},
      {GetStoredUid, all, u"u-9"},
      {GetStoredUsr, all, u"jane &amp; co"},
      {GetStoredAid, u"<_AID></_AID>", u""},
      {GetStoredAid, u"<_AID>1</_AID><_AID>2</_AID>", u"1"},
      {GetStoredAid, u"<_AID>4711", u""},
      {GetStoredAid, u"4711</_AID>", u""},
      {GetStoredAid, u"</_AID>x<_AID>4711</_AID>", u""},
      {GetStoredUid, u"<_UID>", u""},
      {GetStoredUsr, u"<_UID>u-9</_UID>", u""},
      {GetStoredUsr, u"", u""},
  };
  for (const Case& c : cases) {
    std::u16string identity = u"left over";
    c.get(identity, c.stored);
    EXPECT_EQ(identity, c.identity);
  }
}

}  // namespace
