// Acquired printer information in printer data and in the user's acquired key.

#include <algorithm>

#include "base/memory.h"
#include "settings/acquired_results.h"
#include "settings/tests/registry_store_test_support.h"

namespace registry_store_test {
namespace {

class AcquiredTest : public RegistryStoreTest {
 protected:
  void SetUp() override {
    RegistryStoreTest::SetUp();
    DefineIdentity();
  }

  // A record as a query fills it, every stored field with its own value.
  static BackchannelConnectionOut FilledRecord() {
    BackchannelConnectionOut record;
    InitBackchannelResults(&record);
    std::char_traits<char16_t>::copy(record.hostUsed, u"plotter.example", 15);
    for (int i = 0; i < 12; ++i) record.finisherStatus.words[i] = 100 + i;
    record.accounting.accountingAvailable = 1;
    record.accounting.advancedAccounting = 1;
    std::char_traits<char16_t>::copy(record.accounting.accountingAnswer3, u"third", 5);
    std::char_traits<char16_t>::copy(record.accounting.accountingAnswer2, u"123456789", 9);
    record.parkbox = {1, 0};
    record.feeders.rolls = 2;
    record.feeders.trays = 1;
    record.feeders.manualFeed = 1;
    record.feeders.feederTotal = 4;
    std::char_traits<char16_t>::copy(record.printerInfo.controllerVersion, u"V3.2.1", 7);
    record.printerInfo.margin = 5;
    record.stampAvailable = 1;
    auto* media = static_cast<MediaEntry*>(LocalAlloc(LPTR, 2 * sizeof(MediaEntry)));
    for (int i = 0; i < 2; ++i) std::memset(&media[i], 0x31 + i, sizeof(MediaEntry));
    record.mediaTypes.count = 2;
    record.mediaTypes.entries.set(media);
    auto* rolls = static_cast<RollSizeEntry*>(LocalAlloc(LPTR, sizeof(RollSizeEntry)));
    std::memset(rolls, 0x41, sizeof(RollSizeEntry));
    record.rollSizes.count = 1;
    record.rollSizes.entries.set(rolls);
    return record;
  }

  static void Release(BackchannelConnectionOut* record) {
    FreeMediaEntryList(&record->mediaTypes);
    FreeRollSizeEntryList(&record->rollSizes);
    FreeFeedersBlock(&record->feeders);
  }

  // A value of the place a flag names.
  std::optional<StoredValue> Stored(int allUsers, const std::u16string& name) const {
    return allUsers ? PrinterData(name) : PerUserValue(kAcquiredKeyValue, name);
  }
};

struct Expected {
  std::u16string name;
  DWORD type;
  Bytes bytes;
};

std::vector<Expected> ExpectedValues(const BackchannelConnectionOut& record, int allUsers) {
  const auto& w = record.finisherStatus.words;
  const std::int32_t finisher[10] = {w[1], w[4], w[3], w[2], w[6], w[0], 0, w[5], w[7], 0};
  Bytes accounting(1216, 0);
  const std::int32_t head[4] = {1, 1, allUsers, allUsers};
  std::memcpy(accounting.data(), head, sizeof head);
  std::memcpy(accounting.data() + 16, u"third", 10);
  std::memcpy(accounting.data() + 616, u"123456789", 18);
  const auto* media = record.mediaTypes.entries.get();
  return {
      {u"DF5A4", REG_SZ, TextBytes(u"plotter.example", true)},
      {u"F253A", REG_SZ, TextBytes(u"V3.2.1", true)},
      {u"F9E70", REG_BINARY, Word(5)},
      {u"D739E", REG_BINARY, Word(1)},
      {u"D738A", REG_BINARY, Word(0)},
      {u"45D9E", REG_BINARY, Word(1)},
      {u"BD4C3", REG_BINARY, Word(2)},
      {u"BD5C2", REG_BINARY, Word(1)},
      {u"BD7D4", REG_BINARY, Word(1)},
      {u"BD9E8", REG_BINARY, Word(4)},
      {u"A175E", REG_BINARY, BytesOf(finisher, sizeof finisher)},
      {u"E434E", REG_BINARY, accounting},
      {u"9ABCE0", REG_DWORD, Word(2)},
      {u"9ADEC0_000", REG_BINARY, BytesOf(&media[0], 532)},
      {u"9ADEC0_001", REG_BINARY, BytesOf(&media[1], 532)},
      {u"87E3F4", REG_DWORD, Word(1)},
      {u"87E4F4_000", REG_BINARY, BytesOf(record.rollSizes.entries.get(), 516)},
  };
}

TEST_F(AcquiredTest, EveryValueIsStoredAtItsPlaceTypeAndSizeAndReadsBack) {
  struct Mode {
    int allUsers;
    bool fallback;
  };
  for (const Mode mode : {Mode{1, false}, Mode{0, false}, Mode{1, true}}) {
    SCOPED_TRACE(testing::Message() << "all users " << mode.allUsers << " fallback " << mode.fallback);
    if (mode.fallback) DenySpooler();
    BackchannelConnectionOut record = FilledRecord();
    CRegistryOperations store(printer_);
    ASSERT_EQ(store.StoreAcquiredInformation(&record, mode.allUsers), 0);
    for (const Expected& value : ExpectedValues(record, mode.allUsers)) {
      const auto stored = Stored(mode.allUsers, value.name);
      ASSERT_TRUE(stored) << winplat::to_utf8(value.name);
      EXPECT_EQ(stored->type, value.type) << winplat::to_utf8(value.name);
      EXPECT_EQ(stored->bytes, value.bytes) << winplat::to_utf8(value.name);
    }

    BackchannelConnectionOut read;
    InitBackchannelResults(&read);
    EXPECT_EQ(store.ReadAcquiredInformation(&read, mode.allUsers), 0);
    EXPECT_EQ(std::u16string(read.hostUsed), u"plotter.example");
    EXPECT_EQ(std::u16string(read.printerInfo.controllerVersion), u"V3.2.1");
    EXPECT_EQ(read.printerInfo.margin, 5);
    EXPECT_EQ(read.printerInfo.typeCode, 9999);
    EXPECT_EQ(read.printerInfo.rpcInfoValue, -1);
    EXPECT_EQ(read.parkbox.parkboxDestination, 1);
    EXPECT_EQ(read.parkbox.parkboxWebDestination, 0);
    EXPECT_EQ(read.stampAvailable, 1);
    EXPECT_EQ(read.feeders.rolls, 2);
    EXPECT_EQ(read.feeders.feederTotal, 4);
    EXPECT_EQ(read.feeders.feederEntries.get(), nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(read.finisherStatus.words[i], 100 + i) << i;
    EXPECT_EQ(read.finisherStatus.words[8], 0);
    EXPECT_EQ(read.accounting.accountingAvailable, 1);
    EXPECT_EQ(read.accounting.advancedAccounting, 1);
    EXPECT_EQ(std::u16string(read.accounting.accountingAnswer3), u"third");
    EXPECT_EQ(std::u16string(read.accounting.accountingAnswer2), u"123456789");
    ASSERT_EQ(read.mediaTypes.count, 2);
    EXPECT_EQ(std::memcmp(read.mediaTypes.entries.get(), record.mediaTypes.entries.get(), 2 * 532), 0);
    ASSERT_EQ(read.rollSizes.count, 1);
    EXPECT_EQ(std::memcmp(read.rollSizes.entries.get(), record.rollSizes.entries.get(), 516), 0);
    Release(&read);
    Release(&record);
  }
}

TEST_F(AcquiredTest, ListStoreRemovesEntriesBeyondTheNewCount) {
  for (int allUsers : {1, 0}) {
    CRegistryOperations store(printer_);
    MediaEntryList list{};
    auto* entries = static_cast<MediaEntry*>(LocalAlloc(LPTR, 5 * sizeof(MediaEntry)));
    list.count = 5;
    list.entries.set(entries);
    ASSERT_EQ(store.StoreMediaEntryList(&list, allUsers), 0);
    list.count = 2;
    ASSERT_EQ(store.StoreMediaEntryList(&list, allUsers), 0);
    list.count = 5;
    FreeMediaEntryList(&list);
    EXPECT_EQ(Stored(allUsers, u"9ABCE0")->bytes, Word(2));
    EXPECT_TRUE(Stored(allUsers, u"9ADEC0_001"));
    for (const char16_t* gone : {u"9ADEC0_002", u"9ADEC0_003", u"9ADEC0_004"}) EXPECT_FALSE(Stored(allUsers, gone));
  }
}

TEST_F(AcquiredTest, ListReadsFailWholeOnMissingEntriesAndBoundTheirCounts) {
  CRegistryOperations store(printer_);
  PutPrinterData(u"9ABCE0", REG_DWORD, Word(3));
  PutPrinterData(u"9ADEC0_000", REG_BINARY, Bytes(532, 1));
  PutPrinterData(u"9ADEC0_001", REG_BINARY, Bytes(532, 2));
  MediaEntryList list{};
  EXPECT_EQ(store.ReadMediaEntryList(&list, 1), 1);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.entries.get(), nullptr);
  // A damaged count is refused before anything is allocated for it.
  for (std::int32_t count : {0x7FFFFFFF, -1, 1001}) {
    PutPrinterData(u"87E3F4", REG_DWORD, Word(count));
    RollSizeEntryList rolls{};
    EXPECT_EQ(store.ReadRollSizeEntryList(&rolls, 1), 1);
    EXPECT_EQ(rolls.count, 0);
  }
}

TEST_F(AcquiredTest, PerUserReadsStartFromThePrinterDataValues) {
  CRegistryOperations store(printer_);
  PutPrinterData(u"F253A", REG_SZ, TextBytes(u"shared", true));
  PrinterInfoBlock info;
  InitPrinterInfoBlock(&info);
  EXPECT_EQ(store.ReadPrinterInfo(&info, 0), 1);
  EXPECT_EQ(std::u16string(info.controllerVersion), u"shared");
  EXPECT_EQ(info.typeCode, 9999);
  PutPerUserValue(kAcquiredKeyValue, u"F253A", REG_SZ, TextBytes(u"mine", true));
  EXPECT_EQ(store.ReadPrinterInfo(&info, 0), 0);
  EXPECT_EQ(std::u16string(info.controllerVersion), u"mine");

  std::int32_t stamp = 0;
  EXPECT_EQ(store.ReadStampAvailability(&stamp, 1), 0);
  EXPECT_EQ(store.ReadStampAvailability(&stamp, 0), 1);
}

TEST_F(AcquiredTest, PerUserAccountingKeepsTheSharedAnswerOverNoAnswer) {
  CRegistryOperations store(printer_);
  AccountingBlock user;
  InitAccountingBlock(&user);
  user.accountingAvailable = 1;  // advanced accounting stays 2: no answer yet
  ASSERT_EQ(store.StoreAccountingInfo(&user, 0), 0);
  AccountingBlock read;
  InitAccountingBlock(&read);
  EXPECT_EQ(store.ReadAccountingInfo(&read, 0), 0);
  EXPECT_EQ(read.advancedAccounting, 0);  // no shared record counts as 0
  AccountingBlock shared;
  InitAccountingBlock(&shared);
  shared.advancedAccounting = 1;
  ASSERT_EQ(store.StoreAccountingInfo(&shared, 1), 0);
  InitAccountingBlock(&read);
  EXPECT_EQ(store.ReadAccountingInfo(&read, 0), 0);
  EXPECT_EQ(read.advancedAccounting, 1);
  EXPECT_EQ(read.accountingAvailable, 1);
}

TEST_F(AcquiredTest, HostsKeepTheirTerminatorAtEveryLength) {
  CRegistryOperations store(printer_);
  const std::u16string host127(127, u'h');
  for (int allUsers : {1, 0}) {
    ASSERT_EQ(store.StorePrinterHost(host127.c_str(), allUsers), 0);
    EXPECT_EQ(Stored(allUsers, u"DF5A4")->bytes.size(), 256u);
    WCHAR read[128];
    ASSERT_EQ(store.ReadPrinterHost(read, allUsers), 0);
    EXPECT_EQ(std::u16string(read), host127);
  }
  // Longer hosts are stored cut to 127 characters with their terminator.
  const std::u16string host200(200, u'g');
  ASSERT_EQ(store.StorePrinterHost(host200.c_str(), 1), 0);
  EXPECT_EQ(PrinterData(u"DF5A4")->bytes, TextBytes(host200.substr(0, 127), true));
  // A stored host of 128 characters without terminator still reads back terminated.
  PutPrinterData(u"DF5A4", REG_SZ, TextBytes(std::u16string(128, u'k'), false));
  WCHAR read[128];
  ASSERT_EQ(store.ReadPrinterHost(read, 1), 0);
  EXPECT_EQ(std::u16string(read), std::u16string(127, u'k'));
}

TEST_F(AcquiredTest, ZoneIdIsStoredWithoutTerminatorAndReadTerminated) {
  CRegistryOperations store(printer_);
  EXPECT_EQ(store.ReadIpv6ZoneId(), u"");
  ASSERT_EQ(store.StoreIpv6ZoneId(u"1234"), 0);
  EXPECT_EQ(PrinterData(u"DF5A5")->bytes, TextBytes(u"1234", false));
  EXPECT_EQ(PrinterData(u"DF5A5")->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(store.ReadIpv6ZoneId(), u"1234");
  ASSERT_EQ(store.StoreIpv6ZoneId(u"12"), 0);
  EXPECT_EQ(store.ReadIpv6ZoneId(), u"12");
  ASSERT_EQ(store.StoreIpv6ZoneId(u"12345"), 0);
  EXPECT_EQ(store.ReadIpv6ZoneId(), u"");
}

TEST_F(AcquiredTest, ControllerVersionOfTwentyFourCharactersReadsBackTerminated) {
  CRegistryOperations store(printer_);
  PrinterInfoBlock info;
  InitPrinterInfoBlock(&info);
  std::char_traits<char16_t>::copy(info.controllerVersion, u"ABCDEFGHIJKLMNOPQRSTUVWX", 24);
  ASSERT_EQ(store.StorePrinterInfo(&info, 1), 0);
  EXPECT_EQ(PrinterData(u"F253A")->bytes.size(), 48u);
  PrinterInfoBlock read;
  InitPrinterInfoBlock(&read);
  ASSERT_EQ(store.ReadPrinterInfo(&read, 1), 0);
  EXPECT_EQ(std::u16string(read.controllerVersion), u"ABCDEFGHIJKLMNOPQRSTUVW");
  EXPECT_EQ(store.ReadControllerVersion(), u"ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(AcquiredTest, NothingAcquiredLeavesTheInitialState) {
  CRegistryOperations store(printer_);
  BackchannelConnectionOut read;
  InitBackchannelResults(&read);
  EXPECT_EQ(store.ReadAcquiredInformation(&read, 1), 1);
  BackchannelConnectionOut expected;
  InitBackchannelResults(&expected);
  expected.printerInfo.typeCode = 9999;
  EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0);
}

TEST_F(AcquiredTest, PerUserFeedsWithoutAnAcquiredKeyFail) {
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<WCHAR*>(kAcquiredKeyValue)), static_cast<DWORD>(ERROR_SUCCESS));
  CRegistryOperations store(printer_);
  O_CFeedConfig feeds{};
  EXPECT_EQ(store.StoreFeedConfig(&feeds, 0), 1);
  EXPECT_EQ(store.ReadFeedConfig(&feeds, 0), 1);
}

}  // namespace
}  // namespace registry_store_test
