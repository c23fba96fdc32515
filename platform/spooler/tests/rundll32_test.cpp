// RUNDLL32.EXE in the machine root's system folder: the test page of a printer, and nothing else.

#include <gtest/gtest.h>

#include <string>

#include "base/process.h"
#include "base/sync.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

class Rundll32Test : public winplat::testing::MachineRootTest {
 protected:
  // Starts the root's RUNDLL32.EXE with the command line; its exit code, or -1 when it did not end in time.
  static long Run(const std::u16string& arguments) {
    const std::u16string program = u"C:\\Windows\\System32\\RUNDLL32.EXE";
    std::u16string line = arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
      ADD_FAILURE() << "not started: " << GetLastError();
      return -1;
    }
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
  }
};

TEST_F(Rundll32Test, OnlyTheTestPageCommandIsKnown) {
  struct Case {
    const char16_t* arguments;
    long exit_code;
  };
  const Case cases[] = {
      {u"", ERROR_INVALID_PARAMETER},
      {u" shell32.dll,Control_RunDLL", ERROR_INVALID_PARAMETER},
      {u" printui.dll,PrintUIEntry /n \"Hall\"", ERROR_INVALID_PARAMETER},
      {u" printui.dll,PrintUIEntry /n \"\" /k", ERROR_INVALID_PARAMETER},
      {u" printui.dll,PrintUIEntry /x \"Hall\" /k", ERROR_INVALID_PARAMETER},
      // The command is known; the printer is not, so printing fails.
      {u" printui.dll,PrintUIEntry /n \"No Such Printer\" /k", 1},
      {u"RUNDLL32.EXE PRINTUI.DLL,printuientry /N \"No Such Printer\" /K", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.arguments), c.exit_code) << winplat::to_utf8(c.arguments);
}

}  // namespace
