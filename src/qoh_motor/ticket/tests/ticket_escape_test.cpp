// The one escaper of raw ticket values.

#include <gtest/gtest.h>

#include <string>

#include "ticket/ticket_texts.h"

namespace {

struct EscapeCase {
  std::u16string_view raw;
  std::u16string_view escaped;
};

TEST(TicketEscape, EscapesEveryRawValueAlike) {
  const EscapeCase cases[] = {
      {u"plan.dwg", u"plan.dwg"},
      {u"C:\\plans\\my%20plot.dwg", u"C:\\\\plans\\\\my plot.dwg"},
      {u"C:\\plans\\100%.dwg", u"C:\\\\plans\\\\100%.dwg"},
      {u"C:\\a%20b\\100%.dwg", u"C:\\\\a b\\\\100\\%.dwg"},
      {u"50%20off", u"50%20off"},  // "%20" is only rewritten in paths
      {u"say \"hi\"", u"say \\\"hi\\\""},
      {u"two\r\nlines\n", u"twolines"},
      {u"x\"\nCopies 99\n\"", u"x\\\"Copies 99\\\""},
      {u"", u""},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(EscapeTicketPath(c.raw), c.escaped) << std::string(c.raw.begin(), c.raw.end());
  }
}

TEST(TicketEscape, LongResultsAreCutBetweenEscapes) {
  // 299 backslashes double to 598 characters: cut to whole escapes, never a lone backslash at the end.
  const std::u16string backslashes = EscapeTicketPath(std::u16string(299, u'\\'));
  EXPECT_EQ(backslashes, std::u16string(298, u'\\'));
  std::u16string quotes_after_one(1, u'a');
  quotes_after_one += std::u16string(200, u'"');
  const std::u16string escaped = EscapeTicketPath(quotes_after_one);
  EXPECT_EQ(escaped.size(), 299u);
  EXPECT_EQ(escaped.substr(escaped.size() - 2), u"\\\"");
}

TEST(TicketEscape, InputIsTakenUpTo299Characters) {
  EXPECT_EQ(EscapeTicketPath(std::u16string(350, u'n')), std::u16string(299, u'n'));
}

TEST(TicketEscape, WholeEscapeBoundary) {
  EXPECT_EQ(WholeEscapeBoundary(u"ab\\\"cd", 3), 2u);
  EXPECT_EQ(WholeEscapeBoundary(u"ab\\\"cd", 4), 4u);
  EXPECT_EQ(WholeEscapeBoundary(u"ab\\\\\\\"", 5), 4u);
  EXPECT_EQ(WholeEscapeBoundary(u"abc", 10), 3u);
}

}  // namespace
