#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/environment.h"
#include "base/files.h"
#include "base/winplat.h"
#include "scoped_host_variable.h"
#include "testing/machine_root_fixture.h"

namespace {

class SystemFolders : public winplat::testing::MachineRootTest {};

TEST_F(SystemFolders, FolderCallsFollowTheLengthRule) {
  const std::u16string expected = u"C:\\windows\\system32";
  const UINT length = static_cast<UINT>(expected.size());
  WCHAR buffer[MAX_PATH] = u"untouched";
  EXPECT_EQ(GetSystemDirectoryW(nullptr, 0), length + 1);
  EXPECT_EQ(GetSystemDirectoryW(buffer, length), length + 1) << "no room for the terminator";
  EXPECT_EQ(std::u16string(buffer), u"untouched");
  EXPECT_EQ(GetSystemDirectoryW(buffer, length + 1), length);
  EXPECT_EQ(std::u16string(buffer), expected);
  ASSERT_GT(GetWindowsDirectoryW(buffer, MAX_PATH), 0u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\windows");
  ASSERT_GT(GetSystemWindowsDirectoryW(buffer, MAX_PATH), 0u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\windows");
  EXPECT_NE(GetFileAttributesW(u"C:\\windows\\system32"), INVALID_FILE_ATTRIBUTES) << "the folders exist";
}

TEST_F(SystemFolders, TempPathIsAWindowsPathWithTrailingBackslash) {
  winplat::testing::ScopedHostVariable tmp("TMP", "/tmp");  // a host path is no Windows temporary folder
  WCHAR buffer[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, buffer);
  EXPECT_EQ(std::u16string(buffer, length), u"C:\\windows\\temp\\");
  WCHAR long_path[MAX_PATH];
  EXPECT_EQ(GetLongPathNameW(buffer, long_path, MAX_PATH), length);
  EXPECT_EQ(std::u16string(long_path), u"C:\\windows\\temp\\");

  ASSERT_TRUE(SetEnvironmentVariableW(u"TMP", u"D:\\Scratch"));
  EXPECT_EQ(GetTempPathW(0, nullptr), 12u);
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 11u);
  EXPECT_EQ(std::u16string(buffer), u"D:\\Scratch\\");
  EXPECT_EQ(GetLongPathNameW(buffer, long_path, MAX_PATH), 0u) << "D:\\Scratch does not exist";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(SystemFolders, TempFileNames) {
  WCHAR first[MAX_PATH];
  WCHAR second[MAX_PATH];
  const UINT a = GetTempFileNameW(u"C:\\windows\\temp", u"jivfyk", 0, first);
  const UINT b = GetTempFileNameW(u"C:\\windows\\temp\\", u"jiv", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(std::u16string(first), std::u16string(second)) << "each call creates a new file";
  EXPECT_EQ(std::u16string(first).substr(0, 19), u"C:\\windows\\temp\\jiv");
  EXPECT_TRUE(std::u16string(first).ends_with(u".tmp"));
  EXPECT_NE(GetFileAttributesW(first), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(second), INVALID_FILE_ATTRIBUTES);

  // A given number only makes the name.
  EXPECT_EQ(GetTempFileNameW(u"C:\\windows\\temp", u"x", 0x1A2B, first), 0x1A2Bu);
  EXPECT_EQ(std::u16string(first), u"C:\\windows\\temp\\x1A2B.tmp");
  EXPECT_EQ(GetFileAttributesW(first), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetTempFileNameW(u"C:\\nowhere", u"x", 0, first), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(SystemFolders, FullPathNames) {
  ASSERT_TRUE(SetCurrentDirectoryW(u"c:\\Windows"));
  const struct {
    const char16_t* in;
    const char16_t* full;
    const char16_t* file_part;  // null: none
  } cases[] = {
      {u"temp\\a.txt", u"C:\\windows\\temp\\a.txt", u"a.txt"},
      {u"..\\x", u"C:\\x", u"x"},
      {u"\\y\\z", u"C:\\y\\z", u"z"},
      {u"d:\\a\\.\\b\\..\\c", u"D:\\a\\c", u"c"},
      {u"C:/a/b/", u"C:\\a\\b\\", nullptr},
      {u"C:", u"C:\\windows", u"windows"},
      {u"C:\\..\\..", u"C:\\", nullptr},
      {u"\\\\server\\share\\a\\..\\..\\b", u"\\\\server\\share\\b", u"b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.in));
    WCHAR buffer[MAX_PATH];
    LPWSTR file_part = nullptr;
    const DWORD length = GetFullPathNameW(c.in, MAX_PATH, buffer, &file_part);
    EXPECT_EQ(std::u16string(buffer, length), c.full);
    if (c.file_part) {
      ASSERT_NE(file_part, nullptr);
      EXPECT_EQ(std::u16string(file_part), c.file_part);
    } else {
      EXPECT_EQ(file_part, nullptr);
    }
    EXPECT_EQ(GetFullPathNameW(c.in, 0, nullptr, nullptr), length + 1);
  }
}

TEST_F(SystemFolders, CurrentDirectory) {
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\WINDOWS\\system32"));
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 19u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\windows\\system32");
  EXPECT_EQ(GetCurrentDirectoryW(5, buffer), 20u);
  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\windows\\nowhere"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  const HANDLE file = CreateFileW(u"C:\\windows\\file.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  CloseHandle(file);
  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\windows\\file.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(SystemFolders, DiskFreeSpace) {
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  ULARGE_INTEGER free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(u"C:\\", &available, &total, &free));
  EXPECT_GT(total.QuadPart, 0u);
  EXPECT_LE(free.QuadPart, total.QuadPart);
  EXPECT_LE(available.QuadPart, free.QuadPart);
  EXPECT_FALSE(GetDiskFreeSpaceExW(u"C:\\Missing\\Deeper\\", &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
