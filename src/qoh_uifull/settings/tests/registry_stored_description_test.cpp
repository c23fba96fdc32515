// The stored description and definition record, and the per-user description copy.

#include <fstream>
#include <iterator>
#include <memory>

#include "base/memory.h"
#include "settings/definition_file.h"
#include "settings/description_lists.h"
#include "settings/printer_description.h"
#include "settings/tests/definition_fixture_support.h"
#include "settings/tests/registry_store_test_support.h"
#include "settings/ui_def_record.h"

namespace registry_store_test {
namespace {

// Byte offset of the version text inside the 6712-byte description image; the stored copy and the
// per-user copy both carry it there.
constexpr std::size_t kVersionAt = 6432;

// Deleter for descriptions: it releases the lists a read attached, then the record itself.
struct DescriptionFree {
  void operator()(PrinterDescription* description) const {
    FreeDescriptionLists(*description);
    delete description;
  }
};
using Description = std::unique_ptr<PrinterDescription, DescriptionFree>;

// The record is zeroed byte for byte, so every list pointer is null before a read fills it.
Description ZeroedDescription() {
  Description description(new PrinterDescription);
  std::memset(static_cast<void*>(description.get()), 0, sizeof(PrinterDescription));
  return description;
}

class StoredDescriptionTest : public RegistryStoreTest {
 protected:
  // The fixture is staged byte for byte, read in full through istreambuf_iterator.
  std::string DefinitionBytes() const override {
    std::ifstream in(definition_test::FixtureFile("colour_model.def"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void SetUp() override {
    RegistryStoreTest::SetUp();
    // The per-user copy needs the key names, so the identity is defined before each test.
    DefineIdentity();
  }

  // Changes one 32-bit field of the stored description image.
  static void PatchStored(std::size_t offset, std::int32_t value) {
    // Reads the image, overwrites 4 bytes at the offset and writes it back; a patched field shows
    // whether a later read used the stored copy or the definition file.
    Bytes image = PrinterData(u"4650F")->bytes;
    std::memcpy(image.data() + offset, &value, 4);
    PutPrinterData(u"4650F", REG_BINARY, image);
  }
};

TEST_F(StoredDescriptionTest, StoreWritesTheDescriptionItsMediaAndTheDefinitionRecord) {
  CRegistryOperations store(printer_);
  CustomSizeLimits limits{};
  // Passing limits makes StoreDescription also fill in the custom-size limits from the
  // description.
  store.StoreDescription(0, &limits);
  const auto image = PrinterData(u"4650F");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->type, static_cast<DWORD>(REG_BINARY));
  ASSERT_EQ(image->bytes.size(), 6712u);
  // Eleven bytes compare the version text together with its terminating null.
  EXPECT_EQ(std::memcmp(image->bytes.data() + kVersionAt, "12.06.14.1", 11), 0);
  PrinterDescription stored;
  std::memcpy(static_cast<void*>(&stored), image->bytes.data(), sizeof stored);
  // The image is a raw copy of the record, so its list pointers are stored as null and the lists
  // are kept in values of their own.
  EXPECT_EQ(stored.MediaList, nullptr);  // pointers carry nothing in a stored copy
  EXPECT_EQ(stored.MSrcNum, 3);
  // One 244-byte entry per media source, so MSrcNum 3 gives 732 bytes.
  EXPECT_EQ(PrinterData(u"465F0")->bytes.size(), 3u * 244);
  EXPECT_EQ(limits.MaxPlotWidth, stored.MaxPlotWidth);
  // The millimetre limit is the tenths value divided by 10 with truncation; for example, 9145
  // gives 914.
  EXPECT_EQ(limits.maxPlotWidthMm, stored.MaxPlotWidth / 10);
  EXPECT_EQ(limits.FWMin, stored.FWMin);

  std::u16string text;
  ASSERT_NE(ReadDefinitionFile(printer_, text), 0u);
  UiDefRecord record{};
  // The record is rebuilt from the definition text to compare against the 196 bytes stored in
  // CE266.
  ReadUiDefRecord(record, text, printer_);
  EXPECT_EQ(PrinterData(u"CE266")->bytes, BytesOf(&record, 196));
}

TEST_F(StoredDescriptionTest, FullDescriptionComesFromACurrentStoredCopyElseFromTheFile) {
  CRegistryOperations store(printer_);
  store.StoreDescription(0, nullptr);
  PatchStored(offsetof(PrinterDescription, CopMax), 12345);

  Description description = ZeroedDescription();
  // The patched CopMax proves the current stored copy was used; a last argument of 1 also loads
  // MediaList from 465F0, and 0 leaves it null.
  ASSERT_EQ(ReadFullDescription(&store, description.get(), 1), 1);
  EXPECT_EQ(description->CopMax, 12345);
  ASSERT_NE(description->MediaList, nullptr);
  EXPECT_EQ(BytesOf(description->MediaList, 3 * 244), PrinterData(u"465F0")->bytes);
  Description withoutMedia = ZeroedDescription();
  ASSERT_EQ(ReadFullDescription(&store, withoutMedia.get(), 0), 1);
  EXPECT_EQ(withoutMedia->MediaList, nullptr);

  // One character of the version text off: the copy counts as absent.
  Bytes image = PrinterData(u"4650F")->bytes;
  // Index 9 is the last character of the ten-character version, so the copy no longer matches.
  image[kVersionAt + 9] = '2';
  PutPrinterData(u"4650F", REG_BINARY, image);
  Description parsed = ZeroedDescription();
  ASSERT_EQ(ReadFullDescription(&store, parsed.get(), 1), 1);
  // The file is parsed instead, so the patched CopMax is gone, and ReadStoredDescription reports
  // 0.
  EXPECT_NE(parsed->CopMax, 12345);
  auto buffer = std::make_unique<PrinterDescription>();
  EXPECT_EQ(store.ReadStoredDescription(buffer.get()), 0);

  // A null store or a null record answers 0.
  EXPECT_EQ(ReadFullDescription(nullptr, parsed.get(), 1), 0);
  EXPECT_EQ(ReadFullDescription(&store, nullptr, 1), 0);
}

TEST_F(StoredDescriptionTest, NoMediaSourcesNeedNoMediaValue) {
  CRegistryOperations store(printer_);
  store.StoreDescription(0, nullptr);
  // With MSrcNum 0 the missing 465F0 value is no failure, and the stored copy, marked by CopMax
  // 777, is still used.
  PatchStored(offsetof(PrinterDescription, MSrcNum), 0);
  PatchStored(offsetof(PrinterDescription, CopMax), 777);
  ASSERT_EQ(store.DeletePrinterValue(u"465F0"), 1);
  Description description = ZeroedDescription();
  ASSERT_EQ(ReadFullDescription(&store, description.get(), 1), 1);
  EXPECT_EQ(description->CopMax, 777);
  EXPECT_EQ(description->MediaList, nullptr);
}

TEST_F(StoredDescriptionTest, UserCopyRoundTripsAndAnOutdatedOneIsRemoved) {
  CRegistryOperations store(printer_);
  store.StoreDescription(0, nullptr);
  Description description = ZeroedDescription();
  ASSERT_EQ(ReadFullDescription(&store, description.get(), 1), 1);
  description->StandMediaCount = 1;
  // One 72-byte standard media entry from LocalAlloc with LPTR, so it starts zeroed.
  description->StandMediaList = static_cast<StandardMediaDefinition*>(LocalAlloc(LPTR, 72));
  description->StandMediaList->Width = 8410;
  description->PageReloadFlags[0] = 1;  // an open sheet's page state
  description->PageReloadFlags[4] = 1;

  Description read = ZeroedDescription();
  // The status read answers 2 while no current per-user copy exists; once the copy is written it
  // answers ERROR_SUCCESS.
  EXPECT_EQ(store.ReadUserDescriptionStatus(1, read.get()), 2);
  ASSERT_EQ(store.WriteUserDescriptionCopy(PerUserKey(kUserKeyValue), description.get()), ERROR_SUCCESS);
  const Bytes userCopy = PerUserValue(kUserKeyValue, u"UiDef")->bytes;
  ASSERT_EQ(userCopy.size(), 6712u);
  const std::size_t reloadAt = offsetof(PrinterDescription, PageReloadFlags);
  // All 20 bytes from PageReloadFlags are zero in the user copy, even though two were set in
  // memory.
  EXPECT_EQ(Bytes(userCopy.begin() + reloadAt, userCopy.begin() + reloadAt + 20), Bytes(20, 0));
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"MediaStr")->bytes, BytesOf(description->MediaList, 3 * 244));
  // The standard media list is stored as its own value: 72 bytes for the one entry.
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"StandMedia")->bytes, BytesOf(description->StandMediaList, 72));

  ASSERT_EQ(store.ReadUserDescriptionStatus(1, read.get()), ERROR_SUCCESS);
  ASSERT_NE(read->MediaList, nullptr);
  EXPECT_EQ(BytesOf(read->MediaList, 3 * 244), BytesOf(description->MediaList, 3 * 244));
  ASSERT_NE(read->StandMediaList, nullptr);
  EXPECT_EQ(read->StandMediaList->Width, 8410);
  // Reading over a loaded record releases its lists first (LeakSanitizer reports them otherwise).
  ASSERT_EQ(store.ReadUserDescriptionStatus(1, read.get()), ERROR_SUCCESS);

  auto image = std::make_unique<PrinterDescription>();
  std::u16string keyName;
  // ReadUserDescription answers 1 with the user key name, but attaches no standard media list.
  ASSERT_EQ(store.ReadUserDescription(image.get(), &keyName), 1);
  EXPECT_EQ(keyName, KeyNameOf(kUserKeyValue));
  EXPECT_EQ(image->StandMediaList, nullptr);

  Bytes outdated = PerUserValue(kUserKeyValue, u"UiDef")->bytes;
  // Changing the first version byte makes the copy outdated; the next status read answers 2 and
  // removes UiDef, MediaStr and StandMedia.
  outdated[kVersionAt] = '9';
  PutPerUserValue(kUserKeyValue, u"UiDef", REG_BINARY, outdated);
  Description again = ZeroedDescription();
  EXPECT_EQ(store.ReadUserDescriptionStatus(1, again.get()), 2);
  for (const char16_t* name : {u"UiDef", u"MediaStr", u"StandMedia"}) EXPECT_FALSE(PerUserValue(kUserKeyValue, name));
}

TEST_F(StoredDescriptionTest, MissingDefinitionAndStoredCopyGiveNothing) {
  std::error_code ec;
  // Every staged store.def below the machine root's windows folder is removed; errors go into ec
  // instead of being thrown.
  for (const auto& entry : fs::recursive_directory_iterator(root() / "c" / "windows", ec)) {
    if (entry.path().filename() == "store.def") fs::remove(entry.path(), ec);
  }
  CRegistryOperations store(printer_);
  Description description = ZeroedDescription();
  // With no file and no stored copy the read answers 0, and StoreDescription then writes no image.
  EXPECT_EQ(ReadFullDescription(&store, description.get(), 1), 0);
  store.StoreDescription(0, nullptr);
  EXPECT_FALSE(PrinterData(u"4650F"));
}

}  // namespace
}  // namespace registry_store_test

namespace registry_store_test {
namespace {

TEST_F(StoredDescriptionTest, NewPrinterGetsItsFirstConfigurationFromTheDescription) {
  CRegistryOperations store(printer_);
  store.StoreDescription(0, nullptr);
  Description description = ZeroedDescription();
  ASSERT_EQ(ReadFullDescription(&store, description.get(), 1), 1);
  // With no host name, the first configuration is built from the description read above.
  store.CreateInitialConfiguration(nullptr);
  PrinterConfiguration configuration;
  InitPrinterConfiguration(&configuration);
  store.ReadPrinterConfiguration(&configuration);
  EXPECT_EQ(configuration.lockOptions, 1);
  EXPECT_EQ(configuration.autoUpdateForAllUsers, 0);
  // DefConfig holds the rolls in its high 16 bits and the trays in its low 16; for example,
  // 0x00020001 gives 2 rolls and 1 tray.
  EXPECT_EQ(configuration.feedConfig.rolls, description->DefConfig >> 16);
  EXPECT_EQ(configuration.feedConfig.trays, description->DefConfig & 0xFFFF);
  EXPECT_EQ(configuration.advancedAccountingAvailable, description->AdvAccAv);
  EXPECT_EQ(configuration.advancedAccountingEnabled, 0);

  // What is stored survives a second first configuration; with a host the enabled flag too.
  ASSERT_EQ(store.WriteUpdatePolicy(1, 0), 0);
  ASSERT_EQ(store.WriteAdvancedAccountingEnabled(1), 0);
  store.CreateInitialConfiguration(u"plotter");
  // Reset before each read so the values checked come from the store.
  InitPrinterConfiguration(&configuration);
  store.ReadPrinterConfiguration(&configuration);
  EXPECT_EQ(configuration.lockOptions, 0);
  EXPECT_EQ(configuration.autoUpdateForAllUsers, 1);
  EXPECT_EQ(configuration.advancedAccountingEnabled, 1);
}

}  // namespace
}  // namespace registry_store_test
