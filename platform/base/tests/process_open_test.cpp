// Which processes a process may open, and the shell's stand-in that every machine root holds.

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "base/files.h"
#include "base/process.h"
#include "base/psapi.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "test_waits.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace {

using kernel_tests::kBound;

class ProcessOpen : public winplat::testing::MachineRootTest {
 protected:
  static PROCESS_INFORMATION start_shell() {
    std::u16string line = u"explorer.exe";
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessW(u"C:\\Windows\\Explorer.exe", line.data(), nullptr, nullptr, FALSE,
                               CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, nullptr, &info))
        << "CreateProcessW failed with " << GetLastError();
    return info;
  }

  static std::u16string base_name(HANDLE process) {
    WCHAR name[MAX_PATH] = {};
    return GetModuleBaseNameW(process, nullptr, name, MAX_PATH) ? name : u"(none)";
  }
};

TEST_F(ProcessOpen, EveryRootHoldsAShellThatIdlesUntilItIsStopped) {
  EXPECT_NE(GetFileAttributesW(u"C:\\windows\\explorer.exe"), INVALID_FILE_ATTRIBUTES);
  PROCESS_INFORMATION shell = start_shell();
  ASSERT_NE(shell.hProcess, nullptr);
  EXPECT_EQ(WaitForInputIdle(shell.hProcess, kBound), 0u);
  EXPECT_EQ(WaitForSingleObject(shell.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "it idles";

  HANDLE opened = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE,
                              shell.dwProcessId);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(base_name(opened), u"explorer.exe");
  EXPECT_TRUE(TerminateProcess(opened, 0));
  EXPECT_EQ(WaitForSingleObject(shell.hProcess, kBound), WAIT_OBJECT_0);
  DWORD code = 99;
  EXPECT_TRUE(GetExitCodeProcess(shell.hProcess, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(opened);
  CloseHandle(shell.hProcess);
  CloseHandle(shell.hThread);
}

TEST_F(ProcessOpen, OnlyTheCallerAndTheProcessesOfItsRootOpen) {
  // A process this root's calls did not start: a program of the host started directly.
  const pid_t outsider = winplat::testing::start_program(winplat::testing::output_dir() / "winplat-idle", {});
  ASSERT_GT(outsider, 0);
  PROCESS_INFORMATION shell = start_shell();

  struct Case {
    const char* what;
    DWORD id;
    bool opens;
  };
  const Case cases[] = {
      {"the caller", GetCurrentProcessId(), true},
      {"the root's shell", shell.dwProcessId, true},
      {"a process outside the root", static_cast<DWORD>(outsider), false},
      {"id 0", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, c.id);
    EXPECT_EQ(process != nullptr, c.opens);
    if (process) CloseHandle(process);
    else EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }

  kill(outsider, SIGKILL);
  winplat::testing::finish_peer(outsider);
  EXPECT_TRUE(TerminateProcess(shell.hProcess, 1));
  EXPECT_EQ(WaitForSingleObject(shell.hProcess, kBound), WAIT_OBJECT_0);
  CloseHandle(shell.hProcess);
  CloseHandle(shell.hThread);
}

}  // namespace
