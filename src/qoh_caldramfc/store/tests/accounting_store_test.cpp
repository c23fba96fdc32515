// The accounting store against the real registry: every value at its name, type and size, the key made by
// writers only, nothing for a printer without a store, and stored texts read within their bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "entry/tests/entry_test_support.h"
#include "store/accounting_store.h"
#include "store/store_integers.h"
#include "store/tests/store_test_support.h"

namespace {

using store_test::BytesOf;
using store_test::StoredTextBytes;

// printer_ has the store name store_test::kStoreName and bare_ has none, as the tests at 520 and
// 544 check.
class AccountingStore : public store_test::StorePrinterTest {};

CXMLString Store(std::u16string_view text) {
  CXMLString store;
  store.SetText(text);
  return store;
}

// The 4 bytes in machine order, the same form ReadInt32Value and WriteInt32Value copy.
std::vector<BYTE> Int32Bytes(std::int32_t value) {
  std::vector<BYTE> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

TEST_F(AccountingStore, EveryValueLiesAtItsNameTypeAndSize) {
  const std::u16string ticket = u"\r\n+ \"<Project>P-1</Project>\"";
  const std::u16string display = u"\r\n+ \"<Project>Plan one</Project>\"";
  const std::u16string clear = u"\r\n+ \"<Project>clear</Project>\"";
  const std::u16string path = u"C:\\Users\\ann\\AppData\\Local\\Temp\\defs.xml";
  ASSERT_EQ(WriteStoredValues(Store(ticket), Store(display), printer_), 0);
  ASSERT_EQ(WriteClearFieldList(printer_, Store(clear)), 0);
  ASSERT_EQ(WriteCachePath(path, printer_), 0);
  ASSERT_EQ(WriteValuesClearedFlag(printer_, 1), 0);
  // WriteAccountingStamp reports success as TRUE, while the other writers here report it as 0.
  ASSERT_TRUE(WriteAccountingStamp(printer_, -17));
  ASSERT_EQ(WriteCacheTimestamp(printer_), 0);

  const struct {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> bytes;
  } cases[] = {
      {u"F3218", REG_BINARY, StoredTextBytes(ticket)},   {u"F3219", REG_BINARY, StoredTextBytes(display)},
      {u"F3220", REG_BINARY, StoredTextBytes(clear)},    {u"C532", REG_BINARY, StoredTextBytes(path)},
      {u"8F1B", REG_DWORD, Int32Bytes(1)},               {u"F3214", REG_BINARY, Int32Bytes(-17)},
  };
  // StoredTextBytes gives the bytes a stored text is expected to have. The cleared flag is the
  // only value of type REG_DWORD.
  for (const auto& c : cases) {
    const auto stored = Stored(c.name);
    ASSERT_TRUE(stored) << winplat::to_utf8(c.name);
    EXPECT_EQ(stored->type, c.type) << winplat::to_utf8(c.name);
    EXPECT_EQ(stored->bytes, c.bytes) << winplat::to_utf8(c.name);
  }
  const auto stamp = Stored(u"13A44");
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->type, static_cast<DWORD>(REG_BINARY));
  // The cache timestamp has no terminator: "hh:mm:ss##MM/DD/YY" is 8 + 2 + 8 = 18 units, 36 bytes.
  EXPECT_EQ(stamp->bytes.size(), 18 * sizeof(char16_t)) << "18 units, no terminator";

  std::int32_t value = 0;
  EXPECT_TRUE(ReadAccountingStamp(printer_, value));
  EXPECT_EQ(value, -17);
  // No writer of F3216 is used, so its 4 bytes are put into the store directly.
  SetStored(u"F3216", REG_BINARY, Int32Bytes(0x12345678));
  EXPECT_TRUE(ReadValueF3216(printer_, value));
  EXPECT_EQ(value, 0x12345678);
}

// The readers and what each answers when the store's key is missing.
struct Reader {
  const char* name;
  // Each lambda maps its reader's own success result to true: 0, 1, ERROR_SUCCESS with a path,
  // TRUE, or a nonzero count.
  std::function<bool(HANDLE)> reads;  // true when the reader reports that it read something
};
const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"ReadStoredValues",
       [](HANDLE p) {
         std::u16string ticket, display;
         return ReadStoredValues(p, ticket, display) == 0;
       }},
      {"ReadClearFieldList",
       [](HANDLE p) {
         std::u16string list;
         return ReadClearFieldList(p, list) == 1;
       }},
      {"ReadValuesClearedFlag",
       [](HANDLE p) {
         std::int32_t flag = 0;
         return ReadValuesClearedFlag(flag, p) == 0;
       }},
      {"ReadCachePath",
       [](HANDLE p) {
         std::u16string path;
         return ReadCachePath(p, path) == ERROR_SUCCESS && !path.empty();
       }},
      {"ReadAccountingStamp",
       [](HANDLE p) {
         std::int32_t stamp = 0;
         return ReadAccountingStamp(p, stamp) != FALSE;
       }},
      {"ReadValueF3216",
       [](HANDLE p) {
         std::int32_t value = 0;
         return ReadValueF3216(p, value) != FALSE;
       }},
      {"RemoveClearedValues", [](HANDLE p) { return RemoveClearedValues(p, StoredValueTexts{u"", u""}) != 0; }},
  };
  return readers;
}

TEST_F(AccountingStore, WritersCreateTheKeyAndReadersNever) {
  entry_test::RecordingDialogs dialogs;
  for (const Reader& reader : Readers()) {
    // On a missing key, every reader must fail and leave the key absent.
    EXPECT_FALSE(reader.reads(printer_)) << reader.name;
    EXPECT_FALSE(KeyExists()) << reader.name << " made the key";
  }
  std::u16string path = u"unchanged";
  // The error comes from opening the key, and path keeps its old text.
  EXPECT_EQ(ReadCachePath(printer_, path), ERROR_FILE_NOT_FOUND) << "the registry's error of opening the key";
  EXPECT_EQ(path, u"unchanged");

  const std::function<LONG()> writers[] = {
      [&] { return WriteStoredValues(Store(u""), Store(u""), printer_); },
      [&] { return WriteClearFieldList(printer_, Store(u"")); },
      [&] { return WriteValuesClearedFlag(printer_, 0); },
      [&] { return WriteCachePath(u"C:\\x", printer_); },
      [&] { return WriteCacheTimestamp(printer_); },
      [&] { return WriteAccountingStamp(printer_, 3) ? LONG{ERROR_SUCCESS} : LONG{ERROR_INVALID_DATA}; },
  };
  for (const auto& write : writers) {
    // The whole tree is deleted before each writer, so each one must create the key by itself.
    RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStoreRoot);
    ASSERT_FALSE(KeyExists());
    EXPECT_EQ(write(), ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists());
  }
  EXPECT_TRUE(dialogs.errors.empty()) << "registry errors are returned, never shown";
}

TEST_F(AccountingStore, APrinterWithoutStoreNameReadsAndWritesNothing) {
  // Values are stored first, so a reader of bare_ that reached a store would find something.
  SetStoredText(u"F3218", u"\r\n+ \"<a>1</a>\"");
  SetStoredText(u"C532", u"C:\\cache.xml");
  for (const Reader& reader : Readers()) EXPECT_FALSE(reader.reads(bare_)) << reader.name;
  std::u16string path = u"unchanged";
  // For bare_ the cache path reader answers ERROR_SUCCESS, yet path keeps its old text.
  EXPECT_EQ(ReadCachePath(bare_, path), ERROR_SUCCESS);
  EXPECT_EQ(path, u"unchanged");
  std::u16string storeName = u"old";
  // The store name is cleared even though the lookup fails.
  EXPECT_FALSE(GetPrinterStoreName(bare_, storeName));
  EXPECT_TRUE(storeName.empty());

  // With the root gone, each writer on bare_ answers 0 and WriteAccountingStamp answers FALSE, and
  // the root must still be absent afterwards.
  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStoreRoot), ERROR_SUCCESS);
  EXPECT_EQ(WriteStoredValues(Store(u"\r\n+ \"<a>1</a>\""), Store(u""), bare_), 0);
  EXPECT_EQ(WriteClearFieldList(bare_, Store(u"x")), 0);
  EXPECT_EQ(WriteValuesClearedFlag(bare_, 1), 0);
  EXPECT_EQ(WriteCachePath(u"C:\\x", bare_), 0);
  EXPECT_EQ(WriteCacheTimestamp(bare_), 0);
  EXPECT_FALSE(WriteAccountingStamp(bare_, 1));
  EXPECT_FALSE(KeyExists(store_test::kStoreRoot)) << "nothing was written anywhere";
}

TEST_F(AccountingStore, AStoreNameThatWouldLeaveItsKeyIsNoStoreName) {
  // Each name holds a backslash, slash or colon, which IsPlainName refuses. They are written as
  // REG_SZ with their terminator.
  for (std::u16string name : {u"..\\..\\Software", u"a/b", u"C:"}) {
    ASSERT_EQ(SetPrinterDataW(bare_, const_cast<LPWSTR>(u"F3218"), REG_SZ, reinterpret_cast<LPBYTE>(name.data()),
                              static_cast<DWORD>((name.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
    std::u16string storeName;
    EXPECT_FALSE(GetPrinterStoreName(bare_, storeName)) << winplat::to_utf8(name);
    EXPECT_EQ(WriteCachePath(u"C:\\x", bare_), 0);
  }
  EXPECT_FALSE(KeyExists(store_test::kStoreRoot));
  std::u16string storeName;
  EXPECT_TRUE(GetPrinterStoreName(printer_, storeName));
  EXPECT_EQ(storeName, store_test::kStoreName);
}

// A stored text is read up to its first terminator and never past its bytes.
TEST_F(AccountingStore, AStoredTextWithoutTerminatorOrOfOddSizeIsReadWithinItsBytes) {
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
    std::u16string text;
  } cases[] = {
      {"no terminator", BytesOf(u"C:\\a.xml"), u"C:\\a.xml"},
      {"odd size", [] {
         // The extra 'Z' makes the size odd. TextWithinBytes drops it as a partial unit.
         auto bytes = BytesOf(u"C:\\b.xml");
         bytes.push_back('Z');
         return bytes;
       }(), u"C:\\b.xml"},
      {"one byte", {BYTE{'Q'}}, u""},
      {"terminator inside", BytesOf(std::u16string(u"C:\\c\0tail", 9)), u"C:\\c"},
  };
  for (const auto& c : cases) {
    SetStored(u"C532", REG_BINARY, c.bytes);
    SetStored(u"F3218", REG_BINARY, c.bytes);
    SetStored(u"F3219", REG_BINARY, c.bytes);
    SetStored(u"F3220", REG_BINARY, c.bytes);
    std::u16string path;
    const LONG pathResult = ReadCachePath(printer_, path);
    // For an empty text, the cache path reads as missing and ReadClearFieldList answers 0.
    // ReadStoredValues still answers 0 with empty texts.
    if (c.text.empty()) {
      EXPECT_EQ(pathResult, kCachePathMissing) << c.name;
    } else {
      EXPECT_EQ(pathResult, ERROR_SUCCESS) << c.name;
      EXPECT_EQ(path, c.text) << c.name;
    }
    std::u16string ticket, display, list;
    EXPECT_EQ(ReadStoredValues(printer_, ticket, display), 0) << c.name;
    EXPECT_EQ(ticket, c.text) << c.name;
    EXPECT_EQ(display, c.text) << c.name;
    EXPECT_EQ(ReadClearFieldList(printer_, list), c.text.empty() ? 0 : 1) << c.name;
    if (!c.text.empty()) {
      EXPECT_EQ(list, c.text) << c.name;
    }
  }
}

TEST_F(AccountingStore, AnEmptyOrMissingCachePathReadsAsMissing) {
  SetStored(u"F3214", REG_BINARY, {});
  std::u16string path = u"unchanged";
  EXPECT_EQ(ReadCachePath(printer_, path), kCachePathMissing);
  // A value holding only a terminator and a value of zero bytes both read as missing, and path is
  // never changed.
  SetStoredText(u"C532", u"");
  EXPECT_EQ(ReadCachePath(printer_, path), kCachePathMissing);
  SetStored(u"C532", REG_BINARY, {});
  EXPECT_EQ(ReadCachePath(printer_, path), kCachePathMissing);
  EXPECT_EQ(path, u"unchanged");
}

TEST_F(AccountingStore, DisplayValuesMayBeMissing) {
  SetStoredText(u"F3218", u"\r\n+ \"<a>1</a>\"");
  // A missing display value empties display instead of leaving "old".
  std::u16string ticket = u"old", display = u"old";
  EXPECT_EQ(ReadStoredValues(printer_, ticket, display), 0);
  EXPECT_EQ(ticket, u"\r\n+ \"<a>1</a>\"");
  EXPECT_EQ(display, u"");
}

TEST_F(AccountingStore, IntegersOfAnotherSizeAreNotRead) {
  std::int32_t value = 99;
  // Neither 2 nor 8 bytes is sizeof(int32_t), so all three readers fail and value keeps 99.
  // ReadValuesClearedFlag reports failure as 1.
  for (const std::vector<BYTE>& bytes : {std::vector<BYTE>{1, 2}, std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7, 8}}) {
    SetStored(u"F3214", REG_BINARY, bytes);
    SetStored(u"F3216", REG_BINARY, bytes);
    SetStored(u"8F1B", REG_DWORD, bytes);
    EXPECT_FALSE(ReadAccountingStamp(printer_, value));
    EXPECT_FALSE(ReadValueF3216(printer_, value));
    EXPECT_EQ(ReadValuesClearedFlag(value, printer_), 1);
    EXPECT_EQ(value, 99) << "untouched";
  }
  // A 4-byte REG_DWORD of 1 is read and reported as 0.
  SetStored(u"8F1B", REG_DWORD, Int32Bytes(1));
  EXPECT_EQ(ReadValuesClearedFlag(value, printer_), 0);
  EXPECT_EQ(value, 1);
}

TEST_F(AccountingStore, RemovingClearedValuesRewritesBothTextsAndCountsTheList) {
  CXMLString ticket, display, clear;
  for (const char16_t* tag : {u"Project", u"Phase", u"Note"}) {
    ticket.SetItem(tag, std::u16string(tag) + u"-id");
    display.SetItem(tag, std::u16string(tag) + u" shown");
  }
  clear.SetItem(u"Phase", u"clear");
  // "Missing" is not stored, yet the count at 633 is 2, the number of listed items, not the number
  // of items removed.
  clear.SetItem(u"Missing", u"clear");
  ASSERT_EQ(WriteClearFieldList(printer_, clear), 0);
  ASSERT_EQ(WriteStoredValues(ticket, display, printer_), 0);
  EXPECT_EQ(RemoveClearedValues(printer_, {ticket.GetText(), display.GetText()}), 2);

  // The expected texts are the originals with Phase deleted in memory.
  ticket.DeleteItem(u"Phase");
  display.DeleteItem(u"Phase");
  std::u16string readTicket, readDisplay;
  ASSERT_EQ(ReadStoredValues(printer_, readTicket, readDisplay), 0);
  EXPECT_EQ(readTicket, ticket.GetText());
  EXPECT_EQ(readDisplay, display.GetText());

  ASSERT_EQ(WriteClearFieldList(printer_, CXMLString()), 0);
  // An empty list answers 0 and leaves both stored texts as they were.
  EXPECT_EQ(RemoveClearedValues(printer_, {u"", u""}), 0) << "an empty list removes nothing";
  ASSERT_EQ(ReadStoredValues(printer_, readTicket, readDisplay), 0);
  EXPECT_EQ(readTicket, ticket.GetText()) << "and writes nothing";
}

// Over texts of hundreds of items the store holds exactly the bytes that deleting the listed items one by one
// with the store's own member leaves: items at the start, in the middle and at the end, runs of adjacent ones,
// a tag listed twice or stored twice, listed tags that are not stored, and values that hold escaped text (a
// long one broken into lines in the ticket values).
TEST_F(AccountingStore, ClearingManyItemsLeavesTheBytesOfItemByItemDeletes) {
  // Tags run "F0" to "F399".
  const auto tagOf = [](int i) { return u"F" + std::u16string(winplat::from_utf8(std::to_string(i))); };
  CXMLString ticket, display;
  for (int i = 0; i < 400; ++i) {
    // Item 200 holds 600 '<' characters. The others mix &, quotes, % and a backslash, so every
    // value goes through escaping.
    const std::u16string value = i == 200 ? std::u16string(600, u'<') : u"a&b \"" + tagOf(i) + u"\" 100% \\";
    ticket.SetItem(tagOf(i), value);
    display.SetItem(tagOf(i), u"shown " + value);
  }
  CXMLString again;
  again.SetItem(tagOf(0), u"again");
  again.SetItem(tagOf(1), u"again");
  // F0 and F1 are appended again, so those tags are stored twice.
  ticket.AppendText(again.GetText());
  display.AppendText(again.GetText());
  std::vector<std::u16string> listed = {tagOf(0), tagOf(1), tagOf(2), tagOf(399), tagOf(398), tagOf(200),
                                        tagOf(0), u"not stored"};
  for (int i = 150; i < 160; ++i) listed.push_back(tagOf(i));
  for (int i = 5; i < 400; i += 37) listed.push_back(tagOf(i));
  CXMLString clear;
  for (const std::u16string& tag : listed) {
    // Items are appended as raw text, so repeated entries stay in the list as listed.
    clear.AppendText(std::u16string(CXMLString::kItemPrefix) + tag + u">clear</" + tag +
                     std::u16string(CXMLString::kItemEnd));
  }
  ASSERT_EQ(WriteClearFieldList(printer_, clear), 0);

  CXMLString expectedTicket = ticket;
  CXMLString expectedDisplay = display;
  for (const std::u16string& tag : listed) {
    expectedTicket.DeleteItem(tag);
    expectedDisplay.DeleteItem(tag);
  }
  // Only the expected ticket bytes include the store's wrapping of long items. The display bytes
  // do not.
  expectedTicket.WrapLongItems();
  EXPECT_EQ(RemoveClearedValues(printer_, {ticket.GetText(), display.GetText()}), static_cast<int>(listed.size()));
  EXPECT_EQ(Stored(u"F3218")->bytes, StoredTextBytes(expectedTicket.GetText()));
  EXPECT_EQ(Stored(u"F3219")->bytes, StoredTextBytes(expectedDisplay.GetText()));
}

// A text that was not read is neither cleared nor written: what the store holds of it stays as it is.
TEST_F(AccountingStore, RemovingClearedValuesWritesOnlyTheTextsThatWereRead) {
  CXMLString clear;
  clear.SetItem(u"Phase", u"clear");
  ASSERT_EQ(WriteClearFieldList(printer_, clear), 0);
  CXMLString both;
  both.SetItem(u"Project", u"P-1");
  both.SetItem(u"Phase", u"design");
  CXMLString kept;
  kept.SetItem(u"Project", u"P-1");
  const struct {
    const char* name;
    bool ticketRead;
    bool displayRead;
  } cases[] = {
      {"both read", true, true},
      {"only the ticket values read", true, false},
      {"only the display values read", false, true},
      {"neither read", false, false},
  };
  for (const auto& c : cases) {
    SetStoredText(u"F3218", u"stored ticket");
    SetStoredText(u"F3219", u"stored display");
    // A field left unset stands for a text that was not read.
    StoredValueTexts values;
    if (c.ticketRead) values.ticket = both.GetText();
    if (c.displayRead) values.display = both.GetText();
    // The count is 1 for the single listed tag in every case, even when neither text is written.
    EXPECT_EQ(RemoveClearedValues(printer_, values), 1) << c.name;
    EXPECT_EQ(StoredText(u"F3218"), c.ticketRead ? kept.GetText() : u"stored ticket") << c.name;
    EXPECT_EQ(StoredText(u"F3219"), c.displayRead ? kept.GetText() : u"stored display") << c.name;
  }
}

TEST_F(AccountingStore, StoredValueTextsAreAbsentWhereNothingIsStored) {
  // With nothing stored, the ticket field is empty rather than an empty text.
  EXPECT_FALSE(ReadStoredValueTexts(printer_).ticket);
  SetStoredText(u"F3219", u"shown");
  StoredValueTexts values = ReadStoredValueTexts(printer_);
  EXPECT_FALSE(values.ticket);
  EXPECT_EQ(values.display, u"shown");
  SetStoredText(u"F3218", u"ticket");
  values = ReadStoredValueTexts(printer_);
  EXPECT_EQ(values.ticket, u"ticket");
  EXPECT_EQ(values.display, u"shown");
}

TEST(CacheTimestamp, TimeThenDateEachTwoDigits) {
  const struct {
    SYSTEMTIME time;
    const char16_t* text;
  } cases[] = {
      {{2031, 3, 2, 4, 5, 6, 7, 8}, u"05:06:07##03/04/31"},
      {{1999, 12, 5, 31, 23, 59, 58, 999}, u"23:59:58##12/31/99"},
      {{2000, 1, 6, 1, 0, 0, 0, 0}, u"00:00:00##01/01/00"},
  };
  for (const auto& c : cases) EXPECT_EQ(CacheTimestampText(c.time), c.text);
}

TEST_F(AccountingStore, TheTimestampComesFromTheMachinesClock) {
  // Time nearly stands still, a year and a day on from now.
  winplat::clock::set_scale(1e-9);
  // Moves the clock ahead 366 days and 3723 s, that is 1 h 2 min 3 s, so the stored text has to
  // come from the advanced clock.
  winplat::clock::advance_ms((366LL * 24 * 3600 + 3723) * 1000);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  ASSERT_EQ(WriteCacheTimestamp(printer_), 0);
  const auto stored = Stored(u"13A44");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->bytes, BytesOf(CacheTimestampText(now)));
}

}  // namespace
