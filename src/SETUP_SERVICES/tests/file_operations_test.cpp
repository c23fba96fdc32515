// The system services' file operations on real folders of the machine root: the in-use test against a
// second process that holds the file, the copy of the setup resources against the free space reported, and
// the folder copy, size and removal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/files.h"
#include "base/seams.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "stamp_file.h"
#include "system/system_services.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace {

namespace fs = std::filesystem;

class FileOperationsTest : public winplat::testing::MachineRootTest {
 protected:
  // Maps a Windows path under the machine root to its host path; the mapping's result is
  // dereferenced unchecked, so every path the tests pass must be one it can map.
  fs::path Host(const std::u16string& windowsPath) { return *winplat::map_path(windowsPath); }

  void WriteFile(const std::u16string& windowsPath, const std::string& bytes) {
    // Parent folders are made first, so nested paths such as C:\Source\fyk\FYK_Doc\FYK.pdf can be
    // written in one call.
    fs::create_directories(Host(windowsPath).parent_path());
    std::ofstream(Host(windowsPath), std::ios::binary) << bytes;
  }

  std::string Bytes(const std::u16string& windowsPath) {
    std::ostringstream bytes;
    bytes << std::ifstream(Host(windowsPath), std::ios::binary).rdbuf();
    return bytes.str();
  }

  // A setup folder of 1000 bytes in all, one file in a subfolder.
  void MakeSetupFolder() {
    WriteFile(u"C:\\Source\\Dorvan.exe", std::string(600, 'd'));
    WriteFile(u"C:\\Source\\fyk\\FYK_Doc\\FYK.pdf", std::string(400, 'p'));
  }

  // gtest builds a new fixture for each test, so every test starts with its own services object
  // and its own last error.
  CSystemServices services_;
};

TEST_F(FileOperationsTest, AFileIsInUseWhileAnotherProcessHoldsItAndTheTestChangesNothing) {
  const std::u16string data = u"C:\\Drivers\\settings.dat";
  const std::u16string module = u"C:\\Drivers\\Pellam.dll";
  WriteFile(data, "settings");
  // A real module is copied so the peer's "module" mode can load it; a plain data file would not
  // load as a module.
  fs::copy_file(winplat::testing::output_dir() / "Pellam.dll", Host(module));
  struct Case {
    const char* what;
    const char* mode;  // how the second process holds the file; none: nobody holds it
    std::u16string file;
  };
  const Case cases[] = {
      {"a file held without delete sharing", "file", data},
      {"a module loaded there", "module", module},
      {"a free file", nullptr, data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Bytes(c.file);
    const auto written = fs::last_write_time(Host(c.file));
    if (c.mode) {
      // Both events are manual-reset and start unsignalled; they are created before the peer
      // starts, so the peer's calls with the same names open these same events.
      const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, u"Local\\PellamPeerHeld");
      const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, u"Local\\PellamPeerRelease");
      const pid_t peer = winplat::testing::start_program(winplat::testing::test_bin_dir() / "pellam_peer_hold",
                                                        {c.mode, winplat::to_utf8(c.file)});
      ASSERT_GT(peer, 0);
      // The peer signals only after it opened or loaded the file; waiting here keeps the in-use
      // checks from running before the file is held.
      ASSERT_EQ(WaitForSingleObject(held, 30000), WAIT_OBJECT_0) << "the peer holds the file";
      EXPECT_TRUE(services_.IsFileLocked(c.file.c_str()));
      // Asking twice proves the first call left no handle open that could itself make the file
      // look in use.
      EXPECT_TRUE(services_.IsFileLocked(c.file.c_str())) << "the test itself left nothing open";
      SetEvent(release);
      // The peer exits 1 when it could not hold the file and 2 on a wrong argument count, so exit
      // code 0 confirms the file really was held.
      EXPECT_EQ(winplat::testing::finish_peer(peer), 0);
      CloseHandle(held);
      CloseHandle(release);
    }
    // Runs after the peer let go, and alone in the free-file case.
    EXPECT_FALSE(services_.IsFileLocked(c.file.c_str())) << "free";
    EXPECT_EQ(Bytes(c.file), before);
    // Contents and write time are compared, so the in-use test may not write to the file or touch
    // it.
    EXPECT_EQ(fs::last_write_time(Host(c.file)), written);
    // Two entries are expected, settings.dat and Pellam.dll; any extra file would come from the
    // check itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host(u"C:\\Drivers")), fs::directory_iterator()), 2)
        << "nothing copied beside it";
  }
  // A path that cannot be opened is reported as in use, not as free.
  EXPECT_TRUE(services_.IsFileLocked(u"C:\\Drivers\\missing.dll")) << "what cannot be opened counts as in use";
}

TEST_F(FileOperationsTest, VersionStringsAreReadFromTheFilesFirstTranslation) {
  const std::u16string module = u"C:\\Drivers\\jivfykid.dll";
  fs::create_directories(Host(u"C:\\Drivers"));
  fs::copy_file(winplat::testing::output_dir() / "jivfykid.dll", Host(module));
  // The first version given becomes FileVersion and the second ProductVersion, as the cases below
  // expect.
  version_stamp::stamp_file(Host(module), *version_stamp::parse_version("5.2.0.9"),
                            *version_stamp::parse_version("5.3.1.2"));
  WriteFile(u"C:\\Drivers\\readme.txt", "no resources");
  struct Case {
    std::u16string file;
    const char16_t* value;
    const char16_t* text;  // null: nothing read
  };
  const Case cases[] = {
      {module, u"ProductVersion", u"5.3.1.2"},
      {module, u"FileVersion", u"5.2.0.9"},
      {module, u"Comments", nullptr},
      {u"C:\\Drivers\\readme.txt", u"ProductVersion", nullptr},
      {u"C:\\Drivers\\missing.dll", u"ProductVersion", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.file + u" " + c.value));
    // The sentinel shows that a failed read leaves the output string untouched.
    std::u16string text = u"(unchanged)";
    // The call must return true exactly when a text is expected: an absent value, a file without
    // version resources or a missing file all give false.
    EXPECT_EQ(services_.ReadFileVersionString(c.file.c_str(), c.value, text), c.text != nullptr);
    EXPECT_EQ(text, c.text ? c.text : u"(unchanged)");
  }
}

TEST_F(FileOperationsTest, SetupResourcesAreClonedOnlyWhenTheTargetHasRoomForThem) {
  MakeSetupFolder();
  struct Case {
    const char* what;
    std::uint64_t freeBytes;
    bool cloned;
    std::int32_t error;
  };
  // The source holds 600 + 400 = 1000 bytes, so 999 is one byte short and 1000 just enough;
  // 0x100000000 would read as 0 if cut to 32 bits, below 1000.
  const Case cases[] = {
      {"one byte short", 999, false, kSystemNoDiskSpace},
      {"just enough", 1000, true, kSystemNoError},
      {"more than four gigabytes", 0x100000000ull, true, kSystemNoError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is recreated empty each time, so files cloned in an earlier case cannot satisfy
    // the exists check of a later one.
    fs::remove_all(Host(u"C:\\Target"));
    fs::create_directories(Host(u"C:\\Target"));
    winplat::seams::set_free_disk_space(c.freeBytes);
    EXPECT_EQ(services_.SHCloneSetupResources(u"C:\\Source", u"C:\\Target"), c.cloned);
    EXPECT_EQ(services_.GetLastError(), c.error);
    EXPECT_EQ(fs::exists(Host(u"C:\\Target\\fyk\\FYK_Doc\\FYK.pdf")), c.cloned);
    if (c.cloned) {
      EXPECT_EQ(Bytes(u"C:\\Target\\Dorvan.exe"), std::string(600, 'd'));
    }
  }
  winplat::seams::set_free_disk_space(999);
  // C:\New does not exist, so its free space cannot be read; the clone goes ahead although the
  // seam still reports only 999 bytes.
  EXPECT_TRUE(services_.SHCloneSetupResources(u"C:\\Source", u"C:\\New")) << "a missing target's space is not known";
  EXPECT_TRUE(fs::exists(Host(u"C:\\New\\Dorvan.exe")));
}

TEST_F(FileOperationsTest, CloningNeedsASourceWithContent) {
  fs::create_directories(Host(u"C:\\Empty"));
  for (const auto& [source, target] : {std::pair{u"", u"C:\\Target"}, std::pair{u"C:\\Empty", u"C:\\Target"},
                                       std::pair{u"C:\\Missing", u"C:\\Target"}, std::pair{u"C:\\Empty", u""}}) {
    // An empty source path, an empty folder, a missing folder and an empty target all fail with
    // the missing-argument error.
    EXPECT_FALSE(services_.SHCloneSetupResources(source, target));
    EXPECT_EQ(services_.GetLastError(), kSystemMissingArgument);
  }
}

TEST_F(FileOperationsTest, FoldersAreSizedCopiedAndDeletedWhole) {
  MakeSetupFolder();
  // 1000 counts the 400 bytes in fyk\FYK_Doc as well, so the size is summed over subfolders.
  EXPECT_EQ(services_.GetFolderSize(u"C:\\Source"), 1000u);
  ASSERT_TRUE(services_.CopyFolder(u"C:\\Source", u"C:\\Copy"));
  EXPECT_EQ(Bytes(u"C:\\Copy\\fyk\\FYK_Doc\\FYK.pdf"), std::string(400, 'p'));
  EXPECT_EQ(services_.GetFolderSize(u"C:\\Copy"), 1000u);
  EXPECT_TRUE(services_.FileExists(u"C:\\Copy\\Dorvan.exe"));
  // A look-up of that exact file: no pattern, no folder.
  for (const char16_t* notAFile : {u"C:\\Copy\\*.exe", u"C:\\Copy\\D?rvan.exe", u"C:\\Copy\\fyk"}) {
    // Wildcards and a folder name both fail, so only an existing file of that exact name counts.
    EXPECT_FALSE(services_.FileExists(notAFile)) << winplat::to_utf8(notAFile);
  }
  EXPECT_EQ(services_.GetFileSizeLow(u"C:\\Copy\\Dorvan.exe"), 600u);

  ASSERT_TRUE(services_.DeleteFolder(u"C:\\Copy"));
  EXPECT_FALSE(fs::exists(Host(u"C:\\Copy")));
  EXPECT_FALSE(services_.FileExists(u"C:\\Copy\\Dorvan.exe"));
  // A second removal fails and reports the folder as missing instead of succeeding again.
  EXPECT_FALSE(services_.DeleteFolder(u"C:\\Copy"));
  EXPECT_EQ(services_.GetLastError(), kSystemFolderMissing);
  // A missing folder sizes to 0 and sets the missing-argument error.
  EXPECT_EQ(services_.GetFolderSize(u"C:\\Copy"), 0u);
  EXPECT_EQ(services_.GetLastError(), kSystemMissingArgument);
}

TEST_F(FileOperationsTest, AFolderThatRefusesWritesStopsTheCopyAndTheRemoval) {
  MakeSetupFolder();
  fs::create_directories(Host(u"C:\\Locked"));
  // The seam makes writes to this folder fail, so copying into it stops with the no-rights error.
  winplat::seams::set_folder_refuses_writes(u"C:\\Locked", true);
  EXPECT_FALSE(services_.CopyFolder(u"C:\\Source", u"C:\\Locked"));
  EXPECT_EQ(services_.GetLastError(), kSystemNoRights);
  // Each seam is reset right after its check, so the next step runs on a folder that accepts
  // writes.
  winplat::seams::set_folder_refuses_writes(u"C:\\Locked", false);

  winplat::seams::set_folder_refuses_writes(u"C:\\Source", true);
  EXPECT_FALSE(services_.DeleteFolder(u"C:\\Source"));
  EXPECT_EQ(services_.GetLastError(), kSystemNoRights);
  winplat::seams::set_folder_refuses_writes(u"C:\\Source", false);
  // A refused removal leaves the source's files in place.
  EXPECT_TRUE(fs::exists(Host(u"C:\\Source\\Dorvan.exe")));
}

}  // namespace
