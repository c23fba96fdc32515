// Ticket values go into the store with their long items broken into lines and come back exactly as they
// were, whatever the length of an item around the line limit and whatever characters its value escapes.

#include <gtest/gtest.h>

#include <string>

#include "settings/xml_string.h"
#include "store/accounting_store.h"
#include "store/tests/store_test_support.h"

namespace {

class TicketValuesRoundTrip : public store_test::StorePrinterTest {};

std::size_t EscapedLength(char16_t c) {
  std::u16string one(1, c);
  CXMLString::EscapeEntities(one);
  CXMLString::EscapeBackslashes(one);
  return one.size();
}

// A value whose escaped form is exactly `length` characters, with a character to escape every few places.
std::u16string ValueEscapedTo(std::size_t length) {
  static constexpr std::u16string_view kCycle = u"ab<c>d&e\"f'g\\h%i\rj\nk";
  std::u16string value;
  std::size_t escaped = 0;
  for (std::size_t i = 0; escaped < length; ++i) {
    const char16_t next = kCycle[i % kCycle.size()];
    const std::size_t size = EscapedLength(next);
    if (escaped + size > length) break;
    value += next;
    escaped += size;
  }
  value.append(length - escaped, u'x');
  return value;
}

// An item of `itemLength` characters (from its line start through its closing quotation mark) under a tag.
std::u16string ValueForItem(std::size_t itemLength, const std::u16string& tag) {
  constexpr std::size_t kFraming = 11;  // CR LF "+ " '"' '<' '>' "</" ">" '"'
  return ValueEscapedTo(itemLength - kFraming - 2 * tag.size());
}

TEST_F(TicketValuesRoundTrip, ItemsAroundTheLineLimitUnderShortTagsComeBackWhole) {
  std::vector<std::size_t> lengths;
  for (std::size_t length = 240; length <= 270; ++length) lengths.push_back(length);
  lengths.push_back(600);
  const std::u16string tags[] = {u"A", u"Pr", u"Acc", u"_USR", u"Phase"};
  for (const std::u16string& tag : tags) {
    for (const std::size_t length : lengths) {
      CXMLString ticket;
      ticket.SetItem(u"Before", u"first & <short>");
      ticket.SetItem(tag, ValueForItem(length, tag));
      ticket.SetItem(u"After", u"50% \\\\server");
      const std::size_t itemStart = ticket.GetText().find(u"\r\n+ \"<" + tag + u">");
      const std::size_t itemEnd = ticket.GetText().find(u"</" + tag + u">\"") + tag.size() + 4;
      ASSERT_EQ(itemEnd - itemStart, length) << winplat::to_utf8(tag);
      CXMLString display;
      display.SetItem(tag, u"shown " + std::u16string(length, u'd'));

      ASSERT_EQ(WriteStoredValues(ticket, display, printer_), 0);
      std::u16string readTicket, readDisplay;
      ASSERT_EQ(ReadStoredValues(printer_, readTicket, readDisplay), 0);
      EXPECT_EQ(readTicket, ticket.GetText()) << winplat::to_utf8(tag) << " " << length;
      EXPECT_EQ(readDisplay, display.GetText()) << winplat::to_utf8(tag) << " " << length;
      std::u16string value;
      CXMLString read;
      read.SetText(readTicket);
      EXPECT_TRUE(read.GetValue(tag, value));
      EXPECT_EQ(value, ValueForItem(length, tag)) << winplat::to_utf8(tag) << " " << length;
    }
  }
}

TEST_F(TicketValuesRoundTrip, LongItemsAreStoredInLinesAndTheDisplayValuesAsTheyAre) {
  CXMLString ticket;
  ticket.SetItem(u"Note", std::u16string(600, u'n'));
  CXMLString display;
  display.SetItem(u"Note", std::u16string(600, u'n'));
  ASSERT_EQ(WriteStoredValues(ticket, display, printer_), 0);
  const auto storedTicket = Stored(u"F3218");
  const auto storedDisplay = Stored(u"F3219");
  ASSERT_TRUE(storedTicket && storedDisplay);
  const std::u16string ticketText = store_test::TextOfBytes(storedTicket->bytes);
  EXPECT_NE(ticketText.find(CXMLString::kLineBreak), std::u16string::npos) << "broken into lines";
  EXPECT_EQ(store_test::TextOfBytes(storedDisplay->bytes), display.GetText());
}

}  // namespace
