// The loads of CUiDefinition that consult the user's stored copy of the description.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "settings/description_lists.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"
#include "settings/tests/definition_fixture_support.h"
#include "settings/ui_definition.h"

namespace {

// The colour model, optionally with its stored copies marked valid.
std::vector<char> ColourModel(bool validDev) {
  std::string text = winplat::to_utf8(definition_test::FixtureText("colour_model.def"));
  if (validDev) {
    const std::string off = "<ValidDev>0</ValidDev>";
    text.replace(text.find(off), off.size(), "<ValidDev>1</ValidDev>");
  }
  return definition_test::Scrambled(text);
}

class UiDefinitionStoreTest : public definition_test::DefinitionPrinterTest {
 protected:
  void SetUp() override { description_ = NewDescription(); }
  void TearDown() override {
    FreeDescriptionLists(*description_);
    DefinitionPrinterTest::TearDown();
  }

  static std::unique_ptr<PrinterDescription> NewDescription() {
    auto d = std::make_unique<PrinterDescription>();
    std::memset(static_cast<void*>(d.get()), 0, sizeof *d);
    return d;
  }

  HANDLE Printer(bool validDev) {
    HANDLE printer = PrinterWithDataFile("colour.def", ColourModel(validDev));
    CRegistryOperations store(printer);
    store.DefinePrinterInReg();
    return printer;
  }

  // A current per-user copy of the printer's description whose CopMax is 123.
  void StoreUserCopy(HANDLE printer) {
    auto copy = NewDescription();
    CUiDefinition(printer, copy.get()).Load(TRUE, FALSE);
    std::memcpy(copy->VersionText, kDescriptionVersionText, sizeof kDescriptionVersionText);
    copy->CopMax = 123;
    CRegistryOperations store(printer);
    WCHAR keyName[100];
    ASSERT_EQ(store.GetUserKeyName(keyName), 1);
    ASSERT_EQ(store.WriteUserDescriptionCopy(registry_store::PerUserPath(keyName), copy.get()), ERROR_SUCCESS);
    FreeDescriptionLists(*copy);
  }

  std::unique_ptr<PrinterDescription> description_;
};

TEST_F(UiDefinitionStoreTest, LoadCheckedWithoutValidDevRunsTheFullLoad) {
  HANDLE printer = Printer(false);
  StoreUserCopy(printer);
  CUiDefinition definition(printer, description_.get());
  EXPECT_EQ(definition.LoadChecked(TRUE, FALSE), FALSE);
  EXPECT_EQ(description_->CopMax, 99);  // the definition's, not the user's copy
  EXPECT_EQ(description_->RotVal[description_->RotNum - 1], 8);
  EXPECT_EQ(description_->MSrcNum, 3);
}

TEST_F(UiDefinitionStoreTest, LoadCheckedWithValidDevTakesTheUsersCopy) {
  HANDLE printer = Printer(true);
  {
    CUiDefinition definition(printer, description_.get());
    EXPECT_EQ(definition.LoadChecked(TRUE, FALSE), FALSE);  // no copy yet
    EXPECT_EQ(definition.Status(), kLoadUnderWay);
    EXPECT_EQ(description_->CopMax, 99);
  }
  FreeDescriptionLists(*description_);
  StoreUserCopy(printer);
  CUiDefinition definition(printer, description_.get());
  EXPECT_EQ(definition.LoadChecked(TRUE, FALSE), TRUE);
  EXPECT_EQ(description_->CopMax, 123);
  ASSERT_NE(description_->MediaList, nullptr);  // the copy's media list came along
  EXPECT_EQ(std::u16string(description_->MediaList[0].Name), u"1");
  EXPECT_EQ(description_->DrVer, 18);
}

TEST_F(UiDefinitionStoreTest, LoadFromPrinterModelPrefersTheUsersCopy) {
  HANDLE printer = Printer(false);
  CUiDefinition definition(printer, description_.get());
  definition.LoadFromPrinterModel();
  EXPECT_EQ(definition.Mode(), 1);
  EXPECT_EQ(description_->CopMax, 99);
  EXPECT_EQ(description_->DrVer, 18);
  FreeDescriptionLists(*description_);

  StoreUserCopy(printer);
  CUiDefinition again(printer, description_.get());
  again.LoadFromPrinterModel();
  EXPECT_EQ(description_->CopMax, 123);
}

TEST_F(UiDefinitionStoreTest, FullConstructorTakesTheServersAccountingStateAndKeepsTheStateWord) {
  HANDLE printer = Printer(false);
  const std::u16string server = u"printserver01";
  ASSERT_EQ(SetPrinterDataW(printer, const_cast<WCHAR*>(u"Server"), REG_SZ,
                            reinterpret_cast<LPBYTE>(const_cast<char16_t*>(server.c_str())),
                            static_cast<DWORD>((server.size() + 1) * 2)),
            static_cast<DWORD>(ERROR_SUCCESS));
  description_->AcqStateWord = 55;
  description_->AcqAccountingEnabled = 7;
  std::int32_t status = -5;
  std::int32_t holder = -5;
  CUiDefinition definition(printer, description_.get(), 3, &status, &holder, 26, 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(holder, -5);
  EXPECT_EQ(definition.Mode(), 3);
  EXPECT_EQ(definition.Status(), kLoadUnderWay);
  EXPECT_EQ(description_->UpdateMarker, 4);
  EXPECT_EQ(std::u16string(description_->AcqHostText), server);
  EXPECT_EQ(description_->AcqStateWord, 55);
  // No accounting module answers: the flag stays and availability follows it.
  EXPECT_EQ(description_->AcqAccountingAvailable, 0);
  EXPECT_EQ(description_->DrVer, 18);  // the definition's own code replaces the given one
}

TEST_F(UiDefinitionStoreTest, UpdateStepLeavesTheDescription) {
  HANDLE printer = Printer(false);
  CUiDefinition definition(printer, description_.get());
  definition.Load(TRUE, FALSE);
  const std::int32_t sources = description_->MSrcNum;
  EXPECT_EQ(definition.UpdateFromPrinter(0), 1);
  EXPECT_EQ(description_->MSrcNum, sources);
  EXPECT_NE(definition.Status(), kDescriptionReplaced);
}

}  // namespace
