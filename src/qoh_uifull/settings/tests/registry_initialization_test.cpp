/*
 * Checks InitializePrinterStore and EnsureDefaultConfig on a printer whose staged definition is
 * the colour_model fixture. Initialisation is expected to write four 36-character key names, the
 * 6712-byte description image, the 196-byte record, a first configuration and a DefConfig devmode,
 * and a repeat keeps the identity and DefConfig. A first argument of 1 also repairs the shared
 * custom sizes against the definition's limits. A subclass with an empty definition shows that
 * this repair is skipped while initialisation still answers 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "profiles/custom_size_entry.h"
#include "settings/driver_devmode.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "settings/tests/registry_store_test_support.h"

namespace {

using registry_store_test::Bytes;

// A printer whose driver's definition file is the colour model.
class RegistryInitializationTest : public registry_store_test::RegistryStoreTest {
 protected:
  // InstallDriver calls this during SetUp, after construction, so the override rather than the
  // base bytes is staged as store.def.
  std::string DefinitionBytes() const override {
    const auto bytes = definition_test::FixtureBytes("colour_model.def");
    return std::string(bytes.begin(), bytes.end());
  }

  // One shared custom size of the given width and length.
  void PutSharedSize(std::int32_t width, std::int32_t length) {
    CustomSizeEntry entry;
    entry.name = u"Old";
    entry.width = width;
    entry.length = length;
    CRegistryOperations store(printer_);
    store.WriteSharedCustomSizes(&entry, 1);
  }
  // Reads back only the first shared size; the call must report exactly one entry.
  CustomSizeEntry SharedSize() {
    std::vector<CustomSizeEntry> entries(kCustomSizeCapacity);
    CRegistryOperations store(printer_);
    EXPECT_EQ(store.ReadSharedCustomSizes(1, entries.data()), 1);
    return entries[0];
  }
};

TEST_F(RegistryInitializationTest, InitialisationStoresIdentityDescriptionAndDefaultSettings) {
  CRegistryOperations store(printer_);
  EXPECT_EQ(store.InitializePrinterStore(0, nullptr), 1);
  for (const WCHAR* name : {kProfileKeyValue, kAccountingKeyValue, kUserKeyValue, kAcquiredKeyValue}) {
    EXPECT_EQ(KeyNameOf(name).size(), 36u);
  }
  EXPECT_EQ(PrinterData(u"4650F")->bytes.size(), 6712u);
  EXPECT_EQ(PrinterData(u"CE266")->bytes.size(), 196u);
  EXPECT_TRUE(PrinterData(u"BC7E9"));  // the first configuration
  const auto defConfig = PrinterData(u"DefConfig");
  ASSERT_TRUE(defConfig);
  ASSERT_EQ(defConfig->bytes.size(), kStoredDevModeSize);
  DriverDevMode devMode{};
  // The stored bytes are copied into a DriverDevMode so that its signature and public size can be
  // checked.
  std::memcpy(&devMode, defConfig->bytes.data(), kStoredDevModeSize);
  EXPECT_EQ(devMode.Signature, kDevModeSignature);
  EXPECT_EQ(devMode.dmPublic.dmSize, kPublicDevModeSize);
}

TEST_F(RegistryInitializationTest, DefaultConfigIsRewrittenOnlyWhenForced) {
  // A uniform fill marks the value, so any rewrite shows up as a change.
  const Bytes marked(kStoredDevModeSize, 0x77);
  PutPrinterData(u"DefConfig", REG_BINARY, marked);
  CRegistryOperations store(printer_);
  // Without the force flag an existing DefConfig is left alone; with 1 it is rebuilt at
  // kStoredDevModeSize bytes.
  EXPECT_EQ(store.EnsureDefaultConfig(0), ERROR_SUCCESS);
  EXPECT_EQ(PrinterData(u"DefConfig")->bytes, marked);
  EXPECT_EQ(store.EnsureDefaultConfig(1), ERROR_SUCCESS);
  EXPECT_NE(PrinterData(u"DefConfig")->bytes, marked);
  EXPECT_EQ(PrinterData(u"DefConfig")->bytes.size(), kStoredDevModeSize);

  // A second initialisation keeps the identity and the stored default settings.
  store.InitializePrinterStore(0, nullptr);
  const std::u16string userKey = KeyNameOf(kUserKeyValue);
  const Bytes settings = PrinterData(u"DefConfig")->bytes;
  store.InitializePrinterStore(0, nullptr);
  EXPECT_EQ(KeyNameOf(kUserKeyValue), userKey);
  EXPECT_EQ(PrinterData(u"DefConfig")->bytes, settings);
}

TEST_F(RegistryInitializationTest, UpgradeRepairsTheSharedCustomSizes) {
  PutSharedSize(9000, 200);  // tenths of a millimetre; the length is below FLMin 279 mm
  CRegistryOperations store(printer_);
  store.InitializePrinterStore(0, nullptr);
  EXPECT_EQ(SharedSize().length, 200);  // only an upgrade repairs
  store.InitializePrinterStore(1, nullptr);
  EXPECT_EQ(SharedSize().width, 9000);
  // The length is raised to 2790 tenths, the 279 mm minimum, while the width of 9000 is kept.
  EXPECT_EQ(SharedSize().length, 2790);
}

// The same printer without a definition file.
class UndefinedPrinterInitializationTest : public RegistryInitializationTest {
 protected:
  std::string DefinitionBytes() const override { return std::string(); }
};

TEST_F(UndefinedPrinterInitializationTest, UpgradeWithoutADefinitionLeavesTheSharedSizes) {
  PutSharedSize(9000, 200);
  CRegistryOperations store(printer_);
  // Initialisation still answers 1 without a definition, but the too-short length stays at 200.
  EXPECT_EQ(store.InitializePrinterStore(1, nullptr), 1);
  EXPECT_EQ(SharedSize().width, 9000);
  EXPECT_EQ(SharedSize().length, 200);
}

}  // namespace
