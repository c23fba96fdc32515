/*
 * Tests the help-file and module-path lookups. HelpFileForLanguage rewrites the language suffix of
 * a driver help path from a language index. GetPrinterHelpPath and GetHelpPath take the help file
 * from an installed printer's driver and get the language from an explicit index or from stored
 * user settings. GetDriverModulePath, the LoadLanguageDll export and GetVersionAndProduct work
 * from the folder of a loaded jivfykmui.dll. Tests that need that DLL copy it to C:\drv\3 and load
 * it from there, and they skip when a copy is already mapped in the process.
 */
#include <gtest/gtest.h>

#include <array>

#include "entry/help_paths.h"
#include "entry/module_paths.h"
#include "entry/version_product.h"
#include "entry_test_support.h"
#include "settings/registry_operations.h"

namespace {

using entry_test::CopyTo;

using entry_test::Built;
using entry_test::TestModule;

// The cases show that the kept stem ends at the first '_' of the file name, never at one in the
// folder. For example, "help_x_en.chm" with index 20 becomes "help_ko.chm". A name with no '_' or
// extension is kept whole and gains "_<code>.chm", and indexes 21 and -1 fall back to "en".
TEST(HelpFileForLanguageTest, FolderAndStemKeptLanguageCodeReplaced) {
  const struct {
    const char16_t* driverHelp;
    int language;
    const char16_t* expected;
  } cases[] = {
      {u"C:\\drv\\3\\help_en.chm", 3, u"C:\\drv\\3\\help_de.chm"},
      {u"C:\\drv\\3\\help.chm", 3, u"C:\\drv\\3\\help_de.chm"},           // no "_": the stem stays
      {u"C:\\my_drv\\3\\help_en.chm", 1, u"C:\\my_drv\\3\\help_fr.chm"},  // "_" of a folder is not the name's
      {u"C:\\my_drv\\3\\help.chm", 1, u"C:\\my_drv\\3\\help_fr.chm"},
      {u"C:\\drv\\help_x_en.chm", 20, u"C:\\drv\\help_ko.chm"},
      {u"C:\\drv\\help", 9, u"C:\\drv\\help_es.chm"},
      {u"help_en.chm", 2, u"help_us.chm"},
      {u"C:\\drv\\help_en.chm", 21, u"C:\\drv\\help_en.chm"},  // outside the table: English
      {u"C:\\drv\\help_en.chm", -1, u"C:\\drv\\help_en.chm"},
  };
  for (const auto& c : cases) {
    // The source path is streamed into the failure message so that a failing case can be
    // identified.
    EXPECT_EQ(HelpFileForLanguage(c.driverHelp, c.language), c.expected) << winplat::to_utf8(c.driverHelp);
  }
}

// Uses DriverPrinterTest's printer_, InstallPrinter, Stage and DriverFolder as they are.
class HelpPathTest : public entry_test::DriverPrinterTest {};

TEST_F(HelpPathTest, HelpFileOfThePrintersDriver) {
  // The driver is installed with plotter_en.chm staged under "help".
  InstallPrinter({}, Stage("plotter_en.chm", "help"));
  std::array<WCHAR, 300> help;
  // The '#' fill shows that the call writes its own terminator instead of relying on a zeroed
  // buffer.
  help.fill(u'#');
  // An explicit index of 17 replaces the staged "_en" with "_ja".
  GetPrinterHelpPath(printer_, help.data(), 17);
  EXPECT_EQ(std::u16string(help.data()), DriverFolder() + u"plotter_ja.chm");
  GetHelpPath(printer_, help.data());  // no user settings, no "Language": English
  EXPECT_EQ(std::u16string(help.data()), DriverFolder() + u"plotter_en.chm");
  CRegistryOperations store(printer_);
  store.DefinePrinterInReg();
  // Once these user settings are stored, GetHelpPath stops falling back to English, and the values
  // lead to "cz".
  const std::int32_t user[3] = {13, 1, 0};
  ASSERT_EQ(store.WriteUserSettings(user), ERROR_SUCCESS);
  GetHelpPath(printer_, help.data());
  EXPECT_EQ(std::u16string(help.data()), DriverFolder() + u"plotter_cz.chm");
}

TEST_F(HelpPathTest, NoHelpFileGivesAnEmptyPathAndLeavesTheText) {
  InstallPrinter({});
  std::array<WCHAR, 300> help;
  help.fill(u'#');
  // With no help file, only the first character is set to zero.
  GetPrinterHelpPath(printer_, help.data(), 3);
  EXPECT_EQ(help[0], u'\0');
  CString text = u"kept";
  // GetHelpFileName, unlike GetPrinterHelpPath, leaves the caller's text as it was when there is
  // no help file, and also when the printer is null.
  GetHelpFileName(printer_, text, 3);
  EXPECT_EQ(text, u"kept");
  GetHelpFileName(nullptr, text, 3);
  EXPECT_EQ(text, u"kept");
}

// Whether a test earlier in this process left a jivfykmui.dll mapped (the loader keeps it, so another
// copy would not be the one found by name); ctest runs each test in a process of its own.
bool UiDllAlreadyMapped() { return GetModuleHandleW(u"jivfykmui.dll") != nullptr; }

// A copy of jivfykmui.dll loaded from C:\drv\3, with the product-information DLL beside it when asked.
class LoadedUiDllTest : public entry_test::DriverPrinterTest {
 protected:
  void SetUp() override {
    // A skip from SetUp stops the test body, but TearDown still runs, which is why ui_ starts as
    // null.
    if (UiDllAlreadyMapped()) GTEST_SKIP() << "an earlier test of this process left jivfykmui.dll mapped";
  }
  void LoadUiDll(bool withProductInfo) {
    // The DLL is copied because the paths it derives come from its own location, which puts every
    // expected path under C:\drv\3.
    CopyTo(Built("jivfykmui.dll"), u"C:\\drv\\3\\jivfykmui.dll");
    if (withProductInfo) CopyTo(Built("jivfykid.dll"), u"C:\\drv\\3\\jivfykid.dll");
    ui_ = LoadLibraryW(u"C:\\drv\\3\\jivfykmui.dll");
    ASSERT_NE(ui_, nullptr) << GetLastError();
  }
  void TearDown() override {
    // This frees only what LoadUiDll loaded, and a test that frees the DLL itself sets ui_ back to
    // null.
    if (ui_) FreeLibrary(ui_);
    DriverPrinterTest::TearDown();
  }
  HMODULE ui_ = nullptr;
};

TEST_F(LoadedUiDllTest, ModulePathsBesideTheUiDll) {
  LoadUiDll(false);
  // Kinds 0, 1 and 3 name a DLL beside the UI DLL, and kind 6 gives the folder with no trailing
  // backslash. Kinds 2, -1 and 7 return 0 and leave the path untouched.
  const struct {
    int kind;
    int result;
    const char16_t* path;
  } cases[] = {{0, 1, u"C:\\drv\\3\\jivfykxml.dll"},
               {1, 1, u"C:\\drv\\3\\jivfyksoap.dll"},
               {3, 1, u"C:\\drv\\3\\jivfykid.dll"},
               {6, 1, u"C:\\drv\\3"},
               {2, 0, u"unchanged"},
               {-1, 0, u"unchanged"},
               {7, 0, u"unchanged"}};
  for (const auto& c : cases) {
    CString path = u"unchanged";
    EXPECT_EQ(GetDriverModulePath(path, c.kind), c.result) << c.kind;
    // The comparison ignores case, so the test does not depend on the letter case of the returned
    // path.
    EXPECT_TRUE(winplat::equal_ignoring_case(path.str(), c.path)) << c.kind << " " << winplat::to_utf8(path.str());
  }
}

// The accounting DLL's way to a language DLL: load jivfykmui.dll, ask LoadLanguageDll by name, unload it
// again and keep the handle.
TEST_F(LoadedUiDllTest, LanguageDllThroughTheExportOutlivesTheUiDll) {
  // Both language DLLs are shipped with the driver, so index 12 can find the Polish one.
  InstallPrinter({Built("jivfyklen.dll"), Built("jivfyklpl.dll")});
  LoadUiDll(false);
  // These exports must be found by their plain, undecorated names.
  for (const char* name : {"TranslateString", "TranslateWin32Str", "GetHelpPath", "GetVersionAndProduct"}) {
    EXPECT_NE(GetProcAddress(ui_, name), nullptr) << name;
  }
  using LoadLanguageDllFn = HMODULE (*)(int, HANDLE, HWND);
  const auto load = reinterpret_cast<LoadLanguageDllFn>(GetProcAddress(ui_, "LoadLanguageDll"));
  ASSERT_NE(load, nullptr);
  // The returned handle belongs to the caller and must be freed by it.
  const HMODULE polish = load(12, printer_, nullptr);
  ASSERT_NE(polish, nullptr);
  // Unloading the UI DLL before using the handle shows that the language DLL stays loaded on its
  // own reference.
  FreeLibrary(ui_);
  ui_ = nullptr;
  using GetStringFn = int(WINAPI*)(UINT, WCHAR*, int);
  const auto getString = reinterpret_cast<GetStringFn>(GetProcAddress(polish, "GetString"));
  ASSERT_NE(getString, nullptr);
  std::array<WCHAR, 500> text{};
  EXPECT_NE(getString(6154, text.data(), 500), 0);
  EXPECT_EQ(std::u16string(text.data()), u"Polski");
  FreeLibrary(polish);
}

TEST(ModulePathsTest, NoUiDllLoadedGivesFailure) {
  // With no jivfykmui.dll mapped there is no folder to start from, so even kind 6 fails and leaves
  // the path untouched.
  if (UiDllAlreadyMapped()) GTEST_SKIP() << "an earlier test of this process left jivfykmui.dll mapped";
  CString path = u"unchanged";
  EXPECT_EQ(GetDriverModulePath(path, 6), 0);
  EXPECT_EQ(path, u"unchanged");
}

TEST_F(LoadedUiDllTest, VersionAndProductFromTheProductDllAndPrinterData) {
  InstallPrinter({});
  LoadUiDll(true);
  CRegistryOperations store(printer_);
  ASSERT_EQ(store.StorePrinterHost(u"plotter1.example", 1), 0);
  std::array<WCHAR, 300> product;
  std::array<WCHAR, 128> host;
  product.fill(u'#');
  host.fill(u'#');
  // The product text comes from jivfykid.dll beside the UI DLL, and the host is the one stored for
  // the printer.
  GetVersionAndProduct(printer_, product.data(), host.data());
  EXPECT_EQ(std::u16string(product.data()), u"Jiv FYK Printer Driver 5.2.0.17");
  EXPECT_EQ(std::u16string(host.data()), u"plotter1.example");
  // Given the '#' fill, a zero in the last slot shows the call writes the buffer's final
  // character, not just the terminator after the host.
  EXPECT_EQ(host[127], u'\0');
}

TEST_F(LoadedUiDllTest, MissingProductDllLeavesTheProductEmpty) {
  InstallPrinter({});
  LoadUiDll(false);
  std::array<WCHAR, 300> product;
  std::array<WCHAR, 128> host;
  product.fill(u'#');
  host.fill(u'#');
  GetVersionAndProduct(printer_, product.data(), host.data());
  EXPECT_EQ(product[0], u'\0');
  EXPECT_EQ(host[0], u'\0');  // no stored host
}

TEST(VersionAndProductTest, WithoutTheUiDllOnlyTheProductIsEmptied) {
  if (UiDllAlreadyMapped()) GTEST_SKIP() << "an earlier test of this process left jivfykmui.dll mapped";
  std::array<WCHAR, 300> product;
  std::array<WCHAR, 128> host;
  product.fill(u'#');
  host.fill(u'#');
  // With a null printer and no UI DLL, only product[0] is cleared, and the rest of product and all
  // of host keep their fill.
  GetVersionAndProduct(nullptr, product.data(), host.data());
  EXPECT_EQ(product[0], u'\0');
  EXPECT_EQ(product[1], u'#');
  EXPECT_EQ(host[0], u'#');
}

}  // namespace
