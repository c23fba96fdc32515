#pragma once
// The printer configuration's tests: printers of models whose definition the test writes, configurations
// and query results stored by the settings store's own writers, and the texts as the module's own table or
// a language DLL gives them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backchannel_records.h"
#include "entry/held_language_dlls.h"
#include "finishing/configuration_dialogs.h"
#include "finishing/finisher_description.h"
#include "finishing/finisher_fields.h"
#include "base/winplat.h"
#include "settings/acquired_results.h"
#include "settings/printer_configuration.h"
#include "settings/registry_operations.h"
#include "settings/scramble_table.h"
#include "testing/test_printers.h"
#include "ui_test_support.h"

namespace configuration_test {

namespace fs = std::filesystem;

// One definition key.
inline std::string Key(const std::string& name, long long value) {
  return "<" + name + ">" + std::to_string(value) + "</" + name + ">";
}

// A configuration as the store's initial state gives it, then changed by the test.
inline PrinterConfiguration InitialConfiguration() {
  PrinterConfiguration configuration{};
  InitPrinterConfiguration(&configuration);
  return configuration;
}

// Which language DLLs stand beside the driver.
enum class Languages {
  None,        // the module's own table alone
  English,     // the built jivfyklen.dll
  LongTexts,   // a jivfyklen.dll whose every text is long
};

inline constexpr char16_t kHelpFile[] = u"C:\\help\\jivfyk_en.chm";

// The three model values that the device settings page hands to ModifyFinishers.
struct ModelDefinitionValues {
  int finisherAv = 1;
  int colAv = 0;
  int maxFeeds = 3;
};

class ConfigurationPrinterTest : public UiTest {
 protected:
  void TearDown() override {
    for (HANDLE printer : printers_) ClosePrinter(printer);
    // A language DLL stays held while its language is in use: the next test's root has its own.
    ReleaseHeldLanguageDlls();
    UiTest::TearDown();
  }

  // A printer of a driver whose definition file holds `definition`; each call installs a driver and
  // printer of their own.
  HANDLE AddModelPrinter(const std::string& definition, Languages languages = Languages::None) {
    const int number = static_cast<int>(printers_.size()) + 1;
    const fs::path staging = root() / "c" / "staging";
    fs::create_directories(staging);
    std::string bytes = definition;
    ScrambleBlocks(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    const std::string dataName = "model" + std::to_string(number) + ".def";
    std::ofstream(staging / dataName, std::ios::binary) << bytes;
    std::ofstream(staging / "configgfx.dll", std::ios::binary) << "graphics";
    std::ofstream(staging / "configui.dll", std::ios::binary) << "interface";
    std::vector<std::u16string> dependents;
    if (languages == Languages::English) {
      dependents.push_back(winplat::to_windows_path(winplat::testing::output_dir() / "jivfyklen.dll"));
    } else if (languages == Languages::LongTexts) {
      dependents.push_back(
          winplat::to_windows_path(winplat::testing::test_bin_dir() / "finishing_fixtures" / "jivfyklen.dll"));
    }
    const std::u16string driverName = u"Config Plotter " + winplat::from_utf8(std::to_string(number));
    const winplat::testing::TestDriver driver{driverName, u"C:\\staging\\configgfx.dll",
                                              u"C:\\staging\\" + winplat::from_utf8(dataName),
                                              u"C:\\staging\\configui.dll", u"", dependents};
    EXPECT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
    HANDLE printer = winplat::testing::add_test_printer(driverName + u" 1", driverName);
    EXPECT_NE(printer, nullptr) << GetLastError();
    if (printer) printers_.push_back(printer);
    return printer;
  }

  static void Store(HANDLE printer, const PrinterConfiguration& configuration) {
    ASSERT_EQ(CRegistryOperations(printer).StorePrinterConfiguration(&configuration), 0);
  }

  // The results of a printer query as the store keeps them for all users.
  static void StoreQueryResults(HANDLE printer, const BackchannelConnectionOut& results) {
    ASSERT_EQ(CRegistryOperations(printer).StoreAcquiredInformation(&results, 1), 0);
  }

  // ModifyFinishers over the printer with the model's values; `script` answers the dialog. Answers the
  // description it writes.
  std::u16string Modify(HANDLE printer, const ModelDefinitionValues& model, winplat::ui::DialogScript script,
                        unsigned language = 0) {
    driver().expect_dialog(std::move(script));
    std::vector<WCHAR> description(kDescriptionChars, u'#');
    ModifyFinishers(printer, model.finisherAv, model.colAv, model.maxFeeds, description.data(), kHelpFile, language,
                    nullptr);
    return description.data();
  }

  // Every value of the printer's data, by name, as bytes.
  static std::map<std::u16string, std::vector<BYTE>> PrinterDataOf(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterW(printer, 4, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    EXPECT_TRUE(GetPrinterW(printer, 4, block.data(), needed, &needed));
    const std::u16string key = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" +
                               std::u16string(reinterpret_cast<const PRINTER_INFO_4W*>(block.data())->pPrinterName) +
                               u"\\PrinterDriverData";
    std::map<std::u16string, std::vector<BYTE>> values;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
      WCHAR name[256];
      DWORD nameChars = 256;
      BYTE data[4096];
      DWORD size = sizeof data;
      if (RegEnumValueW(handle, index, name, &nameChars, nullptr, nullptr, data, &size) != ERROR_SUCCESS) break;
      values[std::u16string(name, nameChars)] = std::vector<BYTE>(data, data + size);
    }
    RegCloseKey(handle);
    return values;
  }

  std::vector<HANDLE> printers_;
};

// The definition of a model with external finishers, feeds and a printer query, which each test changes
// by appending keys (a later key does not replace an earlier one: tests name each key once).
struct ModelDefinition {
  int modelCode = 14;
  int finisherAv = 1;
  int colAv = 0;
  int backChannel = 1;
  int advancedAccounting = 1;
  int jobInfoInDevMode = 0;
  std::vector<int> feeds = {0x10000, 0x20001, 0x20000};  // FeedConfiguration, first to last
  int defaultFeeds = 0x10000;
  int availability = 31;
  int alwaysPresent = 0;
  int dependencies = 0;
  int exclusivities = 0;
  int punch = 1;
  int reinforcement = 1;
  int belts = 3;

  ModelDefinitionValues Values() const { return {finisherAv, colAv, static_cast<int>(feeds.size())}; }

  std::string Text() const {
    std::string text = Key("DrVer", modelCode) + Key("FinisherAv", finisherAv) + Key("ColAv", colAv) +
                       Key("BackChAv", backChannel) + Key("AdvAccAv", advancedAccounting) +
                       Key("JobInfInDM", jobInfoInDevMode) + Key("DefConfig", defaultFeeds) +
                       Key("MaxNbOfFeeds", static_cast<long long>(feeds.size())) +
                       Key("FinisherAvailabilty", availability) + Key("FinisherAlwaysPresent", alwaysPresent) +
                       Key("FinisherDependencies", dependencies) + Key("FisnisherExclusivities", exclusivities) +
                       Key("PunchAv", punch) + Key("ReinfAv", reinforcement) + Key("BeltNum", belts);
    for (std::size_t i = 0; i < feeds.size(); ++i) {
      text += Key(i == 0 ? "FeedConfiguration" : "FeedConfiguration" + std::to_string(i), feeds[i]);
    }
    return text;
  }
};

// A colour model that carries its job information in the DEVMODE: the dialogs with folder radio buttons.
inline ModelDefinition JobInfoInDevModeModel(int modelCode) {
  ModelDefinition model;
  model.modelCode = modelCode;
  model.colAv = 1;
  model.jobInfoInDevMode = 1;
  return model;
}

// What the printer reported at its last query.
struct QueryResults {
  std::u16string host = u"plotter-a.example";
  int advancedAccounting = 1;
  int rolls = 0;
  int trays = 0;
  int stacker = 0;
  int copyDeliveryTray = 0;
  int punch = 0;
  int reinforcement = 0;
  int folder = 0;
  int folderKind = 0;
  int belts = 0;

  BackchannelConnectionOut Record() const {
    BackchannelConnectionOut record{};
    InitBackchannelResults(&record);
    host.copy(record.hostUsed, 127);
    record.accounting.advancedAccounting = advancedAccounting;
    record.feeders.rolls = rolls;
    record.feeders.trays = trays;
    const int words[] = {stacker, copyDeliveryTray, punch, reinforcement, folder, folderKind, belts};
    for (int i = 0; i < 7; ++i) record.finisherStatus.words[i] = words[i];
    return record;
  }
};

// The dialog tests' printers: a model with its stored configuration and query results.
class ConfiguredPrinterTest : public ConfigurationPrinterTest {
 protected:
  HANDLE Prepare(const ModelDefinition& model, const PrinterConfiguration& configuration,
                 const QueryResults& query = {}, Languages languages = Languages::English) {
    HANDLE printer = AddModelPrinter(model.Text(), languages);
    if (!printer) return nullptr;
    Store(printer, configuration);
    StoreQueryResults(printer, query.Record());
    return printer;
  }

  // The options held by the administrator, with automatic update, one roll and no folder capabilities.
  static PrinterConfiguration Locked() {
    PrinterConfiguration configuration = InitialConfiguration();
    configuration.lockOptions = 1;
    configuration.autoUpdateForAllUsers = 1;
    configuration.feedConfig.rolls = 1;
    configuration.finisherOptions.F[kFolderCapabilities] = 0;
    return configuration;
  }

  // The configuration as the store reads it back.
  static PrinterConfiguration StoredConfiguration(HANDLE printer) {
    PrinterConfiguration stored = InitialConfiguration();
    CRegistryOperations(printer).ReadPrinterConfiguration(&stored);
    return stored;
  }
};

}  // namespace configuration_test
