// The removal steps on a machine the setup services installed: the printers and orphan drivers chosen on the
// uninstall window's pages, the confirmation, the removal under its progress page, and the result page; and
// the same removal without pages.

#include "install_steps/uninstall_steps.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/files.h"
#include "install_steps/finish_step.h"
#include "install_steps_test_support.h"
#include "uninstall_window_test_support.h"

namespace install_steps_test {
namespace {

using uninstall_test::Await;
using uninstall_test::ChoiceRows;
using uninstall_test::ListBoxLines;
using uninstall_test::TickRow;

// Fixture that installs the product, opens a removal context over it and runs the removal steps
// one by one, checking the machine and the context afterwards; publishedx86_ and publishedx64_
// keep the published INF paths so that Drivers() and the path checks can find them later.
class RemovalStepsTest : public StepsMachineTest {
 protected:
  // The machine after installations: both packages (by default the single-platform pair; without an x64
  // package the x86 one is multi-platform and stands for both) published, the drivers of `models` for both
  // architectures, and `printers` on the TW 2100; then a removal session over the published packages (the
  // paths the front end stored), on an x64 system whose restart avoidance needs a restart.
  void InstallProduct(const std::vector<std::u16string>& printers,
                      const std::vector<std::int32_t>& models = {velnor_test::kTw2100, velnor_test::kCw3600},
                      const char* x86Package = velnor_test::kPackagex86,
                      const char* x64Package = velnor_test::kPackagex64) {
    {
      // The INF paths of the packages as the distribution holds them, before publishing.
      const std::u16string x86Inf = PackageInf(x86Package);
      // With no x64 package the x86 INF is used for x64 as well, which is how the multi-platform
      // case installs one package for both architectures.
      const std::u16string x64Inf = x64Package ? PackageInf(x64Package) : x86Inf;
      // The installation context lives only inside this block, so it is destroyed before
      // StartRemoval builds the removal context, and two contexts never hold the services at once.
      const auto installation = MakeContext(x86Inf, x64Inf);
      publishedx86_ = Publish(x86Inf);
      publishedx64_ = Publish(x64Inf);
      for (const std::int32_t model : models) {
        InstallDriver(x86Inf, model, kx86);
        InstallDriver(x64Inf, model, kx64);
      }
      // Every printer uses the TW 2100 driver, so any other installed model, by default CW 3600,
      // is left as an orphan driver that the driver page offers.
      for (const std::u16string& printer : printers) AddPrinter(printer, velnor_test::kTw2100Name);
    }
    SetSystem(kx64);
    // An empty x64 path stands for a missing x64 package, so the session then knows only the x86
    // one.
    StartRemoval(publishedx86_, x64Package ? publishedx64_ : u"");
  }

  // A removal session over the packages the INF paths name, what is installed gathered as the diagnosis
  // gathers it.
  void StartRemoval(const std::u16string& x86Inf, const std::u16string& x64Inf) {
    // One session at a time: the services belong to one context.
    context_.reset();
    // The removal context is built over the published INFs, not the source ones, unless a test
    // calls StartRemoval again with other paths.
    context_ = MakeContext(x86Inf, x64Inf);
    // The order matters: system info first, then the mode and language, then the input package,
    // and only then the installed packages, drivers and printers that the list steps and
    // RemoveSelection read.
    ASSERT_TRUE(context_->AcquireSystemInfo());
    context_->m_eSetupMode = context_test::kRemoval;
    context_->m_nLanguage = 4;
    ASSERT_TRUE(context_->AnalyseInputPackage());
    ASSERT_TRUE(context_->AcquireInstalledPackages());
    ASSERT_TRUE(context_->AcquireInstalledDrivers());
    ASSERT_TRUE(context_->AcquireInstalledPrinters());
    // Matches the given INFs to published packages and fills m_pCurrentPackagex86 and
    // m_pCurrentPackagex64, which RemovePackages later removes.
    context_->ResolvePublishedPackages();
    // RemoveSelection restarts the print subsystem only if this strategy is not kNoRestartNeeded,
    // no printer remains, nothing failed and everything was listed.
    context_->m_ePreventRebootStrategy = 3;
    // The steps reach the context through the wizard link when they show pages.
    link_.m_pContext = context_.get();
    // Starts watching from here, so that PrintSubsystemRestarted reports only restarts made by
    // this removal session.
    WatchPrintSubsystemRestarts();
  }

  // The removal without pages, every step as a silent session runs it.
  void RunUnattendedRemoval(std::int32_t uninstallState) {
    // Set before the silent steps run, as a silent session would set it.
    context_->m_bSilent = 1;
    EXPECT_EQ(RunStep<CSilentPrinterListStep>(), kStateNext);
    EXPECT_EQ(RunStep<CSilentDriverListStep>(), kStateNext);
    EXPECT_EQ(RunStep<CSilentConfirmationStep>(), kStateNext);
    // CSilentUninstallStep gives kStateNext when RemoveSelection found something selected and
    // kStateNextUnrecorded when it did not, so each caller passes the state it expects.
    EXPECT_EQ(RunStep<CSilentUninstallStep>(), uninstallState);
    EXPECT_EQ(RunStep<CSilentFinishStep>(), kStateStop);
  }

  std::vector<std::u16string> Drivers(std::int32_t architecture) const {
    // Lists the drivers of one architecture that the published package of that architecture
    // installed.
    return InstalledDrivers(architecture == kx86 ? publishedx86_ : publishedx64_, architecture);
  }

  // No printer, no driver of either architecture and no published package of the product is left.
  void ExpectNothingOfTheProductLeft() const {
    // Every printer is checked here, not only the product's, because the fixture adds no other
    // printer.
    EXPECT_TRUE(Printers().empty());
    EXPECT_TRUE(Drivers(kx86).empty());
    EXPECT_TRUE(Drivers(kx64).empty());
    EXPECT_TRUE(PublishedPackages().empty());
  }

  // The user's way through the removal pages after the choices: confirm, wait for the removal's end, go on.
  static void ConfirmAndWatch(DialogSession& s, std::vector<std::string>* confirmation = nullptr) {
    Await(s, uninstall_test::kTitleConfirmation);
    // The confirmation lines are read before Next, while the page still shows them.
    if (confirmation) *confirmation = ListBoxLines(s, IDC_UNSETUP_CONFIRMATION);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, uninstall_test::kTitleProgress);
    // The test takes the progress page's Cancel button turning enabled as the end of the removal,
    // and then clicks it to go on to the result page.
    s.wait_until([&] { return s.enabled(IDC_UNSETUP_CANCEL); }, "the end of the removal");
    s.click(IDC_UNSETUP_CANCEL);
  }

  // The interactive removal path after the list pages: confirmation, removal, finish.
  void RunRemovalAndFinish(std::int32_t uninstallState) {
    // Used after the list steps have stored their selection; the confirmation step advances and
    // the finish step always stops.
    EXPECT_EQ(RunStep<CUIConfirmationStep>(), kStateNext);
    EXPECT_EQ(RunStep<CUIUninstallStep>(), uninstallState);
    EXPECT_EQ(RunStep<CUIFinishStep>(), kStateStop);
  }

  std::u16string publishedx86_;
  std::u16string publishedx64_;
};

// Ticks everything on both list pages, so the printers go, TW 2100 goes as their driver, CW 3600
// goes as an orphan, and then the packages go too.
TEST_F(RemovalStepsTest, RemovingEveryPrinterAndOrphanRemovesTheDriversAndThePackages) {
  InstallProduct({u"Hall", u"Plotter"});
  std::vector<std::string> confirmation;
  // The script plays the user in the window while the steps below run on this thread; each Await
  // waits until the named page is shown.
  ExpectUninstallUser([&](DialogSession& s) {
    Await(s, uninstall_test::kTitlePrinters);
    // All ticks every row of the current page before Next.
    s.click(IDC_UNSETUP_ALL);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, uninstall_test::kTitleDrivers);
    s.click(IDC_UNSETUP_ALL);
    s.click(IDC_UNSETUP_NEXT);
    ConfirmAndWatch(s, &confirmation);
    Await(s, uninstall_test::kTitleCompleted);
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIPrinterListStep>(), kStateNext);
  // Both printers were chosen, Hall and Plotter.
  EXPECT_EQ(context_->m_pPrintersToRemove->GetCount(), 2);
  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateNext);
  // Only CW 3600 is offered as an orphan; TW 2100 is not on the page because the chosen printers
  // use it, and RemoveDriversOfRemovedPrinters removes it instead.
  EXPECT_EQ(context_->m_pDriversToRemove->GetCount(), 2) << "CW 3600 of both architectures";
  RunRemovalAndFinish(kStateNext);

  // The printers come first and then the drivers, one line per architecture, which is why the same
  // driver line appears twice.
  EXPECT_EQ(confirmation, (std::vector<std::string>{"Hall", "Plotter", "Jiv CW 3600 (unused driver)",
                                                    "Jiv CW 3600 (unused driver)"}));
  ExpectNothingOfTheProductLeft();
  // No printer remains, nothing failed and everything was listed, so RemoveSelection restarted the
  // print subsystem.
  EXPECT_TRUE(PrintSubsystemRestarted());
  // 2 is kEverythingRemoved: nothing of the product remained and RemovePackages succeeded.
  EXPECT_EQ(context_->m_eRemovalResult, 2);
  EXPECT_EQ(context_->m_nFirstRemovalError, 0);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_EQ(context_->m_bSessionIncomplete, 0);
  // Each step writes its own line to the log, the list steps, the removal and the finish alike.
  for (const char16_t* line :
       {u"Printer List Step: SUCCESS", u"Uninstallation: list of drivers to be removed computed",
        u"Uninstallation phase is launched", u"UnInstallation Step: SUCCESS", u"Finish Step: SUCCESS"}) {
    EXPECT_TRUE(Logged(line)) << winplat::to_utf8(line);
  }
}

// Removes Hall only, so Plotter stays in m_remainingPrinters and keeps the TW 2100 driver it
// shares with Hall.
TEST_F(RemovalStepsTest, ADriverSharedWithARemainingPrinterStaysAndNothingRestarts) {
  InstallProduct({u"Hall", u"Plotter"});
  ExpectUninstallUser([&](DialogSession& s) {
    Await(s, uninstall_test::kTitlePrinters);
    const std::vector<std::string> rows = ChoiceRows(s);
    // Rows read as "[tick] printer | driver"; the row is found by its text, not by its position.
    const auto hall = std::find(rows.begin(), rows.end(), "[ ] Hall | Jiv TW 2100");
    ASSERT_NE(hall, rows.end());
    TickRow(s, static_cast<int>(hall - rows.begin()));
    s.click(IDC_UNSETUP_NEXT);
    // No orphan driver ticked.
    Await(s, uninstall_test::kTitleDrivers);
    s.click(IDC_UNSETUP_NEXT);
    ConfirmAndWatch(s);
    Await(s, uninstall_test::kTitleCompleted);
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIPrinterListStep>(), kStateNext);
  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateNext);
  // Leaving every driver unticked stores no list at all, not an empty one.
  EXPECT_EQ(context_->m_pDriversToRemove, nullptr);
  RunRemovalAndFinish(kStateNext);

  // UsedByRemainingPrinter keeps TW 2100 for Plotter, and CW 3600 was never ticked, so both
  // drivers stay on both architectures.
  EXPECT_EQ(Printers(), std::vector<std::u16string>{u"Plotter"});
  const std::vector<std::u16string> both = {u"Jiv CW 3600 7.0", u"Jiv TW 2100 7.0"};
  EXPECT_EQ(Drivers(kx86), both);
  EXPECT_EQ(Drivers(kx64), both);
  // With part of the product left, RemoveProduct skips RemovePackages and both packages stay
  // published.
  EXPECT_EQ(PublishedPackages().size(), 2u);
  EXPECT_FALSE(PrintSubsystemRestarted()) << "a printer remains";
  // 1 is kSomethingRemains.
  EXPECT_EQ(context_->m_eRemovalResult, 1);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_EQ(context_->m_bSessionIncomplete, 1) << "printers and drivers of the product remain";
}

TEST_F(RemovalStepsTest, APrinterWithAQueuedJobFailsTheRemovalAndShowsTheIncompletePage) {
  InstallProduct({u"Hall"});
  std::u16string name = u"Hall";
  // Full access is needed to start a document on the printer.
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &all));
  // The job is still being spooled while the removal runs; on the print-to-file port it names its file.
  std::u16string document = u"Plot";
  std::u16string output = u"C:\\plot.plt";
  DOC_INFO_1W doc{document.data(), output.data(), nullptr};
  // Starts a level 1 document and leaves it open, so that the printer still has a job when the
  // removal tries to delete it.
  ASSERT_NE(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  ExpectUninstallUser([&](DialogSession& s) {
    Await(s, uninstall_test::kTitlePrinters);
    s.click(IDC_UNSETUP_ALL);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, uninstall_test::kTitleDrivers);
    s.click(IDC_UNSETUP_NEXT);
    ConfirmAndWatch(s);
    Await(s, uninstall_test::kTitleIncomplete);
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIPrinterListStep>(), kStateNext);
  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateNext);
  RunRemovalAndFinish(kStateNext);

  // RemovePrinter failed, so Hall went to m_remainingPrinters, and the TW 2100 driver it uses was
  // kept.
  EXPECT_EQ(Printers(), std::vector<std::u16string>{u"Hall"});
  const std::vector<std::u16string> both = {u"Jiv CW 3600 7.0", u"Jiv TW 2100 7.0"};
  EXPECT_EQ(Drivers(kx86), both) << "the printer that stays keeps its drivers";
  EXPECT_EQ(Drivers(kx64), both);
  // NoteRemovalError keeps only the first non-zero code, here the printer's.
  EXPECT_EQ(context_->m_nFirstRemovalError, 21);
  // m_bRemovalFailed turns Report's OnSuccess into OnFailure, which gives the failed outcome and
  // the FAILED log line.
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_TRUE(Logged(u"UnInstallation Step: FAILED"));
  EXPECT_FALSE(PrintSubsystemRestarted()) << "a removal failed";
  EXPECT_EQ(context_->m_eRemovalResult, 1);
  EXPECT_EQ(context_->m_bSessionIncomplete, 1);
  // Closed only after the checks, so the job exists for the whole removal.
  ClosePrinter(printer);
}

// Packages are published but no driver or printer was installed, so there is nothing to choose.
TEST_F(RemovalStepsTest, WithNothingInstalledEveryRemovalStepPassesWithoutAPage) {
  InstallProduct({}, {});
  // With nothing to list, the list steps advance as unrecorded steps and show no page.
  EXPECT_EQ(RunStep<CUIPrinterListStep>(), kStateNextUnrecorded);
  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateNextUnrecorded);
  EXPECT_EQ(RunStep<CUIConfirmationStep>(), kStateNextUnrecorded);
  // RemoveSelection returns false when nothing is selected, yet it still removes the packages
  // because no printer or driver of the product remains.
  EXPECT_EQ(RunStep<CUIUninstallStep>(), kStateNextUnrecorded);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_TRUE(PublishedPackages().empty()) << "nothing else of the product is left, so its packages go";
  // Even so the result is kEverythingRemoved.
  EXPECT_EQ(context_->m_eRemovalResult, 2);
  EXPECT_FALSE(link_.m_bStarted) << "no window was opened";
}

// With only TW 2100 installed there is no orphan driver left to offer.
TEST_F(RemovalStepsTest, WithoutOrphanDriversTheDriverPageIsSkipped) {
  InstallProduct({u"Hall"}, {velnor_test::kTw2100});
  ExpectUninstallUser([&](DialogSession& s) {
    Await(s, uninstall_test::kTitlePrinters);
    s.click(IDC_UNSETUP_ALL);
    s.click(IDC_UNSETUP_NEXT);
    // The script goes straight from the printer page to the confirmation; no driver page appears.
    ConfirmAndWatch(s);
    Await(s, uninstall_test::kTitleCompleted);
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIPrinterListStep>(), kStateNext);
  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateNextUnrecorded);
  RunRemovalAndFinish(kStateNext);

  EXPECT_TRUE(Printers().empty());
  // TW 2100 went as the driver of the removed printer, not as a selection.
  EXPECT_TRUE(Drivers(kx64).empty());
  EXPECT_TRUE(PublishedPackages().empty());
  EXPECT_EQ(context_->m_eRemovalResult, 2);
}

// Starts at the driver page, so no printer is selected, and Hall keeps TW 2100.
TEST_F(RemovalStepsTest, RemovingOnlyOrphanDriversKeepsThePrintersAndNamesEachDriverOnTheProgressPage) {
  InstallProduct({u"Hall"});
  std::vector<std::string> rows;
  ExpectUninstallUser([&](DialogSession& s) {
    Await(s, uninstall_test::kTitleDrivers);
    s.click(IDC_UNSETUP_ALL);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, uninstall_test::kTitleConfirmation);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, uninstall_test::kTitleProgress);
    s.wait_until([&] { return s.enabled(IDC_UNSETUP_CANCEL); }, "the end of the removal");
    // Reads the progress list view row by row, column 1 holding the item and column 2 its status.
    const HWND list = s.item(IDC_UNSETUP_PROGRESS);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
      rows.push_back(winplat::to_utf8(uninstall_test::CellText(list, row, 1) + u" | " +
                                      uninstall_test::CellText(list, row, 2)));
    }
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateNext);
  EXPECT_EQ(RunStep<CUIConfirmationStep>(), kStateNext);
  EXPECT_EQ(RunStep<CUIUninstallStep>(), kStateNext);

  // RemoveSelectedDrivers sets m_pSelectedModel before each driver and refreshes the page, so each
  // selected driver, one per architecture, gets its own row.
  EXPECT_EQ(rows, (std::vector<std::string>{"Jiv CW 3600 (unused driver) | Removed",
                                            "Jiv CW 3600 (unused driver) | Removed"}));
  EXPECT_EQ(Printers(), std::vector<std::u16string>{u"Hall"});
  EXPECT_EQ(Drivers(kx86), std::vector<std::u16string>{u"Jiv TW 2100 7.0"});
  EXPECT_EQ(Drivers(kx64), std::vector<std::u16string>{u"Jiv TW 2100 7.0"});
  EXPECT_FALSE(PrintSubsystemRestarted()) << "a printer of the product is installed";
  // Hall and its driver remain, so RemoveProduct keeps the packages and reports kSomethingRemains.
  EXPECT_EQ(context_->m_eRemovalResult, 1);
  // RemoveSelectedDrivers puts back the model it found at the start, which was null here.
  EXPECT_EQ(context_->m_pSelectedModel, nullptr) << "the removal's naming does not outlive it";
}

TEST_F(RemovalStepsTest, CancelOnThePrinterPageCancelsTheSession) {
  InstallProduct({u"Hall"});
  ExpectUninstallUser([&](DialogSession& s) {
    Await(s, uninstall_test::kTitlePrinters);
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  // Cancel ends the session at once and does not count as a failed step.
  EXPECT_EQ(RunStep<CUIPrinterListStep>(), kStateFinishNow);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeCancelled);
  // A cancelled page stores no selection.
  EXPECT_EQ(context_->m_pPrintersToRemove, nullptr);
  EXPECT_FALSE(Logged(u"Printer List Step: FAILED"));
}

// Back on each list page drops that page's own choice, and leaves the machine untouched.
TEST_F(RemovalStepsTest, BackFromTheListPagesDropsTheChoice) {
  InstallProduct({u"Hall", u"Plotter"});
  ExpectUninstallUser([&](DialogSession& s) {
    Await(s, uninstall_test::kTitlePrinters);
    s.click(IDC_UNSETUP_ALL);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, uninstall_test::kTitleDrivers);
    s.click(IDC_UNSETUP_BACK);
    Await(s, uninstall_test::kTitlePrinters);
    s.click(IDC_UNSETUP_BACK);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIPrinterListStep>(), kStateNext);
  // Plants a driver selection, a copy of the x86 list, to show that Back from the driver page
  // clears whatever selection was there.
  context_->m_pDriversToRemove = new CDriverRecordList(*context_->m_pDriversx86);
  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateBack);
  EXPECT_EQ(context_->m_pDriversToRemove, nullptr);
  EXPECT_NE(context_->m_pPrintersToRemove, nullptr) << "the printer page's choice stays until its own Back";
  // The printer page is run again, as the window's Back leads to it.
  EXPECT_EQ(RunStep<CUIPrinterListStep>(), kStateBack);
  EXPECT_EQ(context_->m_pPrintersToRemove, nullptr);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  // Nothing was removed: Hall and Plotter both remain.
  EXPECT_EQ(Printers().size(), 2u);
}

// The user ticks every orphan, goes back from the confirmation, unticks them all and goes on.
TEST_F(RemovalStepsTest, DriversUntickedAfterComingBackAreNotRemoved) {
  InstallProduct({u"Hall"});
  ExpectUninstallUser([&](DialogSession& s) {
    Await(s, uninstall_test::kTitleDrivers);
    s.click(IDC_UNSETUP_ALL);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, uninstall_test::kTitleConfirmation);
    s.click(IDC_UNSETUP_BACK);
    Await(s, uninstall_test::kTitleDrivers);
    s.click(IDC_UNSETUP_NONE);
    s.click(IDC_UNSETUP_NEXT);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateNext);
  EXPECT_EQ(RunStep<CUIConfirmationStep>(), kStateBack);
  // The driver step runs again after Back and replaces the earlier choice.
  EXPECT_EQ(RunStep<CUIDriverListStep>(), kStateNext);
  EXPECT_EQ(context_->m_pDriversToRemove, nullptr) << "nothing ticked is nothing chosen";
  // With neither printers nor drivers selected, the confirmation and the removal pass unrecorded.
  EXPECT_EQ(RunStep<CUIConfirmationStep>(), kStateNextUnrecorded);
  EXPECT_EQ(RunStep<CUIUninstallStep>(), kStateNextUnrecorded);
  // Both x64 drivers remain, TW 2100 and CW 3600.
  EXPECT_EQ(Drivers(kx64).size(), 2u);
}

TEST_F(RemovalStepsTest, AnUnattendedRemovalTakesEveryPrinterAndOrphanWithoutPages) {
  InstallProduct({u"Hall", u"Plotter"});
  // The silent list steps select every printer and every orphan driver, so the whole product goes.
  RunUnattendedRemoval(kStateNext);

  ExpectNothingOfTheProductLeft();
  EXPECT_TRUE(PrintSubsystemRestarted());
  EXPECT_EQ(context_->m_eRemovalResult, 2);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_EQ(context_->m_bSessionIncomplete, 0);
  EXPECT_TRUE(Logged(u"UnInstallation Step: SUCCESS"));
  EXPECT_FALSE(link_.m_bStarted) << "no window was opened";
}

// The packages named as the distribution holds them stand for the packages published from them.
TEST_F(RemovalStepsTest, ARemovalGivenTheSourcePackagesRemovesThePublishedOnes) {
  InstallProduct({u"Hall"});
  // Rebuilds the session over the source INFs; ResolvePublishedPackages must map them to the
  // published paths for RemovePackages to find them.
  StartRemoval(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  // Windows paths compare case-blind.
  EXPECT_EQ(winplat::fold_case(context_->m_pCurrentPackagex86->m_strPublishedInfPath),
            winplat::fold_case(publishedx86_));
  EXPECT_EQ(winplat::fold_case(context_->m_pCurrentPackagex64->m_strPublishedInfPath),
            winplat::fold_case(publishedx64_));
  RunUnattendedRemoval(kStateNext);

  ExpectNothingOfTheProductLeft();
  EXPECT_EQ(context_->m_eRemovalResult, 2);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_EQ(context_->m_bSessionIncomplete, 0);
}

// Holds the x64 published INF open, so that its package cannot be removed while the rest goes.
TEST_F(RemovalStepsTest, APackageThatStaysPublishedFailsTheRemoval) {
  InstallProduct({u"Hall"});
  // The x64 package's published INF is held open without delete sharing while the removal runs.
  const HANDLE held = CreateFileW(publishedx64_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  // Printers were selected, so the silent removal step still gives kStateNext even though it
  // fails.
  RunUnattendedRemoval(kStateNext);
  // Closed only after the removal, so the hold lasts the whole removal.
  CloseHandle(held);

  EXPECT_TRUE(Printers().empty());
  // The x86 package went; the held x64 one stays.
  EXPECT_EQ(PublishedPackages().size(), 1u);
  // RemovePackages returned false, so RemoveProduct reports kSomethingRemains.
  EXPECT_EQ(context_->m_eRemovalResult, 1);
  // The first error noted is the package's own m_nErrorCode.
  EXPECT_EQ(context_->m_nFirstRemovalError, 35);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_EQ(context_->m_bSessionIncomplete, 1);
  EXPECT_TRUE(Logged(u"UnInstallation Step: FAILED"));
}

TEST_F(RemovalStepsTest, AMultiPlatformPackageRemovesEachDriverOnce) {
  // With no x64 package, one multi-platform INF serves both architectures.
  InstallProduct({u"Hall"}, {velnor_test::kTw2100}, velnor_test::kPackageMulti, nullptr);
  // The local and the additional package are the same object, so SamePackage makes RemoveDriver
  // remove each driver through one package only.
  ASSERT_EQ(context_->m_pLocalPackage, context_->m_pAdditionalPackage);
  context_->m_bSilent = 1;

  EXPECT_EQ(RunStep<CSilentPrinterListStep>(), kStateNext);
  // TW 2100 is the only driver and Hall uses it, so there is no orphan to select.
  EXPECT_EQ(RunStep<CSilentDriverListStep>(), kStateNextUnrecorded);
  EXPECT_EQ(RunStep<CSilentConfirmationStep>(), kStateNext);
  EXPECT_EQ(RunStep<CSilentUninstallStep>(), kStateNext);

  ExpectNothingOfTheProductLeft();
  // No error was noted, though each driver was offered to a package that covers both
  // architectures.
  EXPECT_EQ(context_->m_nFirstRemovalError, 0);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_EQ(context_->m_eRemovalResult, 2);
}

TEST_F(RemovalStepsTest, AnUnattendedRemovalOfNothingSelectsNothingAndEndsComplete) {
  InstallProduct({}, {});
  context_->m_bSilent = 1;

  // Silent steps with nothing installed advance unrecorded, as the page steps do.
  EXPECT_EQ(RunStep<CSilentPrinterListStep>(), kStateNextUnrecorded);
  EXPECT_EQ(RunStep<CSilentDriverListStep>(), kStateNextUnrecorded);
  EXPECT_EQ(RunStep<CSilentConfirmationStep>(), kStateNextUnrecorded);
  EXPECT_EQ(RunStep<CSilentUninstallStep>(), kStateNextUnrecorded);
  EXPECT_EQ(RunStep<CSilentFinishStep>(), kStateStop);

  EXPECT_EQ(context_->m_pPrintersToRemove, nullptr);
  EXPECT_EQ(context_->m_pDriversToRemove, nullptr);
  // RemoveSelection still removes the packages when nothing was selected and nothing of the
  // product remains.
  EXPECT_TRUE(PublishedPackages().empty()) << "what a silent installation published goes";
  EXPECT_EQ(context_->m_bSessionIncomplete, 0);
}

// A removal whose listing of the product's printers, drivers or packages failed (the spooler stopped while it
// looked) cannot tell that nothing of the product is left: it removes what it listed but keeps the packages, and ends
// as a failed removal with the session incomplete, so that the uninstaller stays for the next; the error
// tells a spooler still stopped.
struct UnlistedRemovalCase {
  // The name shown for the case and used to build its test name.
  const char* what;
  bool printersUnlisted = false;
  bool driversUnlisted = false;
  bool packagesUnlisted = false;
  bool spoolerStaysStopped = false;
  // Non-zero cases expect failure, an incomplete session and both packages kept.
  std::int32_t removalError = 0;  // 0: the removal is complete
};

// Lets the test framework print a case by its name instead of its bytes.
void PrintTo(const UnlistedRemovalCase& c, std::ostream* out) { *out << c.what; }

class UnlistedRemovalTest : public RemovalStepsTest, public ::testing::WithParamInterface<UnlistedRemovalCase> {};

// Runs each listing with the spooler stopped, so that it fails, before the silent removal starts.
TEST_P(UnlistedRemovalTest, RemovesThePackagesOnlyWhenEverythingWasListed) {
  const UnlistedRemovalCase& c = GetParam();
  InstallProduct({u"Hall"});
  // The restart witness depends on the spooler: it goes first.
  winplat::services::declare_service({u"RestartWitness", u"Restart witness", {u"Spooler"}, false});
  // Stops the spooler so that the listings chosen by the case fail.
  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  if (c.printersUnlisted) {
    EXPECT_FALSE(context_->AcquireInstalledPrinters());
  }
  if (c.driversUnlisted) {
    EXPECT_FALSE(context_->AcquireInstalledDrivers());
  }
  if (c.packagesUnlisted) {
    // A package listing without its reference package fails; the list of the earlier listing stays.
    CPackage* const local = std::exchange(context_->m_pLocalPackage, nullptr);
    EXPECT_FALSE(context_->AcquireInstalledPackages());
    context_->m_pLocalPackage = local;
  }
  if (c.spoolerStaysStopped) {
    // Stops the spooler from starting, so GetSpoolerStatus still reports it stopped during the
    // removal and NoteUnlistedInstallation picks kSetupErrorSpoolerStopped.
    ASSERT_TRUE(winplat::services::set_service_faults(u"Spooler", {.start_error = ERROR_ACCESS_DENIED}));
  } else {
    // In the other cases the spooler runs again, so only the listing failed.
    ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  }
  context_->m_bSilent = 1;
  // The states these steps return are not checked; only the end result is.
  RunStep<CSilentPrinterListStep>();
  RunStep<CSilentDriverListStep>();
  RunStep<CSilentConfirmationStep>();
  RunStep<CSilentUninstallStep>();
  EXPECT_EQ(RunStep<CSilentFinishStep>(), kStateStop);
  if (c.spoolerStaysStopped) {
    // Clears the fault and starts the spooler again, so that later tests find a working spooler.
    ASSERT_TRUE(winplat::services::set_service_faults(u"Spooler", {}));
    ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  }

  // The spooler-stopped case expects a different code from the other unlisted cases, because
  // NoteUnlistedInstallation picks its error from the spooler status.
  EXPECT_EQ(context_->m_nFirstRemovalError, c.removalError);
  if (c.removalError == 0) {
    ExpectNothingOfTheProductLeft();
    EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
    EXPECT_EQ(context_->m_bSessionIncomplete, 0);
    return;
  }
  // Both packages were kept.
  EXPECT_EQ(PublishedPackages().size(), 2u);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_EQ(context_->m_bSessionIncomplete, 1);
  EXPECT_TRUE(Logged(u"UnInstallation Step: FAILED"));
  // What was not listed was not removed; a listed printer was.
  EXPECT_EQ(Printers().size(), c.printersUnlisted ? 1u : 0u);
  if (c.driversUnlisted) {
    // With the driver listing failed, no driver was removed from either architecture.
    EXPECT_EQ(Drivers(kx86).size(), 2u);
    EXPECT_EQ(Drivers(kx64).size(), 2u);
  } else if (c.printersUnlisted) {
    // The unused driver went, the printer's stays for it.
    EXPECT_EQ(Drivers(kx64), std::vector<std::u16string>{u"Jiv TW 2100 7.0"});
  } else {
    // The whole x64 list went: TW 2100 with Hall, CW 3600 as an orphan.
    EXPECT_TRUE(Drivers(kx64).empty());
  }
}

// Each case runs once, from everything listed to both listings failing with the spooler kept
// stopped.
INSTANTIATE_TEST_SUITE_P(Listings, UnlistedRemovalTest,
                         ::testing::Values(UnlistedRemovalCase{.what = "everything listed"},
                                           UnlistedRemovalCase{.what = "printers unlisted",
                                                               .printersUnlisted = true,
                                                               .removalError = 35},
                                           UnlistedRemovalCase{.what = "drivers unlisted",
                                                               .driversUnlisted = true,
                                                               .removalError = 35},
                                           UnlistedRemovalCase{.what = "packages unlisted",
                                                               .packagesUnlisted = true,
                                                               .removalError = 35},
                                           UnlistedRemovalCase{.what = "both unlisted, the spooler stopped",
                                                               .printersUnlisted = true,
                                                               .driversUnlisted = true,
                                                               .spoolerStaysStopped = true,
                                                               .removalError = 12}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so each
                           // other character becomes '_'; for example "both unlisted, the spooler
                           // stopped" becomes "both_unlisted__the_spooler_stopped".
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// A removal whose listing of the packages failed keeps them and does not restart the print subsystem for
// printers it may not know; the error shown is the printer's own refusal when there is one, which the user
// can act on.
struct PartlyListedRemovalCase {
  const char* what;
  bool jobWaiting = false;
  // The code expected in both m_nFirstRemovalError and m_nErrorCode.
  std::int32_t removalError = 0;
};

void PrintTo(const PartlyListedRemovalCase& c, std::ostream* out) { *out << c.what; }

class PartlyListedRemovalTest : public RemovalStepsTest,
                                public ::testing::WithParamInterface<PartlyListedRemovalCase> {};

// The package listing fails in every case, so the removal cannot end complete.
TEST_P(PartlyListedRemovalTest, ShowsTheMostSpecificErrorAndRestartsNothing) {
  const PartlyListedRemovalCase& c = GetParam();
  InstallProduct({u"Hall"});
  // A package listing without its reference package fails; the list of the earlier listing stays.
  CPackage* const local = std::exchange(context_->m_pLocalPackage, nullptr);
  ASSERT_FALSE(context_->AcquireInstalledPackages());
  context_->m_pLocalPackage = local;
  std::u16string name = u"Hall";
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &all));
  // A waiting job makes Hall's removal fail before the listing's error is noted.
  if (c.jobWaiting) {
    // The job is still being spooled while the removal runs; on the print-to-file port it names its file.
    std::u16string document = u"Plot";
    std::u16string output = u"C:\\plot.plt";
    DOC_INFO_1W doc{document.data(), output.data(), nullptr};
    // Left open, so Hall still has a job while it is removed.
    ASSERT_NE(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  }
  context_->m_bSilent = 1;
  RunStep<CSilentPrinterListStep>();
  RunStep<CSilentDriverListStep>();
  RunStep<CSilentConfirmationStep>();
  RunStep<CSilentUninstallStep>();
  // Closed only after the removal, so the job exists for the whole removal.
  ClosePrinter(printer);

  EXPECT_EQ(context_->m_nFirstRemovalError, c.removalError);
  // NoteUnlistedInstallation copies the first removal error into m_nErrorCode, so a printer's
  // earlier refusal wins over the listing's code.
  EXPECT_EQ(context_->m_nErrorCode, c.removalError);
  // Hall stays only when its job stopped the removal.
  EXPECT_EQ(Printers().size(), c.jobWaiting ? 1u : 0u);
  EXPECT_EQ(PublishedPackages().size(), 2u);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  // In neither case was the print subsystem restarted, even where every printer went, because
  // RemoveSelection skips the restart when a listing failed.
  EXPECT_FALSE(PrintSubsystemRestarted());
}

// Covers a removal that met no printer error and one where Hall's job refused first.
INSTANTIATE_TEST_SUITE_P(Removals, PartlyListedRemovalTest,
                         ::testing::Values(PartlyListedRemovalCase{.what = "every printer removed", .removalError = 35},
                                           PartlyListedRemovalCase{.what = "a printer with a job waiting",
                                                                   .jobWaiting = true,
                                                                   .removalError = 21}),
                         [](const auto& info) {
                           // Same naming as above: "a printer with a job waiting" becomes
                           // "a_printer_with_a_job_waiting".
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace install_steps_test
