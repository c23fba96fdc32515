// A framework program run headless as a process of its own, its user played by the script file its
// environment names: answered dialogs, message box and folder choice; a dialog with no block and a wait past
// the limit ending with -1 while the program goes on; malformed scripts refused at start; the exit code.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/sync.h"
#include "base/trace.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> read_lines(const fs::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ScriptedRunProgramTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    winplat::trace::enable(true);
  }
  void TearDown() override {
    unsetenv("WINPLAT_UI_SCRIPT");
    MachineRootTest::TearDown();
  }

  fs::path script_path() const { return root() / "session.script"; }
  fs::path output() const { return root() / "answers.txt"; }
  fs::path errors() const { return root() / "stderr.txt"; }
  static fs::path program() { return winplat::testing::test_bin_dir() / "scripted_fixture_app"; }

  // Runs the program in `mode` with `script` named in its environment; answers its exit code (8 bits).
  int run(const std::string& mode, const std::string& script) {
    std::ofstream(script_path()) << script;
    setenv("WINPLAT_UI_SCRIPT", script_path().c_str(), 1);
    return winplat::testing::finish_peer(winplat::testing::start_program(program(), {mode, output()}, errors()));
  }

  // Runs the program as a Windows process starts it, with the arguments after its name; answers the exit code
  // the parent reads (0 when it could not start or did not end within a minute, with the test failed).
  DWORD run_from_windows(const std::u16string& arguments) {
    std::u16string command_line = u"scripted_fixture_app " + arguments;
    const std::u16string application = winplat::to_windows_path(program());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      ADD_FAILURE() << "CreateProcessW failed with " << GetLastError();
      return 0;
    }
    DWORD exit_code = 0;
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exit_code));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exit_code;
  }

  std::string traced() const {
    std::string text;
    for (const std::u16string& line : winplat::trace::read_all()) text += winplat::to_utf8(line) + "\n";
    return text;
  }
};

TEST_F(ScriptedRunProgramTest, BlocksAnswersAndChoicesPlayTheUser) {
  const int exit_code = run("answers", R"(# the user of the fixture
wait-limit 20000
message-box "Question" yes
choice "C:\Drivers"
dialog template 300
  wait visible 1004
  wait text 1001 ""
  type 1001 "Jiv \"TW\" 2100"
  wait text 1001 "Jiv \"TW\" 2100"
  choose 1002 2
  tick 1003
  wait checked 1003
  tick 1004 1
  tick 1004 2
  untick 1004 2
  wait checked 1004 1
  choose-row 1004 2
  click 1005
  click 1006
  key tab
  key enter
end
dialog caption "Second question"
  wait contains 2 "anc"
  key escape
end
)");
  EXPECT_EQ(exit_code, 0x1201 & 0xFF);
  EXPECT_EQ(read_lines(output()), (std::vector<std::string>{"box 6", "folder C:\\Drivers", "name Jiv \"TW\" 2100",
                                                            "paper 2", "duplex 1", "ticks 0 1 0", "selected 2",
                                                            "answers 1", "second 2"}));
  EXPECT_EQ(read_text(errors()), "");
}

TEST_F(ScriptedRunProgramTest, ADialogWithoutABlockEndsWithMinusOneAndIsShown) {
  const int exit_code = run("answers", "message-box 1\ndialog caption \"Second question\"\n  click 1\nend\n");
  EXPECT_EQ(exit_code, 0x1201 & 0xFF) << "the program goes on";
  EXPECT_EQ(read_lines(output()), (std::vector<std::string>{"answers -1", "second 1"}));
  const std::string shown = read_text(errors());
  EXPECT_TRUE(contains(shown, "scripted run: modal dialog (template 300) opened with no script")) << shown;
  EXPECT_TRUE(contains(shown, "Scripted fixture")) << "with the dialog's rendering:\n" << shown;
  EXPECT_TRUE(contains(shown, "scripted run: 1 answer(s) of the script never used")) << shown;
  EXPECT_TRUE(contains(traced(), "scripted run: modal dialog (template 300) opened with no script")) << traced();
}

TEST_F(ScriptedRunProgramTest, AWaitPastTheLimitEndsTheDialogWithMinusOne) {
  const int exit_code = run("answers", R"(wait-limit 300
dialog template 300
  wait text 1001 "never"
  click 1
end
dialog template 301
  click 2
end
)");
  EXPECT_EQ(exit_code, 0x1201 & 0xFF);
  EXPECT_EQ(read_lines(output()), (std::vector<std::string>{"answers -1", "second 2"}));
  const std::string shown = read_text(errors());
  EXPECT_TRUE(contains(shown, "line 3: waited 300 ms for control 1001 showing the text \"never\" in vain")) << shown;
  EXPECT_TRUE(contains(shown, "Scripted fixture")) << shown;
  EXPECT_TRUE(contains(traced(), "waited 300 ms for control 1001")) << traced();
}

TEST_F(ScriptedRunProgramTest, AScriptThatCannotBeUsedIsRefusedAtStart) {
  struct Case {
    std::string script;  // empty: no file at all
    int exit_code;
    std::string shown;
    bool folder = false;  // a folder stands where the script should be
  };
  const Case cases[] = {
      {"wait-limit 100\ndialog template 300\n  push 1\nend\n", 11, "session.script:3: unknown step \"push\""},
      {"", 2, "session.script: the script cannot be read"},
      {"", 2, "session.script: the script cannot be read", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    fs::remove(output());
    setenv("WINPLAT_UI_SCRIPT", script_path().c_str(), 1);
    fs::remove_all(script_path());
    if (c.folder) fs::create_directory(script_path());
    if (!c.script.empty()) std::ofstream(script_path()) << c.script;
    const pid_t pid = winplat::testing::start_program(program(), {"answers", output()}, errors());
    EXPECT_EQ(winplat::testing::finish_peer(pid), c.exit_code);
    EXPECT_TRUE(contains(read_text(errors()), c.shown)) << read_text(errors());
    EXPECT_FALSE(fs::exists(output())) << "the program did not start";
  }
}

// The whole 32-bit code reaches a waiting Windows process.
TEST_F(ScriptedRunProgramTest, TheExitCodeIsExitInstancesWithOrWithoutTheLoop) {
  struct Case {
    std::string mode;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"refuse", {}}, Case{"loop", {"run 7"}}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(run_from_windows(winplat::from_utf8(c.mode) + u" \"" + winplat::from_utf8(output().string()) + u"\""),
              0x1201u);
    EXPECT_EQ(read_lines(output()), c.lines);
  }
}

// A host parent keeps 8 bits of the status: a code that does not fit in them still reads as non-zero there,
// while a waiting Windows process reads the whole code.
TEST_F(ScriptedRunProgramTest, ACodeBeyond8BitsNeverReadsAsZeroToAHostParent) {
  const struct {
    const char* code;
    DWORD whole;
    int host;
  } cases[] = {
      {"0", 0, 0},
      {"1", 1, 1},
      {"255", 255, 255},
      {"0x1201", 0x1201, 1},
      {"0x1200", 0x1200, 255},
      {"0x100", 0x100, 255},
      {"0x12345678", 0x12345678, 0x78},
      {"0xFFFFFFFF", 0xFFFFFFFF, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(winplat::testing::finish_peer(winplat::testing::start_program(program(), {"refuse", output(), c.code})),
              c.host);
    const std::u16string arguments =
        u"refuse \"" + winplat::from_utf8(output().string()) + u"\" " + winplat::from_utf8(c.code);
    EXPECT_EQ(run_from_windows(arguments), c.whole);
  }
}

}  // namespace
