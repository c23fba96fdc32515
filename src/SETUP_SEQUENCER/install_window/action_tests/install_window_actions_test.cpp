// The install window's user actions, played by a scripted user on the wizard thread while the test plays the
// session's thread: each request answers with the state code and the answers the action wrote.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "action_test_support.h"
#include "base/sync.h"
#include "base/time.h"
#include "base/winplat.h"
#include "context/setup_context.h"
#include "custom_port/custom_port_ids.h"
#include "custom_port/custom_print_port.h"
#include "error_dialog/error_dialog_ids.h"
#include "install_window/install_window_ids.h"
#include "install_window/views.h"
#include "kit/tool_tip.h"
#include "printer_list/printer_properties.h"
#include "printer_list/tests/stand_in/printer_ui_stand_in.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "records/monitor_record.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "regional_settings/regional_settings_ids.h"
#include "settings/tests/recording_browser.h"
#include "testing/setup_machine.h"
#include "testing/test_printers.h"
#include "ui/modal_driver.h"
#include "wizard/wizard_link.h"

namespace {

using winplat::ui::DialogSession;
using Script = std::function<void(DialogSession&)>;

using install_actions_test::Utf8;
// A null answer text reads as empty, so a text the action never wrote compares equal to u""
// instead of being dereferenced.
std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : u""; }

// The whole panel title expected after a radio that answers installation type 3.
constexpr char16_t kStopDrivers[] =
    u"It is highly recommended to stop the drivers' activity and close all the Windows applications before "
    u"proceeding.";
// For the other types only the start of the title is compared against this hint.
constexpr char16_t kExpressHint[] = u"Use Express for an easy standard installation.";

// What one request answered, with copies of the answers' texts (they live in the window).
struct Outcome {
  // The code ShowWizardPage returned for a first request, or the link's m_nResult for a later one.
  std::int32_t state = 0;
  // Copied by value; its pointer members still point into the window or the context.
  WizardAnswers answers;
  // The texts are copied at once because the pointers in the answers belong to the window, which
  // may change them after the request answered.
  std::u16string address;
  std::u16string printerName;
  std::u16string shareName;
  std::u16string customPortName;
  std::u16string customPortAddress;
};

// Takes the answer as it stood when the request returned. Later user actions or the window's end
// then cannot alter what the test checks.
Outcome Read(const CWizardLink& link, std::int32_t state) {
  Outcome outcome;
  outcome.state = state;
  outcome.answers = link.m_answers;
  outcome.address = Text(link.m_answers.m_pszAddress);
  outcome.printerName = Text(link.m_answers.m_pszPrinterName);
  outcome.shareName = Text(link.m_answers.m_pszShareName);
  // The custom port's texts are the open dialog's, there only with its OK.
  if (state == kCustomPortLocal || state == kCustomPortNetwork) {
    outcome.customPortName = Text(link.m_answers.m_pszCustomPortName);
    outcome.customPortAddress = Text(link.m_answers.m_pszCustomPortAddress);
  }
  return outcome;
}

// The script reaches the window's controls and state through the MFC object attached to the
// session's handle. It relies on the wizard dialog being a CViews.
CViews& Views(DialogSession& s) { return *dynamic_cast<CViews*>(CWnd::FromHandlePermanent(s.handle())); }

// Blocks the script until the control is shown, so no click lands on a page still being built. On
// a timeout the message names the control id.
void WaitVisible(DialogSession& s, int control) {
  s.wait_until([&] { return s.visible(control); }, "control " + std::to_string(control) + " shown");
}

// The row of list 1023 whose model column reads `model`.
int RowOfModel(DialogSession& s, std::u16string_view model) {
  // Compares column 1 of each row. The list's order need not follow the order of the context's
  // records, so rows are found by text.
  CListCtrlEx& list = Views(s).m_list;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (std::u16string_view(list.GetItemText(row, 1).GetString()) == model) return row;
  }
  // Reports the miss and still returns row 0, so the script runs on and the test fails instead of
  // hanging.
  ADD_FAILURE() << "no row shows " << Utf8(model);
  return 0;
}

// Each test plays the user through scripts registered with the modal driver. The test thread plays
// the setup steps that call ShowWizardPage.
class InstallWindowActionsTest : public velnor_test::SetupMachineTest {
 protected:
  // Clears expectations a previous test may have left in the shared driver. TW 2100 goes in first
  // because tests compare &*models_.begin() with that model.
  void SetUp() override {
    driver().reset();
    models_.Append(CModel(velnor_test::kTw2100Name, velnor_test::kTw2100));
    models_.Append(CModel(velnor_test::kCw3600Name, velnor_test::kCw3600));
  }
  // The wizard is ended first so that no script runs any more. Then the errors the driver
  // collected on other threads are reported from the test thread.
  void TearDown() override {
    EndWizard();
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    // Every expected dialog must have been opened, so a script that never ran fails the test.
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
  }
  // One driver instance serves the whole process, which is why SetUp and TearDown both reset it.
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // A context as the steps leave it before they ask for their pages.
  CSetupContext& NewContext(std::int32_t installationType) {
    // The link points at the context, so the running wizard is stopped before the context it reads
    // is replaced.
    EndWizard();
    context_.reset();  // one services root at a time
    // Built from x86Inf_ as it stands at this call. A test that changes x86Inf_ must do so before
    // NewContext.
    context_ = std::make_unique<CSetupContext>(velnor_test::kSetupFolder, x86Inf_.c_str(), u"", 1);
    context_->m_eSetupMode = 1;
    // Language 4 is the value the printer-options test later expects through
    // DriverLanguageCode(4).
    context_->m_nLanguage = 4;
    context_->m_eInstallationType = installationType;
    context_->m_ePreventRebootStrategy = 1;
    // The context only points at the fixture's models. models_ is declared before context_, so it
    // is destroyed after the context.
    context_->m_pLocalModelList = &models_;
    return *context_;
  }
  // The first printer is known only by host name and model TW 2100; the second only by IP address
  // and model CW 3600. The choice test expects the second record back.
  void AddDiscoveredPrinters() {
    context_->m_pDiscoveredPrinters = new CConnectedPrinterList;
    CConnectedPrinter first;
    first.m_strAddress = u"alpha.example.com";
    first.m_nModelId = velnor_test::kTw2100;
    context_->m_pDiscoveredPrinters->Append(first);
    CConnectedPrinter second;
    second.m_strIpAddress = u"10.1.2.3";
    second.m_nModelId = velnor_test::kCw3600;
    context_->m_pDiscoveredPrinters->Append(second);
  }
  // "Office printer" is the name the sharing page starts with, and later checks compare answers
  // against it.
  CPrinterRecord& AddPrinterToInstall() {
    context_->m_pPrinterToInstall = new CPrinterRecord;
    context_->m_pPrinterToInstall->m_strPrinterName = u"Office printer";
    context_->m_pPrinterToInstall->m_strDriverName = u"Jiv FYK";
    context_->m_pPrinterToInstall->m_strHost = u"10.0.0.5";
    return *context_->m_pPrinterToInstall;
  }

  // The first request of a new wizard: the script plays the user, then waits for the window's end.
  Outcome Start(std::int32_t stepKind, Script script) {
    // A fresh link for each wizard. again_ restarts at 0, so WaitAskedAgain counts only this
    // wizard's repeated requests.
    link_ = std::make_unique<CWizardLink>();
    link_->m_pContext = context_.get();
    again_ = 0;
    // The script is captured by copy because the session outlives Start: Start returns at the
    // first answer, while the lambda keeps the session open until the window ends.
    driver().expect_dialog({.template_id = IDD_INSTALL_WIZARD}, [script](DialogSession& s) {
      script(s);
      // Keeps the dialog session alive for later AskAgain requests; it returns once EndWizard
      // stops the wizard thread.
      s.wait_until_ended();
    });
    // Kept so that AskAgain repeats the same page unless a test changes it.
    stepKind_ = stepKind;
    // The first request (false) blocks until the user answers, and its return value is the state.
    return Read(*link_, ShowWizardPage(*link_, stepKind, false));
  }
  // The step shows its page again after a page-local answer; the user acts once `WaitAskedAgain(n)` lets
  // the script go on, so that no answer comes before the request.
  Outcome AskAgain() {
    // A repeated request (true) returns 2 at once. The answer comes later through m_hEvent and
    // m_nResult.
    EXPECT_EQ(ShowWizardPage(*link_, stepKind_, true), 2);
    // Incremented only after the request is out, so a script waiting in WaitAskedAgain cannot
    // answer before it.
    ++again_;
    // Waits up to 20 s for the user's answer to this request.
    EXPECT_EQ(WaitForSingleObject(link_->m_hEvent, 20000), WAIT_OBJECT_0) << "no answer";
    return Read(*link_, link_->m_nResult);
  }
  // times counts the AskAgain calls (and manual ++again_) since Start. For example, 2 lets the
  // script go on after the second repeated request.
  void WaitAskedAgain(DialogSession& s, int times) {
    s.wait_until([&] { return again_.load() >= times; }, "the page asked again");
  }
  // The thread handle is unsignalled while the wizard thread runs; the zero timeout only probes
  // it.
  bool WizardRuns() const { return link_ && WaitForSingleObject(link_->m_hThread, 0) == WAIT_TIMEOUT; }
  // Safe to call with no wizard. The thread is stopped before its handles are closed and the link
  // is dropped.
  void EndWizard() {
    if (!link_) return;
    StopWizardThread(*link_);
    CloseWizardHandles(*link_);
    link_.reset();
  }
  // Each opening of the error dialog with `code`, answered with OK.
  void ExpectErrorDialog(std::atomic<int>& shown) {
    // Each opening of the error dialog is counted before its OK, so a test can check how many
    // openings a correction caused.
    driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&shown](DialogSession& s) {
      ++shown;
      s.ok();
    });
  }

  // Replaced by the printer-options test with a path in the library's folder before it calls
  // NewContext.
  std::u16string x86Inf_ = u"C:\\drv\\x86\\oemsetup.inf";
  CModelList models_;
  std::unique_ptr<CSetupContext> context_;
  std::unique_ptr<CWizardLink> link_;
  std::int32_t stepKind_ = 0;
  // Atomic because the test thread increments it while scripts on the wizard thread read it.
  std::atomic<int> again_{0};
};

// before is the type already in the context, radio the one clicked, answered the type expected in
// the answer.
struct TypeCase {
  std::int32_t before;
  int radio;
  std::int32_t answered;
};

TEST_F(InstallWindowActionsTest, TheInstallationTypeRadiosAnswerTheNewTypeAndRetitleAroundUpgradeOnly) {
  // Every ordered pair of distinct types. A click on the radio already chosen is the next test's
  // case.
  const TypeCase cases[] = {{1, IDC_WIZ_CHOICE2, 2}, {1, IDC_WIZ_CHOICE3, 3}, {2, IDC_WIZ_CHOICE1, 1},
                            {2, IDC_WIZ_CHOICE3, 3}, {3, IDC_WIZ_CHOICE1, 1}, {3, IDC_WIZ_CHOICE2, 2}};
  for (const TypeCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.before) + " radio " + std::to_string(c.radio));
    NewContext(c.before).m_eUpgradeScenariox86 = 2;  // the upgrade-only radio is offered
    std::u16string title;
    // The title is read on the wizard thread right after the click, while the window still shows
    // it.
    const Outcome outcome = Start(kStepInstallationMode, [&](DialogSession& s) {
      WaitVisible(s, IDC_WIZ_CHOICE3);
      s.click(c.radio);
      title = Views(s).m_panel.m_strTitle;
    });
    // Each type radio answers state 7, whatever the type.
    EXPECT_EQ(outcome.state, 7);
    EXPECT_EQ(outcome.answers.m_eInstallationType, c.answered);
    // The wizard is ended before title is read, so the script has surely finished writing it.
    EndWizard();
    // After type 3 the whole title must match; after types 1 and 2 only its start must be the
    // express hint.
    if (c.answered == 3) {
      EXPECT_EQ(Utf8(title), Utf8(kStopDrivers));
    }
    else EXPECT_EQ(Utf8(title.substr(0, std::u16string_view(kExpressHint).size())), Utf8(kExpressHint));
  }
}

TEST_F(InstallWindowActionsTest, TheRadioOfTheTypeAlreadyChosenSendsNothing) {
  NewContext(1);
  const Outcome outcome = Start(kStepInstallationMode, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_CHOICE1);
    s.click(IDC_WIZ_CHOICE1);
    // Back gives the request its answer. Its 4 and an installation type of 0 show that the radio
    // wrote nothing.
    s.click(IDC_WIZ_BACK);
  });
  EXPECT_EQ(outcome.state, 4) << "Back's answer, not the radio's";
  EXPECT_EQ(outcome.answers.m_eInstallationType, 0);
}

// Source 2 in the context leaves the second radio checked, and Next answers 2 with that type.
TEST_F(InstallWindowActionsTest, NextOnTheModePageAnswersTheCheckedType) {
  NewContext(2);
  const Outcome outcome = Start(kStepInstallationMode, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_CHOICE2);
    s.click(IDC_WIZ_NEXT);
  });
  EXPECT_EQ(outcome.state, 2);
  EXPECT_EQ(outcome.answers.m_eInstallationType, 2);
}

TEST_F(InstallWindowActionsTest, TheAddressPageRadiosSwitchEditAndNext) {
  // The typed address chosen with an empty edit: Next starts disabled; the model list enables it.
  NewContext(1).m_eAddressSource = 2;
  Outcome outcome = Start(kStepPrinterAddress, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    EXPECT_TRUE(s.checked(IDC_WIZ_CHOICE1));
    EXPECT_FALSE(s.enabled(IDC_WIZ_NEXT));
    // The third radio answers 8 with manual address kind 3. The checks after the click still see
    // the page, which stays open.
    s.click(IDC_WIZ_CHOICE3);
    EXPECT_TRUE(s.enabled(IDC_WIZ_NEXT));
    EXPECT_FALSE(s.enabled(IDC_WIZ_EDIT));
    EXPECT_FALSE(s.checked(IDC_WIZ_CHOICE1));
  });
  EXPECT_EQ(outcome.state, 8);
  EXPECT_EQ(outcome.answers.m_eManualAddressKind, 3);

  // Address source 3 opens with the third radio checked and Next enabled. The first radio answers
  // 8 with kind 2.
  NewContext(1).m_eAddressSource = 3;
  outcome = Start(kStepPrinterAddress, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    EXPECT_TRUE(s.enabled(IDC_WIZ_NEXT));
    s.click(IDC_WIZ_CHOICE1);
    EXPECT_FALSE(s.enabled(IDC_WIZ_NEXT)) << "no address typed";
    EXPECT_TRUE(s.enabled(IDC_WIZ_EDIT));
    EXPECT_FALSE(s.checked(IDC_WIZ_CHOICE3));
  });
  EXPECT_EQ(outcome.state, 8);
  EXPECT_EQ(outcome.answers.m_eManualAddressKind, 2);
}

TEST_F(InstallWindowActionsTest, NextOnTheAddressPageAnswersTheTrimmedAddressOrTheModelList) {
  NewContext(1).m_eAddressSource = 2;
  Outcome outcome = Start(kStepPrinterAddress, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    s.type(IDC_WIZ_EDIT, u"  10.0.0.5 ");
    EXPECT_TRUE(s.enabled(IDC_WIZ_NEXT));
    s.click(IDC_WIZ_NEXT);
  });
  EXPECT_EQ(outcome.state, 10);
  EXPECT_EQ(Utf8(outcome.address), "10.0.0.5");

  // With the model list route Next answers 2 and writes no address.
  NewContext(1).m_eAddressSource = 3;
  outcome = Start(kStepPrinterAddress, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    s.click(IDC_WIZ_NEXT);
  });
  EXPECT_EQ(outcome.state, 2);
  EXPECT_EQ(outcome.answers.m_pszAddress, nullptr);
}

TEST_F(InstallWindowActionsTest, ChoosingADiscoveredPrinterAnswersItsRecord) {
  NewContext(1).m_eAddressSource = 1;
  AddDiscoveredPrinters();
  const Outcome outcome = Start(kStepPrinterAddress, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_LIST);
    EXPECT_FALSE(s.enabled(IDC_WIZ_NEXT));
    // Choosing the CW 3600 row must answer state 9 with a pointer to the context's second record
    // itself, not a copy.
    s.choose_list_item(IDC_WIZ_LIST, RowOfModel(s, velnor_test::kCw3600Name));
    EXPECT_TRUE(s.enabled(IDC_WIZ_NEXT));
  });
  EXPECT_EQ(outcome.state, 9);
  ASSERT_NE(outcome.answers.m_pChosenPrinter, nullptr);
  EXPECT_EQ(outcome.answers.m_pChosenPrinter->m_nModelId, velnor_test::kCw3600);
  EXPECT_EQ(outcome.answers.m_pChosenPrinter, &*std::next(context_->m_pDiscoveredPrinters->begin()));
}

TEST_F(InstallWindowActionsTest, ChoosingAModelAnswersItsRecord) {
  NewContext(1);
  // The port recommendation page lists the models. Choosing TW 2100 answers 13 with the fixture's
  // first model.
  const Outcome outcome = Start(kStepPortRecommendation, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_LIST);
    s.choose_list_item(IDC_WIZ_LIST, RowOfModel(s, velnor_test::kTw2100Name));
  });
  EXPECT_EQ(outcome.state, 13);
  EXPECT_EQ(outcome.answers.m_pChosenModel, &*models_.begin());
}

// what names the case in the trace, addressSource picks the page's layout, and state is the code
// the control must answer.
struct PlainCase {
  const char* what;
  std::int32_t addressSource;
  int control;
  std::int32_t state;
};

TEST_F(InstallWindowActionsTest, ButtonsAndLinksOfTheAddressPagesAnswerTheirStateCodes) {
  // "search again" is the same control as "not in the list" but on the source 2 page, and it
  // answers Refresh's 11 instead of 12.
  const PlainCase cases[] = {
      {"Refresh", 1, IDC_WIZ_REFRESH, 11},     {"not in the list", 1, IDC_WIZ_NOT_IN_LIST, 12},
      {"search again", 2, IDC_WIZ_NOT_IN_LIST, 11}, {"Back", 1, IDC_WIZ_BACK, 4},
      {"Cancel", 1, IDC_WIZ_CANCEL, 1},        {"Next", 3, IDC_WIZ_NEXT, 2},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new context and wizard, so no answer carries over from the case before.
    NewContext(1).m_eAddressSource = c.addressSource;
    AddDiscoveredPrinters();
    const Outcome outcome = Start(kStepPrinterAddress, [&](DialogSession& s) {
      WaitVisible(s, c.control);
      s.click(c.control);
    });
    EXPECT_EQ(outcome.state, c.state);
  }
}

TEST_F(InstallWindowActionsTest, EnterActsOnTheFocusedControlAndNeverEndsTheWizard) {
  const PlainCase cases[] = {
      {"Next", 3, IDC_WIZ_NEXT, 2},  {"Help", 3, IDC_WIZ_HELP, 2},     {"Back", 1, IDC_WIZ_BACK, 4},
      {"Cancel", 1, IDC_WIZ_CANCEL, 1},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.what);
    NewContext(1).m_eAddressSource = c.addressSource;
    AddDiscoveredPrinters();
    // -1 means the script has not yet looked; 1 or 0 record whether the window had ended by then.
    std::atomic<int> ended{-1};
    const Outcome outcome = Start(kStepPrinterAddress, [&](DialogSession& s) {
      WaitVisible(s, c.control);
      s.focus(c.control);
      s.press_key(VK_RETURN);
      ended = s.ended() ? 1 : 0;
    });
    EXPECT_EQ(outcome.state, c.state);
    // The window is asked to end only after the user looked.
    for (int tries = 0; ended.load() < 0 && tries < 2000; ++tries) Sleep(5);
    // 0: Enter answered like a click but left the window open.
    EXPECT_EQ(ended.load(), 0);
    EXPECT_TRUE(WizardRuns());
  }
}

TEST_F(InstallWindowActionsTest, EnterWaitsForAChoiceWhileNextIsDisabled) {
  NewContext(1).m_eAddressSource = 1;
  AddDiscoveredPrinters();
  const Outcome outcome = Start(kStepPrinterAddress, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_LIST);
    ASSERT_FALSE(s.enabled(IDC_WIZ_NEXT)) << "no printer chosen yet";
    // Enter on the list, on Refresh and on Help must give no answer at all while no printer is
    // chosen.
    for (const int control : {IDC_WIZ_LIST, IDC_WIZ_REFRESH, IDC_WIZ_HELP}) {
      s.focus(control);
      s.press_key(VK_RETURN);
    }
    // Back answers 4. Any earlier answer from an Enter would have been read instead.
    s.click(IDC_WIZ_BACK);
  });
  EXPECT_EQ(outcome.state, 4) << "Enter went on without a chosen printer";
}

TEST_F(InstallWindowActionsTest, EnterOnARadioGivesOnlyTheRadiosAnswer) {
  NewContext(1).m_eAddressSource = 3;
  const Outcome outcome = Start(kStepPrinterAddress, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_CHOICE1);
    // An address is put in the edit so that Next, had Enter reached it, would answer 10.
    SetWindowTextW(s.item(IDC_WIZ_EDIT), u"10.0.0.9");
    s.focus(IDC_WIZ_CHOICE1);
    s.press_key(VK_RETURN);
  });
  // Next would have overwritten the radio's 8 with 10.
  EXPECT_EQ(outcome.state, 8);
  EXPECT_EQ(outcome.answers.m_eManualAddressKind, 2);
}

TEST_F(InstallWindowActionsTest, NothingTheUserDoesBeforeTheNextPageTouchesTheAnswerBeingRead) {
  // The sharing page starts with the printer to install's name, "Office printer".
  NewContext(1);
  AddPrinterToInstall();
  std::atomic<bool> actedAgain{false};
  std::atomic<bool> waitBefore{true};
  std::atomic<bool> waitWhileRead{false};
  const Outcome outcome = Start(kStepSharing, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    // Before any answer the window shows no wait cursor.
    waitBefore = s.shows_wait_cursor();
    s.click(IDC_WIZ_NEXT);
    // Once Next has answered, the window shows the wait cursor until the step asks for a page
    // again.
    waitWhileRead = s.shows_wait_cursor();
    // A double click, a changed name (whose check would open its error dialog), Enter and Escape while the
    // step reads the answer.
    SetWindowTextW(s.item(IDC_WIZ_EDIT), u"Another\\name");
    s.click(IDC_WIZ_NEXT);
    s.focus(IDC_WIZ_NEXT);
    s.press_key(VK_RETURN);
    s.press_key(VK_ESCAPE);
    actedAgain = true;
  });
  EXPECT_EQ(outcome.state, 17);
  // The script's extra actions run after Start returned, so the test polls for up to 10 s before
  // checking their effects.
  for (int tries = 0; !actedAgain.load() && tries < 2000; ++tries) Sleep(5);
  ASSERT_TRUE(actedAgain.load());
  // The name read from the answer must still be the one Next sent.
  EXPECT_EQ(Utf8(link_->m_answers.m_pszPrinterName), "Office printer") << "the answer changed while it was read";
  // The event still unsignalled means none of the later actions published an answer.
  EXPECT_EQ(WaitForSingleObject(link_->m_hEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "a second answer";
  EXPECT_TRUE(WizardRuns()) << "Escape ended the window while its answer was read";
  EXPECT_FALSE(waitBefore.load());
  EXPECT_TRUE(waitWhileRead.load()) << "the user sees that the window takes nothing";
}

TEST_F(InstallWindowActionsTest, ForbiddenPrinterNameCharactersGoInOneChangeWithOneError) {
  NewContext(1);
  AddPrinterToInstall();
  std::atomic<int> errors{0};
  ExpectErrorDialog(errors);
  const Outcome outcome = Start(kStepSharing, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    EXPECT_EQ(Utf8(s.text(IDC_WIZ_EDIT)), "Office printer");
    // One change holding three forbidden characters: "Of\fi!ce, printer" minus the backslash, '!'
    // and ',' gives "Office printer", with one dialog.
    SetWindowTextW(s.item(IDC_WIZ_EDIT), u"Of\\fi!ce, printer");
    EXPECT_EQ(errors.load(), 1);
    EXPECT_EQ(Utf8(s.text(IDC_WIZ_EDIT)), "Office printer");
    EXPECT_TRUE(s.enabled(IDC_WIZ_NEXT));
    // A name of spaces only counts as blank and disables Next.
    SetWindowTextW(s.item(IDC_WIZ_EDIT), u"  ");
    EXPECT_FALSE(s.enabled(IDC_WIZ_NEXT)) << "a blank name";
    SetWindowTextW(s.item(IDC_WIZ_EDIT), u" New name ");  // no error dialog: none is expected
    EXPECT_TRUE(s.enabled(IDC_WIZ_NEXT));
    s.click(IDC_WIZ_NEXT);
  });
  EXPECT_EQ(errors.load(), 1);
  EXPECT_EQ(outcome.state, 17);
  // The answer carries the name trimmed of its surrounding spaces.
  EXPECT_EQ(Utf8(outcome.printerName), "New name");
}

TEST_F(InstallWindowActionsTest, AShareNameIsCorrectedWithErrorSeventeenAndNeededForNext) {
  NewContext(2);
  // A shared printer on a custom installation shows the share name edit.
  AddPrinterToInstall().m_bShared = 1;
  std::atomic<int> errors{0};
  ExpectErrorDialog(errors);
  Outcome outcome = Start(kStepSharing, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_SHARE_YES);
    // The slash is removed with one error dialog, which leaves "public".
    SetWindowTextW(s.item(IDC_WIZ_SHARE_NAME), u"pub/lic");
    EXPECT_EQ(errors.load(), 1);
    EXPECT_EQ(Utf8(s.text(IDC_WIZ_SHARE_NAME)), "public");
    EXPECT_TRUE(s.enabled(IDC_WIZ_NEXT));
    SetWindowTextW(s.item(IDC_WIZ_SHARE_NAME), u"");
    EXPECT_FALSE(s.enabled(IDC_WIZ_NEXT)) << "no share name";
    // The trimmed share name is what the answer must carry.
    SetWindowTextW(s.item(IDC_WIZ_SHARE_NAME), u" public ");
    // Clicking the share radio answers 16 with share 1. The script then waits for the repeated
    // request before pressing Next, which answers 18.
    s.click(IDC_WIZ_SHARE_YES);
    WaitAskedAgain(s, 1);
    s.click(IDC_WIZ_NEXT);
  });
  EXPECT_EQ(outcome.state, 16);
  EXPECT_EQ(outcome.answers.m_bShare, 1);
  outcome = AskAgain();
  EXPECT_EQ(outcome.state, 18);
  EXPECT_EQ(Utf8(outcome.printerName), "Office printer");
  EXPECT_EQ(Utf8(outcome.shareName), "public");
  // Still one: the spaces around " public " are trimmed without an error.
  EXPECT_EQ(errors.load(), 1);
}

TEST_F(InstallWindowActionsTest, TheSharingRadiosAnswerTheirChoice) {
  // Each radio gets a new wizard; both answer 16, with share 1 for yes and 0 for no.
  for (const int radio : {IDC_WIZ_SHARE_YES, IDC_WIZ_SHARE_NO}) {
    NewContext(1);
    AddPrinterToInstall();
    const Outcome outcome = Start(kStepSharing, [&](DialogSession& s) {
      WaitVisible(s, radio);
      s.click(radio);
    });
    EXPECT_EQ(outcome.state, 16);
    EXPECT_EQ(outcome.answers.m_bShare, radio == IDC_WIZ_SHARE_YES ? 1 : 0);
  }
}

TEST_F(InstallWindowActionsTest, TheCustomFinishPageAnswersDefaultPrinterAndTestPage) {
  NewContext(2);
  AddPrinterToInstall();
  Outcome outcome = Start(kStepFinish, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_CHECK);
    // On the custom finish page the check box starts cleared. Clicking it answers 24 with default
    // printer and both architectures set to 1.
    EXPECT_FALSE(s.checked(IDC_WIZ_CHECK));
    s.click(IDC_WIZ_CHECK);
    WaitAskedAgain(s, 1);
    // After the repeated request the test page link answers 23.
    s.click(IDC_WIZ_TEST_PAGE);
  });
  EXPECT_EQ(outcome.state, 24);
  EXPECT_EQ(outcome.answers.m_bDefaultPrinter, 1);
  EXPECT_EQ(outcome.answers.m_bBothArchitectures, 1);
  outcome = AskAgain();
  EXPECT_EQ(outcome.state, 23);
}

TEST_F(InstallWindowActionsTest, CloseOnAFinishPageAsksForTheRestartWhenOneIsNeeded) {
  for (const bool rebootNeeded : {false, true}) {
    SCOPED_TRACE(rebootNeeded ? "restart needed" : "no restart");
    // Only when a restart is needed does Cancel open the restart dialog. Restart later then
    // answers restart choice 2; without it the choice stays 0.
    NewContext(1).m_bRebootNeeded = rebootNeeded ? 1 : 0;
    AddPrinterToInstall();
    if (rebootNeeded) {
      driver().expect_dialog({.template_id = IDD_SETUP_ERROR},
                             [](DialogSession& s) { s.click(IDC_SETUP_RESTART_LATER); });
    }
    const Outcome outcome = Start(kStepFinish, [](DialogSession& s) {
      WaitVisible(s, IDC_WIZ_CANCEL);
      s.click(IDC_WIZ_CANCEL);
    });
    // Cancel on the finish page answers 5 in both cases.
    EXPECT_EQ(outcome.state, 5);
    EXPECT_EQ(outcome.answers.m_nRestartChoice, rebootNeeded ? 2 : 0);
  }
  NewContext(1);
  AddPrinterToInstall();
  // Next on the same page answers 25, which the message names as installing another printer.
  const Outcome another = Start(kStepFinish, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_NEXT);
    s.click(IDC_WIZ_NEXT);
  });
  EXPECT_EQ(another.state, 25) << "install another printer";
}

TEST_F(InstallWindowActionsTest, RefreshAndHelpShowTheHandAndABusyWindowTheWaitCursor) {
  NewContext(1).m_eAddressSource = 1;
  AddDiscoveredPrinters();
  bool tipOverRefresh = false, tipAfterLeaving = true, handOverRefresh = false, handOverHelp = false,
       waitOverList = false;
  const Outcome outcome = Start(kStepPrinterAddress, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_REFRESH);
    CViews& views = Views(s);
    s.hover(IDC_WIZ_REFRESH);
    // The tip must exist with the text "Refresh" while the pointer is over the button.
    tipOverRefresh = views.m_bTooltip == 1 && views.m_panel.m_pToolTip &&
                     views.m_panel.m_pToolTip->GetText() == u"Refresh";
    handOverRefresh = GetCursor() == views.m_hHandCursor;
    // A move to client point (5, 300), away from Refresh, must remove the tip and clear the flag.
    SendMessageW(s.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 300));
    tipAfterLeaving = views.m_bTooltip != 0 || views.m_panel.m_pToolTip != nullptr;
    s.click(IDC_WIZ_REFRESH);
    WaitAskedAgain(s, 1);  // the step acknowledged the answer: busy until its next page
    s.hover(IDC_WIZ_LIST);
    // While busy the window shows the wait cursor over ordinary controls, but Help keeps the hand.
    waitOverList = GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
    s.hover(IDC_WIZ_HELP);
    handOverHelp = GetCursor() == views.m_hHandCursor;
  });
  EXPECT_EQ(outcome.state, 11);
  // Plays a step that acknowledges the answer without asking for a page. Only then is the script
  // let go, so it hovers while the window is busy.
  AcknowledgeWizardAnswer(*link_);
  ++again_;
  EndWizard();
  EXPECT_TRUE(tipOverRefresh);
  EXPECT_TRUE(handOverRefresh);
  EXPECT_FALSE(tipAfterLeaving);
  EXPECT_TRUE(waitOverList);
  EXPECT_TRUE(handOverHelp);
}

TEST_F(InstallWindowActionsTest, PrinterOptionsCallTheLibraryBesideTheX86Package) {
  const std::u16string file = winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll");
  // The same fixture DLL stands for every file of the driver named after the TW 2100 model.
  ASSERT_TRUE(winplat::testing::add_test_driver({u"Jiv TW 2100", file, file, file})) << GetLastError();
  const HANDLE printer = winplat::testing::add_test_printer(u"Hall", u"Jiv TW 2100");
  ASSERT_NE(printer, nullptr) << GetLastError();
  ClosePrinter(printer);
  PrinterUiStandIn standIn;
  ASSERT_TRUE(standIn.Loaded());
  const std::u16string& library = standIn.Path();
  // x86Inf_ is set to the folder of standIn's library, beside which the window looks for the
  // library.
  x86Inf_ = library.substr(0, library.rfind(u'\\') + 1) + u"oemsetup.inf";

  NewContext(1);
  // The printer to install is "Hall", the printer just added to the machine.
  AddPrinterToInstall().m_strPrinterName = u"Hall";
  HWND window = nullptr;
  std::int32_t hot = 0;
  const Outcome outcome = Start(kStepFinish, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_FINISH1);
    window = s.handle();
    s.click(IDC_WIZ_FINISH1);  // express page without a printer connection: the printer options
    // Read right after the click, while the button still shows its clicked state.
    hot = Views(s).m_finishHot[0];
    s.click(IDC_WIZ_CANCEL);
  });
  EXPECT_EQ(outcome.state, 5);
  // The wizard is ended before standIn's last call is read, so no further call can come in.
  EndWizard();
  const ShowPrinterPropertiesCall& call = standIn.LastCall();
  EXPECT_EQ(call.count, 1);
  EXPECT_EQ(Utf8(call.printerName), "Hall");
  // The language the context holds (4) arrives converted by DriverLanguageCode.
  EXPECT_EQ(call.language, static_cast<unsigned>(DriverLanguageCode(4)));
  EXPECT_EQ(call.parent, window);
  EXPECT_EQ(hot, 1) << "the button shows its clicked bitmaps";
}

TEST_F(InstallWindowActionsTest, TheSharingPageCheckBoxAnswersTheShareForBothArchitectures) {
  NewContext(2);
  AddPrinterToInstall();
  std::atomic<std::int32_t> kept{-1};
  const Outcome outcome = Start(kStepSharing, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_CHECK);
    // The answer wakes the test: what the click makes of the box is noted first.
    kept = s.checked(IDC_WIZ_CHECK) ? 0 : 1;
    s.click(IDC_WIZ_CHECK);
  });
  // The box answers 19, and the default printer flag comes back as 1 with it.
  EXPECT_EQ(outcome.state, 19);
  EXPECT_EQ(outcome.answers.m_bBothArchitectures, kept.load());
  EXPECT_EQ(outcome.answers.m_bDefaultPrinter, 1);
}

TEST_F(InstallWindowActionsTest, TheCancelledPageResumesWithItsForwardButton) {
  // With this step outcome the forward button reads " Back" and answers Back's 4.
  NewContext(1).m_eStepOutcome = 2;
  const Outcome outcome = Start(kStepFinish, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_NEXT);
    EXPECT_EQ(Utf8(s.text(IDC_WIZ_NEXT)), " Back");
    s.click(IDC_WIZ_NEXT);
  });
  EXPECT_EQ(outcome.state, 4);
}

TEST_F(InstallWindowActionsTest, TheWebLinkOpensThePrintersHomePageInTheBrowser) {
  // Registers a browser that writes each URL it is given into the returned file.
  const std::filesystem::path record = recording_browser::Register(root(), u"");
  NewContext(1);
  AddPrinterToInstall();
  // An owned connection with an address gives the finish page its web link.
  context_->m_pPrinterConnection = new CConnectedPrinter;
  context_->m_pPrinterConnection->m_bOwned = 1;
  context_->m_pPrinterConnection->m_strAddress = u"10.0.0.5";
  context_->m_pPrinterConnection->m_nModelId = velnor_test::kCw3600;
  const Outcome outcome = Start(kStepFinish, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_WEB_LINK);
    s.click(IDC_WIZ_WEB_LINK);
    s.click(IDC_WIZ_CANCEL);
  });
  EXPECT_EQ(outcome.state, 5);
  // Exactly one URL was opened: the printer's address with "/home.jsp".
  EXPECT_EQ(recording_browser::TakeRecord(record), "http://10.0.0.5/home.jsp\n");
}

TEST_F(InstallWindowActionsTest, TheCustomFinishPageOpensTheRegionalSettingsOverTheWindow) {
  NewContext(2);
  AddPrinterToInstall();
  HWND window = nullptr;
  HWND owner = nullptr;
  // The regional settings dialog notes its owner window and is closed with its Cancel.
  driver().expect_dialog({.template_id = IDD_REGIONAL_SETTINGS}, [&](DialogSession& s) {
    owner = GetWindow(s.handle(), GW_OWNER);
    s.click(IDC_REGIONAL_CANCEL);
  });
  std::int32_t hot = 0;
  const Outcome outcome = Start(kStepFinish, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_FINISH2);
    window = s.handle();
    s.click(IDC_WIZ_FINISH2);  // custom page: the regional settings
    hot = Views(s).m_finishHot[1];
    s.click(IDC_WIZ_CANCEL);
  });
  EXPECT_EQ(outcome.state, 5);
  EndWizard();
  // The dialog's owner is the wizard window, so it opens over the window.
  EXPECT_EQ(owner, window);
  EXPECT_EQ(hot, 1);
}

TEST_F(InstallWindowActionsTest, TheExpressPageThatFoundItsPrinterOffersOnlyItsPrintingDefaults) {
  NewContext(1);
  AddPrinterToInstall();
  context_->m_pPrinterConnection = new CConnectedPrinter;
  // An owned printer connection makes the express page show only the first finish button.
  context_->m_pPrinterConnection->m_bOwned = 1;
  const Outcome outcome = Start(kStepFinish, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_FINISH1);
    EXPECT_FALSE(s.visible(IDC_WIZ_FINISH2));
    s.click(IDC_WIZ_FINISH1);
    s.click(IDC_WIZ_CANCEL);
  });
  EXPECT_EQ(outcome.state, 5);
  EndWizard();
  // The first finish button marks the printer to install for both a test page and printing
  // defaults.
  EXPECT_EQ(context_->m_pPrinterToInstall->m_nOperation, CPrinterRecord::kTestPageAndDefaults)
      << "the printing defaults of the printer to install were asked for";
}

TEST_F(InstallWindowActionsTest, HelpOpensTheTopicOfThePageShown) {
  // The machine's HTML Help control, which records the topics asked for.
  const auto control = winplat::map_path(u"C:\\windows\\system32\\hhctrl.ocx");
  ASSERT_TRUE(control);
  std::filesystem::create_directories(control->parent_path());
  std::filesystem::copy_file(winplat::testing::output_dir() / "hhctrl.ocx", *control,
                             std::filesystem::copy_options::overwrite_existing);
  NewContext(1).m_eAddressSource = 1;
  AddDiscoveredPrinters();
  const Outcome outcome = Start(kStepPrinterAddress, [](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_HELP);
    s.click(IDC_WIZ_HELP);
    s.click(IDC_WIZ_BACK);
  });
  // Help gives no answer, so Back's 4 is the first answer.
  EXPECT_EQ(outcome.state, 4) << "Help answers nothing";
  const auto calls = driver().shell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].call, "HtmlHelpW");
  // The topic is matched as a part of the recorded file argument.
  EXPECT_NE(Utf8(calls[0].file).find("jiv_drv_setup_EN.chm::/jiv_drv_setup-M105348.htm"), std::string::npos)
      << Utf8(calls[0].file);
}

// Page 10 of a custom installation: the model is chosen, a port is recommended, two ports are installed.
class PortChoiceTest : public InstallWindowActionsTest {
 protected:
  // Builds a custom installation with the address typed, the first model chosen, two ports already
  // created and listed, and a separate recommended port still to be made.
  void PreparePortPage(std::int32_t portChoice) {
    CSetupContext& context = NewContext(2);
    context.m_eAddressSource = 2;
    context.m_pSelectedModel = &*models_.begin();
    context.m_ePortChoice = portChoice;
    context.m_pPrintPorts = new CPortRecordList;
    for (const char16_t* name : {u"IP_10.0.0.7", u"LPT1:"}) {
      CPortRecord port;
      port.m_strPortName = name;
      port.m_bCreated = 1;
      port.m_bListed = 1;
      context.m_pPrintPorts->Append(port);
    }
    context.m_pRecommendedPort = new CPortRecord;
    // The recommended port is not in m_pPrintPorts, which is why it appears after the installed
    // ports in the drop-down.
    context.m_pRecommendedPort->m_strPortName = u"JIV_10.0.0.5";
    AddPrinterToInstall();
  }
};

TEST_F(PortChoiceTest, TheConnectivityRadioOffersTheInstalledPortsAndTheRecommendedOne) {
  PreparePortPage(1);
  std::vector<std::u16string> offered;
  std::u16string selected;
  // Connectivity answers 14 with port choice 2. The second port answers 15 with a pointer to that
  // record, and the recommended radio answers 14 with choice 1.
  Outcome outcome = Start(kStepPortRecommendation, [&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_PORT_CONNECTIVITY);
    s.click(IDC_WIZ_PORT_CONNECTIVITY);
    EXPECT_TRUE(s.visible(IDC_WIZ_PORTS));
    EXPECT_TRUE(s.visible(IDC_WIZ_MORE));
    CComboBox& ports = Views(s).m_ports;
    for (int i = 0; i < ports.GetCount(); ++i) {
      CString name;
      ports.GetLBText(i, name);
      offered.emplace_back(name.GetString());
    }
    selected = s.text(IDC_WIZ_PORTS);
    // Each action waits for the test's repeated request, so every answer has a request to go to.
    WaitAskedAgain(s, 1);
    s.choose(IDC_WIZ_PORTS, 1);
    WaitAskedAgain(s, 2);
    s.click(IDC_WIZ_PORT_RECOMMENDED);
    EXPECT_FALSE(s.visible(IDC_WIZ_PORTS));
    EXPECT_FALSE(s.visible(IDC_WIZ_MORE));
  });
  EXPECT_EQ(outcome.state, 14);
  EXPECT_EQ(outcome.answers.m_nPortChoice, 2);
  outcome = AskAgain();
  EXPECT_EQ(outcome.state, 15);
  EXPECT_EQ(outcome.answers.m_pChosenPort, &*std::next(context_->m_pPrintPorts->begin()));
  outcome = AskAgain();
  EXPECT_EQ(outcome.state, 14);
  EXPECT_EQ(outcome.answers.m_nPortChoice, 1);
  EndWizard();
  // Compared after EndWizard, so the script's writes to offered are complete.
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"IP_10.0.0.7", u"LPT1:", u"JIV_10.0.0.5"}));
  EXPECT_EQ(Utf8(selected), "JIV_10.0.0.5") << "the recommended port, still to be made, is selected";
}

// A port of the user's own through the custom print port dialog: the window answers 29 and opens it; the
// dialog's OK answers 26 (Local) or 28 (network) with the port; once the step has made the port, its next
// request has the window close the dialog (400) or hand it back to the user (500).
struct CustomPortCase {
  // what names the case; network picks the dialog's network path.
  const char* what;
  bool network;
  // The port the step leaves in the context as chosen once the dialog's answer was read.
  std::u16string madeName;  // the chosen port the step leaves in the context
  std::u16string madeIpAddress;
  // False: the dialog stays open and goes back to the user, who cancels it and so answers
  // kCustomPortCancelled.
  bool taken;  // 400: the dialog ends and the drop-down shows the made port
};

TEST_F(PortChoiceTest, TheCustomPortDialogAnswersThroughTheWindowAndIsClosedOrHandedBack) {
  // Made ports with both a name and, for network, an address are taken. A network port without its
  // address, or any port without a name, is handed back.
  const CustomPortCase cases[] = {
      {"local port taken", false, u"MYPORT", u"", true},
      {"network port taken", true, u"IP_10.9.9.9", u"10.9.9.9", true},
      {"network port without its address", true, u"IP_10.9.9.9", u"", false},
      {"port without a name", false, u"", u"", false},
  };
  for (const CustomPortCase& c : cases) {
    SCOPED_TRACE(c.what);
    PreparePortPage(2);
    // One port monitor record of type 1 is given to the dialog.
    context_->m_pPortMonitors = new CMonitorRecordList;
    CMonitorRecord tcpIp;
    tcpIp.m_ePortType = 1;
    context_->m_pPortMonitors->Append(tcpIp);
    CPortRecord made;
    made.m_strPortName = c.madeName;
    made.m_strIpAddress = c.madeIpAddress;

    // For example, a network port waits for 2 requests (the opening and the type change), then one
    // more for the OK answer, so it waits for 3 before checking the outcome.
    const int typed = c.network ? 2 : 1;  // the requests the dialog's user waits for before OK
    bool dialogEnded = false;
    std::atomic<HWND> dialogWindow{nullptr};
    driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
      dialogWindow = s.handle();
      WaitAskedAgain(s, 1);
      if (c.network) {
        s.choose(IDC_CUSTOM_PORT_TYPE, 1);
        WaitAskedAgain(s, 2);
        s.type(IDC_CUSTOM_PORT_ADDRESS, u"10.9.9.9");
        s.type(IDC_CUSTOM_PORT_NAME, u"IP_10.9.9.9");
      } else {
        s.type(IDC_CUSTOM_PORT_NAME, u"MYPORT");
      }
      s.ok();
      // The last of these requests is the test telling the dialog the step made the port.
      WaitAskedAgain(s, typed + 1);
      if (!c.taken) {
        EXPECT_FALSE(s.ended()) << "handed back to the user";
        s.cancel();
      }
      dialogEnded = s.ended();
    });
    std::u16string shown;
    Outcome outcome = Start(kStepPortRecommendation, [&](DialogSession& s) {
      WaitVisible(s, IDC_WIZ_MORE);
      // The modal dialog runs inside the click, so shown is read only after the dialog has ended.
      s.click(IDC_WIZ_MORE);  // returns once the dialog has ended
      shown = s.text(IDC_WIZ_PORTS);
    });
    EXPECT_EQ(outcome.state, kCustomPortOpened);
    if (c.network) {
      outcome = AskAgain();
      EXPECT_EQ(outcome.state, kCustomPortTypeChanged);
      EXPECT_EQ(outcome.answers.m_eCustomPortType, 1);
      // Until the step asks again the dialog is locked: its drop-down is disabled and another change
      // publishes nothing while the engine reads the type.
      const HWND types = GetDlgItem(dialogWindow.load(), IDC_CUSTOM_PORT_TYPE);
      // Right after the type change the drop-down is disabled until the step asks again.
      EXPECT_FALSE(IsWindowEnabled(types));
      SendMessageW(dialogWindow.load(), WM_COMMAND, MAKEWPARAM(IDC_CUSTOM_PORT_TYPE, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(types));
      // The forced change while locked must not signal the event.
      EXPECT_EQ(WaitForSingleObject(link_->m_hEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    outcome = AskAgain();
    EXPECT_EQ(outcome.state, c.network ? kCustomPortNetwork : kCustomPortLocal);
    EXPECT_EQ(Utf8(outcome.customPortName), c.network ? "IP_10.9.9.9" : "MYPORT");
    if (c.network) {
      EXPECT_EQ(Utf8(outcome.customPortAddress), "10.9.9.9");
    }

    // The step made the port and asks for its page again.
    context_->m_pChosenPort = &made;
    if (c.taken) {
      // A taken port needs no answer: the request returns 2, and the increment lets the dialog's
      // script see that it was closed.
      EXPECT_EQ(ShowWizardPage(*link_, kStepPortRecommendation, true), 2);
      ++again_;
    } else {
      // Handed back, the user's Cancel answers kCustomPortCancelled to this request.
      outcome = AskAgain();
      EXPECT_EQ(outcome.state, kCustomPortCancelled);
    }
    EndWizard();
    context_->m_pChosenPort = nullptr;
    // Read after EndWizard, when the dialog's script has surely finished.
    EXPECT_TRUE(dialogEnded);
    if (c.taken) {
      EXPECT_EQ(Utf8(shown), Utf8(c.madeName)) << "the made port is chosen in the drop-down";
    }
  }
}

TEST_F(PortChoiceTest, AnOpenCustomPortDialogEndsWithTheStepThatAskedForIt) {
  // true: the step asks for another page after the OK; false: the wizard ends with the dialog
  // still open.
  for (const bool otherPage : {true, false}) {
    SCOPED_TRACE(otherPage ? "another page" : "the wizard ends");
    PreparePortPage(2);
    std::atomic<bool> readyAgain{false};
    driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
      WaitAskedAgain(s, 1);
      s.type(IDC_CUSTOM_PORT_NAME, u"MYPORT");
      s.ok();
      if (otherPage) {
        // The step went on to another page: the port was not taken and the user may leave. The user leaves
        // once that page's request is complete: a no-wait request writes its own result (2) after its send
        // returns, over an answer given meanwhile.
        s.wait_until([&] { return s.enabled(IDC_CUSTOM_PORT_TYPE); }, "the dialog handed back");
        readyAgain = true;
        WaitAskedAgain(s, 2);
        s.cancel();
      }
      s.wait_until_ended();
    });
    Outcome outcome = Start(kStepPortRecommendation, [&](DialogSession& s) {
      WaitVisible(s, IDC_WIZ_MORE);
      s.click(IDC_WIZ_MORE);
    });
    EXPECT_EQ(outcome.state, kCustomPortOpened);
    outcome = AskAgain();
    EXPECT_EQ(outcome.state, kCustomPortLocal);
    if (otherPage) {
      // The next repeated request is for the address page instead of the port page.
      stepKind_ = kStepPrinterAddress;
      outcome = AskAgain();
      EXPECT_TRUE(readyAgain.load()) << "the dialog stayed busy under another page";
      // The user's Cancel arrives as the answer to the other page's request.
      EXPECT_EQ(outcome.state, kCustomPortCancelled);
    }
    // Bounded by the test's time: the wizard's thread ends although the dialog was waiting for a verdict.
    EndWizard();
    // The wizard's thread has ended even in the case where the dialog was never answered.
    EXPECT_FALSE(WizardRuns());
  }
}

}  // namespace
