#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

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

// A root first prepared by a platform elsewhere (a setup folder since moved or deleted) keeps a link to a
// program that is gone: it is linked again to this platform's program. Whatever else is there stays.
TEST(MachineRootRundll32, IsLinkedAgainOnlyWhenItsProgramIsGone) {
  const fs::path platform_program = fs::canonical(winplat::testing::output_dir()) / "winplat-rundll32";
  struct Case {
    const char* what;
    // Puts something at the link's place; answers the program a link there should name afterwards, or
    // nothing for a file of the root's own.
    std::function<std::optional<fs::path>(const fs::path& place, const fs::path& elsewhere)> place;
  } cases[] = {
      {"a link whose program is gone",
       [&](const fs::path& place, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "gone", place);
         return std::optional<fs::path>(platform_program);
       }},
      {"a link to a program that is there",
       [](const fs::path& place, const fs::path& elsewhere) {
         std::ofstream(elsewhere / "own-program") << "x";
         fs::create_symlink(elsewhere / "own-program", place);
         return std::optional<fs::path>(elsewhere / "own-program");
       }},
      {"a program of the root's own",
       [](const fs::path& place, const fs::path&) {
         std::ofstream(place) << "x";
         return std::optional<fs::path>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    winplat::testing::FreshMachineRoot root;
    const fs::path place = root.path() / "c/windows/system32/rundll32.exe";
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directories(place.parent_path());
    fs::create_directories(elsewhere);
    const std::optional<fs::path> expected = c.place(place, elsewhere);
    winplat::machine_root();
    if (expected) {
      ASSERT_TRUE(fs::is_symlink(place));
      EXPECT_EQ(fs::read_symlink(place), *expected);
    } else {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place)));
    }
    for (const auto& entry : fs::directory_iterator(place.parent_path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with("rundll32.exe."))
          << "left beside it: " << entry.path();
    }
  }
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
