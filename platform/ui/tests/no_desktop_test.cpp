// The spooler's calls into a printer interface DLL have no desktop: a dialog the DLL opens ends at once
// with its default push button (IDOK without one) after its start, a message box answers its default
// button, each leaves one trace line, and no script is taken. Outside the spooler's call the same DLL's
// dialogs are the user's again.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/trace.h"
#include "fixtures/fixture_nodesktop_ids.h"
#include "spooler/winddiui.h"
#include "spooler/winspool.h"
#include "ui_test_support.h"

namespace {

constexpr char16_t kNoDesktopPrinter[] = u"No Desktop Plotter";

class NoDesktopTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    winplat::trace::enable(true);
    printer_ = install_fixture_printer(root(), u"No Desktop Driver", kNoDesktopPrinter, "fixturenodesktop.dll");
    ASSERT_NE(printer_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
    UiTest::TearDown();
  }
  // The answer the DLL gives through the spooler's DeviceCapabilitiesW.
  static int ask_through_spooler(WORD what) {
    return DeviceCapabilitiesW(kNoDesktopPrinter, nullptr, what, nullptr, nullptr);
  }
  std::vector<std::string> no_desktop_trace() const {
    std::vector<std::string> lines;
    for (const std::u16string& line : winplat::trace::read_all()) {
      if (line.starts_with(u"no desktop: ")) lines.push_back(utf8(line));
    }
    return lines;
  }
  std::vector<std::string> dialog_log() const {
    std::vector<std::string> lines;
    std::ifstream in(root() / "fixturenodesktop-calls.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  HANDLE printer_ = nullptr;
};

TEST_F(NoDesktopTest, DialogsAndMessageBoxesAnswerTheirDefaultButtonAtOnce) {
  // Scripts a user would use stay queued: without a desktop none is taken.
  driver().expect_dialog([](winplat::ui::DialogSession& session) { session.click(IDC_NODESKTOP_LATER); });
  driver().expect_message_box(IDYES);
  struct Case {
    WORD what;
    int answer;
    std::string trace;
  };
  const Case cases[] = {
      {NODESKTOP_DIALOG_WITH_DEFAULT, IDC_NODESKTOP_RETRY, "no desktop: dialog \"Roll missing\" answers 1201"},
      {NODESKTOP_DIALOG_WITHOUT_DEFAULT, IDOK, "no desktop: dialog \"Queue paused\" answers 1"},
      {NODESKTOP_DIALOG_ENDING_ITSELF, 201, "no desktop: dialog \"Nothing to ask\" answers 201"},
      {NODESKTOP_BOX_YES_NO, IDNO, "no desktop: message box \"Fixture\" answers 7: Replace the roll?"},
      {NODESKTOP_BOX_ABORT_RETRY_IGNORE, IDIGNORE,
       "no desktop: message box \"Fixture\" answers 5: The cutter is stuck. Try again?"},
      {NODESKTOP_BOX_OK_CANCEL, IDOK, "no desktop: message box \"Fixture\" answers 1: Print anyway?"},
  };
  std::vector<std::string> expected_trace;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ask_through_spooler(c.what), c.answer);
    expected_trace.push_back(c.trace);
    EXPECT_EQ(no_desktop_trace(), expected_trace) << "one line each";
  }
  // Each dialog ran its start and nothing after it: the Cancel the first posted itself never arrived.
  EXPECT_EQ(dialog_log(), (std::vector<std::string>{"init 300", "init 301", "init 302"}));
  EXPECT_EQ(driver().scripts_left(), 2u);
  EXPECT_TRUE(driver().errors().empty());
  const auto boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].answer, IDNO);
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);

  // The same DLL called by the program itself, on a thread with a desktop: the user answers.
  const std::u16string path = winplat::to_windows_path(winplat::testing::output_dir() / "fixturenodesktop.dll");
  HMODULE library = LoadLibraryW(path.c_str());
  ASSERT_NE(library, nullptr);
  const auto capabilities =
      reinterpret_cast<PFN_DrvDeviceCapabilities>(GetProcAddress(library, "DrvDeviceCapabilities"));
  ASSERT_NE(capabilities, nullptr);
  std::u16string name = kNoDesktopPrinter;
  const auto ask_directly = [&](WORD what) {
    return static_cast<int>(capabilities(printer_, name.data(), what, nullptr, nullptr));
  };
  EXPECT_EQ(ask_directly(NODESKTOP_DIALOG_WITHOUT_DEFAULT), IDC_NODESKTOP_LATER);
  EXPECT_EQ(ask_directly(NODESKTOP_BOX_YES_NO), IDYES);
  EXPECT_EQ(ask_directly(NODESKTOP_DIALOG_WITH_DEFAULT), IDCANCEL) << "its own posted Cancel arrives";
  FreeLibrary(library);
  EXPECT_EQ(driver().scripts_left(), 0u);
  EXPECT_EQ(dialog_log(), (std::vector<std::string>{"init 300", "init 301", "init 302", "init 301", "command 1202",
                                                    "init 300", "command 2"}));
  EXPECT_EQ(no_desktop_trace().size(), std::size(cases)) << "no trace outside the spooler's call";
}

// AddPrinterW calls the driver's initialisation event, which asks its user: nobody answers inside the
// spooler, so the box takes its default button at once and AddPrinterW goes on.
TEST_F(NoDesktopTest, MessageBoxInThePrinterInitialisationEventIsAnsweredAtOnce) {
  HANDLE added = install_fixture_printer(root(), u"No Desktop Driver", NODESKTOP_EVENT_PRINTER, "fixturenodesktop.dll");
  ASSERT_NE(added, nullptr) << GetLastError();
  ClosePrinter(added);
  EXPECT_EQ(no_desktop_trace(),
            (std::vector<std::string>{"no desktop: message box \"Fixture\" answers 6: Is the roll loaded?"}));
  EXPECT_EQ(dialog_log(), (std::vector<std::string>{"event box 6"}));
  EXPECT_TRUE(driver().errors().empty()) << "no script was needed";
  ASSERT_EQ(driver().message_boxes().size(), 1u);
  EXPECT_EQ(driver().message_boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

}  // namespace
