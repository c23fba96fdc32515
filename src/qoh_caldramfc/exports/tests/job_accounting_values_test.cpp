// GetAcctgValuesFromRegistry against the real store: the whole items that fit the caller's buffer, nothing
// past its size, and the one-job fields that leave the store at the first read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jivfykxml_exports.h"
#include "settings/xml_string.h"
#include "store/accounting_store.h"
#include "store/tests/store_test_support.h"

namespace {

constexpr char16_t kUntouchedUnit = u'Z';

class JobAccountingValues : public store_test::StorePrinterTest {
 protected:
  // The export's answer and the buffer of `room` units that it wrote into with `size`.
  std::pair<int, std::u16string> Call(int size, std::size_t room, HANDLE printer = nullptr) {
    std::u16string buffer(room, kUntouchedUnit);
    const int result = GetAcctgValuesFromRegistry(printer ? printer : printer_, buffer.data(), size);
    return {result, buffer};
  }

  void Store(const std::vector<std::pair<std::u16string, std::u16string>>& items) {
    CXMLString ticket, display;
    for (const auto& [tag, value] : items) {
      ticket.SetItem(tag, value);
      display.SetItem(tag, u"shown " + value);
    }
    ASSERT_EQ(WriteStoredValues(ticket, display, printer_), 0);
  }

  static std::u16string Items(const std::vector<std::pair<std::u16string, std::u16string>>& items) {
    CXMLString text;
    for (const auto& [tag, value] : items) text.SetItem(tag, value);
    return text.GetText();
  }
};

TEST_F(JobAccountingValues, WholeItemsThatFitTheBuffer) {
  const std::vector<std::pair<std::u16string, std::u16string>> items = {
      {u"A", u"1"}, {u"Bb", u"2&2"}, {u"Ccc", u"333"}};
  Store(items);
  const std::u16string all = Items(items);
  const std::u16string firstTwo = Items({items[0], items[1]});
  const std::u16string first = Items({items[0]});
  ASSERT_EQ(first, u"\r\n+ \"<A>1</A>\"");
  const int length = static_cast<int>(all.size());
  const struct {
    int size;
    std::u16string copy;  // with its terminator; empty: nothing written
  } cases[] = {
      {length + 1, all + u'\0'},
      {length + 7, all + u'\0'},
      {length, firstTwo + u'\0'},  // the last item and its separator go
      {length - 1, firstTwo + u'\0'},
      {static_cast<int>(firstTwo.size()) + 1, firstTwo + u'\0'},
      {static_cast<int>(firstTwo.size()), first + u'\0'},
      {static_cast<int>(first.size()) + 1, first + u'\0'},
      {static_cast<int>(first.size()), std::u16string(1, u'\0')},  // the first item does not fit
      {1, std::u16string(1, u'\0')},
      {0, u""},
      {-3, u""},
  };
  const std::size_t room = all.size() + 16;
  for (const auto& c : cases) {
    const auto [result, buffer] = Call(c.size, room);
    EXPECT_EQ(result, 0) << c.size;
    EXPECT_EQ(buffer.substr(0, c.copy.size()), c.copy) << c.size;
    EXPECT_EQ(buffer.find_first_not_of(kUntouchedUnit, c.copy.size()), std::u16string::npos)
        << c.size << ": written past the copy";
  }
}

TEST_F(JobAccountingValues, LongItemsComeJoinedAsTheyWereEntered) {
  const std::vector<std::pair<std::u16string, std::u16string>> items = {
      {u"Note", std::u16string(300, u'n') + u"<&>\"" + std::u16string(300, u'm')}, {u"Acc", u"42"}};
  Store(items);
  const auto [result, buffer] = Call(2048, 2048);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::u16string(buffer.c_str()), Items(items));
}

TEST_F(JobAccountingValues, WithNothingStoredTheBufferStays) {
  const auto [result, buffer] = Call(64, 64);
  EXPECT_NE(result, 0);
  EXPECT_EQ(buffer, std::u16string(64, kUntouchedUnit));
  const auto [bareResult, bareBuffer] = Call(64, 64, bare_);
  EXPECT_NE(bareResult, 0);
  EXPECT_EQ(bareBuffer, std::u16string(64, kUntouchedUnit));
  EXPECT_FALSE(Stored(u"8F1B")) << "no clear list, no flag";
}

// The one-job fields go at the first call that reads them, so a second caller for the same job finds them
// gone; the store then asks for input before the next job.
TEST_F(JobAccountingValues, OneJobFieldsLeaveBothTextsAtTheFirstCall) {
  Store({{u"Project", u"P-1"}, {u"Phase", u"design"}, {u"Note", u"n"}});
  CXMLString clear;
  clear.SetItem(u"Phase", u"clear");
  clear.SetItem(u"Note", u"clear");
  ASSERT_EQ(WriteClearFieldList(printer_, clear), 0);
  ASSERT_EQ(WriteValuesClearedFlag(printer_, 0), 0);

  const auto [first, firstBuffer] = Call(1024, 1024);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(std::u16string(firstBuffer.c_str()),
            Items({{u"Project", u"P-1"}, {u"Phase", u"design"}, {u"Note", u"n"}}));
  std::u16string ticket, display;
  ASSERT_EQ(ReadStoredValues(printer_, ticket, display), 0);
  EXPECT_EQ(ticket, Items({{u"Project", u"P-1"}}));
  EXPECT_EQ(display, Items({{u"Project", u"shown P-1"}}));
  std::int32_t flag = 0;
  ASSERT_EQ(ReadValuesClearedFlag(flag, printer_), 0);
  EXPECT_EQ(flag, 1);

  const auto [second, secondBuffer] = Call(1024, 1024);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(std::u16string(secondBuffer.c_str()), Items({{u"Project", u"P-1"}})) << "the second caller finds them gone";
}

// Without ticket values the one-job fields still leave the display values, and every other display value
// stays; no ticket values are made up.
TEST_F(JobAccountingValues, OneJobFieldsGoAlsoWhenNothingCouldBeRead) {
  SetStoredText(u"F3219", Items({{u"Project", u"shown P-1"}, {u"Phase", u"shown design"}}));
  CXMLString clear;
  clear.SetItem(u"Phase", u"clear");
  ASSERT_EQ(WriteClearFieldList(printer_, clear), 0);
  const auto [result, buffer] = Call(64, 64);
  EXPECT_NE(result, 0);
  EXPECT_EQ(buffer, std::u16string(64, kUntouchedUnit));
  EXPECT_EQ(StoredText(u"F3219"), Items({{u"Project", u"shown P-1"}}));
  EXPECT_FALSE(Stored(u"F3218")) << "ticket values that were never read are not written";
  const auto flag = Stored(u"8F1B");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->bytes, (std::vector<BYTE>{1, 0, 0, 0}));
}

// Ticket values without display values: the display values are not made up either.
TEST_F(JobAccountingValues, OneJobFieldsLeaveTheTicketValuesAloneWithoutDisplayValues) {
  SetStoredText(u"F3218", Items({{u"Project", u"P-1"}, {u"Phase", u"design"}}));
  CXMLString clear;
  clear.SetItem(u"Phase", u"clear");
  ASSERT_EQ(WriteClearFieldList(printer_, clear), 0);
  const auto [result, buffer] = Call(1024, 1024);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::u16string(buffer.c_str()), Items({{u"Project", u"P-1"}, {u"Phase", u"design"}}));
  EXPECT_EQ(StoredText(u"F3218"), Items({{u"Project", u"P-1"}}));
  EXPECT_FALSE(Stored(u"F3219"));
}

}  // namespace
