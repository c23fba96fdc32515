// The built jivfykxml.dll as its callers find it: its exports, its version information and its string table.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/resources.h"
#include "base/version.h"
#include "entry_test_support.h"
#include "testing/exported_symbols.h"
#include "testing/machine_root_fixture.h"

namespace {

using entry_test::Built;

// Each test loads the built module in SetUp and frees it in TearDown; when the load fails the
// handle stays null and TearDown frees nothing.
class CaldraModuleTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(Built("jivfykxml.dll").c_str());
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  HMODULE module_ = nullptr;
};

// The export set must match exactly, so adding or removing any export fails here. Each listed name
// must also resolve through GetProcAddress, and the two names below must not resolve.
TEST_F(CaldraModuleTest, ExportsItsNineFunctionsAndNoOther) {
  // The whole table, C++ names included: no class or library table of the module is a caller's to bind.
  const std::set<std::string> names =
      winplat::testing::exported_symbols(winplat::testing::output_dir() / "jivfykxml.dll");
  // Besides the nine callable functions, the table also holds DllMain and winplat_resources.
  EXPECT_EQ(names, (std::set<std::string>{"GetCaldraAvailInfo", "ShowCaldraDialog", "GetAcctgValuesFromRegistry",
                                          "DeleteOldXMLFile", "GetCaldraAcctgInfo", "GetQueueCaps",
                                          "GetQueueStatusUpdate", "GetTokenFromXML", "GetResponseFromXML", "DllMain",
                                          "winplat_resources"}));
  for (const std::string& name : names) EXPECT_NE(GetProcAddress(module_, name.c_str()), nullptr) << name;
  for (const char* name : {"IsAccountingEnabled", "CleanClearValuesFromRegistry"}) {
    EXPECT_EQ(GetProcAddress(module_, name), nullptr) << name;
  }
}

// Walks every string id from 1 to 65535 and compares this module's text with the text in the built
// user-interface DLL, except id 114, which this module must not hold.
TEST_F(CaldraModuleTest, StringTableIsTheUserInterfaceDllsWithoutText114) {
  const HMODULE ui = LoadLibraryW(Built("jivfykmui.dll").c_str());
  ASSERT_NE(ui, nullptr);
  std::size_t texts = 0;
  for (UINT id = 1; id <= 0xFFFF; ++id) {
    std::array<WCHAR, 1024> own{};
    std::array<WCHAR, 1024> theirs{};
    const int ownLength = LoadStringW(module_, id, own.data(), 1024);
    const int theirLength = LoadStringW(ui, id, theirs.data(), 1024);
    if (id == 114) {
      EXPECT_EQ(ownLength, 0);
      continue;
    }
    // Both the length and the text must agree, so an id present in only one of the tables also
    // fails.
    EXPECT_EQ(ownLength, theirLength) << id;
    EXPECT_EQ(std::u16string(own.data()), std::u16string(theirs.data())) << id;
    if (ownLength > 0) ++texts;
  }
  FreeLibrary(ui);
  EXPECT_GT(texts, 400u) << "the whole English table, not two empty ones";
  std::array<WCHAR, 300> text{};
  // One known id is checked word for word, which shows the table is the English one.
  ASSERT_GT(LoadStringW(module_, 6283, text.data(), 300), 0);
  EXPECT_EQ(std::u16string(text.data()),
            u"The accounting information could not be obtained from the printer's accounting service.");
  EXPECT_EQ(LoadStringW(module_, 6241, text.data(), 300), 0) << "a text of the language DLLs alone";
}

// The translation must be a single four-byte language and code-page pair whose language is 0x0809,
// matching the 080904B0 string block queried for the original file name. The fixed part must mark
// the file as a DLL.
TEST_F(CaldraModuleTest, VersionInformationNamesTheModule) {
  const std::u16string path = Built("jivfykxml.dll");
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0809);
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\080904B0\\OriginalFilename", &value, &length));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(value)), u"jivfykxml.dll");
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(value)->dwFileType, static_cast<DWORD>(VFT_DLL));
}

}  // namespace
