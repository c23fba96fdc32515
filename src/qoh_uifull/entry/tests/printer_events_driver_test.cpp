// DrvDriverEvent of a copy of jivfykmui.dll, with a test peer in the role of jivgdicp.exe beside it.

#include "entry/driver_event.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "entry/tests/outside_program_limit.h"
#include "entry_test_support.h"
#include "registry/registry.h"
#include "spooler/winddiui.h"

namespace {

namespace fs = std::filesystem;
using entry_test::Built;
using entry_test::CopyTo;

constexpr char16_t kUiFolder[] = u"C:\\drv\\3";

// Each test gets its own loaded copy of jivfykmui.dll and its DrvDriverEvent export. The helpers
// place the peer under the copier's name and read back what it recorded.
class DriverEventTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    if (GetModuleHandleW(u"jivfykmui.dll") != nullptr) {
      GTEST_SKIP() << "an earlier test of this process left jivfykmui.dll mapped";
    }
    CopyTo(Built("jivfykmui.dll"), std::u16string(kUiFolder) + u"\\jivfykmui.dll");
    // The DLL is loaded from kUiFolder, the same folder the peer is copied into, and the install
    // test expects the peer to report that folder as its directory.
    ui_ = LoadLibraryW((std::u16string(kUiFolder) + u"\\jivfykmui.dll").c_str());
    ASSERT_NE(ui_, nullptr) << GetLastError();
    event_ = reinterpret_cast<PFN_DrvDriverEvent>(GetProcAddress(ui_, "DrvDriverEvent"));
    ASSERT_NE(event_, nullptr);
  }
  void TearDown() override {
    // The guard is needed because SetUp can end early, through the skip or a failed assertion, and
    // leave ui_ null.
    if (ui_) FreeLibrary(ui_);
  }

  static fs::path Folder() { return *winplat::map_path(kUiFolder); }
  static void PlaceCopier() {
    // The peer binary is copied into kUiFolder under the name kPlotDriverCopier, which is the name
    // and place the event looks for.
    CopyTo(winplat::to_windows_path(winplat::testing::test_bin_dir() / "gdicp_peer"),
           std::u16string(kUiFolder) + u"\\" + kPlotDriverCopier);
  }
  // What the copier wrote: key -> value; empty when it did not write.
  static std::map<std::string, std::string> Record() {
    std::map<std::string, std::string> lines;
    std::ifstream file(Folder() / "gdicp_record.txt");
    // Lines without '=' are skipped. The value keeps everything after the first '=', so "a=b=c"
    // gives key "a" and value "b=c", and a repeated key keeps its last value. A missing file
    // leaves the stream failed, so the loop never runs and the map stays empty.
    for (std::string line; std::getline(file, line);) {
      const auto equals = line.find('=');
      if (equals != std::string::npos) lines[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return lines;
  }

  HMODULE ui_ = nullptr;
  PFN_DrvDriverEvent event_ = nullptr;
};

TEST_F(DriverEventTest, InstallRunsTheCopierInItsFolderWithoutArguments) {
  PlaceCopier();
  EXPECT_TRUE(event_(DRIVER_EVENT_INITIALIZE, 3, nullptr, 0));
  const auto record = Record();  // written before the event returned: the event waited for its end
  ASSERT_FALSE(record.empty());
  EXPECT_TRUE(winplat::equal_ignoring_case(winplat::from_utf8(record.at("directory")), kUiFolder))
      << record.at("directory");
  EXPECT_EQ(record.at("arguments"), "0");
}

TEST_F(DriverEventTest, OtherEventsStartNothing) {
  PlaceCopier();
  // Delete, 0, 3 and 0xFFFFFFFF are all events other than initialize; each must still return TRUE
  // without starting the copier.
  for (const DWORD event : {DWORD{DRIVER_EVENT_DELETE}, DWORD{0}, DWORD{3}, DWORD{0xFFFFFFFF}}) {
    EXPECT_TRUE(event_(event, 3, nullptr, 0)) << event;
  }
  EXPECT_TRUE(Record().empty());
}

// No copier is placed in kUiFolder here, and initialize still returns TRUE.
TEST_F(DriverEventTest, MissingCopierIsIgnored) { EXPECT_TRUE(event_(DRIVER_EVENT_INITIALIZE, 3, nullptr, 0)); }

TEST_F(DriverEventTest, HangingCopierIsEndedAtTheLimit) {
  PlaceCopier();
  // The gdicp_hang file makes the peer wait instead of writing its record. The timeout of 300 lets
  // the event end the peer and still return TRUE.
  std::ofstream(Folder() / "gdicp_hang") << "stay";
  entry_test::SetOutsideProgramTimeout(300);
  EXPECT_TRUE(event_(DRIVER_EVENT_INITIALIZE, 3, nullptr, 0));
  EXPECT_TRUE(Record().empty());  // ended before it wrote anything
}

}  // namespace
