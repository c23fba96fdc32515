// Ticket lines: forms, key-only lines and the single continuation that never splits an escape.

#include <gtest/gtest.h>

#include <string>

#include "ticket/ticket_texts.h"

namespace {

std::u16string Line(std::u16string_view key, std::u16string_view value, TicketValueForm form, bool unsplit = false) {
  char16_t* slot = nullptr;
  char16_t* line = unsplit ? AddTicketLineUnsplit(&slot, key, value, form) : AddTicketLine(&slot, key, value, form);
  EXPECT_EQ(line, slot);
  std::u16string text = line ? std::u16string(line) : std::u16string();
  delete[] slot;
  return text;
}

struct FormCase {
  std::u16string_view key;
  std::u16string_view value;
  TicketValueForm form;
  std::u16string_view line;
};

TEST(TicketLines, FormsAndKeyOnlyLines) {
  const FormCase cases[] = {
      {u"JobCopies", u"3", TicketValueForm::Plain, u"JobCopies 3\n"},
      {u"JobName", u"plan.dwg", TicketValueForm::Quoted, u"JobName \"plan.dwg\"\n"},
      {u"stamp ", u" text", TicketValueForm::Raw, u"stamp   text"},
      {u"BeginTicket 2.3\n", u"", TicketValueForm::Plain, u"BeginTicket 2.3\n\n"},
      {u"JobName", u"", TicketValueForm::Quoted, u"JobName\n"},
      {u"stamp ", u"", TicketValueForm::Raw, u"stamp \n"},
      {u"Resolution ", u"600", TicketValueForm::Plain, u"Resolution  600\n"},
  };
  for (const FormCase& c : cases) EXPECT_EQ(Line(c.key, c.value, c.form), c.line);
}

TEST(TicketLines, LongQuotedValueGetsOneMarkerAfter201Characters) {
  const std::u16string value(250, u'v');
  const std::u16string line = Line(u"JobName", value, TicketValueForm::Quoted);
  const std::u16string expected =
      u"JobName \"" + std::u16string(192, u'v') + u"\"\n+ \"" + std::u16string(58, u'v') + u"\"\n";
  EXPECT_EQ(line, expected);
}

TEST(TicketLines, LongPlainValueGetsExactlyOneMarker) {
  // Key, blank, value and line feed: 300 characters.
  const std::u16string value(292, u'p');
  const std::u16string line = Line(u"Custom", value, TicketValueForm::Plain);
  ASSERT_EQ(line.size(), 303u);  // 300 and the marker
  EXPECT_EQ(line.substr(201, 3), u"\n+ ");
  EXPECT_EQ(line.find(u"\n+ ", 204), std::u16string::npos);
  std::u16string without_marker = line;
  without_marker.erase(201, 3);
  EXPECT_EQ(without_marker, u"Custom " + value + u"\n");
}

TEST(TicketLines, VeryLongValuesStillGetOnlyOneMarker) {
  const std::u16string line = Line(u"JobName", std::u16string(900, u'x'), TicketValueForm::Quoted);
  EXPECT_EQ(line.find(u"\"\n+ \""), 201u);
  EXPECT_EQ(line.find(u"\"\n+ \"", 202), std::u16string::npos);
}

TEST(TicketLines, ShortLinesAndUnsplitLinesAreNeverCut) {
  // Continuation is asked for (key and value reach 115 characters) but the line holds only 203 characters.
  EXPECT_EQ(Line(u"JobName", std::u16string(192, u'a'), TicketValueForm::Quoted).find(u'+'), std::u16string::npos);
  EXPECT_EQ(Line(u"Custom", std::u16string(400, u'a'), TicketValueForm::Plain, true),
            u"Custom " + std::u16string(400, u'a') + u"\n");
  EXPECT_EQ(Line(u"stamp ", std::u16string(500, u'r'), TicketValueForm::Raw), u"stamp  " + std::u16string(500, u'r'));
}

TEST(TicketLines, BreakMovesBeforeAnEscapeItWouldSplit) {
  // "JobName \"" is 9 characters; the value's escape \" would occupy characters 201 and 202.
  std::u16string value(191, u'a');
  value += u"\\\"";
  value += std::u16string(60, u'b');
  const std::u16string line = Line(u"JobName", value, TicketValueForm::Quoted);
  EXPECT_EQ(line.substr(200, 5), u"\"\n+ \"");
  EXPECT_EQ(line.substr(205, 2), u"\\\"");
}

TEST(TicketLines, FreeEmptiesEverySlotUpToTheFirstEmptyOne) {
  TicketLineList list;
  for (int i = 0; i < 3; ++i) ASSERT_NE(AddTicketLine(&list.Lines[i], u"Key", u"v", TicketValueForm::Plain), nullptr);
  FreeTicketLines(list);
  for (char16_t* line : list.Lines) EXPECT_EQ(line, nullptr);
}

}  // namespace
