#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

class FindFiles : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Drv", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Drv\\sub", nullptr));
    for (const char16_t* name :
         {u"jivgdi01.hdi", u"JIVGDI02.HDI", u"jivgdi03.hdx", u"oem1.inf", u"OEM12.INF", u"readme"}) {
      std::ofstream(*winplat::map_path(std::u16string(u"C:\\Drv\\") + name)) << "12345";
    }
  }

  // The names a pattern lists, in order; the error code when it lists nothing.
  static std::vector<std::u16string> list(const std::u16string& pattern, DWORD* error = nullptr) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
      if (error) *error = GetLastError();
      return names;
    }
    do {
      names.emplace_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
  }
};

using Names = std::vector<std::u16string>;

TEST_F(FindFiles, PatternsMatchWithoutCase) {
  const struct {
    const char16_t* pattern;
    Names expected;
  } cases[] = {
      {u"C:\\Drv\\jivgdi*.hdi", {u"jivgdi01.hdi", u"JIVGDI02.HDI"}},
      {u"c:\\drv\\OEM*.inf", {u"oem1.inf", u"OEM12.INF"}},
      {u"C:\\Drv\\oem?.inf", {u"oem1.inf"}},
      {u"C:\\Drv\\*",
       {u".", u"..", u"jivgdi01.hdi", u"JIVGDI02.HDI", u"jivgdi03.hdx", u"oem1.inf", u"OEM12.INF", u"readme", u"sub"}},
      {u"C:\\Drv\\*.*",
       {u".", u"..", u"jivgdi01.hdi", u"JIVGDI02.HDI", u"jivgdi03.hdx", u"oem1.inf", u"OEM12.INF", u"readme", u"sub"}},
      {u"C:\\Drv\\*.hd?", {u"jivgdi01.hdi", u"JIVGDI02.HDI", u"jivgdi03.hdx"}},
      {u"C:\\Drv\\README", {u"readme"}},
      {u"C:/Drv/sub/*", {u".", u".."}},
      {u"C:\\Drv\\Sub", {u"sub"}},
  };
  for (const auto& c : cases) EXPECT_EQ(list(c.pattern), c.expected) << winplat::to_utf8(c.pattern);
}

TEST_F(FindFiles, MissingFolderAndNoMatchAreToldApart) {
  const struct {
    const char16_t* pattern;
    DWORD error;
  } cases[] = {
      {u"C:\\Drv\\none*.inf", ERROR_FILE_NOT_FOUND}, {u"C:\\Drv\\", ERROR_FILE_NOT_FOUND},
      {u"C:\\Missing\\*", ERROR_PATH_NOT_FOUND},     {u"C:\\Drv\\readme\\*", ERROR_PATH_NOT_FOUND},
      {u"C:\\Dr?\\*", ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    DWORD error = 0;
    EXPECT_TRUE(list(c.pattern, &error).empty());
    EXPECT_EQ(error, c.error) << winplat::to_utf8(c.pattern);
  }
}

TEST_F(FindFiles, EntriesCarryAttributesAndSizesAndTheDriveTopHasNoDots) {
  WIN32_FIND_DATAW data{};
  const HANDLE find = FindFirstFileW(u"C:\\Drv\\jivgdi01.hdi", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  EXPECT_TRUE(FindClose(find));
  EXPECT_FALSE(FindClose(find));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  const Names top = list(u"C:\\*");
  EXPECT_EQ(std::count(top.begin(), top.end(), u"."), 0);
  EXPECT_EQ(std::count(top.begin(), top.end(), u"Drv"), 1);
  ASSERT_NE(FindFirstFileW(u"C:\\Drv\\sub", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
