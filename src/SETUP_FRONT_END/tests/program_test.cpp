// The real Dorvan.exe as a process of its own on the machine root: the exit code of each command line, what
// it logs, the sessions it hands the (stand-in) sequencer, the single instance across two processes, and
// what a completed session leaves behind.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/journal.h"
#include "base/process.h"
#include "base/seams.h"
#include "base/sync.h"
#include "base/trace.h"
#include "front_end_test_support.h"

namespace {

using namespace dorvan_test;
namespace fs = std::filesystem;

// The program's exit codes for an accepted and for a rejected command line; the tests compare
// every Run against one of them.
constexpr DWORD kAccepted = 0x1201;
constexpr DWORD kRejected = 0x1200;

class DorvanProgramTest : public FrontEndTest {
 protected:
  DorvanProgramTest() {
    // A copy, so that the program's own folder is the setup folder (it finds the platform library through the
    // build's folder).
    fs::copy_file(winplat::testing::output_dir() / "Dorvan.exe", SetupFile("Dorvan.exe"));
    // The user name appears in the log as "Session started by user: operator".
    winplat::seams::set_user_name(u"operator");
  }
  // A process still running is terminated with exit code 1 after a zero wait; both handles of
  // every started process are closed, finished or not.
  ~DorvanProgramTest() override {
    for (const PROCESS_INFORMATION& started : started_) {
      if (WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(started.hProcess, 1);
      CloseHandle(started.hProcess);
      CloseHandle(started.hThread);
    }
  }

  // Starts "C:\Setup\Dorvan.exe" with the arguments, answering its dialogs from `script` when one is given.
  HANDLE Start(const std::u16string& arguments, const std::string& script = {}) {
    // The variable is set only while CreateProcessW runs; with a null environment the child
    // inherits it, and the optional restores it when Start returns.
    std::optional<velnor_test::ScopedEnvironment> scripted;
    if (!script.empty()) {
      // Numbered by the count of processes started so far, so each start gets its own file: a
      // third start writes script2.txt.
      const fs::path file = root() / ("script" + std::to_string(started_.size()) + ".txt");
      std::ofstream(file) << "wait-limit 20000\n" << script;
      scripted.emplace(u"WINPLAT_UI_SCRIPT", winplat::from_utf8(file.string()));
    }
    // The quoted program path comes first so the arguments follow it as usual; the buffer must be
    // writable because CreateProcessW may modify it.
    std::u16string line = u"\"C:\\Setup\\Dorvan.exe\" " + arguments;
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessW(u"C:\\Setup\\Dorvan.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, &info))
        << "CreateProcessW failed with " << GetLastError();
    // Kept so that the destructor ends and closes it even if a test stops early.
    started_.push_back(info);
    return info.hProcess;
  }

  // The exit code once the process ended (within a minute of real time); STILL_ACTIVE when it did not.
  static DWORD Finish(HANDLE process) {
    // Polls every 10 ms up to one minute of real time and never kills the process; a process still
    // running yields STILL_ACTIVE.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (WaitForSingleObject(process, 0) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    return code;
  }

  DWORD Run(const std::u16string& arguments, const std::string& script = {}) {
    return Finish(Start(arguments, script));
  }

 private:
  std::vector<PROCESS_INFORMATION> started_;
};

// How often the machine was asked to restart.
std::size_t Restarts() {
  std::size_t count = 0;
  // Each ExitWindowsEx entry in the journal adds one, since the bool comparison converts to 0 or
  // 1.
  for (const winplat::journal::Entry& entry : winplat::journal::entries()) count += entry.call == "ExitWindowsEx";
  return count;
}

// Converted so that a failed comparison prints readable strings.
std::vector<std::string> Utf8Lines(const std::vector<std::u16string>& lines) {
  std::vector<std::string> out;
  for (const std::u16string& line : lines) out.push_back(Utf8(line));
  return out;
}

TEST_F(DorvanProgramTest, ARejectedLineEndsWith0x1200AndLogsNothing) {
  struct Case {
    const char* what;
    std::u16string arguments;
    DWORD exitCode;
  };
  const Case cases[] = {
      {"no /cmd", u"/res \"C:\\Setup\"", kRejected},
      {"an empty command text", u"/cmd \"\" /res \"C:\\Setup\"", kRejected},
      {"-h", SessionLine(u"-h"), kRejected},
      {"a switch without its quotes", u"/res \"C:\\Setup\" /x86 \"a\" /x64 \"b\" /cmd -u", kRejected},
      {"a switch without its quotes before the others", u"/cmd -u /res \"C:\\Setup\" /x86 \"a\" /x64 \"b\"", kRejected},
      {"/validate with an invalid line", u"/validate /cmd \"\"", kRejected},
      // The logger is bound, and nothing else happens.
      {"/validate with a valid line", u"/validate " + SessionLine(u"-u"), kAccepted},
  };
  // Every case must leave the log empty, including the accepted /validate line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    EXPECT_EQ(Run(c.arguments), c.exitCode);
    EXPECT_TRUE(LogLines().empty()) << ::testing::PrintToString(Utf8Lines(LogLines()));
  }
}

TEST_F(DorvanProgramTest, WithoutTheSequencerTheStartIsLoggedAndTheLineStillAccepted) {
  // With no Velnor.dll in the setup folder, the program logs its start and then the missing
  // component, yet still exits with kAccepted.
  EXPECT_EQ(Run(SessionLine(u"-u")), kAccepted);
  // The lines in the exact order written; "us" is both the system language and the default chosen
  // when nothing is stored.
  const std::vector<std::string> expected = {
      "Installation wizard launched for Jiv FYK 7.0.3.2",
      "Silent mode activated",
      "Input command line is :-u",
      "Session started by user: operator",
      "OS language is: us",
      "No previous language selection stored - defaulting to OS language: us",
      "Missing component:Velnor",
      "End of Session",
  };
  EXPECT_EQ(Utf8Lines(LogLines()), expected);
}

TEST_F(DorvanProgramTest, ASequencerThatCannotBeBoundIsLoggedByItsFailure) {
  struct Case {
    const char* what;
    std::function<void()> place;
    const char* line;
  };
  // The first case writes plain text as Velnor.dll; the second overwrites it with Logger.dll, a
  // real library that lacks GetClass.
  const Case cases[] = {
      {"not a library", [] { std::ofstream(SetupFile("Velnor.dll")) << "not a library"; },
       "Failed to load component:Velnor"},
      {"a library without GetClass",
       [] { fs::copy_file(SetupFile("Logger.dll"), SetupFile("Velnor.dll"), fs::copy_options::overwrite_existing); },
       "GetProcAddress failed from Velnor::GetClass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    c.place();
    EXPECT_EQ(Run(SessionLine(u"-u")), kAccepted);
    const std::vector<std::string> lines = Utf8Lines(LogLines());
    // The failure must be the line just before "End of Session", whatever was logged before it.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.line);
    EXPECT_EQ(lines.back(), "End of Session");
  }
}

TEST_F(DorvanProgramTest, WithoutTheSetupServicesNothingButTheFailureIsLogged) {
  // C:\LoggerOnly reaches this folder; it holds only Logger.dll, so the logger binds but the setup
  // services cannot be loaded.
  fs::create_directories(root() / "c" / "loggeronly");
  fs::copy_file(SetupFile("Logger.dll"), root() / "c" / "loggeronly" / "Logger.dll");
  EXPECT_EQ(Run(u"/cmd \"-u\" /res \"C:\\LoggerOnly\" /x86 \"a\" /x64 \"b\""), kAccepted);
  // Exactly two lines: the failure and the end of the session.
  const std::vector<std::string> expected = {"Cannot Load SetupServices component - exiting", "End of Session"};
  EXPECT_EQ(Utf8Lines(LogLines()), expected);
}

TEST_F(DorvanProgramTest, ASilentSessionIsHandedOverAndReportsItsOutcomeWithoutRegistering) {
  struct Case {
    const char* what;
    std::u16string commandText;
    std::u16string x86Inf;
    std::u16string x64Inf;
    std::string run;
    std::string mode;
    const char16_t* started;
    const char16_t* ended;
  };
  const std::u16string x86 = PackageInf("x86");
  const std::u16string x64 = PackageInf("x64");
  const Case cases[] = {
      {"installation", u"-u", x86, x64, "1 1", "1", u"Starting installation",
       u"Installation session ended successfully"},
      {"failed installation", u"-u", x86, x64, "0 1", "1", u"Starting installation",
       u"Installation session ended on error"},
      {"removal", u"-r", x86, x64, "1 1 reboot", "2", u"Starting un-installation",
       u"Un-installation session ended successfully"},
      // The same packages, by paths that hold the switches' names.
      {"installation from paths holding /x86 and /x64", u"-u", u"C:\\packages/x86\\oemsetup.inf",
       u"C:\\packages/x64\\oemsetup.inf", "1 1", "1", u"Starting installation",
       u"Installation session ended successfully"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    // Removed so that StandInRuns reports only this case's run.
    fs::remove(SetupFile("stand_in_calls.txt"));
    UseStandInSequencer({c.run});
    EXPECT_EQ(Run(SessionLine(c.commandText, c.x86Inf, c.x64Inf)), kAccepted);
    const std::string handed = "language=18 cancelled=0 silent=1 mode=" + c.mode + " product=1 command=" +
                               Utf8(c.commandText) + " res=C:\\Setup x86=" + Utf8(c.x86Inf) + " x64=" + Utf8(c.x64Inf);
    EXPECT_EQ(StandInRuns(), std::vector<std::string>{handed});
    EXPECT_TRUE(Logged(u"The user has selected the language: us"));
    EXPECT_TRUE(Logged(c.started));
    EXPECT_TRUE(Logged(c.ended));
    EXPECT_FALSE(Logged(u"Reboot - Reboot the workstation"));
    EXPECT_EQ(Restarts(), 0u) << "a silent session never restarts Windows";
    ISystemServices* system = LoadServices()->GetISystemServices();
    // 0 means no language is stored for the product.
    EXPECT_EQ(system->GetLanguage(kProductKey), 0) << "a silent session stores nothing";
    // Each LoadServices is paired with a ReleaseServices before the next case starts the program.
    ReleaseServices();
  }
}

// A silent second instance has nobody to answer a dialog: it only logs why it ends.
TEST_F(DorvanProgramTest, ASecondInstanceEndsWhileTheFirstRunsWithItsErrorShownOnlyWithTheWizard) {
  // Enabled so the trace lines the program writes can be read afterwards.
  winplat::trace::enable(true);
  // The first instance's run is held until the named event is set at the end of the test, so it
  // stays running through every case.
  UseStandInSequencer({"1 1 hold"});
  const HANDLE first = Start(SessionLine(u"-u"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits up to 30 seconds for the first instance to reach its run before the second instances
  // start.
  while (StandInRuns().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(StandInRuns().size(), 1u) << "the first instance is in its run";

  struct Case {
    const char* what;
    std::u16string commandText;
    std::string script;  // the user's answer to the error dialog, when one is to show
  };
  // A script without a block: a dialog would be left with no answer, and traced.
  const std::string nobody = "# nobody answers\n";
  const Case cases[] = {
      {"silent", u"-u", nobody},
      {"silent removal", u"-r", nobody},
      {"with the wizard", u"-i", "dialog template 244\n  wait visible 1\n  click 1\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    // Only traces written after this count belong to the case.
    const std::size_t traced = winplat::trace::read_all().size();
    EXPECT_EQ(Run(SessionLine(c.commandText), c.script), kAccepted);
    const std::vector<std::u16string> lines = LogLines();
    // The line after the row of 105 hyphens states why the second instance ends.
    const auto hyphens = std::find(lines.begin(), lines.end(), std::u16string(105, u'-'));
    ASSERT_NE(hyphens, lines.end());
    ASSERT_NE(hyphens + 1, lines.end());
    EXPECT_EQ(Utf8(*(hyphens + 1)), "Another instance already running");
    EXPECT_EQ(StandInRuns().size(), 1u) << "the second instance ran no session";
    // A dialog without the script's answer, or an answer no dialog took, is traced by the program.
    const std::vector<std::u16string> trace = winplat::trace::read_all();
    // No new trace may mention a modal dialog or an unused answer: the silent instances show no
    // dialog, and the wizard instance's error dialog takes the scripted click.
    for (std::size_t i = traced; i < trace.size(); ++i) {
      EXPECT_EQ(trace[i].find(u"modal dialog"), std::u16string::npos) << Utf8(trace[i]);
      EXPECT_EQ(trace[i].find(u"never used"), std::u16string::npos) << Utf8(trace[i]);
    }
  }

  // A manual-reset event with that name, opened if it already exists; setting it lets the first
  // instance end.
  const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, u"Local\\DorvanStandInRelease");
  SetEvent(release);
  // The first instance completes its run after the second instances, and the line it logs is
  // checked next.
  EXPECT_EQ(Finish(first), kAccepted);
  CloseHandle(release);
  EXPECT_TRUE(Logged(u"Installation session ended successfully"));
}

TEST_F(DorvanProgramTest, AWizardSessionRunsAgainAfterBackAndRegistersAtTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"the second run completes", {"0 2", "1 1"}},
      {"a failed second run after a completed one", {"1 2", "0 1"}},
  };
  // Given twice, so the welcome dialog is answered on both passes.
  const std::string start = "dialog template 102\n  wait visible 1008\n  click 1008\nend\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    fs::remove(SetupFile("stand_in_calls.txt"));
    UseStandInSequencer(c.runs);
    EXPECT_EQ(Run(SessionLine(u"-i"), start + start), kAccepted);
    // Two runs: the welcome dialog came back after the first run and the sequencer ran again.
    const std::vector<std::string> runs = StandInRuns();
    ASSERT_EQ(runs.size(), 2u) << "the welcome dialog came again and the sequencer ran again";
    // Both runs were handed the same session.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0].find("cancelled=0 silent=0 mode=1"), std::string::npos) << runs[0];
    EXPECT_TRUE(Logged(u"Installation session ended successfully - Registering Setup"));
    EXPECT_TRUE(Logged(u"Reboot - Reboot the workstation"));
    ISystemServices* system = LoadServices()->GetISystemServices();
    // Registering at the end stores language 18 and the package paths for the product.
    EXPECT_EQ(system->GetLanguage(kProductKey), 18);
    IString* x86 = nullptr;
    IString* x64 = nullptr;
    ASSERT_TRUE(system->GetPackagePaths(kProductKey, &x86, &x64));
    // The stored paths are these INF names, not the package paths given on the command line.
    EXPECT_EQ(Utf8(x86->GetText()), "C:\\Windows\\INF\\oem7.inf");
    EXPECT_EQ(Utf8(x64->GetText()), "C:\\Windows\\INF\\oem8.inf");
    x86->Release();
    x64->Release();
    // Deleted so that the next case starts without a product key.
    system->DeleteProductKey(kProductKey);
    ReleaseServices();
  }
}

// A path that does not fit the program's buffer is not stored cut: nothing is stored then.
TEST_F(DorvanProgramTest, APackagePathTooLongForTheBufferIsNotStored) {
  for (const char* tooLong : {"long-x86", "long-x64"}) {
    SCOPED_TRACE(tooLong);
    UseStandInSequencer({std::string("1 1 ") + tooLong});
    EXPECT_EQ(Run(SessionLine(u"-i"), "dialog template 102\n  click 1008\nend\n"), kAccepted);
    EXPECT_TRUE(Logged(u"Installation session ended successfully - Registering Setup"));
    ISystemServices* system = LoadServices()->GetISystemServices();
    IString* x86 = nullptr;
    IString* x64 = nullptr;
    // The read must fail and neither path may be returned.
    EXPECT_FALSE(system->GetPackagePaths(kProductKey, &x86, &x64));
    if (x86) {
      ADD_FAILURE() << "stored: " << Utf8(x86->GetText());
      x86->Release();
    }
    if (x64) {
      ADD_FAILURE() << "stored: " << Utf8(x64->GetText());
      x64->Release();
    }
    system->DeleteProductKey(kProductKey);
    ReleaseServices();
  }
}

TEST_F(DorvanProgramTest, AWizardSessionThatAsksForItRestartsTheMachineAtTheEnd) {
  // Unlike the silent removal case, a wizard session whose run asks for a reboot restarts the
  // machine exactly once.
  UseStandInSequencer({"1 1 reboot"});
  EXPECT_EQ(Run(SessionLine(u"-i"), "dialog template 102\n  click 1008\nend\n"), kAccepted);
  EXPECT_TRUE(Logged(u"Reboot - Reboot the workstation"));
  EXPECT_EQ(Restarts(), 1u);
}

TEST_F(DorvanProgramTest, BackOnTheFirstWizardPageOfTheRealSequencerShowsTheWelcomeDialogAgain) {
  fs::copy_file(winplat::testing::output_dir() / "Velnor.dll", SetupFile("Velnor.dll"));
  // The four blocks are answered in order: welcome, licence page with Back, welcome again closed
  // by button 2, then the end page once Close is shown and enabled.
  const std::string script =
      "dialog template 102\n  wait visible 1008\n  click 1008\nend\n"
      // The licence page: Back.
      "dialog template 129\n  wait visible 1004\n  click 1007\nend\n"
      "dialog template 102\n  wait visible 1008\n  click 2\nend\n"
      // The cancelled session shows only its end.
      "dialog template 129\n  wait text 1000 \"Close\"\n  wait enabled 1000\n  click 1000\nend\n";
  EXPECT_EQ(Run(SessionLine(u"-i"), script), kAccepted);
  const std::vector<std::u16string> lines = LogLines();
  // The language line is logged once per welcome dialog, so two lines mean it came twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), u"The user has selected the language: us"), 2)
      << "the welcome dialog came twice";
  EXPECT_TRUE(Logged(u"Starting installation"));
  EXPECT_TRUE(Logged(u"Session was cancelled by the user"));
  EXPECT_TRUE(Logged(u"Installation session ended on error"));
}

TEST_F(DorvanProgramTest, CancellingTheWelcomeDialogHandsTheCancelToTheSequencer) {
  UseStandInSequencer({"0 1"});
  // Button 2 is IDCANCEL; the program still hands the session over, marked cancelled=1.
  EXPECT_EQ(Run(SessionLine(u"-i"), "dialog template 102\n  click 2\nend\n"), kAccepted);
  ASSERT_EQ(StandInRuns().size(), 1u);
  EXPECT_NE(StandInRuns()[0].find("cancelled=1"), std::string::npos);
  EXPECT_TRUE(Logged(u"Session was cancelled by the user"));
  EXPECT_TRUE(Logged(u"Installation session ended on error"));
}

TEST_F(DorvanProgramTest, AWizardRemovalUsesTheProgramsFolderAndTheStoredPackagesAndUnregisters) {
  ISystemServices* system = LoadServices()->GetISystemServices();
  // Stored before the run, so the removal must take language 3 and these packages from storage
  // instead of the command line.
  ASSERT_TRUE(system->SetLanguage(kProductKey, 3));
  ASSERT_TRUE(system->SetPackagePaths(kProductKey, PackageInf("x86").c_str(), PackageInf("x64").c_str()));
  ReleaseServices();
  UseStandInSequencer({"1 1"});
  // -Gr with /res set to another folder and without /x86 and /x64.
  EXPECT_EQ(Run(u"/cmd \"-Gr\" /res \"C:\\Elsewhere\"", "dialog template 102\n  click 1008\nend\n"), kAccepted);
  const std::string handed = "language=3 cancelled=0 silent=0 mode=2 product=1 command=-Gr res=C:\\Setup\\ x86=" +
                             Utf8(PackageInf("x86")) + " x64=" + Utf8(PackageInf("x64"));
  EXPECT_EQ(StandInRuns(), std::vector<std::string>{handed});
  EXPECT_TRUE(Logged(u"Starting un-installation"));
  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup"));
  system = LoadServices()->GetISystemServices();
  // Unregistering deleted the product key, so the language reads back as 0.
  EXPECT_EQ(system->GetLanguage(kProductKey), 0) << "the product key is gone";
  ReleaseServices();
}

}  // namespace
