#include "entry/translate_exports.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "entry_test_support.h"
#include "settings/driver_devmode.h"
#include "settings/registry_operations.h"

namespace {

using entry_test::Built;

class TranslateExportsTest : public entry_test::DriverPrinterTest {
 protected:
  void SetUp() override { InstallPrinter({Built("jivfyklen.dll"), Built("jivfyklfr.dll"), Built("jivfykles.dll")}); }

  void SetDefaultDevModeLanguage(std::int32_t index) {
    DriverDevMode devmode{};
    devmode.dmPublic.dmSize = sizeof(DEVMODEW);
    devmode.dmPublic.dmDriverExtra = static_cast<WORD>(sizeof(DriverDevMode) - sizeof(DEVMODEW));
    devmode.LanguageIndex = index;
    SetDefaultDevMode(&devmode.dmPublic);
  }
  void SetDefaultDevMode(DEVMODEW* devmode) {
    DWORD needed = 0;
    GetPrinterW(printer_, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    ASSERT_TRUE(GetPrinterW(printer_, 2, block.data(), needed, &needed));
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(block.data());
    info->pDevMode = devmode;
    info->pSecurityDescriptor = nullptr;
    ASSERT_TRUE(SetPrinterW(printer_, 2, block.data(), 0)) << GetLastError();
  }

  entry_test::RecordingDialogs dialogs_;
};

TEST_F(TranslateExportsTest, TranslateStringUsesTheDefaultDevModesLanguage) {
  std::array<WCHAR, 300> text{};
  SetDefaultDevModeLanguage(9);
  EXPECT_EQ(TranslateString(text.data(), 3058, printer_), 0);
  EXPECT_EQ(std::u16string(text.data()), u"mm");
  EXPECT_EQ(TranslateString(text.data(), 6160, printer_), 0);
  EXPECT_EQ(std::u16string(text.data()), u"Espanol");
  EXPECT_TRUE(dialogs_.errors.empty());
  text.fill(u'#');
  EXPECT_EQ(TranslateString(text.data(), 3058, nullptr), 0);  // language 0 from the spooler's folder: none there
  EXPECT_EQ(std::u16string(text.data()), u"mm");
  EXPECT_EQ(dialogs_.errors.size(), 2u);
}

TEST_F(TranslateExportsTest, ForeignOrShortDevModeCountsAsLanguageZero) {
  DEVMODEW plain{};
  plain.dmSize = sizeof(DEVMODEW);
  SetDefaultDevMode(&plain);
  std::array<WCHAR, 300> text{};
  TranslateString(text.data(), 3058, printer_);
  EXPECT_EQ(std::u16string(text.data()), u"mm");
  EXPECT_TRUE(dialogs_.errors.empty());  // language 0, English, is installed
}

TEST_F(TranslateExportsTest, TranslateWin32StrAnswersTheLanguageItUsed) {
  std::array<WCHAR, 300> text{};
  EXPECT_EQ(TranslateWin32Str(printer_, 3058, text.data()), 0);  // neither user settings nor "Language"
  EXPECT_EQ(std::u16string(text.data()), u"mm");

  CRegistryOperations store(printer_);
  store.DefinePrinterInReg();
  std::uint32_t language[3] = {0x2, 1, 0};  // French
  ASSERT_EQ(SetPrinterDataW(printer_, const_cast<WCHAR*>(u"Language"), REG_BINARY, reinterpret_cast<BYTE*>(language),
                            sizeof language),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(TranslateWin32Str(printer_, 6143, text.data()), 1);
  EXPECT_EQ(std::u16string(text.data()), u"Français");

  const std::int32_t user[3] = {9, 1, 0};  // Spanish
  ASSERT_EQ(store.WriteUserSettings(user), ERROR_SUCCESS);
  EXPECT_EQ(TranslateWin32Str(printer_, 6151, text.data()), 9);
  EXPECT_EQ(std::u16string(text.data()), u"Español");
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TranslateExportsTest, LongTextIsCutTo299Characters) {
  entry_test::CopyTo(entry_test::TestModule("language_fixture.dll"),
                                        DriverFolder() + entry_test::LanguageDllName(u"en"));
  std::array<WCHAR, 301> text;
  text.fill(u'#');
  TranslateWin32Str(printer_, 3010, text.data());
  EXPECT_EQ(std::u16string(text.data()).size(), 299u);
  EXPECT_EQ(text[300], u'#');
}

}  // namespace
