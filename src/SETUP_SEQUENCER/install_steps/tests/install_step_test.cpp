// The install step on the setup machine: what it installs, reuses and cleans up, and the progress page it
// refreshes after each action, read as the user sees it (action text and progress bar) at every refresh.

#include "install_steps/install_step.h"

#include <algorithm>

#include "install_steps_test_support.h"
#include "port_services.h"
#include "ui/commctrl.h"

namespace install_steps_test {
namespace {

constexpr char16_t kPortName[] = u"PLOTTER_HALL";
constexpr char16_t kPrinterName[] = u"Hall plotter";

// What the progress page showed at one refresh: the action code its text follows and the bar's position.
struct Shown {
  std::int32_t action;
  std::int32_t percent;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << "{" << shown.action << ", " << shown.percent << "}";
}

// Records every position the progress bar is given, with the context's action at that moment (the session's
// thread waits for the refresh meanwhile).
class ProgressWatch {
 public:
  static void Start(DialogSession& s, const CSetupContext* context) {
    context_ = context;
    shown_.clear();
    const HWND bar = s.item(IDC_WIZ_PROGRESS);
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  static std::vector<Shown> Seen() { return shown_; }

 private:
  static LRESULT CALLBACK Proc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == PBM_SETPOS) shown_.push_back({context_->m_nCurrentAction, static_cast<std::int32_t>(wparam)});
    return CallWindowProcW(previous_, bar, message, wparam, lparam);
  }

  static inline const CSetupContext* context_ = nullptr;
  static inline WNDPROC previous_ = nullptr;
  static inline std::vector<Shown> shown_;
};

class InstallStepTest : public StepsMachineTest {
 protected:
  // A context over the input packages, analysed for an installation; the machine is set up afterwards.
  void StartSession(const std::u16string& x86Inf, const std::u16string& x64Inf) {
    context_ = MakeAnalysedContext(x86Inf, x64Inf);
    context_->m_nLanguage = 4;
    link_.m_pContext = context_.get();
  }

  // What the diagnosis and the dialogue steps learn and leave before the install step.
  void PrepareInstallation(std::int32_t installationType) {
    ASSERT_TRUE(context_->AcquireInstalledPackages());
    ASSERT_TRUE(context_->AcquireInstalledDrivers());
    ASSERT_TRUE(context_->AcquireInstalledPrinters());
    ASSERT_TRUE(context_->AcquirePrintPorts());
    ASSERT_TRUE(context_->AnalyseUpgradeScenario());
    context_->m_eInstallationType = installationType;
    context_->m_ePreventRebootStrategy = 1;
  }

  // The printer "Hall plotter" on the TW 2100 driver of both architectures, on the port `port`.
  void ChooseTw2100Printer(CPortRecord* port) {
    context_->m_pChosenPort = port;
    context_->m_pDriverToInstallx86 = new CDriverRecord;
    context_->m_pDriverToInstallx86->m_eArchitecture = kx86;
    context_->m_pDriverToInstallx86->m_pModel = ModelOf(*context_->m_pCurrentPackagex86, kx86, velnor_test::kTw2100);
    context_->m_pDriverToInstallx64 = new CDriverRecord;
    context_->m_pDriverToInstallx64->m_eArchitecture = kx64;
    context_->m_pDriverToInstallx64->m_pModel = ModelOf(*context_->m_pCurrentPackagex64, kx64, velnor_test::kTw2100);
    context_->m_pPrinterToInstall = new CPrinterRecord;
    context_->m_pPrinterToInstall->m_strPrinterName = kPrinterName;
    context_->m_pPrinterToInstall->m_strDriverName = velnor_test::kTw2100Name;
    context_->m_pPrinterToInstall->m_strPortName = kPortName;
    context_->m_pPrinterToInstall->m_strHost = u"plotter-hall";
    context_->m_pPrinterToInstall->m_nLanguage = 4;
  }

  // A new Standard TCP/IP port for the printer, owned by the context as its recommendation.
  CPortRecord* NewPort() {
    auto* port = new CPortRecord;
    port->m_strPortName = kPortName;
    port->m_ePortType = kPortTypeTcpIp;
    port->m_strHostAddress = u"plotter-hall";
    port->m_strQueueName = u"jivprint";
    port->m_strIpAddress = u"127.0.0.5";
    port->m_bByteCounting = 1;
    context_->m_pRecommendedPort = port;
    return port;
  }

  // The interactive step after the user passed the mode page; answers its state code and what its progress
  // page showed.
  std::int32_t RunInteractively(std::vector<Shown>& shown) {
    ExpectInstallUser([this](DialogSession& s) {
      ProgressWatch::Start(s, context_.get());
      WaitVisible(s, IDC_WIZ_CHOICE1);
      s.click(IDC_WIZ_NEXT);
      s.wait_until_ended();
    });
    EXPECT_EQ(ShowWizardPage(link_, kStepInstallationMode, false), kStateNext);
    const std::int32_t state = RunStep<CUIInstallStep>();
    EndWizard();
    shown = ProgressWatch::Seen();
    return state;
  }

  static bool Published(const std::u16string& inf) {
    const std::vector<std::u16string> published = PublishedPackages();
    return std::any_of(published.begin(), published.end(),
                       [&](const std::u16string& path) { return SamePath(path, inf); });
  }
};

TEST_F(InstallStepTest, AnExpressInstallationPublishesCreatesAndInstallsUnderItsProgressPage) {
  StartSession(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  PrepareInstallation(1);
  ChooseTw2100Printer(NewPort());

  std::vector<Shown> shown;
  EXPECT_EQ(RunInteractively(shown), kStateNext);

  // Packages 5 % each, no restart, no upgrade, port, drivers, printer, then 5 % per architecture for the
  // clean-up of an empty package list, and the end.
  const std::vector<Shown> expected = {{1, 0},  {1, 5},   {1, 5},   {1, 10},  {7, 10},  {3, 10},
                                       {5, 10}, {11, 10}, {11, 15}, {11, 20}, {12, 100}};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_TRUE(Logged(u"Installation Step: SUCCESS"));
  EXPECT_TRUE(PortExists(kPortName));
  const std::vector<std::u16string> printers = Printers();
  EXPECT_NE(std::find(printers.begin(), printers.end(), kPrinterName), printers.end());
  EXPECT_EQ(InstalledDrivers(context_->m_pCurrentPackagex86->m_strSourceInfPath, kx86),
            std::vector<std::u16string>{u"Jiv TW 2100 7.0"});
  EXPECT_EQ(InstalledDrivers(context_->m_pCurrentPackagex64->m_strSourceInfPath, kx64),
            std::vector<std::u16string>{u"Jiv TW 2100 7.0"});
  EXPECT_TRUE(Published(context_->m_pCurrentPackagex86->m_strPublishedInfPath));
  EXPECT_TRUE(Published(context_->m_pCurrentPackagex64->m_strPublishedInfPath));
  EXPECT_TRUE(context_->m_pPrinterToInstall->m_bInstalled);
  EXPECT_TRUE(context_->m_pDriverToInstallx86->m_bInstalled);
}

TEST_F(InstallStepTest, AnUpgradeOfThreeDriversSharesItsPartAndSetsUpNoPrinter) {
  StartSession(StepsPackageInf("three_x86"), StepsPackageInf("three_x64"));
  const std::u16string olderInf = StepsPackageInf("three_x64_older");
  const std::u16string olderPublished = Publish(olderInf);
  for (const std::int32_t model : {velnor_test::kTw2100, kTw2200, velnor_test::kCw3600}) {
    InstallDriver(olderInf, model, kx64);
  }
  // Only drivers that printers use make an upgrade on the system's own side.
  AddPrinter(u"Hall", velnor_test::kTw2100Name);
  PrepareInstallation(3);
  ASSERT_EQ(context_->m_eUpgradeScenariox64, 2);
  ASSERT_EQ(context_->m_pDriversx64->GetCount(), 3);
  ChooseTw2100Printer(NewPort());
  WatchPrintSubsystemRestarts();

  std::vector<Shown> shown;
  EXPECT_EQ(RunInteractively(shown), kStateNext);

  // The restart's 20 %, then 20 / 3 = 6 % per re-installed driver, and one published package to clean up.
  const std::vector<Shown> expected = {{1, 0},  {1, 5},  {1, 5},   {1, 10},  {1, 30},  {2, 30},  {2, 36},
                                       {2, 42}, {2, 48}, {11, 48}, {11, 53}, {11, 58}, {12, 100}};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(PrintSubsystemRestarted());
  EXPECT_EQ(InstalledDrivers(context_->m_pCurrentPackagex64->m_strSourceInfPath, kx64),
            (std::vector<std::u16string>{u"Jiv CW 3600 7.0", u"Jiv TW 2100 7.0", u"Jiv TW 2200 7.0"}));
  EXPECT_FALSE(Published(olderPublished)) << "the older package is cleaned up";
  EXPECT_FALSE(PortExists(kPortName));
  EXPECT_EQ(Printers(), std::vector<std::u16string>{u"Hall"});
  EXPECT_FALSE(context_->m_pDriverToInstallx86->m_bInstalled);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
}

TEST_F(InstallStepTest, AnEqualPackageIsReusedAnExistingPortServesAndSixPackagesLeaveNoCleanUpShare) {
  StartSession(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  const std::u16string equal = Publish(context_->m_pCurrentPackagex86->m_strSourceInfPath);
  std::vector<std::u16string> older = {Publish(PackageInf(velnor_test::kPackagex64Older)),
                                       Publish(StepsPackageInf("three_x64_older"))};
  for (const char* name : {"x64_6002", "x64_6003", "x64_6004", "x64_6005"})
    older.push_back(Publish(StepsPackageInf(name)));
  IPortServices* ports = SetupServicesRoot()->GetIPortServices();
  ASSERT_TRUE(ports->InstallPrintPort(kPortName, 1, u"plotter-hall", u"jivprint", u"127.0.0.5", 1));
  PrepareInstallation(1);
  ASSERT_EQ(context_->m_pInstalledPackages->GetCount(), 7);
  CPortRecord* existing =
      context_->m_pPrintPorts->FindIf([](const CPortRecord& port) { return port.m_strPortName == kPortName; });
  ASSERT_NE(existing, nullptr);
  ChooseTw2100Printer(existing);

  std::vector<Shown> shown;
  EXPECT_EQ(RunInteractively(shown), kStateNext);

  // 5 / 7 is 0: the clean-up shows its action, then the end.
  const std::vector<Shown> expected = {{1, 0}, {1, 5}, {1, 5}, {1, 10}, {7, 10}, {3, 10}, {5, 10}, {11, 10}, {12, 100}};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(SamePath(context_->m_pCurrentPackagex86->m_strPublishedInfPath, equal)) << "reused, not published again";
  EXPECT_FALSE(context_->m_pCurrentPackagex86->m_bPublished);
  for (const std::u16string& inf : older) EXPECT_FALSE(Published(inf)) << winplat::to_utf8(inf);
  EXPECT_TRUE(Published(equal));
  const std::vector<std::u16string> printers = Printers();
  EXPECT_NE(std::find(printers.begin(), printers.end(), kPrinterName), printers.end());
  EXPECT_EQ(context_->m_nErrorCode, 0);
}

TEST_F(InstallStepTest, AFailingActionStopsTheInteractiveStepWithItsErrorAndNoCleanUp) {
  StartSession(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  const std::u16string older = Publish(PackageInf(velnor_test::kPackagex64Older));
  PrepareInstallation(1);
  // No port chosen: the port action fails after the packages.
  ChooseTw2100Printer(nullptr);

  std::vector<Shown> shown;
  EXPECT_EQ(RunInteractively(shown), kStateUndecided);

  const std::vector<Shown> expected = {{1, 0}, {1, 5}, {1, 5}, {1, 10}, {7, 10}};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_TRUE(Logged(u"Installation Step: FAILED"));
  EXPECT_TRUE(Published(older)) << "nothing is cleaned up after a failure";
  EXPECT_TRUE(Printers().empty());
}

class SilentInstallStepTest : public InstallStepTest {
 protected:
  std::int32_t RunSilently() {
    context_->m_bSilent = 1;
    return RunStep<CSilentInstallStep>();
  }
};

TEST_F(SilentInstallStepTest, WithoutAChosenPortOnlyThePackagesArePublished) {
  StartSession(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  const std::u16string older = Publish(PackageInf(velnor_test::kPackagex64Older));
  PrepareInstallation(1);
  ChooseTw2100Printer(nullptr);

  EXPECT_EQ(RunSilently(), kStateNext);

  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_TRUE(Logged(u"Installation Step: SUCCESS"));
  EXPECT_TRUE(Published(context_->m_pCurrentPackagex86->m_strPublishedInfPath));
  EXPECT_TRUE(Published(context_->m_pCurrentPackagex64->m_strPublishedInfPath));
  EXPECT_FALSE(Published(older));
  EXPECT_TRUE(InstalledDrivers(context_->m_pCurrentPackagex64->m_strSourceInfPath, kx64).empty());
  EXPECT_TRUE(Printers().empty());
  EXPECT_EQ(context_->m_nProgress, 100);
}

TEST_F(SilentInstallStepTest, WithAChosenPortThePrinterIsSetUp) {
  StartSession(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  PrepareInstallation(1);
  ChooseTw2100Printer(NewPort());

  EXPECT_EQ(RunSilently(), kStateNext);

  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_TRUE(PortExists(kPortName));
  const std::vector<std::u16string> printers = Printers();
  EXPECT_NE(std::find(printers.begin(), printers.end(), kPrinterName), printers.end());
}

TEST_F(SilentInstallStepTest, AFailingPackageFailsTheStepBeforeAnyCleanUp) {
  StartSession(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  const std::u16string older = Publish(PackageInf(velnor_test::kPackagex64Older));
  PrepareInstallation(1);
  // The x64 package's INF goes after its analysis: publishing it fails.
  const auto inf = winplat::map_path(context_->m_pCurrentPackagex64->m_strSourceInfPath);
  ASSERT_TRUE(inf.has_value());
  std::filesystem::remove(*inf);

  EXPECT_EQ(RunSilently(), kStateUndecided);

  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_EQ(context_->m_nErrorCode, 35);
  EXPECT_TRUE(Logged(u"Installation Step: FAILED"));
  EXPECT_TRUE(Published(older));
}

}  // namespace
}  // namespace install_steps_test
