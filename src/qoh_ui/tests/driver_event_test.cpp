// Driver events reach the user-interface DLL of the folder the driver's path names, or of the local driver
// folder of the event's driver version; a path that does not fit is not followed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "spooler/winddiui.h"
#include "sui_test_support.h"

namespace {

using sui_test::Pointer;
using sui_test::UiDll;

class DriverEventTest : public sui_test::SettingsDllTest {
 protected:
  void SetUp() override {
    SettingsDllTest::SetUp();
    InstallDriver(UiDll::Full);
    event_ = Export<PFN_DrvDriverEvent>("DrvDriverEvent");
    ASSERT_NE(event_, nullptr);
    TakeCalls();
  }

  // A copy of the recording stand-in at a Windows path.
  static void PlaceStandIn(const std::u16string& path) {
    const auto target = winplat::map_path(path);
    ASSERT_TRUE(target);
    std::filesystem::create_directories(target->parent_path());
    std::filesystem::copy_file(sui_test::StandInUiDll(UiDll::Full), *target,
                               std::filesystem::copy_options::overwrite_existing);
  }

  std::string Forwarded(DWORD level, const void* info) const {
    return "DrvDriverEvent event=1 level=" + std::to_string(level) + " info=" + Pointer(info) + " lparam=5";
  }

  PFN_DrvDriverEvent event_ = nullptr;
};

TEST_F(DriverEventTest, LevelOneAnswersTrueWithoutForwarding) {
  EXPECT_TRUE(event_(DRIVER_EVENT_INITIALIZE, 1, nullptr, 5));
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(DriverEventTest, LevelsTwoAndThreeFollowTheDriverPath) {
  PlaceStandIn(u"C:\\Other\\Drivers\\jivfykmui.dll");
  std::u16string path = u"C:\\Other\\Drivers\\jivfyk.dll";
  DRIVER_INFO_2W info2{};
  info2.cVersion = 2;
  info2.pDriverPath = path.data();
  DRIVER_INFO_3W info3{};
  info3.cVersion = 3;
  info3.pDriverPath = path.data();
  EXPECT_EQ(event_(DRIVER_EVENT_INITIALIZE, 2, reinterpret_cast<LPBYTE>(&info2), 5), 2);
  EXPECT_EQ(event_(DRIVER_EVENT_INITIALIZE, 3, reinterpret_cast<LPBYTE>(&info3), 5), 2);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{Forwarded(2, &info2), Forwarded(3, &info3)}));

  // A folder without the user-interface DLL: nothing to forward to.
  std::u16string elsewhere = u"C:\\Empty\\jivfyk.dll";
  info3.pDriverPath = elsewhere.data();
  EXPECT_FALSE(event_(DRIVER_EVENT_INITIALIZE, 3, reinterpret_cast<LPBYTE>(&info3), 5));
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(DriverEventTest, OtherLevelsUseTheLocalDriverFolderOfVersionThree) {
  DWORD info = 2;  // not a driver record; would read as version 2
  EXPECT_EQ(event_(DRIVER_EVENT_DELETE, 4, reinterpret_cast<LPBYTE>(&info), 5), 2);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"DrvDriverEvent event=2 level=4 info=" + Pointer(&info) +
                                                   " lparam=5"}));
}

TEST_F(DriverEventTest, RecordWithoutPathUsesTheFolderOfItsVersion) {
  DRIVER_INFO_3W info{};
  info.cVersion = 2;
  EXPECT_FALSE(event_(DRIVER_EVENT_INITIALIZE, 3, reinterpret_cast<LPBYTE>(&info), 5)) << "nothing in ...\\2";
  EXPECT_TRUE(TakeCalls().empty());

  DWORD needed = 0;
  GetPrinterDriverDirectoryW(nullptr, nullptr, 1, nullptr, 0, &needed);
  std::vector<BYTE> directory(needed);
  ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, directory.data(), needed, &needed));
  PlaceStandIn(std::u16string(reinterpret_cast<const WCHAR*>(directory.data())) + u"\\2\\jivfykmui.dll");
  EXPECT_EQ(event_(DRIVER_EVENT_INITIALIZE, 3, reinterpret_cast<LPBYTE>(&info), 5), 2);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{Forwarded(3, &info)}));
}

TEST_F(DriverEventTest, PathTooLongForTheBufferAnswersTrueWithoutForwarding) {
  // "C:\\" + folder + "\\jivfykmui.dll" must stay below 300 characters with its terminator.
  struct Case {
    std::size_t folderLength;
    BOOL answer;  // FALSE: followed, and no DLL there
  };
  for (const Case& c : {Case{282, FALSE}, Case{283, TRUE}, Case{400, TRUE}, Case{5000, TRUE}}) {
    SCOPED_TRACE(c.folderLength);
    std::u16string path = u"C:\\" + std::u16string(c.folderLength, u'd') + u"\\jivfyk.dll";
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pDriverPath = path.data();
    EXPECT_EQ(event_(DRIVER_EVENT_INITIALIZE, 3, reinterpret_cast<LPBYTE>(&info), 5), c.answer);
    EXPECT_TRUE(TakeCalls().empty());
  }
}

}  // namespace
