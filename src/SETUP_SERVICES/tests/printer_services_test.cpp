// The printer services against the spooler stand-in: proposed names, the queue an installation creates with
// its checks, removal, the default printer, the package's printers and connections, and, with the real
// driver installed from a package, the tags its initialisation event reads and the Windows test page.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "copied_package.h"
#include "loaded_services.h"
#include "net/network_seams.h"
#include "package/owned_value.h"
#include "package/package_services.h"
#include "printers/printer_handle.h"
#include "printers/printer_services_class.h"
#include "printers/queued_jobs.h"
#include "registry/registry.h"
#include "registry/user_rights.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"
#include "testing/test_printers.h"
#include "ui/modal_driver.h"

namespace {

namespace fs = std::filesystem;

// A driver made of fixture files, used by most queues here.
constexpr char16_t kFixtureDriver[] = u"Fixture Plotter";
// Installed with fixture files in some tests and with the package's own files in
// RealDriverPrinterTest. Package listings find only printers on this driver.
constexpr char16_t kModelDriver[] = u"Jiv TW 2100";  // a model of the package, model id 1
// The copied package whose INF the listings and the driver installation read.
constexpr char kPackageName[] = "drivers_x64_12571";

// Null prints as "(none)", so missing texts compare as a fixed string.
std::string Utf8(const WCHAR* text) { return text ? winplat::to_utf8(text) : "(none)"; }

class PrinterServicesTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    winplat::seams::map_host("plotter-hall", {"127.0.0.7"});
    ASSERT_TRUE(AddFixtureDriver(kFixtureDriver));
  }
  // Restores administrator rights, which several tests take away, so the next test starts as an
  // administrator.
  void TearDown() override { winplat::set_user_is_administrator(true); }

  // A driver whose files are the spooler's test fixtures, under the name asked for.
  static bool AddFixtureDriver(const std::u16string& name) {
    // The same fixture DLL serves as each of the driver's files.
    const std::u16string file = winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll");
    return winplat::testing::add_test_driver({name, file, file, file});
  }
  static void AddPrinter(const std::u16string& name, const std::u16string& driver = kFixtureDriver) {
    // add_test_printer works outside the services under test, so it builds the state they are
    // checked against. Only the handle is closed; the queue stays.
    HANDLE printer = winplat::testing::add_test_printer(name, driver);
    ASSERT_NE(printer, nullptr) << winplat::to_utf8(name);
    ClosePrinter(printer);
  }
  static std::string DefaultPrinter() {
    WCHAR name[300] = {};
    DWORD size = 300;
    // A user without a default, or a name longer than the 300-character buffer, gives "(none)".
    return GetDefaultPrinterW(name, &size) ? winplat::to_utf8(name) : "(none)";
  }
  // The current user forgets the default printer, as a user who never had one.
  static void ForgetDefaultPrinter() {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", 0,
                            KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    // Without the Device value the current user has no default printer.
    RegDeleteValueW(key, u"Device");
    RegCloseKey(key);
  }
  // The printer's level-2 texts and attributes that the installation sets.
  static std::string Queue(const std::u16string& name) {
    // OpenPrinterW takes a non-const name, so a mutable copy is made.
    std::u16string printerName = name;
    HANDLE printer = nullptr;
    // A missing queue reads as "(no queue)", which the removal tests compare against.
    if (!OpenPrinterW(printerName.data(), &printer, nullptr)) return "(no queue)";
    const auto buffer = winplat::spooler::fetch_sized(
        [&](LPBYTE data, DWORD size, LPDWORD needed) { return GetPrinterW(printer, 2, data, size, needed); });
    ClosePrinter(printer);
    const auto& info = *reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    // Reports only the fields the installation sets: share, port, comment, location and the shared
    // attribute bit.
    return "share " + Utf8(info.pShareName) + " port " + Utf8(info.pPortName) + " comment \"" + Utf8(info.pComment) +
           "\" location \"" + Utf8(info.pLocation) + "\" shared " +
           std::to_string((info.Attributes & PRINTER_ATTRIBUTE_SHARED) != 0);
  }
  // Each printer becomes one line of name, driver, server and the connection and default flags. A
  // null list gives no lines.
  static std::vector<std::string> Names(IPrinterList* printers) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; printers && i < printers->GetCount(); ++i) {
      IPrinter* p = printers->GetAt(i);
      names.push_back(Utf8(p->GetName()) + " driver " + Utf8(p->GetDriverName()) + " server " +
                      Utf8(p->GetServerName()) + " connection " + std::to_string(p->IsConnection()) + " default " +
                      std::to_string(p->IsDefault()));
    }
    return names;
  }

  CPrinterServices services_;
};

TEST_F(PrinterServicesTest, ProposedNamesStayBelowTheirLimits) {
  const std::u16string name219(219, u'p');
  AddPrinter(u"Hall");
  AddPrinter(u"Hall_Copy_1");
  // Hall and Hall_Copy_1 are taken, so a copy of hall must reach _Copy_2. The taken 219-character
  // name shows the trimming.
  AddPrinter(name219);
  struct Case {
    std::u16string asked;
    std::string proposed;
    std::int32_t error;
  };
  // A free name comes back as asked. A taken one, matched regardless of case, gets _Copy_N with
  // the lowest free N after the name in the case asked. For 219 p's the 7-character suffix
  // replaces the last 7, giving 212 + 7 = 219. 220 characters are too long, and backslash, ! and
  // comma are forbidden.
  const Case cases[] = {
      {u"Free", "Free", kPrinterNoError},
      {u"hall", "hall_Copy_2", kPrinterNoError},
      {u"HALL_COPY_1", "HALL_COPY_1_Copy_1", kPrinterNoError},
      // The name gives way to the suffix, so the proposal is no longer than the name itself.
      {name219, std::string(212, 'p') + "_Copy_1", kPrinterNoError},
      {std::u16string(220, u'p'), "(none)", kPrinterNameTooLong},
      {u"", "(none)", kPrinterMissingArgument},
      {u"a\\b", "(none)", kPrinterNameForbiddenCharacter},
      {u"a!b", "(none)", kPrinterNameForbiddenCharacter},
      {u"a,b", "(none)", kPrinterNameForbiddenCharacter},
  };
  for (const Case& c : cases) {
    const Owned<IPrinter> printer(services_.ValidatePrinterName(c.asked.c_str()));
    // The message carries the asked length, since several names differ only in size.
    EXPECT_EQ(printer ? Utf8(printer->GetName()) : "(none)", c.proposed) << c.asked.size();
    EXPECT_EQ(services_.GetLastError(), c.error) << c.asked.size();
  }
  // A null name is refused like an empty one.
  EXPECT_EQ(services_.ValidatePrinterName(nullptr), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPrinterMissingArgument);
}

TEST_F(PrinterServicesTest, AfterTheNinetyNinthCopyNoNameIsProposed) {
  AddPrinter(u"P");
  // P and P_Copy_1 to P_Copy_98 exist, so the search reaches 99. Once 99 is taken too, nothing is
  // proposed and the error is kPrinterNameTaken.
  for (int n = 1; n <= 98; ++n) AddPrinter(u"P_Copy_" + winplat::from_utf8(std::to_string(n)));
  Owned<IPrinter> printer(services_.ValidatePrinterName(u"P"));
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(Utf8(printer->GetName()), "P_Copy_99");
  AddPrinter(u"P_Copy_99");
  printer.reset(services_.ValidatePrinterName(u"P"));
  EXPECT_EQ(printer, nullptr);
  EXPECT_EQ(services_.GetLastError(), kPrinterNameTaken);
}

TEST_F(PrinterServicesTest, ShareNamesAndTheInstallationsChecks) {
  ASSERT_TRUE(services_.InstallPrinter(u"Hall", u"hallshare", kFixtureDriver, u"FILE:", u"plotter-hall", 4,
                                       kInstallLocalPrinter | kInstallSharedPrinter))
      << services_.GetLastError();
  // The queue is shared under hallshare on FILE:, with comment and location left empty.
  EXPECT_EQ(Queue(u"Hall"), "share hallshare port FILE: comment \"\" location \"\" shared 1");
  const std::u16string share79(79, u's');
  struct ShareCase {
    std::u16string asked;
    std::string proposed;
    std::int32_t error;
  };
  const ShareCase shares[] = {
      {u"HallShare", "HallShare_Copy_1", kPrinterNoError},        {share79, winplat::to_utf8(share79), kPrinterNoError},
      {std::u16string(80, u's'), "(none)", kPrinterShareTooLong}, {u"a/b", "(none)", kPrinterShareForbiddenCharacter},
      {u"a\\b", "(none)", kPrinterShareForbiddenCharacter},       {u"a,b", "(none)", kPrinterShareForbiddenCharacter},
  };
  for (const ShareCase& c : shares) {
    const Owned<IPrinter> printer(services_.ValidateShareName(c.asked.c_str()));
    EXPECT_EQ(printer ? Utf8(printer->GetShareName()) : "(none)", c.proposed) << c.asked.size();
    EXPECT_EQ(services_.GetLastError(), c.error);
  }

  const std::u16string name219(219, u'n');
  const std::u16string name220(220, u'n');
  const std::u16string share80(80, u's');
  struct Case {
    const char* what;
    std::u16string name;
    std::u16string share;
    std::u16string driver;
    std::u16string port;
    std::int32_t flags;
    std::int32_t error;
  };
  // Each case breaks one check: name length, driver installed, port installed, name taken (HALL
  // against Hall), sharing asked without a share name, share length, and a share name already used
  // by a queue. As the case names show, flags 3 ask for sharing and 1 does not. The share check
  // applies even when the new queue is not shared.
  const Case cases[] = {
      {"name of 220", name220, u"", kFixtureDriver, u"FILE:", 1, kPrinterNameTooLong},
      {"unknown driver", u"New", u"", u"No Such Driver", u"FILE:", 1, kPrinterDriverNotInstalled},
      {"unknown port", u"New", u"", kFixtureDriver, u"NOWHERE:", 1, kPrinterPortNotInstalled},
      {"existing name", u"HALL", u"", kFixtureDriver, u"FILE:", 1, kPrinterNameTaken},
      {"shared without a share name", u"New", u"", kFixtureDriver, u"FILE:", 3, kPrinterShareMissing},
      {"share name of 80", u"New", share80, kFixtureDriver, u"FILE:", 3, kPrinterShareTooLong},
      {"share name in use, even unshared", u"New", u"HALLSHARE", kFixtureDriver, u"FILE:", 1, kPrinterShareTaken},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(
        services_.InstallPrinter(c.name.c_str(), c.share.c_str(), c.driver.c_str(), c.port.c_str(), u"", 4, c.flags))
        << c.what;
    EXPECT_EQ(services_.GetLastError(), c.error) << c.what;
  }
  DWORD needed = 0;
  DWORD count = 0;
  // Asked first with no buffer to learn the size needed, then filled.
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
  std::vector<BYTE> listing(needed);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, listing.data(), needed, &needed, &count));
  // Only Hall exists, so none of the refused installations made a queue.
  EXPECT_EQ(count, 1u) << "no refused installation made a queue";
  // 219 characters, one below the refused 220, install on lpt1:, which matches the device port
  // regardless of case.
  EXPECT_TRUE(services_.InstallPrinter(name219.c_str(), u"", kFixtureDriver, u"lpt1:", u"", 4, 1))
      << services_.GetLastError();
  winplat::set_user_is_administrator(false);
  EXPECT_FALSE(services_.InstallPrinter(u"New", u"", kFixtureDriver, u"FILE:", u"", 4, 1));
  // Without administrator rights both installation and removal are refused with
  // kPrinterNotAdministrator.
  EXPECT_EQ(services_.GetLastError(), kPrinterNotAdministrator);
  EXPECT_FALSE(services_.RemovePrinter(u"Hall"));
  EXPECT_EQ(services_.GetLastError(), kPrinterNotAdministrator);
}

TEST_F(PrinterServicesTest, TheDefaultFlagMakesTheNewQueueTheDefault) {
  AddPrinter(u"First");
  // The spooler made the first printer the default by itself.
  EXPECT_EQ(DefaultPrinter(), "First") << "the first printer became the user's default";
  ASSERT_TRUE(services_.InstallPrinter(u"Second", u"", kFixtureDriver, u"FILE:", u"", 4, 1));
  // Without the default flag a new queue leaves the default as it was.
  EXPECT_EQ(DefaultPrinter(), "First");
  ASSERT_TRUE(services_.InstallPrinter(u"Third", u"", kFixtureDriver, u"FILE:", u"", 4, 1 | kInstallDefaultPrinter));
  EXPECT_EQ(DefaultPrinter(), "Third");
  // Accepts the name in any case and sets the stored one, Second.
  EXPECT_TRUE(services_.SetPrinterAsDefault(u"second"));
  EXPECT_EQ(DefaultPrinter(), "Second");
  EXPECT_FALSE(services_.SetPrinterAsDefault(u"Nobody"));
  EXPECT_EQ(services_.GetLastError(), kPrinterNotInstalled);
}

TEST_F(PrinterServicesTest, RemovePrinterKeepsAQueueWithJobsAndPassesTheDefaultOn) {
  for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"}) AddPrinter(name);
  ASSERT_TRUE(SetDefaultPrinterW(u"Beta"));

  // A queued job keeps its queue until the queue is purged: here one still being spooled.
  std::u16string gamma = u"Gamma";
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(gamma.data(), &printer, &all));
  std::u16string document = u"Plot";
  std::u16string output = u"C:\\plot.plt";
  DOC_INFO_1W doc{document.data(), output.data(), nullptr};
  // An open document with nothing written yet already counts as a job, so the removal is refused
  // and the queue remains.
  ASSERT_NE(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_FALSE(services_.RemovePrinter(u"Gamma"));
  EXPECT_EQ(services_.GetLastError(), kPrinterHasJobs);
  EXPECT_NE(Queue(u"Gamma"), "(no queue)");
  // Purging drops the job, so Gamma can be removed in the steps below.
  ASSERT_TRUE(SetPrinterW(printer, 0, nullptr, PRINTER_CONTROL_PURGE));
  ClosePrinter(printer);

  struct Step {
    const char16_t* removed;
    bool result;
    std::int32_t error;
    const char* defaultAfter;
  };
  const Step steps[] = {
      {u"Nobody", false, kPrinterNotInstalled, "Beta"},
      {u"beta", true, kPrinterNoError, "Alpha"},  // the default goes; the first remaining takes its place
      {u"Gamma", true, kPrinterNoError, "Alpha"},
      {u"Alpha", true, kPrinterNoError, "(none)"},  // nothing remains, so there is no default
  };
  for (const Step& step : steps) {
    // The steps run in order on one shared state. An unknown name changes nothing, so Beta stays
    // the default.
    EXPECT_EQ(services_.RemovePrinter(step.removed), step.result) << Utf8(step.removed);
    EXPECT_EQ(services_.GetLastError(), step.error) << Utf8(step.removed);
    EXPECT_EQ(DefaultPrinter(), step.defaultAfter) << Utf8(step.removed);
  }
}

// Any job keeps the queue, a printed job that the printer keeps too. A printed job that it does not keep has
// left the queue, and so has the job of a program killed while it spooled: neither keeps the printer.
TEST_F(PrinterServicesTest, RemovePrinterKeepsAQueueWithAnyJobListed) {
  struct Case {
    const char16_t* printer;
    bool keepsPrinted;
    bool killedWhileSpooling;  // else the job is printed
    bool removed;
  };
  const Case cases[] = {
      {u"Drops printed", false, false, true},
      {u"Keeps printed", true, false, false},
      {u"Printing program killed", false, true, true},
  };
  // The peer's output file goes under C:\plots, which has to exist in the root first.
  fs::create_directories(root() / "c" / "plots");
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.printer));
    // A new printer for each case. keep_printed_jobs makes it retain finished jobs in its listing.
    HANDLE printer = winplat::testing::add_test_printer(c.printer, kFixtureDriver);
    ASSERT_NE(printer, nullptr) << GetLastError();
    if (c.keepsPrinted) ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer)) << GetLastError();
    ClosePrinter(printer);
    // The peer is started with the printer, a size and an output file. It stops itself mid-job,
    // and wait_until_stopped waits for that.
    const pid_t program =
        winplat::testing::start_program(winplat::testing::test_bin_dir() / "spooler_peer_unfinished_job",
                                        {Utf8(c.printer), "4096", "C:\\plots\\plot.plt"});
    ASSERT_TRUE(winplat::testing::wait_until_stopped(program));
    if (c.killedWhileSpooling) {
      winplat::testing::kill_peer(program);
    } else {
      // SIGCONT lets the peer finish and print. finish_peer must report 0.
      kill(program, SIGCONT);
      ASSERT_EQ(winplat::testing::finish_peer(program), 0) << "the program printed its document";
    }
    EXPECT_EQ(services_.RemovePrinter(c.printer), c.removed);
    EXPECT_EQ(services_.GetLastError(), c.removed ? kPrinterNoError : kPrinterHasJobs);
    // Only the printer that keeps printed jobs still lists one, so only it is refused with
    // kPrinterHasJobs and keeps its queue.
    EXPECT_EQ(Queue(c.printer) == "(no queue)", c.removed);
  }
}

// Jobs the spooler cannot list are no empty queue: the removal is told it could not read them.
TEST_F(PrinterServicesTest, JobsTheSpoolerCannotListAreNoEmptyQueue) {
  AddPrinter(u"Hall");
  AddPrinter(u"Office");
  const OpenedPrinter office(u"Office");
  ASSERT_NE(office.get(), nullptr);
  std::u16string document = u"Plot";
  std::u16string output = u"C:\\plot.plt";
  DOC_INFO_1W doc{document.data(), output.data(), nullptr};
  // The office handle stays open for the whole test, so the document it started stays listed until
  // the purge at the end.
  ASSERT_NE(StartDocPrinterW(office.get(), 1, reinterpret_cast<LPBYTE>(&doc)), 0u);

  struct Case {
    const char* what;
    const char16_t* printer;
    bool spoolerStopped;  // after the printer was opened
    bool jobUnreadable;   // the store cannot read the job's record
    QueuedJobs jobs;
  };
  const Case cases[] = {
      {"an empty queue", u"Hall", false, false, QueuedJobs::none},
      {"a job being spooled", u"Office", false, false, QueuedJobs::some},
      {"an empty queue whose spooler stopped", u"Hall", true, false, QueuedJobs::unreadable},
      {"a job the store cannot read", u"Office", false, true, QueuedJobs::unreadable},
  };
  // HasQueuedJobs has three answers. none means an empty queue, and some means a listed job.
  // unreadable covers a spooler stopped after the printer was opened and a job record the store
  // cannot read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenedPrinter printer(c.printer);
    ASSERT_NE(printer.get(), nullptr);
    if (c.spoolerStopped) ASSERT_TRUE(winplat::testing::set_spooler_running(false));
    // The read failure applies to this printer's job records. It is cleared right after the check
    // so that later cases and the purge read normally.
    if (c.jobUnreadable) winplat::spooler::testing::fail_job_reads(c.printer, ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(HasQueuedJobs(printer.get()), c.jobs);
    if (c.jobUnreadable) winplat::spooler::testing::fail_job_reads(c.printer, std::nullopt);
    // The spooler restarts before the next case opens its printer.
    if (c.spoolerStopped) ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  }
  // A null handle is not known to the spooler and reads as unreadable.
  EXPECT_EQ(HasQueuedJobs(nullptr), QueuedJobs::unreadable) << "a handle the spooler does not know";
  ASSERT_TRUE(SetPrinterW(office.get(), 0, nullptr, PRINTER_CONTROL_PURGE));
}

TEST_F(PrinterServicesTest, AUserWithoutADefaultPrinterStillListsAndRemovesPrinters) {
  ASSERT_TRUE(AddFixtureDriver(kModelDriver));
  // Hall's driver is the package's model, so Hall is listed from the package. Office, on the
  // fixture driver, is not.
  AddPrinter(u"Hall", kModelDriver);
  AddPrinter(u"Office");
  // From here on the user has no default, yet listing and removal must still work.
  ForgetDefaultPrinter();
  const std::u16string inf = pellam_test::CopiedPackageInf(kPackageName);
  const Owned<IPrinterList> printers(services_.GetInstalledPrinters(inf.c_str()));
  ASSERT_NE(printers, nullptr) << services_.GetLastError();
  EXPECT_EQ(Names(printers.get()),
            (std::vector<std::string>{"Hall driver Jiv TW 2100 server (none) connection 0 default 0"}));
  EXPECT_TRUE(services_.RemovePrinter(u"Hall")) << services_.GetLastError();
  EXPECT_EQ(services_.GetLastError(), kPrinterNoError);
  // No default existed and Hall was not one, so removing it leaves none.
  EXPECT_EQ(DefaultPrinter(), "(none)") << "the removed printer was not the default";

  // With Office as the default, Hall lists with default 0. Once Hall itself is the default, it
  // lists with 1.
  SetDefaultPrinterW(u"Office");
  AddPrinter(u"Hall", kModelDriver);
  const Owned<IPrinterList> again(services_.GetInstalledPrinters(inf.c_str()));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Names(again.get()),
            (std::vector<std::string>{"Hall driver Jiv TW 2100 server (none) connection 0 default 0"}));
  SetDefaultPrinterW(u"Hall");
  const Owned<IPrinterList> marked(services_.GetInstalledPrinters(inf.c_str()));
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(Names(marked.get()),
            (std::vector<std::string>{"Hall driver Jiv TW 2100 server (none) connection 0 default 1"}));
}

// A stopped spooler is no machine without printers: where an empty spooler lists none, it lists nothing.
TEST_F(PrinterServicesTest, AStoppedSpoolerListsNoPrinters) {
  const std::u16string inf = pellam_test::CopiedPackageInf(kPackageName);
  const Owned<IPrinterList> none(services_.GetInstalledPrinters(inf.c_str()));
  ASSERT_NE(none, nullptr) << services_.GetLastError();
  // A running spooler with no printers gives an empty list, not null.
  EXPECT_EQ(none->GetCount(), 0);
  ASSERT_TRUE(AddFixtureDriver(kModelDriver));
  AddPrinter(u"Hall", kModelDriver);
  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  // A stopped spooler gives null with kPrinterSpoolerFailed, which tells it apart from an empty
  // machine.
  EXPECT_EQ(Owned<IPrinterList>(services_.GetInstalledPrinters(inf.c_str())), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPrinterSpoolerFailed);
  ASSERT_TRUE(winplat::testing::set_spooler_running(true));
}

TEST_F(PrinterServicesTest, ATestPageProgramThatNeverEndsIsLeftAtTheBound) {
  AddPrinter(u"Hall");
  // The root's RUNDLL32.EXE becomes a program that never ends; time runs fast so the bounds come soon.
  const fs::path program = *winplat::map_path(u"C:\\Windows\\System32\\rundll32.exe");
  fs::remove(program);
  fs::create_symlink(winplat::testing::output_dir() / "winplat-idle", program);
  winplat::clock::set_scale(1000);
  services_.PrintTestPage(u"Hall");
  // The page program is left running once its bound has passed, and the call still reports no
  // error.
  EXPECT_EQ(services_.GetLastError(), kPrinterNoError);
  // Ends the idle program that kept running.
  pellam_test::EndRootProcesses();

  fs::remove(program);
  services_.PrintTestPage(u"Hall");
  // With no program at that path nothing starts, so the error is kPrinterTestPageNotStarted.
  EXPECT_EQ(services_.GetLastError(), kPrinterTestPageNotStarted);
}

TEST_F(PrinterServicesTest, APrinterNameWithAQuoteStartsNoTestPage) {
  const std::u16string name = u"Hall\" /x \"";
  // The queue exists under that name, so the refusal comes from the quotes and not from an unknown
  // printer.
  AddPrinter(name);
  services_.PrintTestPage(name.c_str());
  EXPECT_EQ(services_.GetLastError(), kPrinterTestPageNotStarted);
}

// Printer connections as the print providers keep them: server, printer, and the driver in "DsSpooler".
void WriteConnection(const std::u16string& provider, const std::u16string& server, const std::u16string& printer,
                     const std::u16string& driver) {
  // Built from the provider, server and printer names, ending in DsSpooler under the local machine
  // key.
  const std::u16string path = u"SOFTWARE\\MICROSOFT\\Windows NT\\CurrentVersion\\Print\\Providers\\" + provider +
                              u"\\Servers\\" + server + u"\\Printers\\" + printer + u"\\DsSpooler";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size includes the terminating null, as REG_SZ data requires.
  ASSERT_EQ(RegSetValueExW(key, u"driverName", 0, REG_SZ, reinterpret_cast<const BYTE*>(driver.c_str()),
                           static_cast<DWORD>((driver.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(PrinterServicesTest, ConnectionsWhoseDriverIsAnInstalledModelOfThePackage) {
  const std::u16string inf = pellam_test::CopiedPackageInf(kPackageName);
  // Without either provider key: an empty list and 3.
  Owned<IPrinterList> connections(services_.GetPrintersFromPnP(inf.c_str()));
  ASSERT_NE(connections, nullptr);
  EXPECT_EQ(connections->GetCount(), 0);
  EXPECT_EQ(services_.GetLastError(), kPrinterNotAdministrator);

  ASSERT_TRUE(AddFixtureDriver(kModelDriver));
  // The first one listed is a model whose driver is not installed here; then one of another driver.
  WriteConnection(u"LanMan Print Services", u"colour", u"Hall", u"Jiv CW 3600");
  WriteConnection(u"LanMan Print Services", u"office", u"Desk", u"Other Driver");
  // Of the four LanMan connections, only plotserver's Hall has an installed model of the package
  // as its driver. Jiv CW 3600 is not installed, Other Driver is not in the package, and the
  // 110-character name matches nothing.
  WriteConnection(u"LanMan Print Services", u"plotserver", u"Hall", kModelDriver);
  WriteConnection(u"LanMan Print Services", u"plotserver", u"Long", std::u16string(110, u'x'));
  // The second provider is read only when the first cannot be opened.
  WriteConnection(u"Client Side Rendering Print Provider", u"elsewhere", u"Hall", kModelDriver);
  connections.reset(services_.GetPrintersFromPnP(inf.c_str()));
  ASSERT_NE(connections, nullptr) << services_.GetLastError();
  EXPECT_EQ(services_.GetLastError(), kPrinterNoError);
  // The one connection listed has no printer name, server plotserver and connection 1. The second
  // provider's entry is absent because the LanMan key opened.
  EXPECT_EQ(Names(connections.get()),
            (std::vector<std::string>{"(none) driver Jiv TW 2100 server plotserver connection 1 default 0"}));

  // An empty INF path cannot be read, giving null and kPrinterPackageFailed.
  EXPECT_EQ(services_.GetPrintersFromPnP(u""), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPrinterPackageFailed);
}

// The real driver's files, installed from the package as the driver services do.
class RealDriverPrinterTest : public PrinterServicesTest {
 protected:
  void SetUp() override {
    PrinterServicesTest::SetUp();
    const std::u16string inf = pellam_test::CopiedPackageInf(kPackageName);
    CPackageServices packages;
    // Builds the level-6 driver record for model 1 of the package.
    const auto record = packages.BuildDriverInfo(inf.c_str(), 1, 2);
    ASSERT_NE(record, nullptr) << packages.GetLastError();
    // The local array is the record's monitor, data type and previous names only until
    // AddPrinterDriverExW returns within SetUp.
    WCHAR empty[] = u"";
    record->Info().pMonitorName = empty;
    record->Info().pDefaultDataType = empty;
    record->Info().pszzPreviousNames = empty;
    // The driver's files are copied from the package directory, as the flags ask.
    ASSERT_TRUE(AddPrinterDriverExW(nullptr, 6, reinterpret_cast<LPBYTE>(&record->Info()),
                                    APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY))
        << GetLastError();
  }
  // Reads a printer data value into 1024 bytes and trims it to the size the spooler reports. A
  // missing printer, a failed read or a larger value all give an empty vector.
  static std::vector<BYTE> PrinterData(const std::u16string& printer, const std::u16string& value) {
    std::u16string name = printer;
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, nullptr)) return {};
    std::vector<BYTE> data(1024);
    DWORD type = 0;
    DWORD needed = 0;
    std::u16string valueName = value;
    const DWORD read = GetPrinterDataW(handle, valueName.data(), &type, data.data(), 1024, &needed);
    ClosePrinter(handle);
    if (read != ERROR_SUCCESS) return {};
    data.resize(needed);
    return data;
  }
};

TEST_F(RealDriverPrinterTest, TheInitialisationEventReadsTheTagsWhichAreGoneAfterwards) {
  // The event queries the tag's host, a name of the hosts map here whose resolution is refused: the printer
  // counts as offline rather than unknown, and the event keeps its host.
  winplat::seams::fail_host("plotter-hall", 10061);
  // The sixth argument is the language index. 3 here is stored in Language as the bit 1 << 3 =
  // 0x8.
  ASSERT_TRUE(services_.InstallPrinter(u"Hall Plotter", u"", kModelDriver, u"FILE:", u"plotter-hall", 3, 1))
      << services_.GetLastError();
  EXPECT_EQ(services_.GetLastError(), kPrinterNoError);
  EXPECT_EQ(Queue(u"Hall Plotter"), "share (none) port FILE: comment \"\" location \"\" shared 0");
  const std::vector<BYTE> language = PrinterData(u"Hall Plotter", u"Language");
  ASSERT_GE(language.size(), 4u);
  std::int32_t bit = 0;
  std::memcpy(&bit, language.data(), sizeof bit);
  EXPECT_EQ(bit, 0x8) << "German, index 3";
  const std::vector<BYTE> host = PrinterData(u"Hall Plotter", u"DF5A4");
  // The value is UTF-16. It is copied into a zeroed string one character longer, so the text ends
  // in a null even if the data does not.
  std::u16string hostText(host.size() / sizeof(WCHAR) + 1, u'\0');
  if (!host.empty()) std::memcpy(hostText.data(), host.data(), host.size() / sizeof(WCHAR) * sizeof(WCHAR));
  EXPECT_EQ(winplat::to_utf8(hostText.c_str()), "plotter-hall");
}

// On a device port: the print-to-file port would print only to a file the job names, and the test page names
// none. The page goes to the port's file; the printer keeps its printed job, for the test to read it.
TEST_F(RealDriverPrinterTest, TheTestPagePrintsThroughRundll32OnThePrintersPort) {
  ASSERT_TRUE(services_.InstallPrinter(u"Hall Plotter", u"", kModelDriver, u"LPT1:", u"plotter-hall", 4, 1))
      << services_.GetLastError();
  std::u16string name = u"Hall Plotter";
  PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &administer));
  // Needs the all-access handle. Printed jobs stay listed so that the page can be inspected.
  ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer)) << GetLastError();
  services_.PrintTestPage(u"Hall Plotter");
  EXPECT_EQ(services_.GetLastError(), kPrinterNoError);
  DWORD returned = 0;
  // Enumerates from job 0, up to 10 jobs, at level 1, and returned counts them.
  const auto jobs = winplat::spooler::fetch_sized([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return EnumJobsW(printer, 0, 10, 1, data, size, needed, &returned);
  });
  ClosePrinter(printer);
  ASSERT_EQ(returned, 1u);
  const auto& job = *reinterpret_cast<const JOB_INFO_1W*>(jobs.data());
  EXPECT_EQ(Utf8(job.pDocument), "Test Page");
  EXPECT_EQ(job.Status, static_cast<DWORD>(JOB_STATUS_PRINTED));
  std::error_code ec;
  EXPECT_GT(fs::file_size(winplat::spooler::spool_file_path(job.JobId), ec), 0u) << ec.message();
  // The spool file is non-empty and LPT1:'s port file has the same size, so the whole spooled page
  // reached the port.
  EXPECT_EQ(fs::file_size(winplat::spooler::port_file_path(u"LPT1:"), ec),
            fs::file_size(winplat::spooler::spool_file_path(job.JobId), ec))
      << ec.message();

  services_.PrintTestPage(u"Nobody");
  // An unknown printer gets kPrinterNotInstalled.
  EXPECT_EQ(services_.GetLastError(), kPrinterNotInstalled);
}

TEST_F(RealDriverPrinterTest, PrintingDefaultsOpenTheDriversDocumentProperties) {
  ASSERT_TRUE(services_.InstallPrinter(u"Hall Plotter", u"", kModelDriver, u"FILE:", u"plotter-hall", 4, 1))
      << services_.GetLastError();
  // The interface DLL's sheet, and the driver's own document property sheet it shows.
  auto& dialogs = winplat::ui::ModalDriver::instance();
  // Two dialogs are scripted for each round, the interface DLL's sheet and the driver's own, and
  // both must carry the printer's name as caption. The first round cancels and the second
  // confirms, and both report no error.
  for (const bool confirm : {false, true}) {
    for (int sheet = 0; sheet < 2; ++sheet) {
      dialogs.expect_dialog([confirm](winplat::ui::DialogSession& session) {
        EXPECT_EQ(winplat::to_utf8(session.caption()), "Hall Plotter");
        confirm ? session.ok() : session.cancel();
      });
    }
    services_.OpenPrintingDefaults(u"Hall Plotter", nullptr);
    EXPECT_EQ(services_.GetLastError(), kPrinterNoError);
    EXPECT_EQ(dialogs.scripts_left(), 0u) << "both sheets opened";
  }
  // Each error the modal driver collected becomes a failure. reset clears its state for later
  // tests.
  for (const std::string& error : dialogs.errors()) ADD_FAILURE() << error;
  dialogs.reset();

  services_.OpenPrintingDefaults(u"Nobody", nullptr);
  // An unknown printer fails here with kPrinterSpoolerFailed, not the kPrinterNotInstalled that
  // the test page reports.
  EXPECT_EQ(services_.GetLastError(), kPrinterSpoolerFailed);
  winplat::set_user_is_administrator(false);
  services_.OpenPrintingDefaults(u"Hall Plotter", nullptr);
  // A standard user is refused with kPrinterNotAdministrator.
  EXPECT_EQ(services_.GetLastError(), kPrinterNotAdministrator);
}

}  // namespace
