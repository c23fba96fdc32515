// The seam of folders that refuse writes: every write inside one fails with ERROR_ACCESS_DENIED, reads go on,
// and the rest of the machine root is untouched.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "base/files.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

class RefusedFolder : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    for (const char16_t* folder : {u"C:\\Locked", u"C:\\Locked\\Inner", u"C:\\Locked\\Gone", u"C:\\Open"})
      ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    for (const char16_t* file : {u"C:\\Locked\\file.txt", u"C:\\Locked\\Inner\\deep.txt", u"C:\\Open\\file.txt"})
      std::ofstream(*winplat::map_path(file), std::ios::binary) << "old";
    winplat::seams::set_folder_refuses_writes(u"c:\\LOCKED\\", true);
  }

  static bool opens(const char16_t* path, DWORD access, DWORD disposition) {
    const HANDLE file = CreateFileW(path, access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
  }
};

TEST_F(RefusedFolder, EveryWriteInsideIsRefusedWithAccessDenied) {
  struct Case {
    const char* name;
    std::function<bool()> call;
  } cases[] = {
      {"open for writing", [] { return opens(u"C:\\Locked\\file.txt", GENERIC_WRITE, OPEN_EXISTING); }},
      {"truncate", [] { return opens(u"C:\\Locked\\file.txt", GENERIC_READ | GENERIC_WRITE, TRUNCATE_EXISTING); }},
      {"create", [] { return opens(u"C:\\Locked\\new.txt", GENERIC_READ, CREATE_NEW); }},
      {"create in a subfolder", [] { return opens(u"C:\\Locked\\Inner\\new.txt", GENERIC_WRITE, CREATE_ALWAYS); }},
      {"open with delete access", [] { return opens(u"C:\\Locked\\file.txt", DELETE, OPEN_EXISTING); }},
      {"copy into", [] { return CopyFileW(u"C:\\Open\\file.txt", u"C:\\Locked\\copy.txt", FALSE) != FALSE; }},
      {"move into", [] { return MoveFileW(u"C:\\Open\\file.txt", u"C:\\Locked\\moved.txt") != FALSE; }},
      {"move out", [] { return MoveFileW(u"C:\\Locked\\file.txt", u"C:\\Open\\moved.txt") != FALSE; }},
      {"delete", [] { return DeleteFileW(u"C:\\Locked\\Inner\\deep.txt") != FALSE; }},
      {"make a folder", [] { return CreateDirectoryW(u"C:\\Locked\\New", nullptr) != FALSE; }},
      {"remove a folder", [] { return RemoveDirectoryW(u"C:\\Locked\\Gone") != FALSE; }},
      {"change attributes",
       [] { return SetFileAttributesW(u"C:\\Locked\\file.txt", FILE_ATTRIBUTE_READONLY) != FALSE; }},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.name;
  }
  // Nothing changed inside.
  EXPECT_TRUE(std::filesystem::exists(*winplat::map_path(u"C:\\Locked\\Inner\\deep.txt")));
  EXPECT_TRUE(std::filesystem::exists(*winplat::map_path(u"C:\\Locked\\Gone")));
  EXPECT_FALSE(std::filesystem::exists(*winplat::map_path(u"C:\\Locked\\new.txt")));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Locked\\file.txt") & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(RefusedFolder, ReadsGoOnAndOtherFoldersAndTheLiftedSeamWriteAsEver) {
  EXPECT_TRUE(opens(u"C:\\Locked\\file.txt", GENERIC_READ, OPEN_EXISTING));
  EXPECT_TRUE(opens(u"C:\\Locked\\file.txt", GENERIC_READ, OPEN_ALWAYS));
  EXPECT_TRUE(opens(u"C:\\Open\\new.txt", GENERIC_WRITE, CREATE_NEW));
  EXPECT_TRUE(opens(u"C:\\LockedNot.txt", GENERIC_WRITE, CREATE_NEW));
  // A missing file is still reported as missing.
  SetLastError(0);
  EXPECT_FALSE(opens(u"C:\\Locked\\missing.txt", GENERIC_WRITE, OPEN_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  winplat::seams::set_folder_refuses_writes(u"C:\\Locked", false);
  EXPECT_TRUE(opens(u"C:\\Locked\\new.txt", GENERIC_WRITE, CREATE_NEW));
  EXPECT_TRUE(DeleteFileW(u"C:\\Locked\\file.txt"));
}

}  // namespace
