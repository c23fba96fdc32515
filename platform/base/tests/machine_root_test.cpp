#include <gtest/gtest.h>

#include <fstream>

#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace fs = std::filesystem;
using winplat::testing::MachineRootTest;

class MachineRoot : public MachineRootTest {};

TEST_F(MachineRoot, StandardFoldersExistLowerCase) {
  winplat::machine_root();
  EXPECT_TRUE(fs::is_directory(root() / "c/windows/system32/spool/drivers/x64/3"));
  EXPECT_TRUE(fs::is_directory(root() / "c/windows/temp"));
}

TEST_F(MachineRoot, AnOlderRootGetsRundll32ButNoNewShell) {
  fs::create_directories(root() / "c/windows");
  winplat::machine_root();
  EXPECT_TRUE(fs::is_symlink(root() / "c/windows/system32/rundll32.exe"));
  EXPECT_FALSE(fs::is_symlink(root() / "c/windows/explorer.exe"));
}

TEST_F(MachineRoot, WindowsPathsMapIntoTheRootCaseInsensitively) {
  winplat::machine_root();
  fs::create_directories(root() / "c/Data/Sub");
  std::ofstream(root() / "c/Data/Sub/File.TXT") << "x";
  // Names that differ only in case: the one in the path's own case wins.
  fs::create_directories(root() / "c/Twins");
  std::ofstream(root() / "c/Twins/Name.txt") << "x";
  std::ofstream(root() / "c/Twins/NAME.TXT") << "x";
  fs::create_directory_symlink(root() / "c/Data", root() / "c/Link");

  struct Case {
    std::u16string in;
    fs::path expected;
  } cases[] = {
      {u"C:\\data\\sub\\file.txt", root() / "c/Data/Sub/File.TXT"},
      {u"c:/DATA/SUB/FILE.txt", root() / "c/Data/Sub/File.TXT"},
      {u"\\\\?\\C:\\Data\\Sub\\File.TXT", root() / "c/Data/Sub/File.TXT"},
      {u"C:\\data\\new\\name.bin", root() / "c/Data/new/name.bin"},
      {u"C:\\..\\..\\etc\\passwd", root() / "c/etc/passwd"},
      {u"C:\\Windows\\System32\\..\\TEMP", root() / "c/windows/temp"},
      {u"D:\\x", root() / "d/x"},
      {u"C:\\Data\\sub\\File.TXT", root() / "c/Data/Sub/File.TXT"},
      {u"C:\\Data\\Sub\\new.bin", root() / "c/Data/Sub/new.bin"},
      {u"C:\\Twins\\NAME.TXT", root() / "c/Twins/NAME.TXT"},
      {u"C:\\twins\\Name.txt", root() / "c/Twins/Name.txt"},
      {u"C:\\Link\\Sub\\File.TXT", root() / "c/Link/Sub/File.TXT"},
      {u"C:\\link\\sub\\file.txt", root() / "c/Link/Sub/File.TXT"},
  };
  for (const auto& c : cases) {
    const auto mapped = winplat::map_path(c.in);
    ASSERT_TRUE(mapped) << winplat::to_utf8(c.in);
    EXPECT_EQ(*mapped, c.expected) << winplat::to_utf8(c.in);
  }
}

TEST_F(MachineRoot, UnusablePathsAreRefused) {
  for (const std::u16string bad : {u"", u"\\\\server\\share\\x", u"C:\\a<b", u"C:\\a|b", u"C:\\a\"b"}) {
    EXPECT_FALSE(winplat::map_path(bad)) << winplat::to_utf8(bad);
  }
}

TEST_F(MachineRoot, HostPathsOutsideTheRootAppearOnDriveZ) {
  const std::u16string windows = winplat::to_windows_path("/usr/lib");
  EXPECT_EQ(windows, u"Z:\\usr\\lib");
  EXPECT_EQ(*winplat::map_path(windows), fs::path("/usr/lib"));
  EXPECT_EQ(winplat::to_windows_path(root() / "c/windows/temp"), u"C:\\windows\\temp");
}

TEST_F(MachineRoot, CurrentFolderResolvesRelativePaths) {
  winplat::machine_root();
  ASSERT_TRUE(winplat::set_current_folder(u"C:\\WINDOWS"));
  EXPECT_EQ(winplat::current_folder(), u"C:\\windows");
  EXPECT_EQ(*winplat::map_path(u"temp\\a.txt"), root() / "c/windows/temp/a.txt");
  EXPECT_EQ(*winplat::map_path(u"\\x.txt"), root() / "c/x.txt");
  EXPECT_FALSE(winplat::set_current_folder(u"C:\\missing"));
}
