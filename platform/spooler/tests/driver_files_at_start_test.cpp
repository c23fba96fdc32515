// What a starting spooler does with the driver files that wait for a restart: a new file put aside for its
// file in use takes that file's place once nothing holds it, and what no driver names goes; a store it cannot
// read wholly, links and names that lead elsewhere leave every file where it is.

#include <algorithm>

#include "base/files.h"
#include "spooler/tests/spooler_test_support.h"
#include "testing/test_printers.h"

namespace spooler_test {
namespace {

constexpr DWORD kCopyAll = APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY;
const std::u16string kVersionFolder = u"C:\\windows\\system32\\spool\\drivers\\x64\\3";

class DriverFilesAtStartTest : public SpoolerTest {
 protected:
  // Holds the installed definition open as an application that loaded it would, until released.
  void hold_definition() {
    held_ = CreateFileW((kVersionFolder + u"\\fixture.def").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held_, INVALID_HANDLE_VALUE);
  }
  void release_definition() {
    if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
    held_ = INVALID_HANDLE_VALUE;
  }
  void TearDown() override { release_definition(); }

  static void restart_spooler() {
    ASSERT_TRUE(winplat::testing::set_spooler_running(false));
    ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  }

  // The data file a driver names, as the spooler lists it.
  static std::u16string data_file_of(const std::u16string& driver) {
    DWORD returned = 0;
    const Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
      return EnumPrinterDriversW(nullptr, nullptr, 2, data, size, needed, &returned);
    });
    for (DWORD i = 0; i < returned; ++i) {
      const auto& info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())[i];
      if (text(info.pName) == driver) return text(info.pDataFile);
    }
    return u"(no such driver)";
  }

  // The numbered subfolders left in the version folder.
  std::vector<std::string> numbered_subfolders() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(driver_folder_file(""))) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") == std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  HANDLE held_ = INVALID_HANDLE_VALUE;
};

TEST_F(DriverFilesAtStartTest, AWaitingFileTakesItsPlaceAtTheFirstStartNothingHoldsIt) {
  install_driver();
  hold_definition();
  install_driver(kDriver, "fixturepui.dll", kCopyAll, "definition 2");
  ASSERT_EQ(data_file_of(kDriver), kVersionFolder + u"\\1\\fixture.def");

  restart_spooler();
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition") << "held still: the new one waits";
  EXPECT_EQ(read_file(driver_folder_file("1/fixture.def")), "definition 2");
  EXPECT_EQ(data_file_of(kDriver), kVersionFolder + u"\\1\\fixture.def");

  release_definition();
  restart_spooler();
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition 2");
  EXPECT_EQ(data_file_of(kDriver), kVersionFolder + u"\\fixture.def") << "named at its usual place again";
  EXPECT_EQ(numbered_subfolders(), std::vector<std::string>{}) << "the emptied subfolder went";
}

TEST_F(DriverFilesAtStartTest, OfTwoWaitingFilesOfOneNameTheLaterTakesThePlace) {
  install_driver(u"First");
  install_driver(u"Second");
  hold_definition();
  install_driver(u"First", "fixturepui.dll", kCopyAll, "definition of first");
  install_driver(u"Second", "fixturepui.dll", kCopyAll, "definition of second");
  ASSERT_EQ(numbered_subfolders(), (std::vector<std::string>{"1", "2"}));
  // First is deleted and the start while held takes its emptied subfolder away; First's new installation
  // comes after Second's.
  std::u16string first = u"First";
  ASSERT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, first.data(), DPD_DELETE_UNUSED_FILES, 0)) << GetLastError();
  restart_spooler();
  ASSERT_EQ(numbered_subfolders(), std::vector<std::string>{"2"});
  install_driver(u"First", "fixturepui.dll", kCopyAll, "definition of first again");
  ASSERT_EQ(numbered_subfolders(), (std::vector<std::string>{"2", "3"})) << "numbered above the one there";

  release_definition();
  restart_spooler();
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition of first again");
  EXPECT_EQ(data_file_of(u"First"), kVersionFolder + u"\\fixture.def");
  EXPECT_EQ(data_file_of(u"Second"), kVersionFolder + u"\\fixture.def");
  EXPECT_EQ(numbered_subfolders(), std::vector<std::string>{});
}

// A store that cannot give every driver: the waiting file stays where its driver names it, and the file no
// driver names stays too, until a start reads them all.
TEST_F(DriverFilesAtStartTest, AStoreThatCannotGiveEveryDriverLeavesEveryFile) {
  install_driver();
  std::string installed = "definition";
  for (const char* damaged_key : {"Version-3", "Fixture Plotter"}) {
    SCOPED_TRACE(damaged_key);
    const std::string waiting = installed + " and after";
    hold_definition();
    install_driver(kDriver, "fixturepui.dll", kCopyAll, waiting);
    release_definition();
    std::ofstream(driver_folder_file("1/left.dll")) << "moved aside";
    {
      DamagedRegistryKeys damaged(damaged_key);
      restart_spooler();
      EXPECT_EQ(read_file(driver_folder_file("1/fixture.def")), waiting);
      EXPECT_EQ(read_file(driver_folder_file("fixture.def")), installed);
      EXPECT_TRUE(fs::exists(driver_folder_file("1/left.dll")));
    }
    restart_spooler();
    EXPECT_EQ(read_file(driver_folder_file("fixture.def")), waiting) << "a start that reads them all completes";
    EXPECT_EQ(numbered_subfolders(), std::vector<std::string>{});
    installed = waiting;
  }
}

// Planted entries: a numbered subfolder that links elsewhere, a link in a numbered subfolder and a file whose
// host name, as a Windows path, leads to the driver's own definition. The sweep takes the plain file only.
TEST_F(DriverFilesAtStartTest, TheSweepFollowsNoLinkAndNoNameOutOfItsFolder) {
  install_driver();
  const fs::path outside = root() / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "outside.dll") << "not the spooler's";
  const fs::path subfolder = driver_folder_file("1");
  fs::create_directories(subfolder);
  std::ofstream(subfolder / "left.dll") << "moved aside";
  std::ofstream(subfolder / "..\\fixture.def") << "a name with a separator";
  fs::create_symlink(outside / "outside.dll", subfolder / "link.dll");
  fs::create_directory_symlink(outside, driver_folder_file("2"));

  restart_spooler();
  EXPECT_FALSE(fs::exists(subfolder / "left.dll")) << "the plain file no driver names went";
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition");
  EXPECT_TRUE(fs::exists(subfolder / "..\\fixture.def"));
  EXPECT_TRUE(fs::is_symlink(subfolder / "link.dll"));
  EXPECT_TRUE(fs::is_symlink(driver_folder_file("2")));
  EXPECT_EQ(read_file(outside / "outside.dll"), "not the spooler's");
}

}  // namespace
}  // namespace spooler_test
