// What the system is asked to do but the platform only records: a restart of the machine, programs started
// through the shell. Both land in the machine root's journal of effects; nothing runs.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/files.h"
#include "base/journal.h"
#include "base/process.h"
#include "base/winplat.h"
#include "registry/securitybaseapi.h"
#include "registry/user_rights.h"
#include "ui/commdlg.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

using winplat::journal::entries;

class EffectsJournal : public UiTest {
 protected:
  // Enables SE_SHUTDOWN_NAME on the process token. AdjustTokenPrivileges reports success even when
  // it assigns nothing, so the last error must also be ERROR_SUCCESS. An ASSERT failure here
  // returns only from this helper, not from the test.
  static void enable_shutdown_privilege() {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    // The struct holds one privilege entry, marked enabled; its LUID is filled in by the lookup
    // below.
    TOKEN_PRIVILEGES asked{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &asked.Privileges[0].Luid));
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &asked, 0, nullptr, nullptr));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(token);
  }
};

TEST_F(EffectsJournal, ARestartNeedsTheShutdownPrivilegeAndIsOnlyJournalled) {
  // Both kinds of user are refused until the privilege is enabled, so being an administrator is
  // not enough. Each round expects that first refusal, so it relies on its fresh root starting
  // with the privilege off and an empty journal.
  for (const bool administrator : {true, false}) {
    SCOPED_TRACE(administrator ? "administrator" : "standard user");
    winplat::testing::FreshMachineRoot root;
    winplat::set_user_is_administrator(administrator);
    // A refused restart sets ERROR_PRIVILEGE_NOT_HELD and writes nothing to the journal.
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0x00040001));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
    EXPECT_TRUE(entries().empty());

    enable_shutdown_privilege();
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0x00040001));
    const auto journal = entries();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].call, "ExitWindowsEx");
    // EWX_REBOOT is journalled as eight hex digits. The reason is recorded unchanged as text.
    EXPECT_EQ(winplat::to_utf8(journal[0].details.at("flags")), "0x00000002");
    EXPECT_EQ(winplat::to_utf8(journal[0].details.at("reason")), "0x00040001");
  }
}

TEST_F(EffectsJournal, TheShellStartsNothingAndJournalsWhatItWasAskedToStart) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Setup", nullptr));
  // A batch that would delete its own folder's program: it must never run.
  std::ofstream(*winplat::map_path(u"C:\\Setup\\Dorvan.exe")) << "program";
  // The file holds a batch of commands, but only its presence matters: the checks below show it is
  // never carried out.
  std::ofstream(*winplat::map_path(u"C:\\Setup\\_SelfDestruct.bat"))
      << ":Repeat\r\ndel \"C:\\Setup\\Dorvan.exe\"\r\nrmdir /s/q \"C:\\Setup\"";

  // ShellExecuteW reports success with a value above 32.
  const auto started = ShellExecuteW(nullptr, u"open", u"C:\\Setup\\_SelfDestruct.bat", nullptr, nullptr, SW_HIDE);
  EXPECT_GT(reinterpret_cast<INT_PTR>(started), 32);
  // A failed start leaves no journal entry, which is why exactly one entry is expected below.
  const auto missing = ShellExecuteW(nullptr, u"open", u"C:\\Setup\\missing.bat", u"/q", u"C:\\Setup", SW_HIDE);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(missing), 2) << "nothing by that name";

  // The program is still there, so the batch was only journalled, never run.
  EXPECT_NE(GetFileAttributesW(u"C:\\Setup\\Dorvan.exe"), INVALID_FILE_ATTRIBUTES);
  const auto journal = entries();
  ASSERT_EQ(journal.size(), 1u) << "only what the shell started";
  EXPECT_EQ(journal[0].call, "ShellExecuteW");
  EXPECT_EQ(winplat::to_utf8(journal[0].details.at("operation")), "open");
  EXPECT_EQ(winplat::to_utf8(journal[0].details.at("file")), "C:\\Setup\\_SelfDestruct.bat");
  // A null parameters argument is journalled as empty text. The show value is SW_HIDE's number, 0.
  EXPECT_EQ(winplat::to_utf8(journal[0].details.at("parameters")), "");
  EXPECT_EQ(winplat::to_utf8(journal[0].details.at("show")), "0");
}

}  // namespace
