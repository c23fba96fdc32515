// The tag index of a tagged text against a plain search of the text: the same first position for every name,
// well-formed texts and odd ones alike.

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

}  // namespace
