// The developer test entries of the built Velnor.dll, loaded by its file name on the setup machine and run
// headless: scripted users answer its wizard windows and dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "custom_port/custom_port_ids.h"
#include "error_dialog/error_dialog_ids.h"
#include "install_window/install_window_ids.h"
#include "printer_list/tests/stand_in/printer_ui_stand_in.h"
#include "regional_settings/regional_settings_ids.h"
#include "uninstall_window/uninstall_window_ids.h"
#include "testing/setup_machine.h"
#include "testing/test_printers.h"
#include "ui/modal_driver.h"
#include "ui/recording_dc.h"

namespace {

namespace fs = std::filesystem;
using winplat::ui::DialogSession;

using TestViewsFunction = int(WINAPI*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const WCHAR*);
using TestRegionalSettingsDialogFunction = void(WINAPI*)(std::int32_t, std::int32_t);

// Turns UTF-16 texts into UTF-8 so that gtest failure messages can print them.
std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

// Every test loads the built library afresh, resolves its two exports and checks afterwards that
// the shared modal driver saw no script errors and used every queued script; the base class
// constructor has already staged the setup folder before SetUp runs.
class TestEntriesTest : public velnor_test::SetupMachineTest {
 protected:
  void SetUp() override {
    // Clears scripts and errors that an earlier test may have left in the singleton driver.
    driver().reset();
    const std::u16string path = winplat::to_windows_path(winplat::testing::output_dir() / "Velnor.dll");
    module_ = LoadLibraryW(path.c_str());
    ASSERT_NE(module_, nullptr) << GetLastError();
    // Resolved by their plain names; TheLibraryHidesItsInternals checks that the decorated names
    // of internal functions do not resolve.
    testViews_ = reinterpret_cast<TestViewsFunction>(GetProcAddress(module_, "TestViews"));
    testRegionalSettings_ =
        reinterpret_cast<TestRegionalSettingsDialogFunction>(GetProcAddress(module_, "TestRegionalSettingsDialog"));
    ASSERT_NE(testViews_, nullptr);
    ASSERT_NE(testRegionalSettings_, nullptr);
  }
  void TearDown() override {
    // Each error the driver recorded becomes a failure of its own; a script still queued means the
    // dialog it waited for never opened.
    if (module_) FreeLibrary(module_);
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // The driver packages where the test entries' context looks for them.
  static void StageDistribution() {
    // Copies each architecture's package tree from VELNOR_PACKAGES into C:\Setup\<architecture> as
    // mapped on the host; the mapping is dereferenced unchecked.
    for (const char* architecture : {velnor_test::kPackagex86, velnor_test::kPackagex64}) {
      const fs::path folder = *winplat::map_path(u"C:\\Setup\\" + winplat::from_utf8(architecture));
      fs::copy(fs::path(VELNOR_PACKAGES) / architecture, folder, fs::copy_options::recursive);
    }
  }

  // Forwards in the export's order (kind, scenario, language, errorCode, printerName), so most
  // tests pass only kind, scenario and language.
  int TestViews(std::int32_t kind, std::int32_t a, std::int32_t b, std::int32_t c = 0, const WCHAR* d = nullptr) {
    return testViews_(kind, a, b, c, d);
  }

  HMODULE module_ = nullptr;
  TestViewsFunction testViews_ = nullptr;
  TestRegionalSettingsDialogFunction testRegionalSettings_ = nullptr;
};

// Neither the plain nor the decorated names of internal functions may be exported.
TEST_F(TestEntriesTest, TheLibraryHidesItsInternals) {
  for (const char* hidden : {"ShowWizardPage", "_Z14ShowWizardPageR11CWizardLinkib", "BuildTestContext",
                             "_Z16BuildTestContextv", "_Z26TestRegionalSettingsDialogii"}) {
    EXPECT_EQ(GetProcAddress(module_, hidden), nullptr) << hidden;
  }
}

// Scenarios 7 and -1 are not listed, so RunWizardScenario answers 1 before building a walk; kinds
// 5 and -1 fall to the default case and answer 0. No dialog script is queued for any of these
// calls.
TEST_F(TestEntriesTest, AnUnlistedKindOrScenarioShowsNothing) {
  EXPECT_EQ(TestViews(0, 7, 4), 1);
  EXPECT_EQ(TestViews(0, -1, 4), 1);
  EXPECT_EQ(TestViews(5, 0, 4), 0);
  EXPECT_EQ(TestViews(-1, 0, 4), 0);
}

// Every text a dialog paints, in order, joined by line feeds.
std::u16string PaintedTexts(DialogSession& s) {
  // Only DrawText calls on the dialog's own handle count, so texts drawn into its child controls
  // are left out.
  winplat::ui::clear_drawn_calls();
  s.paint();
  std::u16string texts;
  for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
    if (call.window == s.handle() && call.operation == "DrawText") texts += call.text + u"\n";
  }
  return texts;
}

TEST_F(TestEntriesTest, KindOneShowsTheErrorDialogsOneToThirtyFiveWithTheSampleValues) {
  std::vector<std::u16string> shown;
  // One script per code, queued in order, so the dialog of code N lands at shown[N - 1].
  for (int code = 1; code <= 35; ++code) {
    driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&shown](DialogSession& s) {
      shown.push_back(PaintedTexts(s));
      s.ok();
    });
  }
  EXPECT_EQ(TestViews(1, 0, 4), 0);
  ASSERT_EQ(shown.size(), 35u);
  // The codes whose texts take a sample value, in the order the dialogs came.
  struct Sample {
    int code;
    std::u16string value;
  };
  for (const Sample& sample : {Sample{4, u"c:\\temp"}, Sample{5, u"20"}, Sample{10, u"Windows 2000"},
                               Sample{20, u"LPT1:"}}) {
    // For example, code 20's dialog is at index 19 and must contain "LPT1:".
    EXPECT_NE(shown[sample.code - 1].find(sample.value), std::u16string::npos)
        << "code " << sample.code << " painted:\n"
        << Utf8(shown[sample.code - 1]);
  }
}

TEST_F(TestEntriesTest, KindTwoShowsOneCodeAndCode1000InTheRestartForm) {
  struct Case {
    int code;
    bool restartForm;
  };
  for (const Case& c : {Case{12, false}, Case{1000, true}}) {
    bool restartShown = false;
    driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&restartShown](DialogSession& s) {
      // The restart form is recognised by both restart buttons showing and OK hidden; Restart
      // later ends it without choosing a restart.
      restartShown = s.visible(IDC_SETUP_RESTART_NOW) && s.visible(IDC_SETUP_RESTART_LATER) && !s.visible(IDOK);
      if (restartShown) {
        s.click(IDC_SETUP_RESTART_LATER);
      } else {
        s.ok();
      }
    });
    // The code travels as the fourth argument, which TestViews reads only for kind 2.
    EXPECT_EQ(TestViews(2, 0, 4, c.code), 0);
    EXPECT_EQ(restartShown, c.restartForm) << c.code;
  }
}

TEST_F(TestEntriesTest, KindThreeShowsTheCustomPortDialogInTheLanguage) {
  std::u16string okCaption;
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&okCaption](DialogSession& s) {
    // The caption is read only to check that language 4 gave the button some text; Cancel then
    // ends the dialog.
    okCaption = s.text(IDOK);
    s.cancel();
  });
  EXPECT_EQ(TestViews(3, 0, 4), 0);
  EXPECT_FALSE(okCaption.empty());
  // No session gives a verdict here: OK ends the dialog instead of leaving it busy.
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [](DialogSession& s) {
    s.type(IDC_CUSTOM_PORT_NAME, u"DESK");
    s.ok();
    s.wait_until_ended();
  });
  EXPECT_EQ(TestViews(3, 0, 4), 0);
}

TEST_F(TestEntriesTest, KindFourOpensThePrinterPropertiesThroughTheSpoolersDriverLibrary) {
  // Registers a driver whose three files are a plain fixture and a printer "Hall" on it; the
  // handle is closed at once because the printer only has to exist.
  const std::u16string file = winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll");
  ASSERT_TRUE(winplat::testing::add_test_driver({u"Jiv TW 2100", file, file, file})) << GetLastError();
  const HANDLE printer = winplat::testing::add_test_printer(u"Hall", u"Jiv TW 2100");
  ASSERT_NE(printer, nullptr) << GetLastError();
  ClosePrinter(printer);
  const std::u16string library = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\Jivfykmui.dll";
  const fs::path host = *winplat::map_path(library);
  fs::create_directories(host.parent_path());
  fs::copy_file(VELNOR_PRINTER_UI_STAND_IN, host);
  const PrinterUiStandIn standIn(library);
  ASSERT_TRUE(standIn.Loaded());

  // Language 3 has to arrive unchanged, and the parent is null because the export passes nullptr.
  EXPECT_EQ(TestViews(4, 0, 3, 0, u"Hall"), 0);
  const ShowPrinterPropertiesCall& call = standIn.LastCall();
  EXPECT_EQ(call.count, 1);
  EXPECT_EQ(Utf8(call.printerName), "Hall");
  EXPECT_EQ(call.language, 3u);
  EXPECT_EQ(call.parent, nullptr);
}

TEST_F(TestEntriesTest, TestRegionalSettingsDialogShowsTheMediaLinkOfTheDummyPrinter) {
  bool link = false;
  driver().expect_dialog({.template_id = IDD_REGIONAL_SETTINGS}, [&link](DialogSession& s) {
    link = s.visible(IDC_REGIONAL_MEDIA_LINK);
    s.click(IDC_REGIONAL_CANCEL);
  });
  // Language 4 with showFamilies 1.
  testRegionalSettings_(4, 1);
  EXPECT_TRUE(link);
}

// The user of the install wizard: for each page in turn, waits until the page shows as `shows` says, then acts.
struct PageTurn {
  // Labels the wait on this page.
  std::string what;
  std::function<bool(DialogSession&)> shows;
  std::function<void(DialogSession&)> act;
};

// Queues one script for the install wizard that takes the turns in order and then waits until the
// wizard closes by itself, so the last act must end it. The turns are moved into the capture so
// they outlive this call.
void ExpectInstallUser(std::vector<PageTurn> turns) {
  winplat::ui::ModalDriver::instance().expect_dialog(
      {.template_id = IDD_INSTALL_WIZARD}, [turns = std::move(turns)](DialogSession& s) {
        for (const PageTurn& turn : turns) {
          s.wait_until([&] { return turn.shows(s); }, turn.what);
          turn.act(s);
        }
        s.wait_until_ended();
      });
}

bool NextReads(DialogSession& s, std::u16string_view caption) {
  // The caption must match exactly, including the leading space of " Back".
  return s.visible(IDC_WIZ_NEXT) && s.text(IDC_WIZ_NEXT) == caption;
}
// The progress page shows a disabled Close.
bool CloseShown(DialogSession& s) {
  // Finish pages are recognised here by Cancel being visible, enabled and captioned Close.
  return s.visible(IDC_WIZ_CANCEL) && s.enabled(IDC_WIZ_CANCEL) && s.text(IDC_WIZ_CANCEL) == u"Close";
}

const PageTurn kAgreeToLicence{"the licence page", [](DialogSession& s) { return NextReads(s, u"I agree"); },
                               [](DialogSession& s) { s.click(IDC_WIZ_NEXT); }};
const PageTurn kCloseFinish{"a finish page", CloseShown, [](DialogSession& s) { s.click(IDC_WIZ_CANCEL); }};

TEST_F(TestEntriesTest, ScenarioZeroAnswersWhatTheLicencePageAnswered) {
  ExpectInstallUser({kAgreeToLicence});
  // Scenario 0 shows only the licence page and answers what it answered: Next gives 2.
  EXPECT_EQ(TestViews(0, 0, 4), 2);
}

// Scenario 6 reads the language argument as the outcome selector: -1 completed, -2 failed with
// code 11, anything else cancelled. Close on a finish page answers 5; the cancelled page's " Back"
// button answers 4.
TEST_F(TestEntriesTest, ScenarioSixShowsTheFinishPageOfTheOutcome) {
  struct Case {
    std::int32_t selector;
    PageTurn turn;
    std::int32_t answer;
  };
  const PageTurn resume{"the cancelled page", [](DialogSession& s) { return CloseShown(s) && NextReads(s, u" Back"); },
                        [](DialogSession& s) { s.click(IDC_WIZ_NEXT); }};
  for (const Case& c : {Case{-1, kCloseFinish, 5}, Case{-2, kCloseFinish, 5}, Case{4, resume, 4}}) {
    ExpectInstallUser({c.turn});
    // The selector travels in the language position.
    EXPECT_EQ(TestViews(0, 6, c.selector), c.answer) << c.selector;
  }
}

TEST_F(TestEntriesTest, ScenarioThousandWalksTheProgressWithPausesOnThePauseTimer) {
  // The progress walk pauses on its timer before the first refresh and after each of the four
  // refreshes.
  winplat::clock::set_scale(1000);
  const PageTurn mode{"the mode page", [](DialogSession& s) { return s.visible(IDC_WIZ_CHOICE1); },
                      [](DialogSession& s) { s.click(IDC_WIZ_NEXT); }};
  // While the progress page shows, the walk pauses on its named timer.
  bool pauseTimerOpen = false;
  const PageTurn progress{"the progress page", [](DialogSession& s) { return s.visible(IDC_WIZ_PROGRESS); },
                          [&pauseTimerOpen](DialogSession&) {
                            // Opening the timer by name succeeds only while the walk's PauseTimer
                            // holds it, which is during the progress steps.
                            const HANDLE timer = OpenWaitableTimerW(SYNCHRONIZE, FALSE, u"Local\\PauseTimer");
                            pauseTimerOpen = timer != nullptr;
                            if (timer) CloseHandle(timer);
                          }};
  ExpectInstallUser({kAgreeToLicence, mode, progress, kCloseFinish});
  // The walk ends on the finish page, whose Close answers 5.
  EXPECT_EQ(TestViews(0, 1000, 4), 5);
  EXPECT_TRUE(pauseTimerOpen);
}

TEST_F(TestEntriesTest, AWizardClosedByEscapeEndsTheScenarioWithStop) {
  ExpectInstallUser({{"the licence page", [](DialogSession& s) { return NextReads(s, u"I agree"); },
                      [](DialogSession& s) { s.press_key(VK_ESCAPE); }}});
  // Escape on the licence page answers 5, which ends LicenceAndMode at once; no finish page
  // follows.
  EXPECT_EQ(TestViews(0, 1000, 4), 5);
}

// Scenario 2000 sets installation type 1 before the walk. "Install another printer" answers 25 and
// restarts the walk at the licence page; there Cancel answers 1, which shows the cancelled finish
// page, and Close on that page ends everything with 5.
TEST_F(TestEntriesTest, ScenarioTwoThousandOffersTheExpressWalkAgainAfterInstallAnother) {
  // The walk's installation type checks the express radio (a click on a radio would answer at once).
  const PageTurn express{"the mode page",
                         [](DialogSession& s) { return s.visible(IDC_WIZ_CHOICE1) && s.checked(IDC_WIZ_CHOICE1); },
                         [](DialogSession& s) { s.click(IDC_WIZ_NEXT); }};
  const PageTurn another{"the express finish page",
                         [](DialogSession& s) { return CloseShown(s) && NextReads(s, u"Install another printer"); },
                         [](DialogSession& s) { s.click(IDC_WIZ_NEXT); }};
  const PageTurn decline{"the licence page again", [](DialogSession& s) { return NextReads(s, u"I agree"); },
                         [](DialogSession& s) { s.click(IDC_WIZ_CANCEL); }};
  const PageTurn cancelled{"the cancelled page", [](DialogSession& s) { return CloseShown(s) && NextReads(s, u" Back"); },
                           [](DialogSession& s) { s.click(IDC_WIZ_CANCEL); }};
  ExpectInstallUser({kAgreeToLicence, express, another, decline, cancelled});
  EXPECT_EQ(TestViews(0, 2000, 4), 5);
}

TEST_F(TestEntriesTest, ScenarioThreeThousandWalksTheCustomPagesUntilTheWizardGoes) {
  const PageTurn mode{"the mode page", [](DialogSession& s) { return s.visible(IDC_WIZ_CHOICE2); },
                      [](DialogSession& s) { s.click(IDC_WIZ_NEXT); }};
  // Each answer moves the walk on (a model chosen in the list would answer 13 and ask for the page again).
  const PageTurn port{"the port recommendation page", [](DialogSession& s) { return s.visible(IDC_WIZ_LIST); },
                      [](DialogSession& s) { s.click(IDC_WIZ_BACK); }};
  // Without a printer to install the printer name stays locked: the user goes back.
  const PageTurn sharing{"the sharing page",
                         [](DialogSession& s) { return s.visible(IDC_WIZ_SHARE_NAME) && NextReads(s, u"Install"); },
                         [](DialogSession& s) { s.click(IDC_WIZ_BACK); }};
  // The port page is asked for twice in a row: the user leaves while it shows the second time.
  const PageTurn leave{"the port recommendation page again", [](DialogSession& s) { return s.visible(IDC_WIZ_LIST); },
                       [](DialogSession& s) { s.press_key(VK_ESCAPE); }};
  // The custom walk's context looks for the driver packages in C:\Setup, so they are staged before
  // the call.
  StageDistribution();
  ExpectInstallUser({kAgreeToLicence, mode, port, sharing, leave});
  EXPECT_EQ(TestViews(0, 3000, 4), 5);
}

// The user of the uninstall wizard, in the same way.
void ExpectUninstallUser(std::vector<PageTurn> turns) {
  // Targets the uninstall wizard's template instead.
  winplat::ui::ModalDriver::instance().expect_dialog(
      {.template_id = IDD_UNSETUP_VIEWS}, [turns = std::move(turns)](DialogSession& s) {
        for (const PageTurn& turn : turns) {
          s.wait_until([&] { return turn.shows(s); }, turn.what);
          turn.act(s);
        }
        s.wait_until_ended();
      });
}

bool UninstallCloseShown(DialogSession& s) {
  // Unlike CloseShown, visibility is not checked.
  return s.enabled(IDC_UNSETUP_CANCEL) && s.text(IDC_UNSETUP_CANCEL) == u"Close";
}

TEST_F(TestEntriesTest, ScenarioFourThousandWalksTheRemovalAndItsThreeFinishPages) {
  // Builds an action that clicks the given control.
  const auto click = [](int id) { return [id](DialogSession& s) { s.click(id); }; };
  // The printers page is recognised by a disabled Next, the drivers page by an enabled one. The
  // progress turn waits until Cancel is enabled, and the three finish pages follow in the walk's
  // order: completed, cancelled, then failed with code 15.
  ExpectUninstallUser({
      {"the printers page", [](DialogSession& s) { return s.visible(IDC_UNSETUP_LIST) && !s.enabled(IDC_UNSETUP_NEXT); },
       click(IDC_UNSETUP_CANCEL)},
      {"the drivers page", [](DialogSession& s) { return s.visible(IDC_UNSETUP_LIST) && s.enabled(IDC_UNSETUP_NEXT); },
       click(IDC_UNSETUP_NEXT)},
      {"the confirmation page", [](DialogSession& s) { return s.visible(IDC_UNSETUP_CONFIRMATION); },
       click(IDC_UNSETUP_NEXT)},
      {"the end of the removal",
       [](DialogSession& s) { return s.visible(IDC_UNSETUP_PROGRESS) && s.enabled(IDC_UNSETUP_CANCEL); },
       click(IDC_UNSETUP_CANCEL)},
      {"the completed page",
       [](DialogSession& s) { return !s.visible(IDC_UNSETUP_PROGRESS) && UninstallCloseShown(s); },
       click(IDC_UNSETUP_CANCEL)},
      {"the cancelled page",
       [](DialogSession& s) { return UninstallCloseShown(s) && s.visible(IDC_UNSETUP_NEXT); },
       click(IDC_UNSETUP_CANCEL)},
      {"the incomplete page",
       [](DialogSession& s) { return UninstallCloseShown(s) && !s.visible(IDC_UNSETUP_NEXT); },
       click(IDC_UNSETUP_CANCEL)},
  });
  // The last finish page is failed with code 15; Close on it answers 5.
  EXPECT_EQ(TestViews(0, 4000, 4), 5);
}

}  // namespace
