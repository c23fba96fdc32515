#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/files.h"
#include "base/modules.h"
#include "base/resources.h"
#include "frame/caldra_dll_app.h"
#include "frame/language_texts.h"
#include "frame_test_support.h"

namespace {

using frame_test::FramePrinterTest;
using frame_test::IsLoaded;
using frame_test::kEnglish;
using frame_test::kGerman;

// Texts of the catalogue that tell where a lookup found its text: a text that only the language DLLs hold,
// one that only the user-interface DLL's table (and so the own table) holds, and one that nobody holds.
constexpr UINT kLanguageDllOnlyText = 6241;  // "None"
constexpr UINT kOwnTableOnlyText = 3058;     // "mm"
constexpr UINT kNobodysText = 114;

class LanguageTextsTest : public FramePrinterTest {};

TEST_F(LanguageTextsTest, LanguageDllOfThePrinterThroughTheUserInterfaceDll) {
  const HMODULE german = LoadLanguageDllHandle(kGerman, printer_);
  ASSERT_NE(german, nullptr);
  std::array<WCHAR, 300> path{};
  ASSERT_GT(GetModuleFileNameW(german, path.data(), 300), 0u);
  EXPECT_EQ(std::u16string(path.data()), driverFolder_ + u"jivfyklde.dll");
  EXPECT_FALSE(IsLoaded(u"jivfykmui.dll")) << "bound for the call alone";
  FreeLibrary(german);
  EXPECT_FALSE(IsLoaded(u"jivfyklde.dll"));
}

TEST_F(LanguageTextsTest, NoLanguageDllWithoutTheUserInterfaceDll) {
  ASSERT_TRUE(DeleteFileW((driverFolder_ + u"jivfykmui.dll").c_str()));
  EXPECT_EQ(LoadLanguageDllHandle(kGerman, printer_), nullptr);
  // Without a printer the module is looked for in the x64 version-3 driver folder, which is this driver's.
  EXPECT_EQ(LoadLanguageDllHandle(kGerman, nullptr), nullptr);
  EXPECT_EQ(LoadTextById(kLanguageDllOnlyText, nullptr, kGerman, printer_), u"");
  EXPECT_EQ(LoadTextById(kOwnTableOnlyText, nullptr, kGerman, printer_), u"mm");
}

TEST_F(LanguageTextsTest, TextOfTheLanguageDllElseOfTheOwnTable) {
  const struct {
    UINT id;
    int language;
    const char16_t* expected;
  } cases[] = {
      {kLanguageDllOnlyText, kGerman, u"None"},
      {kLanguageDllOnlyText, kEnglish, u"None"},
      {kOwnTableOnlyText, kGerman, u"mm"},
      {6145, kGerman, u"Deutsch"},
      {6280, kGerman, u"Accounting definition not available"},
      {kNobodysText, kGerman, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadTextById(c.id, nullptr, c.language, printer_), c.expected) << c.id;
  }
  // The language DLL loaded for a lookup goes with it, and so does the user-interface DLL.
  EXPECT_FALSE(IsLoaded(u"jivfyklde.dll"));
  EXPECT_FALSE(IsLoaded(u"jivfykmui.dll"));
  // The German DLL really lacks the own table's text, and the own table the language DLL's.
  const HMODULE german = LoadLanguageDllHandle(kGerman, printer_);
  ASSERT_NE(german, nullptr);
  using GetStringFunction = int(WINAPI*)(UINT, WCHAR*, int);
  const auto getString = reinterpret_cast<GetStringFunction>(GetProcAddress(german, "GetString"));
  ASSERT_NE(getString, nullptr);
  std::array<WCHAR, 300> buffer{};
  EXPECT_EQ(getString(kOwnTableOnlyText, buffer.data(), 300), 0);
  FreeLibrary(german);
  EXPECT_EQ(LoadStringW(CaldraInstance(), kLanguageDllOnlyText, buffer.data(), 300), 0);
}

TEST_F(LanguageTextsTest, CallersHandleServesTwiceAndStaysTheCallers) {
  const HMODULE german = LoadLanguageDllHandle(kGerman, printer_);
  ASSERT_NE(german, nullptr);
  // The index and printer no longer matter once a handle is given.
  EXPECT_EQ(LoadTextById(kLanguageDllOnlyText, german, kEnglish, nullptr), u"None");
  EXPECT_EQ(LoadTextById(kLanguageDllOnlyText, german, kEnglish, nullptr), u"None");
  EXPECT_EQ(LoadTextById(kOwnTableOnlyText, german, kEnglish, nullptr), u"mm");
  EXPECT_EQ(GetModuleHandleW(u"jivfyklde.dll"), german);
  EXPECT_FALSE(IsLoaded(u"jivfykmui.dll"));
  FreeLibrary(german);
  EXPECT_FALSE(IsLoaded(u"jivfyklde.dll")) << "the caller's one reference was the last";
}

}  // namespace
