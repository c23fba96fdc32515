// Custom paper sizes shared in printer data and kept per user, and the profile enumeration.

#include <limits>
#include <memory>
#include <set>

#include "settings/printer_description.h"
#include "settings/tests/registry_store_test_support.h"

namespace registry_store_test {
namespace {

class CustomSizesTest : public RegistryStoreTest {
 protected:
  void SetUp() override {
    RegistryStoreTest::SetUp();
    DefineIdentity();
  }
};

struct Record {
  std::u16string name;
  std::int32_t length, width, lengthInch, widthInch, flagWord;
};

Bytes RecordBytes(const Record& record, std::size_t size = 84) {
  Bytes bytes(84, 0);
  std::memcpy(bytes.data(), record.name.data(), std::min<std::size_t>(record.name.size(), 32) * 2);
  const std::int32_t words[5] = {record.length, record.width, record.lengthInch, record.widthInch, record.flagWord};
  std::memcpy(bytes.data() + 64, words, sizeof words);
  bytes.resize(size);
  return bytes;
}

CustomSizeEntry Entry(const Record& record) {
  CustomSizeEntry entry;
  entry.name = record.name;
  entry.length = record.length;
  entry.width = record.width;
  entry.lengthInch = record.lengthInch;
  entry.widthInch = record.widthInch;
  entry.flagWord = record.flagWord;
  return entry;
}

std::u16string EntryName(int index) {
  return u"EB762_" + std::u16string(1, static_cast<char16_t>(u'0' + index / 10)) +
         std::u16string(1, static_cast<char16_t>(u'0' + index % 10));
}

TEST_F(CustomSizesTest, SharedListIsStoredByteForByteAndReadScaled) {
  const Record records[] = {
      {std::u16string(32, u'N'), 2970, 2100, 1169, 826, 0x55},
      {std::u16string(40, u'L'), 5000, 3000, 0, 0, 1},
  };
  for (bool fallback : {false, true}) {
    if (fallback) DenySpooler();
    CRegistryOperations store(printer_);
    std::vector<CustomSizeEntry> entries = {Entry(records[0]), Entry(records[1])};
    store.WriteSharedCustomSizes(entries.data(), 2);
    EXPECT_EQ(PrinterData(u"DB2E")->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(PrinterData(u"DB2E")->bytes, Word(2));
    for (int i = 0; i < 2; ++i) {
      const auto stored = PrinterData(EntryName(i));
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->type, static_cast<DWORD>(REG_BINARY));
      EXPECT_EQ(stored->bytes, RecordBytes(records[i]));
    }
    EXPECT_EQ(store.GetSharedCustomSizeCount(), 2);
    std::vector<CustomSizeEntry> read(kCustomSizeCapacity);
    ASSERT_EQ(store.ReadSharedCustomSizes(10, read.data()), 2);
    EXPECT_EQ(read[0].name, std::u16string(32, u'N'));
    EXPECT_EQ(read[0].length, 29700);
    EXPECT_EQ(read[0].lengthInch, 1169);
    EXPECT_EQ(read[0].flagWord, 0x55);
    EXPECT_EQ(read[1].name, std::u16string(32, u'L'));
    EXPECT_EQ(read[1].width, 30000);
    EXPECT_EQ(read[1].widthInch, 30000 * 1000 / 254);  // computed from the scaled width
  }
}

TEST_F(CustomSizesTest, RewritingTheSharedListRemovesOldEntriesAndStopsAtOneHundred) {
  CRegistryOperations store(printer_);
  std::vector<CustomSizeEntry> entries(kCustomSizeCapacity, Entry({u"x", 3000, 2500, 0, 0, 0}));
  store.WriteSharedCustomSizes(entries.data(), 5);
  store.WriteSharedCustomSizes(entries.data(), 2);
  EXPECT_TRUE(PrinterData(u"EB762_01"));
  EXPECT_FALSE(PrinterData(u"EB762_02"));
  EXPECT_FALSE(PrinterData(u"EB762_04"));
  // All hundred names in use, the spooler refusing every delete: the key serves, and nothing past 99 is tried.
  store.WriteSharedCustomSizes(entries.data(), 100);
  EXPECT_TRUE(PrinterData(u"EB762_99"));
  DenySpooler();
  store.WriteSharedCustomSizes(entries.data(), 0);
  EXPECT_EQ(PrinterData(u"DB2E")->bytes, Word(0));
  EXPECT_FALSE(PrinterData(u"EB762_00"));
  EXPECT_FALSE(PrinterData(u"EB762_99"));
}

TEST_F(CustomSizesTest, ListWritersAnswerTheFirstRefusal) {
  std::vector<CustomSizeEntry> entries(3, Entry({u"kept", 3000, 2500, 1181, 984, 0}));
  {
    CRegistryOperations store(printer_);
    EXPECT_EQ(store.WriteSharedCustomSizes(entries.data(), 3), ERROR_SUCCESS);
    EXPECT_EQ(store.WriteLocalCustomSizes(entries.data(), 3), ERROR_SUCCESS);
  }
  // A user who may not write the printer's data: the count is refused and the stored list stays whole.
  winplat::set_user_is_administrator(false);
  DenySpooler();
  CRegistryOperations store(printer_);
  EXPECT_NE(store.WriteSharedCustomSizes(entries.data(), 1), ERROR_SUCCESS);
  winplat::set_user_is_administrator(true);
  winplat::spooler::testing::deny_printer_data_writes(kPrinterName, false);
  winplat::spooler::testing::deny_printer_data_reads(kPrinterName, false);
  EXPECT_EQ(PrinterData(u"DB2E")->bytes, Word(3));
  EXPECT_TRUE(PrinterData(u"EB762_02"));
  // Without the printer's name for the user's key there is no key to write.
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(kUserKeyValue)), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(store.WriteLocalCustomSizes(entries.data(), 1), ERROR_CANTOPEN);
}

TEST_F(CustomSizesTest, SharedCountBeyondTheArraysIsBounded) {
  PutPrinterData(u"DB2E", REG_DWORD, Word(100000));
  CRegistryOperations store(printer_);
  std::vector<CustomSizeEntry> read(kCustomSizeCapacity);
  EXPECT_EQ(store.ReadSharedCustomSizes(1, read.data()), 100);
}

TEST_F(CustomSizesTest, UserListIsRepairedWhenRead) {
  auto description = std::make_unique<PrinterDescription>();
  description->FWMin = 210;
  CRegistryOperations store(printer_);
  store.context = description.get();
  PutPerUserValue(kUserKeyValue, u"DB2E", REG_DWORD, Word(4));
  PutPerUserValue(kUserKeyValue, EntryName(0), REG_BINARY, RecordBytes({u"tenths", 3000, 2500, 118, 83, 0}));
  PutPerUserValue(kUserKeyValue, EntryName(1), REG_BINARY, RecordBytes({u"noinch", 2540, 2540, 0, 0, 0}));
  PutPerUserValue(kUserKeyValue, EntryName(2), REG_BINARY, RecordBytes({u"short", 300, 250, 1181, 984, 0}, 80));
  PutPerUserValue(kUserKeyValue, EntryName(3), REG_BINARY, RecordBytes({u"after", 400, 350, 1575, 1378, 0}));
  std::vector<CustomSizeEntry> read(kCustomSizeCapacity);
  ASSERT_EQ(store.ReadLocalCustomSizes(1, read.data()), 4);
  EXPECT_EQ(read[0].widthInch, 830);
  EXPECT_EQ(read[0].lengthInch, 1180);
  EXPECT_EQ(PerUserValue(kUserKeyValue, EntryName(0))->bytes, RecordBytes({u"tenths", 3000, 2500, 1180, 830, 0}));
  EXPECT_EQ(read[1].widthInch, 2540 * 1000 / 254);
  EXPECT_EQ(read[2].width, 2500);
  EXPECT_EQ(read[3].length, 4000);
  EXPECT_EQ(PerUserValue(kUserKeyValue, EntryName(3))->bytes, RecordBytes({u"after", 4000, 3500, 1575, 1378, 0}));
  // Repaired records read the same again.
  std::vector<CustomSizeEntry> again(kCustomSizeCapacity);
  ASSERT_EQ(store.ReadLocalCustomSizes(1, again.data()), 4);
  EXPECT_EQ(again[0].widthInch, 830);
  EXPECT_EQ(again[3].length, 4000);
}

// Records no dialog wrote: read as they stand, or at the nearest bound, and never grown again on the next read.
TEST_F(CustomSizesTest, UserListRepairNeitherOverflowsNorRepeats) {
  auto description = std::make_unique<PrinterDescription>();
  description->FWMin = 210;
  CRegistryOperations store(printer_);
  store.context = description.get();
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kSmallest = std::numeric_limits<std::int32_t>::min();
  PutPerUserValue(kUserKeyValue, u"DB2E", REG_DWORD, Word(4));
  PutPerUserValue(kUserKeyValue, EntryName(0), REG_BINARY, RecordBytes({u"long", 3000, 2500, 300000000, 1, 0}));
  PutPerUserValue(kUserKeyValue, EntryName(1), REG_BINARY, RecordBytes({u"small", 3000, 2500, 2, 1, 0}));
  PutPerUserValue(kUserKeyValue, EntryName(2), REG_BINARY,
                  RecordBytes({u"short", kLargest / 2, kSmallest / 3, 1181, 984, 0}, 80));
  PutPerUserValue(kUserKeyValue, EntryName(3), REG_BINARY, RecordBytes({u"after", kLargest, 350, 1575, 1378, 0}));
  const Bytes untouched[2] = {PerUserValue(kUserKeyValue, EntryName(0))->bytes,
                              PerUserValue(kUserKeyValue, EntryName(1))->bytes};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<CustomSizeEntry> read(kCustomSizeCapacity);
    ASSERT_EQ(store.ReadLocalCustomSizes(10, read.data()), 4);
    EXPECT_EQ(read[0].lengthInch, 300000000);
    EXPECT_EQ(read[0].widthInch, 1);
    EXPECT_EQ(read[1].lengthInch, 2);
    EXPECT_EQ(PerUserValue(kUserKeyValue, EntryName(0))->bytes, untouched[0]);
    EXPECT_EQ(PerUserValue(kUserKeyValue, EntryName(1))->bytes, untouched[1]);
    EXPECT_EQ(read[2].length, kLargest);
    EXPECT_EQ(read[2].width, kSmallest);
    EXPECT_EQ(PerUserValue(kUserKeyValue, EntryName(2))->bytes,
              RecordBytes({u"short", kLargest, kSmallest, 1181, 984, 0}));
    EXPECT_EQ(read[3].length, kLargest);
    EXPECT_EQ(read[3].width, 35000);
  }
}

TEST_F(CustomSizesTest, UserListCountIsCutToOneHundredAndWritten) {
  CRegistryOperations store(printer_);
  std::vector<CustomSizeEntry> entries(kCustomSizeCapacity, Entry({u"s", 3000, 2500, 1181, 984, 0}));
  store.WriteLocalCustomSizes(entries.data(), 100);
  PutPerUserValue(kUserKeyValue, u"DB2E", REG_DWORD, Word(150));
  std::vector<CustomSizeEntry> read(kCustomSizeCapacity);
  EXPECT_EQ(store.ReadLocalCustomSizes(1, read.data()), 100);
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"DB2E")->bytes, Word(100));
  EXPECT_EQ(store.ReadLocalCustomSizes(1, nullptr), 0);

  EXPECT_EQ(store.AreLocalSizesInitialized(), 0);
  EXPECT_EQ(store.SetLocalSizesInitialized(), 1);
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"3552")->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(store.AreLocalSizesInitialized(), 1);
}

TEST_F(CustomSizesTest, SharedListUnitsAreRepairedAndClamped) {
  const CustomSizeLimits limits{100, 100, 2000, 150, 10000};  // widths 1000..10000, lengths 1500..20000
  struct Case {
    std::int32_t width, length;
    std::int32_t expectedWidth, expectedLength;
  };
  const Case cases[] = {
      {210000, 297000, 2100, 2970},  // micrometres
      {900, 1600, 9000, 16000},      // millimetres
      {5000, 30000, 5000, 20000},    // tenths of a millimetre, only clamped
  };
  for (const Case& c : cases) {
    CRegistryOperations store(printer_);
    std::vector<CustomSizeEntry> entries = {Entry({u"n", c.length, c.width, 0, 0, 0})};
    store.WriteSharedCustomSizes(entries.data(), 1);
    store.NormalizeSharedCustomSizes(limits);
    std::vector<CustomSizeEntry> read(kCustomSizeCapacity);
    ASSERT_EQ(store.ReadSharedCustomSizes(1, read.data()), 1);
    EXPECT_EQ(read[0].width, c.expectedWidth);
    EXPECT_EQ(read[0].length, c.expectedLength);
  }
}

TEST_F(CustomSizesTest, ProfilesAreListedByTheirDecodedNames) {
  CRegistryOperations store(printer_);
  std::u16string name;
  std::u16string path;
  EXPECT_EQ(store.FirstProfileName(&name, &path), 0);
  for (const char16_t* key : {u"A_B_", u"X_Y", u"J_i_v_"}) {
    PutRawValue(HKEY_CURRENT_USER, PerUserKey(kProfileKeyValue) + u"\\" + key, u"B9098AMC", REG_BINARY, Bytes(4, 1));
  }
  std::set<std::u16string> names;
  ASSERT_EQ(store.FirstProfileName(&name, &path), 1);
  EXPECT_EQ(path, PerUserKey(kProfileKeyValue));
  names.insert(name);
  while (store.NextProfileName(&name)) names.insert(name);
  EXPECT_EQ(names, (std::set<std::u16string>{u"AB", u"XY", u"Jiv"}));
  EXPECT_EQ(store.openKey, nullptr);
  EXPECT_EQ(store.NextProfileName(&name), 0);
}

}  // namespace
}  // namespace registry_store_test
