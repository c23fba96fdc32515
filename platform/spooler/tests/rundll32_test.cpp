// RUNDLL32.EXE in the machine root's system folder: the test page of a printer, and nothing else; the user
// is told in a message box when the page cannot be printed.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/sync.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"
#include "testing/test_printers.h"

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

// The message box the test page's failure shows, and the user who answers it from a script.
class Rundll32TestPageTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    // A graphics DLL that writes its calls into the job, so that a printer on a device port prints the page.
    const std::u16string driver = u"Writer Driver";
    std::filesystem::create_directories(root() / "c/staging");
    std::ofstream(root() / "c/staging/writer.def") << "definition";
    ASSERT_TRUE(winplat::testing::add_test_driver(
        {driver, Built("fixturewriter.dll"), u"C:\\staging\\writer.def", Built("fixtureplain.dll")}))
        << GetLastError();
    for (const auto& [printer, port] : {std::pair{u"Device Writer", u"LPT1:"}, std::pair{u"File Writer", u"FILE:"}}) {
      const HANDLE added = winplat::testing::add_test_printer(printer, driver, port);
      ASSERT_NE(added, nullptr) << GetLastError();
      ClosePrinter(added);
    }
  }
  void TearDown() override { unsetenv("WINPLAT_UI_SCRIPT"); }

  static std::u16string Built(const char* name) {
    return winplat::to_windows_path(winplat::testing::output_dir() / name);
  }

  // Prints the printer's test page with the script named in the program's environment; answers the exit
  // code, and its error output in `errors`.
  int PrintTestPage(const std::string& printer, const std::string& script, std::string* errors) {
    const std::filesystem::path script_file = root() / "user.script";
    const std::filesystem::path error_file = root() / "rundll32-errors.txt";
    std::ofstream(script_file) << script;
    setenv("WINPLAT_UI_SCRIPT", script_file.c_str(), 1);
    const int exit_code = winplat::testing::finish_peer(winplat::testing::start_program(
        winplat::testing::output_dir() / "winplat-rundll32", {"printui.dll,PrintUIEntry", "/n", printer, "/k"},
        error_file));
    std::ifstream in(error_file);
    std::ostringstream text;
    text << in.rdbuf();
    *errors = text.str();
    return exit_code;
  }
};

TEST_F(Rundll32TestPageTest, APageThatCannotPrintIsToldInAMessageBoxTheUserAnswers) {
  const std::string file_port =
      "Its port is FILE:, which prints only to a file that the document names, and a test page names none.";
  const std::string answer = "message-box \"Print Test Page\" ok\n";
  struct Case {
    const char* printer;
    std::string script;
    int exit_code;
    std::string reason;  // the message box's reason; empty: no message box
  } cases[] = {
      {"Device Writer", "", 0, ""},
      {"Device Writer", answer, 0, ""},
      {"File Writer", "", 1, file_port},
      {"File Writer", answer, 1, file_port},
      {"No Such Printer", answer, 1, "The printer could not be opened, or it did not take the document."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.printer) + (c.script.empty() ? ", no answer" : ", answered"));
    std::string errors;
    EXPECT_EQ(PrintTestPage(c.printer, c.script, &errors), c.exit_code) << errors;
    if (c.reason.empty()) {
      EXPECT_EQ(errors.find("RUNDLL32"), std::string::npos) << errors;
      EXPECT_EQ(errors.find("message box"), std::string::npos) << errors;
      continue;
    }
    const std::string what = "The test page could not be printed on \"" + std::string(c.printer) + "\".";
    EXPECT_NE(errors.find("RUNDLL32: " + what + " " + c.reason + "\n"), std::string::npos) << errors;
    // A message box the script does not answer is shown where the program was started, with its text.
    const std::string unanswered =
        "scripted run: message box with no scripted answer: \"Print Test Page\": " + what + "\n\n" + c.reason;
    if (c.script.empty()) {
      EXPECT_NE(errors.find(unanswered), std::string::npos) << errors;
    } else {
      EXPECT_EQ(errors.find("scripted run"), std::string::npos) << "the script answered it:\n" << errors;
    }
  }
}

}  // namespace
