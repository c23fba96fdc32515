// Choosing what to remove: printers and unused drivers ticked in one list, All and None, the earlier choice
// ticked again on return, and the confirmation lines.

#include <atomic>

#include "base/time.h"
#include "uninstall_window_test_support.h"

namespace uninstall_test {
namespace {

// Gives the printer names in list order, or an empty vector for a null list, so a missing answer
// compares equal to {}.
std::vector<std::string> Names(CPrinterRecordList* printers) {
  std::vector<std::string> names;
  if (printers) {
    for (const CPrinterRecord& printer : *printers) names.push_back(Utf8(printer.m_strPrinterName));
  }
  return names;
}

// Adds " x86" when m_eArchitecture is 1 and " x64" otherwise; for example "Jiv CW 3600 x64".
std::vector<std::string> Names(CDriverRecordList* drivers) {
  std::vector<std::string> names;
  if (drivers) {
    for (const CDriverRecord& driver : *drivers) {
      names.push_back(Utf8(driver.m_pModel->GetName()) + (driver.m_eArchitecture == 1 ? " x86" : " x64"));
    }
  }
  return names;
}

// The user thread acts on the printer and driver pages and notes the rows and the Next state after
// each action. The test thread shows each step and checks the returned code and the answers. In
// this test, Next returns 2, Back returns 4 and Cancel returns 1.
TEST_F(UninstallWindowTest, NextGoesWithTheTickedPrintersAndTheListsKeepTheChoice) {
  struct Step {
    std::string what;
    std::vector<std::string> rows;
    bool nextEnabled;
  };
  std::vector<Step> steps;
  std::vector<std::string> confirmation;
  ExpectUser([&](DialogSession& s) {
    // Each note records the label, the rows as they appear on screen, and whether Next is enabled
    // at that moment.
    const auto note = [&](std::string what) {
      steps.push_back({std::move(what), ChoiceRows(s), s.enabled(IDC_UNSETUP_NEXT)});
    };
    Await(s, kTitlePrinters);
    note("printers shown");
    // Row 1 is Plotter and row 0 is Hall, as the expected rows show.
    TickRow(s, 1);
    note("Plotter ticked");
    TickRow(s, 1);
    note("Plotter unticked");
    s.click(IDC_UNSETUP_ALL);
    note("All");
    s.click(IDC_UNSETUP_NONE);
    note("None");
    TickRow(s, 0);
    note("Hall ticked");
    s.click(IDC_UNSETUP_NEXT);

    Await(s, kTitleDrivers);
    note("drivers shown");
    s.click(IDC_UNSETUP_NONE);
    note("drivers None");
    // The driver is ticked but the page is left with Back, so no driver choice is handed over.
    TickRow(s, 1);
    s.click(IDC_UNSETUP_BACK);

    Await(s, kTitlePrinters);
    note("printers again");
    s.click(IDC_UNSETUP_NEXT);
    Await(s, kTitleDrivers);
    note("drivers again");
    // Row 0 is the x64 driver, the only one that Next hands over.
    TickRow(s, 0);
    s.click(IDC_UNSETUP_NEXT);

    Await(s, kTitleConfirmation);
    confirmation = ListBoxLines(s, IDC_UNSETUP_CONFIRMATION);
    // Back from the confirmation page must return with the x64 tick still set.
    s.click(IDC_UNSETUP_BACK);
    Await(s, kTitleDrivers);
    note("drivers after the confirmation");
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 2);
  EXPECT_EQ(Names(link_.m_answers.m_pPrintersToRemove), std::vector<std::string>{"Hall"});
  TakePrinterChoice();
  EXPECT_EQ(ShowWizardPage(link_, kStepDriverList, false), 4);
  EXPECT_EQ(link_.m_answers.m_pPrintersToRemove, nullptr) << "the window's list went with its page";
  EXPECT_EQ(link_.m_answers.m_pDriversToRemove, nullptr) << "Back hands over no choice";
  // When the printer page is shown again, Hall is still ticked from the earlier choice.
  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 2);
  EXPECT_EQ(Names(link_.m_answers.m_pPrintersToRemove), std::vector<std::string>{"Hall"});
  // Next on the driver page hands over only the ticked x64 row.
  EXPECT_EQ(ShowWizardPage(link_, kStepDriverList, false), 2);
  EXPECT_EQ(Names(link_.m_answers.m_pDriversToRemove), std::vector<std::string>{"Jiv CW 3600 x64"});
  TakeDriverChoice();
  EXPECT_EQ(ShowWizardPage(link_, kStepConfirmation, false), 4);
  EXPECT_EQ(ShowWizardPage(link_, kStepDriverList, false), 1);
  StopWizardThread(link_);

  // Each row reads "[x] printer | driver", where the box shows whether the row is ticked.
  const std::vector<std::string> none = {"[ ] Hall | Jiv TW 2100", "[ ] Plotter | Jiv TW 2100"};
  const std::vector<std::string> hall = {"[x] Hall | Jiv TW 2100", "[ ] Plotter | Jiv TW 2100"};
  const std::vector<std::string> plotter = {"[ ] Hall | Jiv TW 2100", "[x] Plotter | Jiv TW 2100"};
  const std::vector<std::string> both = {"[x] Hall | Jiv TW 2100", "[x] Plotter | Jiv TW 2100"};
  // Only the drivers no printer uses, once per architecture.
  const std::vector<std::string> drivers = {"[ ] Jiv CW 3600 - x64", "[ ] Jiv CW 3600 - x86"};
  // On the printer page, Next is enabled only while some row is ticked; on the driver page it
  // stays enabled with nothing ticked.
  const std::vector<Step> expected = {
      {"printers shown", none, false},
      {"Plotter ticked", plotter, true},
      {"Plotter unticked", none, false},
      {"All", both, true},
      {"None", none, false},
      {"Hall ticked", hall, true},
      {"drivers shown", drivers, true},
      {"drivers None", drivers, true},
      {"printers again", hall, true},
      {"drivers again", drivers, true},
      {"drivers after the confirmation", {"[x] Jiv CW 3600 - x64", "[ ] Jiv CW 3600 - x86"}, true},
  };
  // ASSERT stops the test on a size mismatch, so the indexing below stays in range.
  ASSERT_EQ(steps.size(), expected.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(expected[i].what);
    EXPECT_EQ(steps[i].what, expected[i].what);
    EXPECT_EQ(steps[i].rows, expected[i].rows);
    EXPECT_EQ(steps[i].nextEnabled, expected[i].nextEnabled);
  }
  // The confirmation page lists the printer, then the driver with its note, as a single line even
  // though only the x64 build was ticked.
  EXPECT_EQ(confirmation, (std::vector<std::string>{"Hall", "Jiv CW 3600 (unused driver)"}));
}

TEST_F(UninstallWindowTest, NothingTheUserDoesBeforeTheNextPageTouchesTheListBeingRead) {
  // The flag is set on the user thread and read on the test thread, so it must be atomic.
  std::atomic<bool> actedAgain{false};
  ExpectUser([&](DialogSession& s) {
    Await(s, kTitlePrinters);
    TickRow(s, 0);
    s.click(IDC_UNSETUP_NEXT);
    // A double click, a changed choice and Escape while the step copies the printers to remove.
    s.click(IDC_UNSETUP_ALL);
    s.click(IDC_UNSETUP_NEXT);
    s.press_key(VK_ESCAPE);
    actedAgain = true;
    s.wait_until_ended();
  });
  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 2);
  // The pointer is kept so the test can see whether the later clicks replaced the list.
  CPrinterRecordList* const answered = link_.m_answers.m_pPrintersToRemove;
  // Polls for up to 2000 × 5 ms, that is 10 seconds.
  for (int tries = 0; !actedAgain.load() && tries < 2000; ++tries) Sleep(5);
  ASSERT_TRUE(actedAgain.load());
  EXPECT_EQ(link_.m_answers.m_pPrintersToRemove, answered) << "the list was replaced while it was read";
  EXPECT_EQ(Names(answered), std::vector<std::string>{"Hall"});
  // A zero timeout only polls: WAIT_TIMEOUT means the event is still unset and the window thread
  // is still running.
  EXPECT_EQ(WaitForSingleObject(link_.m_hEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "a second answer";
  EXPECT_EQ(WaitForSingleObject(link_.m_hThread, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "Escape ended the window";
  StopWizardThread(link_);
}

}  // namespace
}  // namespace uninstall_test
