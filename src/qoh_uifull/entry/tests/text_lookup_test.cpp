#include <gtest/gtest.h>

#include <cstdint>

#include "base/files.h"
#include "base/strings.h"
#include "base/trace.h"
#include "entry/held_language_dlls.h"
#include "entry/language_dll.h"
#include "entry/language_dll_directory.h"
#include "entry/language_table.h"
#include "entry/translated_string.h"
#include "entry/user_interf_app.h"
#include "entry_test_support.h"

namespace {

using entry_test::CopyTo;

using entry_test::Built;
using entry_test::LanguageDllName;
using entry_test::RecordingDialogs;
using entry_test::TestModule;

std::u16string Lower(std::u16string text) {
  CharLowerW(text.data());
  return text;
}

class TextLookupTest : public entry_test::DriverPrinterTest {
 protected:
  // A printer whose driver ships the English and German DLLs.
  void SetUp() override { InstallPrinter({Built("jivfyklen.dll"), Built("jivfyklde.dll")}); }

  CString Lookup(UINT id, int languageIndex) {
    CString text;
    LoadTranslatedString(text, id, languageIndex, printer_, &cache_);
    return text;
  }
  void TearDown() override {
    if (cache_) FreeLibrary(cache_);
    DriverPrinterTest::TearDown();
  }

  HMODULE cache_ = nullptr;
  RecordingDialogs dialogs_;
};

TEST_F(TextLookupTest, LanguageDllOfTheIndexFromTheDriverFolder) {
  const HMODULE german = LoadLanguageDll(3, printer_, nullptr);
  ASSERT_NE(german, nullptr);
  std::array<WCHAR, 300> path{};
  ASSERT_GT(GetModuleFileNameW(german, path.data(), 300), 0u);
  EXPECT_EQ(std::u16string(path.data()), DriverFolder() + u"jivfyklde.dll");
  FreeLibrary(german);
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TextLookupTest, IndexOutsideTheTableLoadsEnglishWithoutReport) {
  for (const int index : {21, -1, 1000}) {
    const HMODULE english = LoadLanguageDll(index, printer_, nullptr);
    ASSERT_NE(english, nullptr) << index;
    std::array<WCHAR, 300> path{};
    GetModuleFileNameW(english, path.data(), 300);
    EXPECT_TRUE(std::u16string(path.data()).ends_with(u"jivfyklen.dll")) << index;
    FreeLibrary(english);
  }
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TextLookupTest, MissingLanguageReportsItsPathOnceThenEnglish) {
  EXPECT_EQ(Lookup(7067, 1), u"Draft Paper");  // French is not installed
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  const ErrorDialogRequest& report = dialogs_.errors[0];
  EXPECT_EQ(report.firstInsert, Lower(DriverFolder()) + u"jivfyklfr.dll");
  EXPECT_EQ(report.errorCode, static_cast<int>(ERROR_MOD_NOT_FOUND << 16));
  EXPECT_EQ(report.productKind, 1);
  EXPECT_EQ(report.languageIndex, 0);
  EXPECT_EQ(report.printer, printer_);
  EXPECT_EQ(Lookup(6145, 1), u"Deutsch");  // the cache holds the English DLL: no second report
  EXPECT_EQ(dialogs_.errors.size(), 1u);
}

TEST_F(TextLookupTest, TextsComeFromTheLanguageThenTheOwnTable) {
  const struct {
    UINT id;
    int language;
    const char16_t* text;
  } cases[] = {
      {6151, 3, u"Español"},      // in the German DLL
      {3058, 3, u"mm"},           // not translated: the own English table
      {7067, 3, u"Draft Paper"},  // only in the language DLLs
      {4999, 3, u""},             // nowhere
      {7069, 0, u"Bond"},
  };
  for (const auto& c : cases) {
    CString text;
    LoadTranslatedStringOnce(text, c.id, c.language, printer_);
    EXPECT_EQ(text, c.text) << c.id;
  }
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TextLookupTest, NoLanguageDllAtAllGivesTheOwnTableAndTwoReports) {
  CString text;
  LoadTranslatedString(text, 3058, 3, nullptr, &cache_);  // no printer: the spooler folder holds nothing
  EXPECT_EQ(text, u"mm");
  EXPECT_EQ(cache_, nullptr);
  ASSERT_EQ(dialogs_.errors.size(), 2u);
  EXPECT_TRUE(dialogs_.errors[0].firstInsert.ends_with(u"\\spool\\drivers\\w32x86\\3\\jivfyklde.dll"));
  EXPECT_TRUE(dialogs_.errors[1].firstInsert.ends_with(u"\\spool\\drivers\\w32x86\\3\\jivfyklen.dll"));
  LoadTranslatedString(text, 7067, 3, nullptr, &cache_);
  EXPECT_EQ(text, u"");  // only the language DLLs hold it
}

TEST_F(TextLookupTest, WithoutPrinterTheSpoolerFolderOfTheVersion) {
  std::array<WCHAR, 300> system{};
  GetSystemDirectoryW(system.data(), 300);
  const std::u16string folder = std::u16string(system.data()) + u"\\spool\\drivers\\w32x86\\3\\";
  CopyTo(Built("jivfykles.dll"), folder + u"jivfykles.dll");
  EXPECT_EQ(GetLanguageDllDirectory(nullptr), folder);
  CString text;
  LoadTranslatedString(text, 6157, 9, nullptr, &cache_);
  EXPECT_EQ(text, u"中文 (简体)");
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TextLookupTest, SpoolerFolderVersionFromTheUiDllFolder) {
  std::array<WCHAR, 300> system{};
  GetSystemDirectoryW(system.data(), 300);
  const std::u16string base = std::u16string(system.data()) + u"\\spool\\drivers\\w32x86\\";
  const struct {
    const char16_t* modulePath;
    const char16_t* version;
  } cases[] = {{u"C:\\drv\\2\\jivfykmui.dll", u"2"},
               {u"C:\\drv\\3\\jivfykmui.dll", u"3"},
               {u"C:\\drv\\x\\jivfykmui.dll", u"3"},
               {u"", u"3"},
               {u"jivfykmui.dll", u"3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetSpoolDriverDirectory(c.modulePath), base + c.version + u"\\") << winplat::to_utf8(c.modulePath);
  }
}

TEST_F(TextLookupTest, DriverFolderIsLowerCased) {
  EXPECT_EQ(GetDriverFileDirectory(printer_), Lower(DriverFolder()));
  EXPECT_EQ(Lower(DriverFolder()), u"c:\\windows\\system32\\spool\\drivers\\x64\\3\\");
  EXPECT_EQ(GetDriverFileDirectory(nullptr), u"");
}

TEST_F(TextLookupTest, LongTextIsCutTo499Characters) {
  CopyTo(TestModule("language_fixture.dll"), DriverFolder() + LanguageDllName(u"it"));
  const CString text = Lookup(3010, 5);
  EXPECT_EQ(text.GetLength(), 499);
  EXPECT_TRUE(text.str().starts_with(u"A long text. A long text."));
}

TEST_F(TextLookupTest, LanguageDllWithoutGetStringGivesTheOwnTable) {
  CopyTo(TestModule("language_fixture_no_export.dll"), DriverFolder() + LanguageDllName(u"nl"));
  EXPECT_EQ(Lookup(3058, 4), u"mm");
  EXPECT_NE(cache_, nullptr);
  EXPECT_EQ(Lookup(7067, 4), u"");
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TextLookupTest, CachedDllThatWentAwayIsLoadedAgain) {
  EXPECT_EQ(Lookup(6151, 3), u"Español");
  ASSERT_NE(cache_, nullptr);
  FreeLibrary(cache_);              // the cache now names no module
  EXPECT_EQ(Lookup(7067, 3), u"");  // this lookup falls back, and reloads the cache
  EXPECT_EQ(Lookup(7067, 3), u"Draft Paper");
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TextLookupTest, LookupsKeepTheLanguageDllLoadedUntilTheModuleReleasesIt) {
  const std::u16string german = DriverFolder() + u"jivfyklde.dll";
  ASSERT_EQ(GetModuleHandleW(german.c_str()), nullptr);
  CString text;
  LoadTranslatedStringOnce(text, 6151, 3, printer_);
  EXPECT_EQ(text, u"Español");
  const HMODULE held = GetModuleHandleW(german.c_str());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(HeldLanguageDll(3, printer_), held);
  LoadTranslatedStringOnce(text, 7067, 3, printer_);
  EXPECT_EQ(text, u"Draft Paper");
  // The module's exit (its application object's, at the detach) releases it.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto* app = dynamic_cast<CUserInterfApp*>(AfxGetApp());
  ASSERT_NE(app, nullptr);
  app->ExitInstance();
  EXPECT_EQ(GetModuleHandleW(german.c_str()), nullptr);
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TextLookupTest, MissingLanguageDllIsNotHeldAndReportedAtEveryLookup) {
  CString text;
  for (int lookup = 1; lookup <= 2; ++lookup) {
    LoadTranslatedStringOnce(text, 7067, 1, printer_);  // French is not installed
    EXPECT_EQ(text, u"Draft Paper");
    EXPECT_EQ(dialogs_.errors.size(), static_cast<std::size_t>(lookup));
  }
  EXPECT_EQ(HeldLanguageDll(1, printer_), nullptr);
  EXPECT_EQ(GetModuleHandleW((DriverFolder() + u"jivfyklen.dll").c_str()), nullptr);
}

TEST_F(TextLookupTest, ReportsOpenedFromAReportAreOnlyTraced) {
  winplat::trace::enable(true);
  // A real error dialog looks its texts up with a fresh cache; here no language DLL can be loaded at all.
  dialogs_.duringError = [] {
    CString text;
    LoadTranslatedStringOnce(text, 3058, 1, nullptr);
    EXPECT_EQ(text, u"mm");
  };
  CString text;
  LoadTranslatedStringOnce(text, 3059, 1, nullptr);
  EXPECT_EQ(text, u"0.1 in");
  EXPECT_EQ(dialogs_.errors.size(), 2u);
  int traced = 0;
  for (const std::u16string& line : winplat::trace::read_all()) {
    if (line.starts_with(u"----->ReportModuleError - not shown")) ++traced;
  }
  EXPECT_EQ(traced, 4);
}

}  // namespace
