// The spooler through the system services of the loaded library: its status, the restart of the print
// subsystem around the real process-stop tool with dependent services that stop and start late, stay or
// fail, and the check for the driver's helper program. The platform clock runs ten times fast, so the tool's
// pauses and the services' pending times cost little while a real tool still has ample time to end within
// its bound; where the tool is one that never ends, the clock runs faster still.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "loaded_services.h"
#include "registry/user_rights.h"
#include "setup/service_seams.h"
#include "setup/winsvc.h"
#include "system/system_services.h"

namespace {

namespace fs = std::filesystem;
using winplat::services::ServiceDeclaration;
using winplat::services::ServiceFaults;

// True only for SERVICE_RUNNING, so a service still starting or stopping counts as not running.
bool Runs(const char16_t* service) { return winplat::services::service_state(service) == SERVICE_RUNNING; }

class PrintSpoolerTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    // Scaled before the services are fetched, so every pause they make in a test runs on the fast
    // clock. Tests with a tool that never ends raise the scale further themselves.
    winplat::clock::set_scale(10);
    // Taken from the loaded library rather than constructed in this process. The last test shows
    // that an in-process object cannot find the tool.
    services_ = library_.system();
    ASSERT_NE(services_, nullptr);
  }
  // Ends every process started in the root, including idle programs and any tool left running, so
  // none of them carries into the next test.
  void TearDown() override { pellam_test::EndRootProcesses(); }

  // "Fax" needs the spooler and "Scan" needs "Fax"; both take a while to stop and to start.
  static void DeclareDependents() {
    // Declared running, with Fax on Spooler and Scan on Fax. A reboot therefore has to stop Scan,
    // Fax and the spooler, and it hands back names in the order Scan, Fax.
    winplat::services::declare_service({u"Fax", u"Fax", {u"Spooler"}, true, 4000, 3000, 20000});
    winplat::services::declare_service({u"Scan", u"Scan", {u"Fax"}, true, 3000, 2000, 0});
  }

  // The idle program started in the root under `name`.
  PROCESS_INFORMATION StartStandIn(const std::u16string& name) {
    fs::create_directories(root() / "c/stand");
    // The idle program is linked under the asked name in the root's C:\Stand, so the process list
    // carries the name that the tool or the check looks for.
    fs::create_symlink(winplat::testing::output_dir() / "winplat-idle", root() / "c/stand" / winplat::to_utf8(name));
    const std::u16string program = u"C:\\Stand\\" + name;
    PROCESS_INFORMATION started{};
    EXPECT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &started));
    // Only the thread handle is closed. The caller gets the process handle to wait on or close.
    CloseHandle(started.hThread);
    return started;
  }

  // Takes the list: it is released once its texts are copied. Null gives an empty vector, which
  // matches a case that expects nothing handed back.
  static std::vector<std::u16string> Texts(IStringList* list) {
    std::vector<std::u16string> texts;
    if (!list) return texts;
    for (std::int32_t i = 0; i < list->GetCount(); ++i) texts.emplace_back(list->GetAt(i)->GetText());
    list->Release();
    return texts;
  }

  pellam_test::LoadedServices library_;
  ISystemServices* services_ = nullptr;
};

TEST_F(PrintSpoolerTest, StatusTellsWhetherTheSpoolerRuns) {
  struct Case {
    const char* what;
    bool running;
    bool administrator;
    DWORD managerError;
    std::int32_t status;
    std::int32_t error;
  };
  // Status 1 means running and 2 means stopped, whatever the user's rights. When the service
  // manager cannot be opened, the status is 0 with kSystemNoRights.
  const Case cases[] = {
      {"running", true, true, 0, 1, kSystemNoError},
      {"stopped", false, true, 0, 2, kSystemNoError},
      {"running, asked by a standard user", true, false, 0, 1, kSystemNoError},
      {"the manager cannot be opened", true, true, ERROR_ACCESS_DENIED, 0, kSystemNoRights},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Redeclared in each case, so each case starts from its own running state.
    winplat::services::declare_service({u"Spooler", u"Print Spooler", {}, c.running, 0, 0, 0});
    winplat::set_user_is_administrator(c.administrator);
    winplat::services::set_manager_open_error(c.managerError);
    EXPECT_EQ(services_->GetPrintSystemStatus(), c.status);
    EXPECT_EQ(services_->GetLastError(), c.error);
  }
}

TEST_F(PrintSpoolerTest, StartPrintSubSystemStartsAStoppedSpoolerForAnAdministratorOnly) {
  // The spooler runs in the root by default, so the call answers 1 with kSystemSpoolerRunning and
  // starts nothing.
  EXPECT_EQ(services_->StartPrintSubSystem(), 1);
  EXPECT_EQ(services_->GetLastError(), kSystemSpoolerRunning);

  winplat::services::declare_service({u"Spooler", u"Print Spooler", {}, false, 0, 5000, 0});
  winplat::set_user_is_administrator(false);
  // A standard user gets the current status, 2 for stopped, with kSystemNoRights, and the spooler
  // stays stopped.
  EXPECT_EQ(services_->StartPrintSubSystem(), 2) << "the status is the answer";
  EXPECT_EQ(services_->GetLastError(), kSystemNoRights);
  EXPECT_FALSE(Runs(u"Spooler"));

  winplat::set_user_is_administrator(true);
  EXPECT_EQ(services_->StartPrintSubSystem(), 1);
  EXPECT_EQ(services_->GetLastError(), kSystemNoError);
  EXPECT_TRUE(Runs(u"Spooler"));
}

TEST_F(PrintSpoolerTest, RebootStopsTheSpoolerWithItsDependentsRunsTheToolAndStartsThemAgain) {
  DeclareDependents();
  const PROCESS_INFORMATION shell = StartStandIn(u"explorer.exe");
  // Preset to a non-null value, so the check below proves that a successful reboot writes null
  // there.
  IStringList* stopped = reinterpret_cast<IStringList*>(1);
  EXPECT_EQ(services_->RebootPrintSubSystem(&stopped), 1);
  EXPECT_EQ(services_->GetLastError(), 0) << "the tool's exit code";
  EXPECT_EQ(stopped, nullptr);
  EXPECT_TRUE(Runs(u"Spooler"));
  EXPECT_TRUE(Runs(u"Fax"));
  EXPECT_TRUE(Runs(u"Scan"));

  // The tool ends the running explorer.exe with exit code 0 and starts it again, so the root then
  // lists exactly one.
  ASSERT_EQ(WaitForSingleObject(shell.hProcess, 60000), WAIT_OBJECT_0) << "the tool stopped the shell";
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(shell.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(shell.hProcess);
  const auto names = pellam_test::RootProcessNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), u"explorer.exe"), 1) << "and started it again";
}

TEST_F(PrintSpoolerTest, RebootWithTheSpoolerStoppedRunsTheToolAndStartsIt) {
  winplat::services::declare_service({u"Spooler", u"Print Spooler", {}, false, 0, 0, 0});
  IStringList* stopped = nullptr;
  EXPECT_EQ(services_->RebootPrintSubSystem(&stopped), 1);
  EXPECT_EQ(stopped, nullptr);
  EXPECT_TRUE(Runs(u"Spooler"));
}

TEST_F(PrintSpoolerTest, RebootFailuresHandBackTheServicesItStopped) {
  struct Case {
    const char* what;
    const char16_t* faulty;
    ServiceFaults faults;
    std::int32_t result;
    std::int32_t error;
    std::vector<std::u16string> handedBack;
    bool spoolerRuns;
  };
  const std::vector<std::u16string> kBoth{u"Scan", u"Fax"};
  // A fault in stopping the spooler or in starting it back gives result 0 with both dependents
  // handed back. Scan refusing to stop hands back Scan alone. Faults in starting a dependent after
  // the spooler runs again give 1 with nothing handed back, though Scan's refused start reports
  // kSystemSpoolerNotStarted. The ServiceFaults values are passed through as given.
  const Case cases[] = {
      {"a dependent that stays", u"Fax", {0, 0, 0, true, false}, 0, kSystemSpoolerNotStopped, kBoth, true},
      {"a dependent that refuses to stop", u"Scan", {0, ERROR_ACCESS_DENIED, 0, false, false}, 0,
       kSystemDependentNotStopped, {u"Scan"}, true},
      {"a spooler that refuses to stop", u"Spooler", {0, ERROR_ACCESS_DENIED, 0, false, false}, 0,
       kSystemSpoolerNotStopped, kBoth, true},
      {"a spooler that does not start", u"Spooler", {0, 0, 0, false, true}, 0, kSystemSpoolerNotStarted, kBoth,
       false},
      {"a spooler whose start is refused", u"Spooler", {0, 0, ERROR_ACCESS_DENIED, false, false}, 0,
       kSystemSpoolerNotStarted, kBoth, false},
      {"a dependent that does not start", u"Fax", {0, 0, 0, false, true}, 1, kSystemDependentNotStarted, {}, true},
      {"a dependent whose start is refused", u"Scan", {0, 0, ERROR_ACCESS_DENIED, false, false}, 1,
       kSystemSpoolerNotStarted, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Spooler and dependents are declared afresh, so each case starts with all three running.
    winplat::services::declare_service({u"Spooler", u"Print Spooler", {}, true, 0, 0, 0});
    DeclareDependents();
    // The fault has to be accepted for the named service, so a misspelt name fails the case
    // instead of passing with no fault.
    ASSERT_TRUE(winplat::services::set_service_faults(c.faulty, c.faults));
    IStringList* stopped = nullptr;
    EXPECT_EQ(services_->RebootPrintSubSystem(&stopped), c.result);
    EXPECT_EQ(services_->GetLastError(), c.error);
    EXPECT_EQ(Texts(stopped), c.handedBack);
    EXPECT_EQ(Runs(u"Spooler"), c.spoolerRuns);
    // Ends whatever the tool left running before the next case.
    pellam_test::EndRootProcesses();
  }
}

TEST_F(PrintSpoolerTest, RebootNeedsAnAdministratorAndAPlaceForTheNames) {
  // A null place for the names gives 0 with kSystemMissingArgument, and the spooler keeps running.
  EXPECT_EQ(services_->RebootPrintSubSystem(nullptr), 0);
  EXPECT_EQ(services_->GetLastError(), kSystemMissingArgument);
  winplat::set_user_is_administrator(false);
  IStringList* stopped = nullptr;
  EXPECT_EQ(services_->RebootPrintSubSystem(&stopped), 0);
  EXPECT_EQ(services_->GetLastError(), kSystemNoRights);
  EXPECT_TRUE(Runs(u"Spooler"));
}

TEST_F(PrintSpoolerTest, TheCheckForTheHelperProgramRunsTheToolOfTheSystemsWordSize) {
  // 0 while nothing named jivfyk2dp.exe runs, and 1 once an idle program runs under that name.
  EXPECT_EQ(services_->IsProcessRunning(), 0);
  StartStandIn(u"jivfyk2dp.exe");
  EXPECT_EQ(services_->IsProcessRunning(), 1);

  // On x86 Windows the 32-bit build runs: put a program that never ends in its place.
  pellam_test::LoadedServices::ReplaceTool("Pellamkl86.exe", winplat::testing::output_dir() / "winplat-idle");
  EXPECT_EQ(services_->IsProcessRunning(), 1) << "the 64-bit build answers";
  EXPECT_EQ(services_->GetLastError(), kSystemNoError);
  winplat::clock::set_scale(1000);
  winplat::seams::OsProfile x86;
  x86.processor_architecture = 0;
  // Processor architecture 0 makes the services run the replaced 32-bit tool, and the faster clock
  // brings its bound soon.
  winplat::seams::set_os_profile(x86);
  EXPECT_EQ(services_->IsProcessRunning(), 1) << "a tool that hangs counts as running";
  // An answer that does not come within the bound counts as running, with kSystemToolNotStarted.
  EXPECT_EQ(services_->GetLastError(), kSystemToolNotStarted);
}

TEST_F(PrintSpoolerTest, AToolThatHangsIsStoppedAndCountsAsNotStarted) {
  winplat::clock::set_scale(1000);
  // The reboot's tool now never ends. The reboot stops it at its bound, starts the spooler again,
  // and still returns 1.
  pellam_test::LoadedServices::ReplaceTool("Pellamkl64.exe", winplat::testing::output_dir() / "winplat-idle");
  IStringList* stopped = nullptr;
  EXPECT_EQ(services_->RebootPrintSubSystem(&stopped), 1) << "the spooler runs again all the same";
  EXPECT_EQ(services_->GetLastError(), kSystemToolNotStarted);
  EXPECT_EQ(services_->IsProcessRunning(), 1);
  EXPECT_EQ(services_->GetLastError(), kSystemToolNotStarted);
  const auto names = pellam_test::RootProcessNames();
  // The hung tool was ended, so no process of that name remains.
  EXPECT_EQ(std::count(names.begin(), names.end(), u"Pellamkl64.exe"), 0) << "no hung tool is left";
}


using ProcessStopToolPathTest = winplat::testing::MachineRootTest;

TEST_F(ProcessStopToolPathTest, WithoutTheLibraryLoadedUnderItsNameTheToolCannotBeFound) {
  // Constructed in this process instead of through the loaded library, so the tool's path cannot
  // be derived. Both calls still give their answers of 1 with kSystemToolPathUnknown.
  CSystemServices inProcess;
  EXPECT_EQ(inProcess.IsProcessRunning(), 1);
  EXPECT_EQ(inProcess.GetLastError(), kSystemToolPathUnknown);
  IStringList* stopped = nullptr;
  EXPECT_EQ(inProcess.RebootPrintSubSystem(&stopped), 1) << "the spooler runs again all the same";
  EXPECT_EQ(inProcess.GetLastError(), kSystemToolPathUnknown);
  EXPECT_TRUE(Runs(u"Spooler"));
}

}  // namespace
