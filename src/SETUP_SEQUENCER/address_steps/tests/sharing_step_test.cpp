// The sharing step over the real printer services: the names it proposes (a free one for a model installed
// already), a name in use refused with the error dialog and the page kept, sharing with a share name, the
// driver of the other architecture for the clients, and a step reached without a model.

#include "address_steps/sharing_step.h"

#include <algorithm>

#include "address_steps/queued_driver.h"
#include "address_steps_test_support.h"
#include "steps/license_step.h"

namespace address_steps_test {
namespace {

// Drives the sharing page of CUISharingStep through scripted dialog sessions. The fixture first
// leaves the context as the port step would: the TW2100 model is selected, the printer host is
// connected, and a new port record named kPortName is both recommended and chosen. Each test
// scripts the user with ExpectUser, runs the step with RunStep, and then checks the state code,
// the printer record in m_pPrinterToInstall, the x86 and x64 driver slots and the "Sharing Step: "
// log lines. Looping tests close the wizard and clear the log between cases.
constexpr char16_t kPortName[] = u"IP_127.0.0.2";

// SetUp runs the base setup and then PreparePortChoice, so every test starts on a context that is
// ready for the sharing page.
class SharingStepTest : public AddressStepsTest {
 protected:
  void SetUp() override {
    AddressStepsTest::SetUp();
    PreparePortChoice();
  }

  // As the port step leaves the context, but for the machine's driver, which it queues too.
  void PreparePortChoice() {
    // The driver checks below compare m_pModel with this pointer, so they check identity rather
    // than equal contents.
    context_->m_pSelectedModel = LocalModel(velnor_test::kTw2100);
    PrinterConnection(kPrinterHost, velnor_test::kTw2100);
    // m_pChosenPort is set to the same pointer below, as the port step leaves it when its
    // recommendation is taken.
    context_->m_pRecommendedPort = new CPortRecord;
    context_->m_pRecommendedPort->m_strPortName = kPortName;
    context_->m_pChosenPort = context_->m_pRecommendedPort;
  }
};

// One row of the proposed-name table: the installation type set on the context, whether a printer
// of the model is added before the run, the user script, and whether an x86 client driver and
// sharing are expected afterwards.
struct NameCase {
  const char* what;
  std::int32_t installationType;
  bool modelInstalled;  // a printer of the model exists
  Script user;          // reads the proposed name into `shown`
  bool otherArchitecture;
  bool shared;
};

TEST_F(SharingStepTest, TheProposedNamesAndTheClientsDriver) {
  std::u16string shown;
  std::u16string shownShare;
  // The shared tail of every script: it keeps the name the page proposed in shown and then presses
  // Next, so the printer name can be checked against what the user saw.
  const auto accept = [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    shown = s.text(IDC_WIZ_EDIT);
    s.click(IDC_WIZ_NEXT);
  };
  // Rows with type 1 are the express ones and rows with type 2 the custom ones; only the custom
  // rows touch the check box and the sharing choice.
  const NameCase cases[] = {
      {"express", 1, false, accept, true, false},
      {"custom, both architectures cleared", 2, false,
       [&](DialogSession& s) {
         // In a custom installation the option starts checked; clearing it is what leaves
         // m_pDriverToInstallx86 null (otherArchitecture false).
         WaitVisible(s, IDC_WIZ_CHECK);
         EXPECT_TRUE(s.checked(IDC_WIZ_CHECK));
         s.click(IDC_WIZ_CHECK);
         // The script waits until the page shows the effect of the click before it reads or clicks
         // anything further.
         WaitShownAgain(s, [&] { return !s.checked(IDC_WIZ_CHECK); }, "the option taken");
         accept(s);
       },
       false, false},
      {"custom, shared", 2, false,
       [&](DialogSession& s) {
         WaitVisible(s, IDC_WIZ_SHARE_YES);
         s.click(IDC_WIZ_SHARE_YES);
         WaitShownAgain(s, [&] { return s.checked(IDC_WIZ_SHARE_YES); }, "sharing taken");
         // The share name is read only after sharing is taken, because it is what the printer
         // record must carry in m_strShareName.
         shownShare = s.text(IDC_WIZ_SHARE_NAME);
         accept(s);
       },
       true, true},
      // Last: the printer it puts in place stays.
      {"model installed already", 1, true, accept, true, false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens a new wizard, so the previous case's wizard is ended and the log is cleared;
    // the log check then sees only this run's line.
    EndWizard();
    ClearLog();
    context_->m_eInstallationType = c.installationType;
    // An x64 driver and a printer named after the model make the model's own name taken, so the
    // page must propose a different, non-empty name.
    if (c.modelInstalled) {
      InstallDriver(PackageInf(velnor_test::kPackagex64), velnor_test::kTw2100, context_test::kx64);
      AddPrinter(velnor_test::kTw2100Name, velnor_test::kTw2100Name);
    }
    ExpectUser(c.user);
    const auto step = RunStep<CUISharingStep>(*context_);

    EXPECT_EQ(step->m_nStateCode, kStateNext);
    EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
    // ASSERT rather than EXPECT, because the record is dereferenced on the next line.
    ASSERT_NE(context_->m_pPrinterToInstall, nullptr);
    const CPrinterRecord& printer = *context_->m_pPrinterToInstall;
    EXPECT_EQ(printer.m_strDriverName, velnor_test::kTw2100Name);
    EXPECT_EQ(printer.m_strPrinterName, shown) << "the name the page proposed";
    if (c.modelInstalled) {
      EXPECT_NE(shown, velnor_test::kTw2100Name) << "the services' free name";
      EXPECT_FALSE(shown.empty());
    } else {
      EXPECT_EQ(shown, velnor_test::kTw2100Name);
    }
    EXPECT_EQ(printer.m_nLanguage, 4);
    EXPECT_EQ(printer.m_strHost, kPrinterHost);
    EXPECT_EQ(printer.m_strPortName, kPortName);
    // m_bShared is an integer flag: it is 1 only for the row that took sharing.
    EXPECT_EQ(printer.m_bShared, c.shared ? 1 : 0);
    if (c.shared) {
      EXPECT_EQ(printer.m_strShareName, shownShare);
      EXPECT_FALSE(shownShare.empty());
    }
    // The local package is the x64 one: the clients' driver is the x86 one.
    if (c.otherArchitecture) {
      // Express rows and the shared row leave an x86 driver queued, with the x86 tag and the same
      // model pointer as the selection.
      ASSERT_NE(context_->m_pDriverToInstallx86, nullptr);
      EXPECT_EQ(context_->m_pDriverToInstallx86->m_eArchitecture, CDriverRecord::kx86);
      EXPECT_EQ(context_->m_pDriverToInstallx86->m_pModel, context_->m_pSelectedModel);
    } else {
      EXPECT_EQ(context_->m_pDriverToInstallx86, nullptr);
    }
    // The fixture never queues the machine's driver, and the step does not fill the x64 slot
    // either.
    EXPECT_EQ(context_->m_pDriverToInstallx64, nullptr) << "the port step's";
    EXPECT_EQ(LinesStartingWith(u"Sharing Step: "), std::vector<std::u16string>{u"Sharing Step: SUCCESS"});
    // The step's x86 record is freed and the slot nulled, so the next case starts empty and the
    // null check in the else branch stays meaningful.
    delete context_->m_pDriverToInstallx86;
    context_->m_pDriverToInstallx86 = nullptr;
  }
}

// For each machine architecture and package layout (an x86/x64 pair, or one multi-platform
// package), the test rebuilds the context, queues the machine's driver as the port step would, and
// checks that the step adds the driver of the other architecture.
TEST_F(SharingStepTest, TheClientsDriverIsOfTheArchitectureOtherThanTheMachines) {
  struct Case {
    const char* what;
    std::int32_t machine;
    const char* x86;
    const char* x64;  // null: none
    std::int32_t clients;
  };
  const Case cases[] = {
      {"a pair on x64", context_test::kx64, velnor_test::kPackagex86, velnor_test::kPackagex64, CDriverRecord::kx86},
      {"a pair on x86", context_test::kx86, velnor_test::kPackagex86, velnor_test::kPackagex64, CDriverRecord::kx64},
      {"multi-platform on x64", context_test::kx64, velnor_test::kPackageMulti, nullptr, CDriverRecord::kx86},
      {"multi-platform on x86", context_test::kx86, velnor_test::kPackageMulti, nullptr, CDriverRecord::kx64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndWizard();
    // The old context is dropped before SetSystem, so the context made next acquires the system
    // information of the simulated machine.
    context_.reset();
    SetSystem(c.machine);
    context_ = InstallContext(c.x86, c.x64);
    ASSERT_TRUE(context_->AcquireSystemInfo());
    ASSERT_TRUE(context_->AnalyseInputPackage());
    context_->m_eInstallationType = 1;
    PreparePortChoice();
    // QueueDriver fills the slot of the machine's architecture; its pointer is kept below to prove
    // that the step leaves it untouched.
    QueueDriver(*context_, c.machine);
    // These are references to the slots themselves, picked by architecture; for example, on x64
    // machines is the x64 slot and clients is the x86 slot. The checks after the run therefore see
    // what the step wrote.
    CDriverRecord*& machines = c.machine == CDriverRecord::kx86 ? context_->m_pDriverToInstallx86
                                                                 : context_->m_pDriverToInstallx64;
    CDriverRecord*& clients = c.machine == CDriverRecord::kx86 ? context_->m_pDriverToInstallx64
                                                                : context_->m_pDriverToInstallx86;
    const CDriverRecord* queuedByThePortStep = machines;
    ExpectUser([](DialogSession& s) {
      WaitVisible(s, IDC_WIZ_EDIT);
      s.click(IDC_WIZ_NEXT);
    });

    EXPECT_EQ(RunStep<CUISharingStep>(*context_)->m_nStateCode, kStateNext);
    EXPECT_EQ(machines, queuedByThePortStep) << "the machine's driver stays as the port step queued it";
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(clients->m_eArchitecture, c.clients);
    EXPECT_EQ(clients->m_pModel, context_->m_pSelectedModel);
  }
}

TEST_F(SharingStepTest, AVisitAfterBackOffersBothArchitecturesAgain) {
  // The option cleared, then Back and Next again: the new step queues the clients' driver, and the box says so.
  context_->m_eInstallationType = 2;
  bool offeredAgain = false;
  ExpectUser([&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_CHECK);
    s.click(IDC_WIZ_CHECK);
    WaitShownAgain(s, [&] { return !s.checked(IDC_WIZ_CHECK); }, "the option taken");
    s.click(IDC_WIZ_BACK);
    WaitShownAgain(s, [&] { return s.visible(IDC_WIZ_AGREEMENT); }, "the page before");
    s.click(IDC_WIZ_NEXT);
    WaitShownAgain(s, [&] { return s.visible(IDC_WIZ_CHECK); }, "the sharing page again");
    offeredAgain = s.checked(IDC_WIZ_CHECK);
    s.click(IDC_WIZ_NEXT);
  });
  // Three runs share one script: the sharing step ends with Back, the license step with Next, and
  // a new sharing step with Next. The option cleared on the first visit must not survive into the
  // second.
  EXPECT_EQ(RunStep<CUISharingStep>(*context_)->m_nStateCode, kStateBack);
  EXPECT_EQ(RunStep<CUILicenseStep>(*context_)->m_nStateCode, kStateNext);
  EXPECT_EQ(RunStep<CUISharingStep>(*context_)->m_nStateCode, kStateNext);
  EXPECT_TRUE(offeredAgain);
  ASSERT_NE(context_->m_pDriverToInstallx86, nullptr);
  EXPECT_EQ(context_->m_pDriverToInstallx86->m_eArchitecture, CDriverRecord::kx86);
}

TEST_F(SharingStepTest, ANameInUseIsRefusedAndThePageKept) {
  // An x64 driver and a printer called Plotter are put in place, so the name the script types is
  // already in use.
  InstallDriver(PackageInf(velnor_test::kPackagex64), velnor_test::kTw2100, context_test::kx64);
  AddPrinter(u"Plotter", velnor_test::kTw2100Name);
  std::vector<std::vector<std::u16string>> errors;
  // ExpectErrorDialog gathers the texts of each error dialog shown; exactly one dialog naming the
  // refused name is expected.
  ExpectErrorDialog(errors);
  ExpectUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    s.type(IDC_WIZ_EDIT, u"Plotter");
    s.click(IDC_WIZ_NEXT);
    // After the refusal the page stays; the script waits for Next to be usable again before it
    // types another name.
    WaitShownAgain(s, [&] { return s.enabled(IDC_WIZ_NEXT); }, "the page kept");
    s.type(IDC_WIZ_EDIT, u"Office plotter");
    s.click(IDC_WIZ_NEXT);
  });
  const auto step = RunStep<CUISharingStep>(*context_);

  EXPECT_EQ(step->m_nStateCode, kStateNext);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(std::any_of(errors[0].begin(), errors[0].end(),
                          [](const std::u16string& text) { return text.find(u"Plotter") != std::u16string::npos; }))
      << "the refused name is named";
  EXPECT_EQ(context_->m_pPrinterToInstall->m_strPrinterName, u"Office plotter");
  // The refusal leaves no error code on the context.
  EXPECT_EQ(context_->m_nErrorCode, 0);
}

// Pressing Back at once must leave neither a printer record nor a client driver behind, and must
// write no "Sharing Step: " line.
TEST_F(SharingStepTest, BackFreesThePrinterToInstall) {
  ExpectUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    s.click(IDC_WIZ_BACK);
  });
  const auto step = RunStep<CUISharingStep>(*context_);
  EXPECT_EQ(step->m_nStateCode, kStateBack);
  EXPECT_EQ(context_->m_pPrinterToInstall, nullptr);
  EXPECT_EQ(context_->m_pDriverToInstallx86, nullptr);
  EXPECT_TRUE(LinesStartingWith(u"Sharing Step: ").empty());
}

TEST_F(SharingStepTest, WithoutAModelTheStepFailsWithoutItsPage) {
  // With no model the step fails before its page opens. The state stays undecided, the wizard link
  // is never started, and a FAILED line is logged.
  context_->m_pSelectedModel = nullptr;
  const auto step = RunStep<CUISharingStep>(*context_);
  EXPECT_EQ(step->m_nStateCode, kStateUndecided);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_EQ(link_.m_bStarted, 0);
  EXPECT_EQ(LinesStartingWith(u"Sharing Step: "), std::vector<std::u16string>{u"Sharing Step: FAILED"});
}

}  // namespace
}  // namespace address_steps_test
