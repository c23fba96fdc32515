// The port recommendation step over the real port services: the recommendation that lets an express
// installation pass without its page, the pages of a custom installation and of a printer whose model the
// package lacks, ports of the user's own through the custom port dialog, and what Back gives up.

#include "address_steps/tavrel_step.h"

#include "address_steps_test_support.h"
#include "base/seams.h"
#include "custom_port/custom_port_ids.h"
#include "install_window/views.h"
#include "testing/test_printers.h"

namespace address_steps_test {
namespace {

// Drives CUITavrelStep over a fixture that maps a test host name to a loopback address and leaves
// the context as the printer-address step does. Each test sets the installation type and the
// printer connection, scripts the wizard and any custom port dialog, and runs the step. It then
// checks the selected model, the recommended, chosen and custom port records, m_ePortChoice, the
// queued drivers and the "Tavrel Step: " lines. kProposedLine is the single line that a successful
// recommendation writes in the first test.
constexpr char16_t kProposedLine[] = u"Tavrel Step: a valid port is proposed";

class TavrelStepTest : public AddressStepsTest {
 protected:
  void SetUp() override {
    AddressStepsTest::SetUp();
    winplat::seams::map_host("plotter-a.test", {"127.0.0.2"});
    // As the printer-address step leaves it: a typed printer, the ports to prepare.
    context_->m_eAddressSource = 2;
    // 0 is no choice yet. The tests below expect 1 after the recommendation is taken, 2 after a
    // port is picked from the list or made in the custom dialog, and 0 again after Back.
    context_->m_ePortChoice = 0;
  }
};

// One row: the installation type, the model id that the connection reports, the script (none when
// no page may appear) and the expected state code.
struct RecommendationCase {
  const char* what;
  std::int32_t installationType;
  std::int32_t printerModel;  // the model id the printer reported
  Script user;                // null: no page
  std::int32_t stateCode;
};

// Only the express row with a model the package has passes without a page, ending in
// kStateNextUnrecorded; the other two rows show a page and end in kStateNext. All three end with
// the same recommendation, model and x64 driver.
TEST_F(TavrelStepTest, TheRecommendationSkipsTheExpressPageOnly) {
  const RecommendationCase cases[] = {
      {"express", 1, velnor_test::kTw2100, nullptr, kStateNextUnrecorded},
      {"custom",
       2,
       velnor_test::kTw2100,
       [](DialogSession& s) {
         WaitVisible(s, IDC_WIZ_PORT_RECOMMENDED);
         EXPECT_TRUE(s.checked(IDC_WIZ_PORT_RECOMMENDED)) << "the recommendation preselected";
         s.click(IDC_WIZ_NEXT);
       },
       kStateNext},
      {"express, a model the package lacks",
       1,
       25,
       [](DialogSession& s) {
         WaitVisible(s, IDC_WIZ_LIST);
         // RowOfModel finds the row that shows the given name; picking it is what enables Next.
         s.choose_list_item(IDC_WIZ_LIST, RowOfModel(s, velnor_test::kTw2100Name));
         WaitShownAgain(s, [&] { return s.enabled(IDC_WIZ_NEXT); }, "the model taken");
         s.click(IDC_WIZ_NEXT);
       },
       kStateNext},
  };
  for (const RecommendationCase& c : cases) {
    SCOPED_TRACE(c.what);
    EndWizard();
    ClearLog();
    context_->m_eInstallationType = c.installationType;
    // Reset for each case, because a successful run leaves it at 1.
    context_->m_ePortChoice = 0;
    PrinterConnection(kPrinterHost, c.printerModel);
    if (c.user) ExpectUser(c.user);
    const auto step = RunStep<CUITavrelStep>(*context_);

    EXPECT_EQ(step->m_nStateCode, c.stateCode);
    // The wizard link is started only for rows that have a script.
    EXPECT_EQ(link_.m_bStarted, c.user ? 1 : 0);
    EXPECT_EQ(context_->m_pSelectedModel, LocalModel(velnor_test::kTw2100));
    ASSERT_NE(context_->m_pRecommendedPort, nullptr);
    EXPECT_EQ(context_->m_pChosenPort, context_->m_pRecommendedPort);
    EXPECT_EQ(context_->m_pRecommendedPort->m_strHostAddress, kPrinterHost);
    // m_bListed 0 marks a record that does not come from the installed-port list.
    EXPECT_EQ(context_->m_pRecommendedPort->m_bListed, 0) << "a port to create";
    EXPECT_EQ(context_->m_ePortChoice, 1);
    EXPECT_EQ(context_->m_nErrorCode, 0);
    EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
    // The machine is x64: its driver is queued for the model.
    EXPECT_EQ(context_->m_pDriverToInstallx86, nullptr);
    ASSERT_NE(context_->m_pDriverToInstallx64, nullptr);
    EXPECT_EQ(context_->m_pDriverToInstallx64->m_eArchitecture, CDriverRecord::kx64);
    EXPECT_EQ(context_->m_pDriverToInstallx64->m_pModel, LocalModel(velnor_test::kTw2100));
    EXPECT_EQ(LinesStartingWith(u"Tavrel Step: "), std::vector<std::u16string>{kProposedLine});
    // The queued x64 driver is freed and the slot nulled, so the next case checks a fresh one.
    delete context_->m_pDriverToInstallx64;
    context_->m_pDriverToInstallx64 = nullptr;
  }
}

TEST_F(TavrelStepTest, APickedModelWithoutAPrinterPrintsToFile) {
  // Address source 3 with no printer connection: once a model is picked, the step chooses the
  // installed FILE: port and uses that same record as the recommendation.
  context_->m_eAddressSource = 3;
  ExpectUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_LIST);
    s.choose_list_item(IDC_WIZ_LIST, RowOfModel(s, velnor_test::kCw3600Name));
    WaitShownAgain(s, [&] { return s.enabled(IDC_WIZ_NEXT); }, "the model taken");
    s.click(IDC_WIZ_NEXT);
  });
  const auto step = RunStep<CUITavrelStep>(*context_);
  EXPECT_EQ(step->m_nStateCode, kStateNext);
  EXPECT_EQ(context_->m_pSelectedModel, LocalModel(velnor_test::kCw3600));
  ASSERT_NE(context_->m_pChosenPort, nullptr);
  EXPECT_EQ(context_->m_pChosenPort->m_strPortName, u"FILE:");
  EXPECT_EQ(context_->m_pChosenPort->m_bListed, 1) << "the installed port";
  EXPECT_EQ(context_->m_pRecommendedPort, context_->m_pChosenPort);
}

// Taking the connectivity option offers the installed ports. The first one becomes the chosen
// port, which is the same record as the head of m_pPrintPorts, while the recommendation keeps its
// own record.
TEST_F(TavrelStepTest, AnInstalledPortPickedFromTheListIsChosen) {
  context_->m_eInstallationType = 2;
  PrinterConnection(kPrinterHost, velnor_test::kTw2100);
  std::u16string picked;
  ExpectUser([&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_PORT_CONNECTIVITY);
    s.click(IDC_WIZ_PORT_CONNECTIVITY);
    WaitShownAgain(s, [&] { return s.visible(IDC_WIZ_PORTS); }, "the installed ports offered");
    s.choose(IDC_WIZ_PORTS, 0);
    picked = s.text(IDC_WIZ_PORTS);
    WaitShownAgain(s, [&] { return s.enabled(IDC_WIZ_NEXT); }, "the port taken");
    s.click(IDC_WIZ_NEXT);
  });
  const auto step = RunStep<CUITavrelStep>(*context_);
  EXPECT_EQ(step->m_nStateCode, kStateNext);
  EXPECT_EQ(context_->m_ePortChoice, 2);
  ASSERT_NE(context_->m_pChosenPort, nullptr);
  EXPECT_EQ(context_->m_pChosenPort, context_->m_pPrintPorts->MoveFirst()) << "the entry of the installed ports";
  EXPECT_EQ(context_->m_pChosenPort->m_strPortName, picked);
  EXPECT_NE(context_->m_pRecommendedPort, context_->m_pChosenPort) << "the recommendation stays as it was";
}

// One row: the dialog's port type index, the port type the record must get, and the name to type.
struct CustomPortCase {
  const char* what;
  int typeIndex;  // in the dialog's drop-down: Local, LPR, Standard TCP/IP
  std::int32_t portType;
  std::u16string name;  // typed; empty: the name the dialog proposes
};

TEST_F(TavrelStepTest, APortOfTheUsersOwnBecomesTheChosenPort) {
  const CustomPortCase cases[] = {
      {"Local", 0, kPortTypeLocal, u"MYPORT"},
      {"LPR", 1, kPortTypeLpr, u""},
      {"Standard TCP/IP", 2, kPortTypeTcpIp, u"MYTCPIP"},
  };
  for (const CustomPortCase& c : cases) {
    SCOPED_TRACE(c.what);
    EndWizard();
    context_->m_eInstallationType = 2;
    context_->m_ePortChoice = 0;
    PrinterConnection(kPrinterHost, velnor_test::kTw2100);

    // The wizard script sets views before it opens the custom port dialog, and the dialog script
    // reads IsBusy through it.
    CViews* views = nullptr;
    std::u16string answeredName;
    std::u16string answeredAddress;
    driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
      // Each answer of the dialog is taken once the step shows the page again (the window is no longer busy).
      const auto taken = [&](const std::function<bool()>& done, const char* what) {
        // Waiting for the window to stop being busy as well ensures that the step has finished
        // taking one answer before the next one is given.
        s.wait_until([&] { return done() && !views->IsBusy(); }, what);
      };
      taken([&] { return context_->m_pCustomPort != nullptr; }, "the custom port made");
      // The dialog starts on the Local type, so only the LPR and TCP/IP rows change the type.
      if (c.typeIndex != 0) {
        s.choose(IDC_CUSTOM_PORT_TYPE, c.typeIndex);
        taken([&] { return context_->m_pCustomPort->m_ePortType == c.portType; }, "the type taken");
        // The printer's own address, which the user cannot change.
        answeredAddress = s.text(IDC_CUSTOM_PORT_ADDRESS);
      }
      // With an empty name the dialog's proposal stays; either way, the text in the box is the
      // name the port must get.
      if (!c.name.empty()) s.type(IDC_CUSTOM_PORT_NAME, c.name);
      answeredName = s.text(IDC_CUSTOM_PORT_NAME);
      s.ok();
      s.wait_until_ended();
    });
    ExpectUser([&](DialogSession& s) {
      views = &Views(s);
      WaitVisible(s, IDC_WIZ_PORT_CONNECTIVITY);
      s.click(IDC_WIZ_PORT_CONNECTIVITY);
      WaitShownAgain(s, [&] { return s.visible(IDC_WIZ_MORE); }, "the installed ports offered");
      s.click(IDC_WIZ_MORE);  // returns once the dialog ended
      // The port box shows the custom port's name once the step has taken the dialog's result.
      WaitShownAgain(s, [&] { return s.text(IDC_WIZ_PORTS) == answeredName; }, "the port shown");
      s.click(IDC_WIZ_NEXT);
    });
    const auto step = RunStep<CUITavrelStep>(*context_);

    EXPECT_EQ(step->m_nStateCode, kStateNext);
    ASSERT_NE(context_->m_pCustomPort, nullptr);
    EXPECT_EQ(context_->m_pChosenPort, context_->m_pCustomPort);
    const CPortRecord& port = *context_->m_pCustomPort;
    EXPECT_FALSE(answeredName.empty());
    EXPECT_EQ(port.m_strPortName, answeredName);
    EXPECT_EQ(port.m_ePortType, c.portType);
    // An error code of 0 means that the name was free. Neither created nor listed: the port exists
    // only as the context's own record so far.
    EXPECT_EQ(port.m_nErrorCode, 0) << "a free name";
    EXPECT_EQ(port.m_bCreated, 0);
    EXPECT_EQ(port.m_bListed, 0) << "the context's own record";
    // Only LPR and Standard TCP/IP ports carry the printer's address, so a local port has none to
    // check.
    if (c.portType != kPortTypeLocal) {
      EXPECT_EQ(answeredAddress, kPrinterHost);
      EXPECT_EQ(port.m_strIpAddress, answeredAddress);
      EXPECT_EQ(port.m_strHostAddress, kPrinterHost) << "the services' port for the printer";
    }
    EXPECT_EQ(context_->m_ePortChoice, 2);
  }
}

struct BackCase {
  const char* what;
  bool listed;  // the recommendation is an installed port
};

// Back gives up the recommendation whether it came from the installed list or is a port still to
// be made. The choice, the model, every port pointer and both driver slots end null, and the
// listed record stays intact.
TEST_F(TavrelStepTest, BackGivesUpTheChoicesAndFreesOnlyAPortStillToBeMade) {
  // An extra installed port, PLOT1:, is added and the monitors and ports are acquired, so the
  // listed case can point at a real entry of m_pPrintPorts.
  ASSERT_TRUE(winplat::testing::add_test_port(u"PLOT1:"));
  ASSERT_TRUE(context_->AcquireMonitors());
  ASSERT_TRUE(context_->AcquirePrintPorts());
  for (const BackCase& c : {BackCase{"listed", true}, BackCase{"new", false}}) {
    SCOPED_TRACE(c.what);
    EndWizard();
    ClearLog();
    // A custom installation whose ports were prepared and recommended on an earlier visit.
    context_->m_eInstallationType = 2;
    context_->m_ePortChoice = 1;
    context_->m_pSelectedModel = LocalModel(velnor_test::kTw2100);
    PrinterConnection(kPrinterHost, velnor_test::kTw2100);
    CPortRecord* installed =
        context_->m_pPrintPorts->FindIf([](const CPortRecord& port) { return port.m_strPortName == u"PLOT1:"; });
    ASSERT_NE(installed, nullptr);
    if (c.listed) {
      context_->m_pRecommendedPort = installed;
    } else {
      context_->m_pRecommendedPort = new CPortRecord;
      context_->m_pRecommendedPort->m_strPortName = u"IP_127.0.0.2";
    }
    context_->m_pChosenPort = context_->m_pRecommendedPort;
    // A custom port and both driver records are allocated, so Back has something of every kind to
    // give up.
    context_->m_pCustomPort = new CPortRecord;
    context_->m_pDriverToInstallx86 = new CDriverRecord;
    context_->m_pDriverToInstallx64 = new CDriverRecord;
    ExpectUser([](DialogSession& s) {
      WaitVisible(s, IDC_WIZ_PORT_RECOMMENDED);
      s.click(IDC_WIZ_BACK);
    });
    const auto step = RunStep<CUITavrelStep>(*context_);

    EXPECT_EQ(step->m_nStateCode, kStateBack);
    // Backing out still counts as a succeeded outcome, and no "Tavrel Step: " line is written.
    EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
    EXPECT_EQ(context_->m_ePortChoice, 0);
    EXPECT_EQ(context_->m_pSelectedModel, nullptr);
    EXPECT_EQ(context_->m_pChosenPort, nullptr);
    EXPECT_EQ(context_->m_pRecommendedPort, nullptr);
    EXPECT_EQ(context_->m_pCustomPort, nullptr);
    EXPECT_EQ(context_->m_pDriverToInstallx86, nullptr);
    EXPECT_EQ(context_->m_pDriverToInstallx64, nullptr);
    // The installed port stays listed (the sanitiser tells a port freed twice or never).
    EXPECT_EQ(installed->m_strPortName, u"PLOT1:");
    EXPECT_TRUE(LinesStartingWith(u"Tavrel Step: ").empty());
  }
}

}  // namespace
}  // namespace address_steps_test
