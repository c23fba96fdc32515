// The loader of the driver's regional settings interface: the library's path from folder and name, its
// errors as a table, and the object bound to the printer that carries the library's handle.

#include "regional_settings/regional_settings_api.h"

#include <filesystem>
#include <fstream>

#include "regional_settings_fixture.h"

namespace regional_test {
namespace {

namespace fs = std::filesystem;

// Adds nothing to the fixture; each test installs the real printer to get the package folder that
// holds the driver's library.
class RegionalLoaderTest : public RegionalSettingsTest {};

TEST_F(RegionalLoaderTest, LoaderErrorsAsATable) {
  const std::u16string packageFolder = InstallRealPrinter();
  // A file that is no library, and a library of the setup without the export.
  const fs::path setup = SetupFile("");
  // A text file named as a library, for the case where loading must fail.
  std::ofstream(setup / "Broken.dll") << "not a library";
  struct Case {
    const char* what;
    std::u16string folder;
    std::u16string name;
    RegionalLoaderError error;
    bool object;
  };
  // The first three cases reach the same library from a bare folder, from a folder ending in a
  // backslash, and from an empty folder with the whole path as the name. Each failing case expects
  // its own error and no object.
  const Case cases[] = {
      {"the driver's library", packageFolder, kLibrary, kLoaderOk, true},
      {"a folder ending in a backslash", packageFolder + u"\\", kLibrary, kLoaderOk, true},
      {"the whole path as the name", u"", packageFolder + u"\\" + kLibrary, kLoaderOk, true},
      {"no name", packageFolder, u"", kLoaderNoFileName, false},
      {"a missing library", packageFolder, u"Nowhere.dll", kLoaderLibraryNotFound, false},
      {"a missing folder", u"C:\\Nowhere", kLibrary, kLoaderLibraryNotFound, false},
      {"a file that is no library", velnor_test::kSetupFolder, u"Broken.dll", kLoaderLibraryNotLoaded, false},
      {"a library without the export", velnor_test::kSetupFolder, u"Logger.dll", kLoaderNoExport, false},
  };
  std::u16string printerName = kPrinter;
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(printerName.data(), &printer, nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty name is refused, so loading is skipped, and the error that refusal leaves is
    // kLoaderNoFileName.
    const bool named = SetRegionalSettingDllName(c.name);
    EXPECT_EQ(named, !c.name.empty());
    IRegionalSettingsAPI* api = named ? LoadRegionalSettingApi(c.folder, printer) : nullptr;
    EXPECT_EQ(RegionalSettingLoaderError(), c.error);
    EXPECT_EQ(api != nullptr, c.object);
    if (api != nullptr) {
      EXPECT_NE(api->GetModule(), nullptr) << "the object carries the library's handle";
      int units = -1;
      // GetUnits answers 0 with the printer opened above; without a printer it answers 2, as the
      // last test shows.
      EXPECT_EQ(api->GetUnits(&units), 0) << "bound to the printer";
      ReleaseRegionalSettingApi(api);
    }
  }
  ClosePrinter(printer);
}

// After a good name, an empty one is refused and also drops the good one: loading from the right
// folder then fails with the same no-name error.
TEST_F(RegionalLoaderTest, AnEmptyNameForgetsThePreviousOne) {
  const std::u16string packageFolder = InstallRealPrinter();
  ASSERT_TRUE(SetRegionalSettingDllName(kLibrary));
  EXPECT_FALSE(SetRegionalSettingDllName(u""));
  EXPECT_EQ(RegionalSettingLoaderError(), kLoaderNoFileName);
  EXPECT_EQ(LoadRegionalSettingApi(packageFolder, nullptr), nullptr);
  EXPECT_EQ(RegionalSettingLoaderError(), kLoaderNoFileName);
}

// With no printer the library still loads and the object is made, but GetUnits answers 2 and
// leaves units at -1.
TEST_F(RegionalLoaderTest, WithoutAPrinterTheObjectReadsNothing) {
  const std::u16string packageFolder = InstallRealPrinter();
  ASSERT_TRUE(SetRegionalSettingDllName(kLibrary));
  IRegionalSettingsAPI* api = LoadRegionalSettingApi(packageFolder, nullptr);
  ASSERT_NE(api, nullptr);
  int units = -1;
  EXPECT_EQ(api->GetUnits(&units), 2);
  EXPECT_EQ(units, -1);
  ReleaseRegionalSettingApi(api);
  // Releasing a null object is allowed.
  ReleaseRegionalSettingApi(nullptr);
}

}  // namespace
}  // namespace regional_test
