// jivfykid.dll as its callers use it: GetString texts by number into a 300-character buffer, and the versions
// its version resource gives to readers of the unloaded file.

#include <gtest/gtest.h>

#include <vector>

#include "base/modules.h"
#include "base/version.h"
#include "base/winplat.h"
#include "testing/loaded_export.h"
#include "testing/machine_root_fixture.h"

namespace {

using GetStringFn = int(WINAPI*)(int, WCHAR*);

// The test loads this output file, and the version test reads the same file without loading it.
std::u16string module_path() { return winplat::to_windows_path(winplat::testing::output_dir() / "jivfykid.dll"); }

class ProductInfoTest : public winplat::testing::MachineRootTest {
 protected:
  // SetUp resolves GetString through load_export into get_string_; TearDown frees the module only
  // when SetUp got one.
  void SetUp() override { winplat::testing::load_export(module_path(), "GetString", module_, get_string_); }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  HMODULE module_ = nullptr;
  GetStringFn get_string_ = nullptr;
};

TEST_F(ProductInfoTest, AnswersEveryTextItsCallersUse) {
  const struct {
    int number;
    std::u16string text;
  } cases[] = {{1, u"Jiv FYK Printer Driver"},
               {2, u"5.2.0.17"},
               {3, u"Copyright \u00A9 2026"},
               {4, u"Jiv"},
               {5, u"All rights reserved."},
               {6, u"Product information of the Jiv FYK printer driver"},
               {7, u"17"}};
  for (const auto& c : cases) {
    // Filled with '#' rather than zeros, so the comparison passes only when GetString wrote its
    // own terminating zero.
    std::vector<WCHAR> buffer(300, u'#');
    EXPECT_EQ(get_string_(c.number, buffer.data()), 1) << c.number;
    EXPECT_EQ(std::u16string(buffer.data()), c.text) << c.number;
  }
}

TEST_F(ProductInfoTest, NumbersWithoutTextLeaveTheBufferAlone) {
  // 0 and 8 sit just outside the texts 1 to 7, while -1 and 300 lie further out.
  for (const int number : {0, 8, -1, 300}) {
    std::vector<WCHAR> buffer(300, u'#');
    EXPECT_EQ(get_string_(number, buffer.data()), 0) << number;
    // A first character still '#' shows that nothing was written.
    EXPECT_EQ(buffer[0], u'#') << number;
  }
  // A null buffer answers 0 even for a number that has a text.
  EXPECT_EQ(get_string_(1, nullptr), 0);
}

// The setup's way: the version strings of the file, read without loading it.
TEST_F(ProductInfoTest, VersionResourceCarriesProductAndFileVersion) {
  DWORD handle = 0;
  // A size of 0 means the file carries no version block, so nothing below could be read.
  const DWORD size = GetFileVersionInfoSizeW(module_path().c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(module_path().c_str(), 0, size, block.data()));
  for (const char16_t* name : {u"\\StringFileInfo\\040904B0\\ProductVersion", u"\\StringFileInfo\\040904B0\\FileVersion"}) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), name, &value, &length)) << winplat::to_utf8(name);
    // Both strings must equal the text that number 2 hands out through GetString.
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), u"5.2.0.17");
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", reinterpret_cast<void**>(&fixed), &length));
  // Each DWORD packs two 16-bit parts: 5.2 gives 0x00050002 and 0.17 gives 0x00000011, matching
  // the strings.
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00050002u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000011u);
}

}  // namespace
