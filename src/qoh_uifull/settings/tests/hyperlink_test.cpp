#include "settings/hyperlink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(UrlEncodeTextTest, KeepsUnreservedAndEscapesTheRestAsUtf8) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"AZaz09-._~", u"AZaz09-._~"},
      {u"a b", u"a%20b"},
      {u"\u00E9", u"%c3%a9"},
      {u"\n", u"%0a"},
      {u"/?&=", u"%2f%3f%26%3d"},
      {u"\u20AC", u"%e2%82%ac"},
      {std::u16string(1, u'\xD800'), u"%ef%bf%bd"},
      {u"\U0001F600", u"%f0%9f%98%80"},
      {u"", u""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(UrlEncodeText(text), encoded);
}

}  // namespace
