// The process-stop tool run as its own process against stand-ins of its machine root: the idle program
// started as "explorer.exe", "iexplore.exe", "splwow64.exe" and "jivfyk2dp.exe". Its pauses pass on the
// platform clock, which these tests run fast.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/process.h"
#include "base/psapi.h"
#include "base/strings.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace fs = std::filesystem;

namespace {

class ProcessStopTool : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    winplat::clock::set_scale(1000);
    fs::create_directories(root() / "c/stand");
    // The other root is there before anything runs on it: a stand-in whose root is not there ends at once.
    const fs::path elsewhere = root() / "elsewhere";
    fs::create_directories(elsewhere);
    elsewhere_ = u"WINPLAT_ROOT=" + winplat::from_utf8(elsewhere.string());
    elsewhere_.push_back(u'\0');
  }
  // Ends what the test and the tool started: the stand-ins and any shell the tool restarted.
  void TearDown() override {
    DWORD ids[1024];
    DWORD bytes = 0;
    EnumProcesses(ids, sizeof ids, &bytes);
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
      if (ids[i] == GetCurrentProcessId()) continue;
      HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, ids[i]);
      if (process) TerminateProcess(process, 1);
      if (process) CloseHandle(process);
    }
    for (PROCESS_INFORMATION& info : started_) {
      TerminateProcess(info.hProcess, 1);
      wait_for(info.hProcess);
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    }
    started_.clear();
  }

  // The idle program under `name` in C:\Stand, started on this root or on another one.
  PROCESS_INFORMATION start_stand_in(const std::u16string& name, bool other_root = false) {
    const fs::path link = root() / "c/stand" / winplat::to_utf8(name);
    std::error_code ec;
    fs::create_symlink(winplat::testing::output_dir() / "winplat-idle", link, ec);
    return start(u"C:\\Stand\\" + name, nullptr, other_root);
  }

  // Started in `folder` when one is given, else in this process's current folder.
  PROCESS_INFORMATION start(const std::u16string& program, const char16_t* command_line, bool other_root = false,
                            const char16_t* folder = nullptr) {
    std::u16string line = command_line ? command_line : u"";
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessW(program.c_str(), command_line ? line.data() : nullptr, nullptr, nullptr, FALSE,
                               CREATE_UNICODE_ENVIRONMENT, other_root ? elsewhere_.data() : nullptr, folder, nullptr,
                               &info))
        << "CreateProcessW failed with " << GetLastError();
    started_.push_back(info);
    return info;
  }

  // Runs a build of the tool with a command line (none: stop mode) and answers its exit code.
  DWORD run_tool(const char* build, const char16_t* command_line, const char16_t* folder = nullptr) {
    const std::u16string tool = winplat::to_windows_path(winplat::testing::output_dir() / build);
    const PROCESS_INFORMATION info = start(tool, command_line, false, folder);
    EXPECT_TRUE(wait_for(info.hProcess)) << "the tool ended";
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }

  // Waits up to a minute of real time, whatever the platform clock's pace.
  static bool wait_for(HANDLE process) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  static bool runs(const PROCESS_INFORMATION& info) { return WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT; }
  static DWORD exit_code(const PROCESS_INFORMATION& info) {
    wait_for(info.hProcess);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }

  // The full program paths, case folded, of the root's running processes named "explorer.exe" (any case).
  static std::vector<std::u16string> shells() {
    DWORD ids[1024];
    DWORD bytes = 0;
    EXPECT_TRUE(EnumProcesses(ids, sizeof ids, &bytes));
    std::vector<std::u16string> paths;
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
      HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
      if (!process) continue;
      WCHAR name[MAX_PATH] = {};
      WCHAR path[MAX_PATH] = {};
      if (GetModuleBaseNameW(process, nullptr, name, MAX_PATH) && lstrcmpiW(name, u"explorer.exe") == 0 &&
          GetModuleFileNameExW(process, nullptr, path, MAX_PATH)) {
        paths.push_back(winplat::fold_case(path));
      }
      CloseHandle(process);
    }
    return paths;
  }

  std::u16string elsewhere_;  // an environment block naming another machine root
  std::vector<PROCESS_INFORMATION> started_;
};

TEST_F(ProcessStopTool, StopModeStopsTheStandInsOfItsRootAndRestartsTheShell) {
  struct Build {
    const char* file;
    bool stops_proxy;
  };
  const std::vector<std::u16string> kRestartedShell{winplat::fold_case(u"C:\\Windows\\explorer.exe")};
  for (const Build build : {Build{"Pellamkl64.exe", true}, Build{"Pellamkl86.exe", false}}) {
    SCOPED_TRACE(build.file);
    const PROCESS_INFORMATION shell = start_stand_in(u"explorer.exe");
    const PROCESS_INFORMATION second_shell = start_stand_in(u"EXPLORER.EXE");
    const PROCESS_INFORMATION browser = start_stand_in(u"iexplore.exe");
    const PROCESS_INFORMATION proxy = start_stand_in(u"splwow64.exe");
    const PROCESS_INFORMATION helper = start_stand_in(u"jivfyk2dp.exe");
    const PROCESS_INFORMATION other_shell = start_stand_in(u"explorer.exe", true);

    EXPECT_EQ(run_tool(build.file, nullptr), 0u);
    EXPECT_EQ(exit_code(shell), 0u) << "stopped with exit code 0";
    EXPECT_EQ(exit_code(second_shell), 0u);
    EXPECT_EQ(exit_code(browser), 0u);
    EXPECT_EQ(!runs(proxy), build.stops_proxy);
    EXPECT_TRUE(runs(helper));
    EXPECT_TRUE(runs(other_shell)) << "a process of another root is never touched";
    EXPECT_EQ(shells(), kRestartedShell) << "the shell started again";

    // The shell runs now: a second run stops it and starts one again.
    EXPECT_EQ(run_tool(build.file, nullptr), 0u);
    EXPECT_EQ(shells(), kRestartedShell);
    TearDown();
  }
}

// A script that runs the tool and reads its output (out=$(Pellamkl64.exe)) is done when the tool ends: the
// shell it started again, which runs on, holds none of the tool's standard output and error.
TEST_F(ProcessStopTool, AScriptReadingItsOutputIsDoneWhenTheToolEnds) {
  start_stand_in(u"explorer.exe");
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  std::string tool = (winplat::testing::output_dir() / "Pellamkl64.exe").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  char* argv[] = {tool.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  ASSERT_EQ(spawned, 0);

  EXPECT_EQ(winplat::testing::finish_peer(pid), 0);
  pollfd read_end{output[0], POLLIN, 0};
  EXPECT_TRUE(poll(&read_end, 1, 0) == 1 && (read_end.revents & POLLHUP)) << "the script's read has reached the end";
  close(output[0]);
  EXPECT_EQ(shells(), std::vector<std::u16string>{winplat::fold_case(u"C:\\Windows\\explorer.exe")})
      << "the restarted shell runs";
}

TEST_F(ProcessStopTool, WithoutAShellToStartTheStopModeFails) {
  ASSERT_TRUE(DeleteFileW(u"C:\\Windows\\explorer.exe"));
  EXPECT_EQ(run_tool("Pellamkl64.exe", nullptr), 19u);
  EXPECT_EQ(run_tool("Pellamkl86.exe", nullptr), 19u);
}

TEST_F(ProcessStopTool, StartedWithoutACommandLineFromAFolderWithBlanksItStillStops) {
  // A copy, not a link, so that the program's own path is the one it was started by; its library is linked in.
  const fs::path folder = root() / "c/program files/jiv";
  fs::create_directories(folder);
  fs::copy_file(winplat::testing::output_dir() / "Pellamkl64.exe", folder / "Pellamkl64.exe");
  fs::create_symlink(winplat::testing::output_dir() / "libwinplat.so", folder / "libwinplat.so");
  const PROCESS_INFORMATION shell = start_stand_in(u"explorer.exe");
  const PROCESS_INFORMATION tool = start(u"C:\\Program Files\\Jiv\\Pellamkl64.exe", nullptr);
  EXPECT_EQ(exit_code(tool), 0u);
  EXPECT_EQ(exit_code(shell), 0u) << "stopped, not asked about";
}

TEST_F(ProcessStopTool, CheckModeAnswersWhetherTheDriverHelperRunsByItsExactName) {
  struct Case {
    const char* what;
    std::u16string name;  // the stand-in started, if any
    bool other_root;
    DWORD answer;
  };
  const Case cases[] = {
      {"the helper runs", u"jivfyk2dp.exe", false, 1},
      {"a name differing in case only", u"JIVFYK2DP.EXE", false, 0},
      {"only in another root", u"jivfyk2dp.exe", true, 0},
      {"nothing runs", u"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PROCESS_INFORMATION stand_in{};
    if (!c.name.empty()) stand_in = start_stand_in(c.name, c.other_root);
    for (const char* build : {"Pellamkl64.exe", "Pellamkl86.exe"}) {
      EXPECT_EQ(run_tool(build, u" ProcessRunning "), c.answer) << build;
    }
    if (!c.name.empty()) EXPECT_TRUE(runs(stand_in)) << "the stand-in ran through both checks";
    TearDown();
    fs::remove_all(root() / "c/stand");
    fs::create_directories(root() / "c/stand");
  }
}

// A file named like the argument in the current folder, where the services start the tool from, leaves
// the check a check: nothing is stopped. The folder is one of this test's root, so that the file is not
// shared with anything else running at the same time.
TEST_F(ProcessStopTool, AFileNamedLikeTheArgumentLeavesTheCheckACheck) {
  const char16_t* const folder = u"C:\\Stand";
  const HANDLE file =
      CreateFileW(u"C:\\Stand\\ ProcessRunning ", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  ASSERT_NE(GetFileAttributesW(u"C:\\Stand\\ ProcessRunning "), INVALID_FILE_ATTRIBUTES);
  const PROCESS_INFORMATION shell = start_stand_in(u"explorer.exe");
  const PROCESS_INFORMATION browser = start_stand_in(u"iexplore.exe");
  const PROCESS_INFORMATION proxy = start_stand_in(u"splwow64.exe");
  for (const char* build : {"Pellamkl64.exe", "Pellamkl86.exe"}) {
    EXPECT_EQ(run_tool(build, u" ProcessRunning ", folder), 0u) << build;
  }
  start_stand_in(u"jivfyk2dp.exe");
  EXPECT_EQ(run_tool("Pellamkl64.exe", u" ProcessRunning ", folder), 1u);
  EXPECT_TRUE(runs(shell));
  EXPECT_TRUE(runs(browser));
  EXPECT_TRUE(runs(proxy));
}

}  // namespace
