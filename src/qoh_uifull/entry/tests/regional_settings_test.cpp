#include "entry/regional_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/memory.h"
#include "base/seams.h"
#include "entry/printer_helpers.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"

namespace {

using definition_test::FixtureBytes;

struct LanguageSetting {
  std::uint32_t bit;
  std::int32_t metric;
  std::int32_t zero;
};

// The colour model offers ISO A, ANSI and Architectural, not ISO B, JIS and Japan.
class RegionalSettingsTest : public definition_test::DefinitionPrinterTest {
 protected:
  void SetUp() override {
    printer_ = PrinterWithDataFile("colour.def", FixtureBytes("colour_model.def"));
    CRegistryOperations store(printer_);
    store.DefinePrinterInReg();
    api_ = createRegionalSettingAPI(printer_);
    ASSERT_NE(api_, nullptr);
  }
  void TearDown() override {
    if (api_) api_->Release();
    DefinitionPrinterTest::TearDown();
  }

  // A default DEVMODE of the driver as the printer's global (level 8) or user (level 9) default.
  void StoreDefault(DWORD level, void (*adjust)(DriverDevMode&) = nullptr) {
    auto devMode = std::make_unique<DriverDevMode>();
    std::memset(static_cast<void*>(devMode.get()), 0, sizeof(DriverDevMode));
    CPlotDevMode().FillDefaults(printer_, devMode.get(), FALSE, nullptr, 0);
    if (adjust) adjust(*devMode);
    PRINTER_INFO_8W info{&devMode->dmPublic};
    ASSERT_TRUE(SetPrinterW(printer_, level, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
  }
  DriverDevMode Default(DWORD level) {
    DriverDevMode copy{};
    PRINTER_INFO_8W* info = nullptr;
    const int read = level == 8 ? GetPrinterInfo8(printer_, &info)
                                : GetPrinterInfo9(printer_, reinterpret_cast<PRINTER_INFO_9W**>(&info));
    EXPECT_EQ(read, 1);
    if (info && info->pDevMode) std::memcpy(&copy, info->pDevMode, sizeof copy);
    LocalFree(info);
    return copy;
  }
  void PutLanguage(LanguageSetting setting) {
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<WCHAR*>(u"Language"), REG_BINARY,
                              reinterpret_cast<LPBYTE>(&setting), sizeof setting),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  LanguageSetting Language() {
    LanguageSetting setting{};
    DWORD needed = 0;
    EXPECT_EQ(GetPrinterDataW(printer_, const_cast<WCHAR*>(u"Language"), nullptr, reinterpret_cast<LPBYTE>(&setting),
                              sizeof setting, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    return setting;
  }
  PaperFilter Filter() {
    PaperFilter filter{};
    DWORD needed = 0;
    EXPECT_EQ(GetPrinterDataW(printer_, const_cast<WCHAR*>(u"Filter"), nullptr, reinterpret_cast<LPBYTE>(&filter),
                              sizeof filter, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    return filter;
  }
  void PutFilter(PaperFilter filter) {
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<WCHAR*>(u"Filter"), REG_BINARY, reinterpret_cast<LPBYTE>(&filter),
                              sizeof filter),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  std::vector<std::int32_t> UserSettings() {
    CRegistryOperations store(printer_);
    std::int32_t record[3];
    store.ReadUserSettings(record);
    return {record[0], record[1], record[2]};
  }

  IRegionalSettingsAPI* api_ = nullptr;
};

TEST_F(RegionalSettingsTest, UnitsTravelToTheDevModeLanguageValueAndUserSettings) {
  StoreDefault(8);
  PutLanguage({0x8, 1, 0});
  int units = -1;
  ASSERT_EQ(api_->GetUnits(&units), kRegionalOk);
  EXPECT_EQ(units, 0);  // FillDefaults starts in millimetres

  EXPECT_EQ(api_->SetUnits(1), kRegionalOk);
  EXPECT_EQ(Default(8).UnitsMM, 0);
  EXPECT_EQ(Language().metric, 0);
  EXPECT_EQ(Language().bit, 0x8u);  // the language bit stays
  EXPECT_EQ(UserSettings()[1], 0);
  ASSERT_EQ(api_->GetUnits(&units), kRegionalOk);
  EXPECT_EQ(units, 1);

  EXPECT_EQ(api_->SetUnits(0), kRegionalOk);
  EXPECT_EQ(Default(8).UnitsMM, 1);
  EXPECT_EQ(Language().metric, 1);
  EXPECT_EQ(UserSettings()[1], 1);
}

TEST_F(RegionalSettingsTest, BadArgumentsAndUnreadableDataAreRefusedBeforeAnyWrite) {
  EXPECT_EQ(api_->SetUnits(2), kRegionalBadArgument);
  EXPECT_EQ(api_->SetLanguage(20), kRegionalBadArgument);
  EXPECT_EQ(api_->SetLanguage(-1), kRegionalBadArgument);
  // No global default DEVMODE yet, and no "Language".
  int value = 0;
  EXPECT_EQ(api_->GetUnits(&value), kRegionalUnreadable);
  EXPECT_EQ(api_->GetLanguage(&value), kRegionalUnreadable);
  StoreDefault(8);
  EXPECT_EQ(api_->SetUnits(1), kRegionalUnreadable);
  EXPECT_EQ(Default(8).UnitsMM, 1);
}

TEST_F(RegionalSettingsTest, LanguagesMapBetweenTheTwoNumberings) {
  StoreDefault(8);
  PutLanguage({0x1, 1, 0});
  struct Case {
    int regional;
    int driver;
    std::uint32_t bit;
  };
  for (const Case c : {Case{18, 19, 0x80000}, Case{19, 20, 0x100000}, Case{3, 3, 0x8}, Case{0, 0, 0x1}}) {
    ASSERT_EQ(api_->SetLanguage(c.regional), kRegionalOk);
    EXPECT_EQ(Default(8).LanguageIndex, c.driver);
    EXPECT_EQ(Language().bit, c.bit);
    EXPECT_EQ(Language().metric, 1);
    EXPECT_EQ(UserSettings()[0], c.driver);
    int regional = -1;
    ASSERT_EQ(api_->GetLanguage(&regional), kRegionalOk);
    EXPECT_EQ(regional, c.regional);
  }
  // The driver's Latin has no regional number.
  StoreDefault(8, [](DriverDevMode& d) { d.LanguageIndex = 18; });
  int regional = -1;
  ASSERT_EQ(api_->GetLanguage(&regional), kRegionalOk);
  EXPECT_EQ(regional, 0);
}

TEST_F(RegionalSettingsTest, FilterStatesFollowTheDefinitionsOffer) {
  StoreDefault(8, [](DriverDevMode& d) {
    d.IsoA = 0;
    d.Ansi = 1;
    d.Archi = 5;  // neither on nor off
    d.Jis = 1;    // not offered by the definition whatever the DEVMODE holds
  });
  int states[kRegionalSeriesCount] = {};
  ASSERT_EQ(api_->GetPageSizeFilter(states), kRegionalOk);
  EXPECT_EQ(std::vector<int>(states, states + 6), (std::vector<int>{0, 2, 1, 2, 2, 2}));
}

TEST_F(RegionalSettingsTest, SetFilterWritesBothDevModesAndKeepsTheOlderIsoFlag) {
  StoreDefault(8);
  StoreDefault(9);
  PutFilter({7, 1, 1, 1, 1, 1, 1});
  const int states[kRegionalSeriesCount] = {1, 0, 0, 0, 0, 0};
  ASSERT_EQ(api_->SetPageSizeFilter(states), kRegionalOk);
  const PaperFilter filter = Filter();
  EXPECT_EQ(filter.iso, 7);
  EXPECT_EQ(filter.isoA, 1);
  for (std::int32_t other : {filter.isoB, filter.ansi, filter.architectural, filter.jis, filter.japan}) {
    EXPECT_EQ(other, 0);
  }
  for (DWORD level : {8u, 9u}) {
    const DriverDevMode d = Default(level);
    EXPECT_EQ(d.IsoA, 1) << level;
    EXPECT_EQ(d.IsoB + d.Ansi + d.Archi + d.Jis + d.Japan, 0) << level;
  }
}

TEST_F(RegionalSettingsTest, SetFilterStoresNotOfferedSeriesAsHidden) {
  StoreDefault(8);
  StoreDefault(9);
  PutFilter({1, 1, 1, 1, 1, 1, 1});
  const int states[kRegionalSeriesCount] = {1, 2, 1, 0, 2, 2};
  ASSERT_EQ(api_->SetPageSizeFilter(states), kRegionalOk);
  const PaperFilter filter = Filter();
  EXPECT_EQ(std::vector<std::int32_t>({filter.isoA, filter.isoB, filter.ansi, filter.architectural, filter.jis,
                                       filter.japan}),
            (std::vector<std::int32_t>{1, 0, 1, 0, 0, 0}));
  for (DWORD level : {8u, 9u}) {
    const DriverDevMode d = Default(level);
    EXPECT_EQ(std::vector<std::int32_t>({d.IsoA, d.IsoB, d.Ansi, d.Archi, d.Jis, d.Japan}),
              (std::vector<std::int32_t>{1, 0, 1, 0, 0, 0}))
        << level;
  }
}

TEST_F(RegionalSettingsTest, SetFilterRefusesUnknownStates) {
  StoreDefault(8);
  PutFilter({1, 1, 1, 1, 1, 1, 1});
  for (const int unknown : {3, -1}) {
    const int states[kRegionalSeriesCount] = {1, 0, 0, unknown, 0, 0};
    EXPECT_EQ(api_->SetPageSizeFilter(states), kRegionalBadArgument) << unknown;
    EXPECT_EQ(Filter().ansi, 1) << unknown;
  }
}

TEST_F(RegionalSettingsTest, SetFilterWithoutAnySeriesOnWritesNothing) {
  StoreDefault(8);
  PutFilter({1, 1, 1, 1, 1, 1, 1});
  const int off[kRegionalSeriesCount] = {0, 2, 0, 2, 0, 0};
  EXPECT_EQ(api_->SetPageSizeFilter(off), kRegionalBadArgument);
  EXPECT_EQ(Filter().ansi, 1);
  EXPECT_EQ(api_->SetPageSizeFilter(nullptr), kRegionalBadArgument);
}

TEST_F(RegionalSettingsTest, ModuleHandleIsKeptForTheCaller) {
  EXPECT_EQ(api_->GetModule(), nullptr);
  HMODULE module = reinterpret_cast<HMODULE>(0x1234);
  api_->SetModule(module);
  EXPECT_EQ(api_->GetModule(), module);
}

TEST(RegionalLocale, FirstFilterByNation) {
  struct Case {
    int geoId;
    PaperFilter expected;
  };
  const Case cases[] = {
      {12, {1, 0, 0, 1, 0, 1, 1}},   {193, {1, 0, 0, 1, 0, 1, 1}}, {84, {1, 0, 0, 1, 0, 1, 0}},
      {45, {1, 0, 0, 0, 0, 1, 1}},   {94, {1, 0, 0, 1, 0, 1, 0}},  {242, {1, 0, 0, 0, 0, 1, 0}},
      {244, {0, 1, 0, 1, 0, 0, 0}},  {39, {1, 1, 1, 1, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    PaperFilter filter{9, 9, 9, 9, 9, 9, 9};
    DefaultPageSizeFilterForGeoId(&filter, c.geoId);
    EXPECT_EQ(std::memcmp(&filter, &c.expected, sizeof filter), 0) << c.geoId;
  }
  DefaultPageSizeFilterForGeoId(nullptr, 12);
}

TEST_F(RegionalSettingsTest, NationComesFromTheUsersLocale) {
  winplat::seams::LocaleProfile profile = winplat::seams::locale();
  profile.nation = 84;  // France
  winplat::seams::set_locale(profile);
  EXPECT_EQ(GetUserNationGeoId(), 84);
}

TEST(RegionalLocale, LanguageNumberings) {
  EXPECT_EQ(RegionalToDriverLanguage(17), 17);
  EXPECT_EQ(RegionalToDriverLanguage(18), 19);
  EXPECT_EQ(RegionalToDriverLanguage(25), 0);
  EXPECT_EQ(DriverToRegionalLanguage(18), 0);
  EXPECT_EQ(DriverToRegionalLanguage(20), 19);
  EXPECT_EQ(DriverToRegionalLanguage(21), 0);
}

}  // namespace
