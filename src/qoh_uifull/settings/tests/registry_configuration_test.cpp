// The printer configuration, the regional values and their per-user counterparts.

#include <algorithm>
#include <memory>

#include "base/trace.h"
#include "settings/printer_description.h"
#include "settings/tests/registry_store_test_support.h"

namespace registry_store_test {
namespace {

class ConfigurationTest : public RegistryStoreTest {
 protected:
  void SetUp() override {
    RegistryStoreTest::SetUp();
    DefineIdentity();
  }
};

PrinterConfiguration FilledConfiguration() {
  PrinterConfiguration configuration;
  InitPrinterConfiguration(&configuration);
  configuration.lockOptions = 1;
  configuration.autoUpdateForAllUsers = 1;
  configuration.advancedAccountingEnabled = 1;
  configuration.advancedAccountingAvailable = 1;
  for (int i = 0; i < 11; ++i) configuration.finisherOptions.F[i] = 11 + i;  // F1 = 11 ... F11 = 21
  configuration.feedConfig = {3, 2, 1, 6};
  return configuration;
}

TEST(PrinterConfigurationTest, InitialisationLeavesF11) {
  PrinterConfiguration configuration;
  std::memset(&configuration, 0x7F, sizeof configuration);
  InitPrinterConfiguration(&configuration);
  EXPECT_EQ(configuration.lockOptions + configuration.autoUpdateForAllUsers +
                configuration.advancedAccountingEnabled + configuration.advancedAccountingAvailable,
            0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(configuration.finisherOptions.F[i], 0);
  EXPECT_EQ(configuration.finisherOptions.F[8], -1);
  EXPECT_EQ(configuration.finisherOptions.F[9], 0);
  EXPECT_EQ(configuration.finisherOptions.F[10], 0x7F7F7F7F);
  EXPECT_EQ(configuration.feedConfig.rolls + configuration.feedConfig.trays + configuration.feedConfig.manualFeed +
                configuration.feedConfig.feederTotal,
            0);
}

TEST_F(ConfigurationTest, EveryValueIsStoredAtItsPlaceTypeAndSizeAndReadsBack) {
  for (bool fallback : {false, true}) {
    if (fallback) DenySpooler();
    CRegistryOperations store(printer_);
    const PrinterConfiguration configuration = FilledConfiguration();
    ASSERT_EQ(store.StorePrinterConfiguration(&configuration), 0);
    const std::int32_t rolls[2] = {3, 0};
    const std::int32_t trays[2] = {2, 0};
    //                          0  1  2  3  4  5   6   7   8  9   10  11 12  13 14  15  16 17  18  19
    const std::int32_t finisher[20] = {1, 0, 0, 0, 0, 11, 14, 17, 0, 16, 15, 0, 19, 0, 13, 12, 0, 18, 20, 21};
    const std::pair<std::u16string, Bytes> values[] = {
        {u"FA12", Word(1)},        {u"FD15", Word(1)},
        {u"BC7E9", Word(0x10001)}, {u"A253", BytesOf(rolls, 8)},
        {u"B374", BytesOf(trays, 8)}, {u"BD7D4", Word(1)},
        {u"E813", BytesOf(finisher, 80)},
    };
    for (const auto& [name, bytes] : values) {
      const auto stored = PrinterData(name);
      ASSERT_TRUE(stored) << winplat::to_utf8(name);
      EXPECT_EQ(stored->type, static_cast<DWORD>(REG_BINARY)) << winplat::to_utf8(name);
      EXPECT_EQ(stored->bytes, bytes) << winplat::to_utf8(name);
    }
    PrinterConfiguration read;
    InitPrinterConfiguration(&read);
    read.finisherOptions.F[10] = 0;
    ASSERT_EQ(store.ReadPrinterConfiguration(&read), 0);
    PrinterConfiguration expected = configuration;
    expected.feedConfig.feederTotal = 0;  // not stored
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0);
  }
}

TEST_F(ConfigurationTest, MissingValuesFailButTheOthersAreStillRead) {
  CRegistryOperations store(printer_);
  const PrinterConfiguration configuration = FilledConfiguration();
  ASSERT_EQ(store.StorePrinterConfiguration(&configuration), 0);
  ASSERT_EQ(store.DeletePrinterValue(u"E813"), 1);
  PrinterConfiguration read;
  InitPrinterConfiguration(&read);
  read.finisherOptions.F[0] = 77;
  EXPECT_EQ(store.ReadPrinterConfiguration(&read), 1);
  EXPECT_EQ(read.finisherOptions.F[0], 77);
  EXPECT_EQ(read.feedConfig.rolls, 3);

  ASSERT_EQ(store.StorePrinterConfiguration(&configuration), 0);
  ASSERT_EQ(store.DeletePrinterValue(u"FA12"), 1);
  InitPrinterConfiguration(&read);
  EXPECT_EQ(store.ReadPrinterConfiguration(&read), 1);
  EXPECT_EQ(read.advancedAccountingEnabled, 0);
  EXPECT_EQ(read.advancedAccountingAvailable, 1);
  EXPECT_EQ(read.finisherOptions.F[1], 12);

  // Feeds never stored: one roll and no tray without a stored description.
  ASSERT_EQ(store.DeletePrinterValue(u"A253"), 1);
  ASSERT_EQ(store.DeletePrinterValue(u"B374"), 1);
  InitPrinterConfiguration(&read);
  EXPECT_EQ(store.ReadPrinterConfiguration(&read), 1);
  EXPECT_EQ(read.feedConfig.rolls, 1);
  EXPECT_EQ(read.feedConfig.trays, 0);
}

// A standard user may write neither printer data nor the driver-data key: the answer is the refusal's code,
// so that a caller can tell the user why.
TEST_F(ConfigurationTest, StandardUserCannotStoreTheConfigurationAndFeedFailuresAreTraced) {
  winplat::trace::enable(true);
  winplat::set_user_is_administrator(false);
  CRegistryOperations store(printer_);
  const PrinterConfiguration configuration = FilledConfiguration();
  EXPECT_EQ(store.StorePrinterConfiguration(&configuration), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(PrinterData(u"FA12"));
  EXPECT_FALSE(PrinterData(u"E813"));
  const auto lines = winplat::trace::read_all();
  for (const char16_t* line : {u"--------->In StoreFeedersOptions: FAIL to store nb of rolls for admin",
                               u"--------->In StoreFeedersOptions: FAIL to store nb of trays for admin",
                               u"--------->In StoreFeedersOptions: FAIL to store manual feed for admin"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << winplat::to_utf8(line);
  }
}

TEST_F(ConfigurationTest, InstalledFeedSelectionChecksItsIndex) {
  auto description = std::make_unique<PrinterDescription>();
  description->MaxNbOfFeeds = 3;
  description->FeedConfiguration[0] = 0x00020001;
  description->FeedConfiguration[2] = 0x00050004;
  CRegistryOperations store(printer_);
  struct Case {
    std::int32_t count, index;
    std::int32_t rolls, trays;
    bool consumed;
  };
  const Case cases[] = {
      {3, 2, 2, 1, true}, {3, 0, 5, 4, true}, {2, 1, -1, -1, false}, {3, 3, -1, -1, false}, {3, -1, -1, -1, false},
  };
  for (const Case& c : cases) {
    const std::int32_t selection[2] = {c.count, c.index};
    PutPrinterData(u"B373", REG_BINARY, BytesOf(selection, 8));
    std::int32_t rolls = -1;
    std::int32_t trays = -1;
    EXPECT_EQ(store.ReadInstalledFeedSelection(&rolls, &trays, description.get()), 1);
    EXPECT_EQ(rolls, c.rolls);
    EXPECT_EQ(trays, c.trays);
    EXPECT_EQ(!PrinterData(u"B373"), c.consumed);
  }
  ASSERT_EQ(store.DeletePrinterValue(u"B373"), 1);
  std::int32_t rolls = 0;
  std::int32_t trays = 0;
  EXPECT_EQ(store.ReadInstalledFeedSelection(&rolls, &trays, description.get()), 0);
}

TEST_F(ConfigurationTest, RegionalValues) {
  CRegistryOperations store(printer_);
  std::int32_t index = 9;
  std::int32_t units = 9;
  EXPECT_EQ(store.GetLanguageIndex(&index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(store.ReadUnitsFlag(&units), 0);
  EXPECT_EQ(units, 1);
  const std::int32_t language[3] = {1 << 19, 0, 1};
  PutPrinterData(u"Language", REG_BINARY, BytesOf(language, 12));
  EXPECT_EQ(store.GetLanguageIndex(&index), 1);
  EXPECT_EQ(index, 19);
  EXPECT_EQ(store.ReadUnitsFlag(&units), 1);
  EXPECT_EQ(units, 0);

  const std::int32_t five[5] = {0, 0, 0, 0, 0};
  PutPrinterData(u"Filter", REG_BINARY, BytesOf(five, 20));
  std::int32_t filter[7];
  DWORD size = 0;
  EXPECT_EQ(store.ReadPaperFilter(filter, &size), 1);
  EXPECT_EQ(size, 20u);
  EXPECT_EQ(filter[4], 0);
  EXPECT_EQ(filter[5], 1);
  EXPECT_EQ(filter[6], 1);
}

TEST_F(ConfigurationTest, UserSettingsMoveOldLanguageNumbersOnce) {
  CRegistryOperations store(printer_);
  std::int32_t record[3] = {5, 5, 5};
  EXPECT_EQ(store.ReadUserSettings(record), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(record[0], 0);
  EXPECT_EQ(record[1], 1);
  const std::int32_t old[3] = {18, 0, 1};
  PutPerUserValue(kUserKeyValue, u"RegVal", REG_BINARY, BytesOf(old, 12));
  EXPECT_EQ(store.ReadUserSettings(record), ERROR_SUCCESS);
  EXPECT_EQ(record[0], 19);
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"4420")->bytes, Word(1));
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"RegVal")->bytes[0], 19);
  EXPECT_EQ(store.ReadUserSettings(record), ERROR_SUCCESS);
  EXPECT_EQ(record[0], 19);

  const std::int32_t fresh[3] = {18, 1, 0};
  EXPECT_EQ(store.WriteUserSettings(fresh), ERROR_SUCCESS);
  EXPECT_EQ(store.ReadUserSettings(record), ERROR_SUCCESS);
  EXPECT_EQ(record[0], 18);

  const std::int32_t filter[7] = {1, 0, 1, 0, 1, 0, 1};
  EXPECT_EQ(store.StoreUserPaperFilter(filter), ERROR_SUCCESS);
  std::int32_t readFilter[7];
  EXPECT_EQ(store.ReadUserPaperFilter(readFilter), ERROR_SUCCESS);
  EXPECT_EQ(std::memcmp(readFilter, filter, 28), 0);
  EXPECT_EQ(store.WriteUserFilterSwitch(1), ERROR_SUCCESS);
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"FilterUser")->type, static_cast<DWORD>(REG_DWORD));

  std::int32_t flag = 5;
  EXPECT_EQ(store.ReadUserUpdatePolicy(&flag), 1);
  store.StoreUserUpdatePolicy(1);
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"BC7E9")->bytes, Word(1));
  EXPECT_EQ(store.ReadUserUpdatePolicy(&flag), 0);
  EXPECT_EQ(flag, 1);
}

}  // namespace
}  // namespace registry_store_test
