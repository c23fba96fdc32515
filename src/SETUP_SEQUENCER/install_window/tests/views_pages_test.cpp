// The install pages as a user sees them: which controls show, the captions of the three buttons, the title
// and the texts of the page's own controls; each page asked for by the step that shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "install_window_fixture.h"

namespace install_window_test {
namespace {

// Every control of the template a page may show.
constexpr int kControls[] = {IDC_WIZ_CANCEL,     IDC_WIZ_AGREEMENT,  IDC_WIZ_BACK,       IDC_WIZ_NEXT,
                             IDC_WIZ_CHOICE1,    IDC_WIZ_CHOICE2,    IDC_WIZ_CHOICE3,    IDC_WIZ_PROGRESS,
                             IDC_WIZ_REFRESH,    IDC_WIZ_HELP,       IDC_WIZ_NOT_IN_LIST, IDC_WIZ_LIST,
                             IDC_WIZ_EDIT,       IDC_WIZ_NO_PRINTER, IDC_WIZ_SUMMARY,    IDC_WIZ_NAME_LABEL,
                             IDC_WIZ_SHARE_QUESTION, IDC_WIZ_SHARE_YES, IDC_WIZ_SHARE_NO, IDC_WIZ_FINISH1,
                             IDC_WIZ_FINISH2,    IDC_WIZ_TEST_PAGE,  IDC_WIZ_FINISH3,    IDC_WIZ_PORT_RECOMMENDED,
                             IDC_WIZ_PORT_CONNECTIVITY, IDC_WIZ_PORT_TEXT, IDC_WIZ_PORTS, IDC_WIZ_MORE,
                             IDC_WIZ_WEB_LINK,   IDC_WIZ_CHECK,      IDC_WIZ_SHARE_LABEL, IDC_WIZ_SHARE_NAME};

// Used as the expected title of both the ReadyToInstall and the Sharing pages.
constexpr char16_t kStopDrivers[] =
    u"It is highly recommended to stop the drivers' activity and close all the Windows applications before "
    u"proceeding.";

// One row for each page: setup prepares the context, stepKind is what Ask passes, and page is the
// page id the window is expected to report.
struct PageCase {
  const char* name;
  std::int32_t page;
  std::int32_t stepKind;
  // Gets the fixture so that a case can call its public set-up helpers, such as Models and
  // PrinterToInstall.
  std::function<void(InstallWindowTest&, CSetupContext&)> setup;
  std::set<int> visible;
  std::u16string back, next, cancel;  // captions of the shown buttons ("" hidden)
  bool nextEnabled;
  std::u16string title;
  std::map<int, std::u16string> texts;  // texts of the page's own controls
  std::u16string heading;               // the body's heading (a text id, translated when drawn)
  int bodyLines;                        // the body's line count; -1: as the page before left it
};

// Filled by the script on the wizard thread; pageId starts at -1, so if the script never runs, the
// page check fails rather than matching by chance.
struct Seen {
  std::set<int> visible;
  std::u16string back, next, cancel;
  bool nextEnabled = false;
  std::u16string title;
  std::map<int, std::u16string> texts;
  std::int32_t pageId = -1;
  std::u16string heading;
  int bodyLines = -1;
};

// Sets the two context values the finish step reads: in the table, outcome 0 with types 3, 1 and 2
// gives the upgrade, express and custom completed pages, and outcomes 1 and 2 give the failed and
// cancelled pages.
void Finish(CSetupContext& context, std::int32_t outcome, std::int32_t type) {
  context.m_eStepOutcome = outcome;
  context.m_eInstallationType = type;
}

const std::vector<PageCase>& Cases() {
  // A function-local static built on the first call; ValuesIn reads it once, and no lambda
  // captures anything, so the cases hold no state between tests.
  static const std::vector<PageCase> cases = {
      {"Licence", kPageLicence, kStepLicence, [](InstallWindowTest&, CSetupContext&) {},
       {IDC_WIZ_AGREEMENT, IDC_WIZ_BACK, IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP}, u" Back", u"I agree", u"Cancel",
       true, u"Read the license agreement carefully and accept to proceed.", {}, u"", 0},
      {"InstallationMode", kPageInstallationMode, kStepInstallationMode,
       [](InstallWindowTest&, CSetupContext& c) {
         c.m_ePreventRebootStrategy = 1;
         c.m_eInstallationType = 2;
       },
       {IDC_WIZ_CHOICE1, IDC_WIZ_CHOICE2, IDC_WIZ_BACK, IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP}, u" Back", u"Next ",
       u"Cancel", true,
       u"Use Express for an easy standard installation. Prefer Custom for an advanced tuning of the installation.",
       {{IDC_WIZ_CHOICE1, u"Express installation"}, {IDC_WIZ_CHOICE2, u"Custom installation"}},
       u"MSG_SETUP_MODE_SELECTION", 1},
      {"UpgradeCompleted", kPageUpgradeCompleted, kStepFinish,
       [](InstallWindowTest&, CSetupContext& c) {
         Finish(c, 0, 3);
         // Handed to the context with new; TearDown clears only the model and port pointers before
         // it resets the context.
         c.m_pInstalledPrinters = new CPrinterRecordList;
         CPrinterRecord printer;
         printer.m_strPrinterName = u"Plotter A";
         // The completed-upgrade page lists each installed printer's name followed by "\r\n" in
         // the agreement control.
         c.m_pInstalledPrinters->Append(printer);
       },
       {IDC_WIZ_AGREEMENT, IDC_WIZ_CANCEL, IDC_WIZ_HELP}, u"", u"", u"Close", true,
       u"The upgrade of the driver completed successfully.", {{IDC_WIZ_AGREEMENT, u"Plotter A\r\n"}},
       u"MSG_SETUP_FINISH_UPGRADE_PROGRESS_DETAIL", 2},
      {"ExpressCompleted", kPageExpressCompleted, kStepFinish,
       [](InstallWindowTest& t, CSetupContext& c) {
         Finish(c, 0, 1);
         // Supplies kPrinterName, which the title quotes.
         t.PrinterToInstall();
       },
       {IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP, IDC_WIZ_FINISH1, IDC_WIZ_FINISH2, IDC_WIZ_TEST_PAGE}, u"",
       u"Install another printer", u"Close", true,
       u"The installation of the printer completed successfully. \"Office plotter\" is now available to print.",
       {{IDC_WIZ_TEST_PAGE, u"Print a test page"}}, u"MSG_SETUP_FINISH_INSTALL_VERIFY", 1},
      {"CustomCompleted", kPageCustomCompleted, kStepFinish,
       [](InstallWindowTest& t, CSetupContext& c) {
         Finish(c, 0, 2);
         t.PrinterToInstall();
         // Index 0 selects the only model, whose name the default-printer check box then shows.
         t.Models({{u"Jiv TW 2100", 1}}, 0);
       },
       {IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP, IDC_WIZ_FINISH1, IDC_WIZ_FINISH2, IDC_WIZ_FINISH3,
        IDC_WIZ_TEST_PAGE, IDC_WIZ_CHECK},
       u"", u"Install another printer", u"Close", true,
       u"The installation of the printer completed successfully. \"Office plotter\" is now available to print.",
       {{IDC_WIZ_CHECK, u"Set \"Jiv TW 2100\" as default printer"}}, u"MSG_SETUP_FINISH_INSTALL_VERIFY", 1},
      {"InstallationFailed", kPageInstallationFailed, kStepFinish,
       [](InstallWindowTest&, CSetupContext& c) { Finish(c, 1, 1); }, {IDC_WIZ_CANCEL, IDC_WIZ_HELP}, u"", u"",
       u"Close", true, u"The Installation Wizard encountered a problem", {},
       u"MSG_SETUP_FINISH_UPGRADE_PROGRESS_DETAIL", 3},
      {"InstallationCancelled", kPageInstallationCancelled, kStepFinish,
       [](InstallWindowTest&, CSetupContext& c) { Finish(c, 2, 1); },
       {IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP}, u"", u" Back", u"Close", true,
       u"The Installation Wizard has been canceled.", {}, u"MSG_SETUP_FINISH_UPGRADE_PROGRESS_DETAIL", 4},
      {"DiscoveredPrinters", kPageDiscoveredPrinters, kStepPrinterAddress,
       [](InstallWindowTest& t, CSetupContext& c) {
         c.m_eAddressSource = 1;
         // One printer is found but none is chosen yet, so Next is expected to be disabled.
         t.DiscoveredPrinters({{u"plotter1.example", u"10.0.0.1", 1}});
       },
       {IDC_WIZ_LIST, IDC_WIZ_REFRESH, IDC_WIZ_NOT_IN_LIST, IDC_WIZ_BACK, IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP},
       u" Back", u"Next ", u"Cancel", false, u"The printers below were detected in your local network.",
       {{IDC_WIZ_NOT_IN_LIST, u"My printer is not in the list"}}, u"MSG_SETUP_DISCOVERY_CHOOSE", 1},
      {"ManualAddress", kPageManualAddress, kStepPrinterAddress,
       [](InstallWindowTest&, CSetupContext& c) { c.m_eAddressSource = 2; },
       {IDC_WIZ_EDIT, IDC_WIZ_CHOICE1, IDC_WIZ_CHOICE3, IDC_WIZ_NOT_IN_LIST, IDC_WIZ_NO_PRINTER, IDC_WIZ_BACK,
        IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP},
       u" Back", u"Next ", u"Cancel", false, u"The appropriate driver model will be installed for your printer.",
       {{IDC_WIZ_CHOICE1, u"Enter the hostname or IP address of the printer:"},
        {IDC_WIZ_CHOICE3, u"There is no printer connected yet.\nSelect the model from a list."},
        {IDC_WIZ_NOT_IN_LIST, u"Retry a detection of printers in your local network"},
        {IDC_WIZ_NO_PRINTER, u"No printer detected."},
        {IDC_WIZ_EDIT, u""}}, u"MSG_SETUP_MANUAL_CONNECT_NETWORK", 1},
      {"PortRecommendation", kPagePortRecommendation, kStepPortRecommendation,
       [](InstallWindowTest& t, CSetupContext& c) {
         c.m_eInstallationType = 1;
         c.m_eAddressSource = 3;
         // No model is selected, so Next stays disabled until the user picks a row.
         t.Models({{u"Jiv TW 2100", 1}, {u"Jiv CW 3600", 3}});
       },
       {IDC_WIZ_LIST, IDC_WIZ_BACK, IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP}, u" Back", u"Next ", u"Cancel", false,
       u"Jiv Tavrel automatically connects you to your printer.", {}, u"MSG_SETUP_CHOOSE_MODEL", 1},
      {"ModelPortRecommendation", kPageModelPortRecommendation, kStepPortRecommendation,
       [](InstallWindowTest& t, CSetupContext& c) {
         c.m_eInstallationType = 2;
         c.m_eAddressSource = 2;
         t.Models({{u"Jiv TW 2100", 1}}, 0);
         // The recommended port's name is what IDC_WIZ_PORT_TEXT is expected to show.
         t.RecommendedPort(u"IP_10.1.2.3");
       },
       {IDC_WIZ_PORT_RECOMMENDED, IDC_WIZ_PORT_CONNECTIVITY, IDC_WIZ_PORT_TEXT, IDC_WIZ_BACK, IDC_WIZ_NEXT,
        IDC_WIZ_CANCEL, IDC_WIZ_HELP},
       u" Back", u"Next ", u"Cancel", true,
       u"Jiv Tavrel helps you connect to the most appropriate print port for your printer and infrastructure.",
       {{IDC_WIZ_PORT_RECOMMENDED, u"Use the port recommended by Jiv Tavrel"},
        {IDC_WIZ_PORT_CONNECTIVITY, u"Use a specific connectivity"},
        {IDC_WIZ_PORT_TEXT, u"IP_10.1.2.3"}}, u"MSG_SETUP_TVR_PRINTER_MODEL", 2},
      {"ReadyToInstall", kPageReadyToInstall, kStepSharing,
       [](InstallWindowTest& t, CSetupContext& c) {
         c.m_eInstallationType = 1;
         t.PrinterToInstall();
       },
       {IDC_WIZ_EDIT, IDC_WIZ_SUMMARY, IDC_WIZ_NAME_LABEL, IDC_WIZ_SHARE_QUESTION, IDC_WIZ_SHARE_YES, IDC_WIZ_SHARE_NO,
        IDC_WIZ_BACK, IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP},
       u" Back", u"Install", u"Cancel", true, kStopDrivers,
       {{IDC_WIZ_EDIT, kPrinterName},
        {IDC_WIZ_SUMMARY, u"Model: Jiv TW 2100\nAddress: plotter.example"},
        {IDC_WIZ_NAME_LABEL, u"Printer name"},
        {IDC_WIZ_SHARE_QUESTION, u"Do you want to share this printer driver with other users?"},
        {IDC_WIZ_SHARE_YES, u"Yes "},
        {IDC_WIZ_SHARE_NO, u"No "}}, u"MSG_SETUP_RTI_READY", 1},
      {"Sharing", kPageSharing, kStepSharing,
       [](InstallWindowTest& t, CSetupContext& c) {
         c.m_eInstallationType = 2;
         // Type 2 differs from ReadyToInstall's type 1 by the share name, the share check box and
         // the summary's extra Port line.
         t.PrinterToInstall();
       },
       {IDC_WIZ_EDIT, IDC_WIZ_SUMMARY, IDC_WIZ_NAME_LABEL, IDC_WIZ_SHARE_QUESTION, IDC_WIZ_SHARE_YES, IDC_WIZ_SHARE_NO,
        IDC_WIZ_SHARE_LABEL, IDC_WIZ_SHARE_NAME, IDC_WIZ_CHECK, IDC_WIZ_BACK, IDC_WIZ_NEXT, IDC_WIZ_CANCEL,
        IDC_WIZ_HELP},
       u" Back", u"Install", u"Cancel", true, kStopDrivers,
       {{IDC_WIZ_SUMMARY, u"Model: Jiv TW 2100\nAddress: plotter.example\nPort: IP_10.1.2.3"},
        {IDC_WIZ_SHARE_LABEL, u"Share name"},
        {IDC_WIZ_CHECK, u"Share for x86 and x64 clients"}}, u"MSG_SETUP_RTI_READY", 1},
      {"InstallationProgress", kPageInstallationProgress, kStepInstallation, [](InstallWindowTest&, CSetupContext&) {},
       {IDC_WIZ_PROGRESS, IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP}, u"", u"Install another printer", u"Close", false,
       u"You cannot interrupt this procedure. The dialog will close automatically when it is completed.", {}, u"", -1},
  };
  return cases;
}

class InstallPagesTest : public InstallWindowTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(InstallPagesTest, ShowsThePageAsItsContentSays) {
  const PageCase& page = GetParam();
  // Runs before Ask, so the window finds the context already filled when it builds the page.
  page.setup(*this, *context_);
  Seen seen;
  // Captures by reference only; both locals outlive the script, because Ask returns only after the
  // window has ended.
  ExpectUser([&seen, &page](DialogSession& s) {
    CViews& window = Window(s);
    for (const int id : kControls) {
      if (s.visible(id)) seen.visible.insert(id);
    }
    // Hidden buttons count as "", so a case states a missing button with an empty caption.
    const auto caption = [&](int id) { return s.visible(id) ? s.text(id) : u""; };
    seen.back = caption(IDC_WIZ_BACK);
    seen.next = caption(IDC_WIZ_NEXT);
    seen.cancel = caption(IDC_WIZ_CANCEL);
    // Read on every page, but compared only where Next is among the visible controls.
    seen.nextEnabled = s.enabled(IDC_WIZ_NEXT);
    seen.title = window.m_panel.m_strTitle;
    seen.pageId = window.m_nPageId;
    for (const auto& [id, text] : page.texts) seen.texts[id] = s.text(id);
    // The first body slot's id is the untranslated text id, which the table compares directly.
    seen.heading = window.m_panel.m_bodySlots[0].id;
    seen.bodyLines = window.m_panel.m_nBodyLineCount;
    s.press_key(VK_ESCAPE);
  });

  EXPECT_EQ(Ask(page.stepKind), 5) << "Escape ends the window without an answer";

  EXPECT_EQ(seen.pageId, page.page);
  EXPECT_EQ(seen.visible, page.visible);
  EXPECT_EQ(utf8(seen.back), utf8(page.back));
  EXPECT_EQ(utf8(seen.next), utf8(page.next));
  EXPECT_EQ(utf8(seen.cancel), utf8(page.cancel));
  if (page.visible.contains(IDC_WIZ_NEXT)) {
    EXPECT_EQ(seen.nextEnabled, page.nextEnabled);
  }
  EXPECT_EQ(utf8(seen.title), utf8(page.title));
  // seen.texts holds exactly the ids of page.texts, since the script filled it from the same map.
  for (const auto& [id, text] : page.texts) EXPECT_EQ(utf8(seen.texts[id]), utf8(text)) << "control " << id;
  EXPECT_EQ(utf8(seen.heading), utf8(page.heading));
  // -1 skips the check, for a page whose line count is left as the page before set it.
  if (page.bodyLines >= 0) {
    EXPECT_EQ(seen.bodyLines, page.bodyLines);
  }
}

// ValuesIn copies each case into the suite, and each test is named after its case, for example
// Pages/InstallPagesTest.Licence/….
INSTANTIATE_TEST_SUITE_P(Pages, InstallPagesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace install_window_test
