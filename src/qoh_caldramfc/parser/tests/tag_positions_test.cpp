// The tag index of a tagged text against a plain search of the text: the same first position for every name,
// well-formed texts and odd ones alike, and the values GetValue reads.

#include "parser/tag_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/winplat.h"
#include "settings/xml_string.h"

namespace {

TEST(TagPositions, FirstPositionsAreThoseOfASearch) {
  CXMLString items;
  items.SetItem(u"acct", u"4711");
  items.SetItem(u"note", u"a <b> & \\c");
  items.SetItem(u"ac", u"x");
  const std::vector<std::u16string> texts = {
      items.GetText(), u"", u"<", u">", u"<<a>>", u"<a<b>c>", u"<a><a></a>", u"x<>y<a", u"</a><a>", u"<a b><a>",
  };
  const std::vector<std::u16string> names = {u"acct", u"/acct", u"note", u"/note", u"ac", u"a",  u"/a",
                                             u"",     u"b",     u"a<b",  u"a b",   u"<a", u"c>", u"missing"};
  for (const std::u16string& text : texts) {
    const TagPositions positions(text);
    for (const std::u16string& name : names) {
      EXPECT_EQ(positions.First(name), text.find(u"<" + name + u">"))
          << winplat::to_utf8(text) << " / " << winplat::to_utf8(name);
    }
  }
}

TEST(TagPositions, ValuesAreThoseGetValueReads) {
  CXMLString items;
  items.SetItem(u"acct", u"4711");
  items.SetItem(u"note", u"a <b> & \\c 50%");
  items.SetItem(u"empty", u"x");
  items.ReplaceValue(u"empty", u"");
  const std::vector<CXMLString> stores = [&] {
    std::vector<CXMLString> all{items};
    CXMLString odd;
    odd.SetText(u"</x><x>1</x><y>2");
    all.push_back(odd);
    return all;
  }();
  for (const CXMLString& store : stores) {
    const TagPositions positions(store.GetText());
    for (const char16_t* tag : {u"acct", u"note", u"empty", u"x", u"y", u"missing"}) {
      std::u16string expected, actual;
      const bool read = store.GetValue(tag, expected);
      EXPECT_EQ(positions.Value(tag, actual), read) << winplat::to_utf8(tag);
      EXPECT_EQ(actual, expected) << winplat::to_utf8(tag);
    }
  }
}

}  // namespace
