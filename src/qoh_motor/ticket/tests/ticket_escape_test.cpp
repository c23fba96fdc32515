// The one escaper of raw ticket values, and the line-break guards of texts that arrive escaped already.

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

TEST(TicketEscape, EscapedTextsLoseEveryLineBreak) {
  const EscapeCase cases[] = {
      {u"Plan by %User", u"Plan by %User"},
      {u"Plan\r\n*JivJobData\nEndTicket\rCopies 99", u"Plan*JivJobDataEndTicketCopies 99"},
      {u"a \\\" b\r\n+ c", u"a \\\" b+ c"},
      {u"\r\n", u""},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(WithoutLineBreaks(c.raw), c.escaped) << std::string(c.raw.begin(), c.raw.end());
  }
}

TEST(TicketEscape, TextsInContinuationLinesKeepOnlyTheirContinuationBreaks) {
  const EscapeCase cases[] = {
      // Continuation lines and the text's own end stay exactly as they are.
      {u"\r\n+ \"<info><ledvin>\"\r\n+ \"<A>1</A>\"\r\n+ \"</ledvin></info>\"",
       u"\r\n+ \"<info><ledvin>\"\r\n+ \"<A>1</A>\"\r\n+ \"</ledvin></info>\""},
      {u"AccountInformation  accountKey \"K\" accountValue \"v\"\n+  accountKey \"L\" accountValue \"w\"\n",
       u"AccountInformation  accountKey \"K\" accountValue \"v\"\n+  accountKey \"L\" accountValue \"w\"\n"},
      {u"end\r\n", u"end\r\n"},
      // Any other break would start a line: it goes, and what follows joins the line before.
      {u"\r\n+ \"<A>1\r\nCopies 99\"\n*JivJobData\nEndTicket", u"\r\n+ \"<A>1Copies 99\"*JivJobDataEndTicket"},
      {u"a\n\n+ b", u"a+ b"},
      {u"a\r\r\n+ b", u"a+ b"},
      {u"a\n\r+ b", u"a+ b"},
      {u"a\r+ b", u"a+ b"},
      {u"a\n+b", u"a+b"},
      {u"end\n\n", u"end"},
      {u"\n", u"\n"},
      {u"", u""},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(WithContinuationBreaksOnly(c.raw), c.escaped) << std::string(c.raw.begin(), c.raw.end());
  }
}

TEST(TicketEscape, WholeEscapeBoundary) {
  EXPECT_EQ(WholeEscapeBoundary(u"ab\\\"cd", 3), 2u);
  EXPECT_EQ(WholeEscapeBoundary(u"ab\\\"cd", 4), 4u);
  EXPECT_EQ(WholeEscapeBoundary(u"ab\\\\\\\"", 5), 4u);
  EXPECT_EQ(WholeEscapeBoundary(u"abc", 10), 3u);
}

}  // namespace
