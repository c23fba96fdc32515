// The uninstall wizard's seven pages as a user meets them along a removal, where its controls stand, and how
// a wide Next caption widens its button.

#include <filesystem>

#include "base/modules.h"
#include "kit/button_ex.h"
#include "panel/wizard_panel.h"
#include "printer_list/list_ctrl_ex.h"
#include "uninstall_window/unsetup_views.h"
#include "uninstall_window_test_support.h"

namespace uninstall_test {
namespace {

// The user goes through all the pages once; Look captures each page's title, button captions and
// flags, and the whole list is compared at the end.
TEST_F(UninstallWindowTest, EachPageShowsItsTitleButtonsAndLists) {
  std::vector<PageLook> seen;
  std::vector<std::vector<std::string>> progressLines;
  // This flag lets the test thread wait until the progress page has been looked at before it shows
  // that step again.
  std::atomic<bool> progressSeen = false;
  ExpectUser([&](DialogSession& s) {
    Await(s, kTitlePrinters);
    seen.push_back(Look(s));
    TickRow(s, 0);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, kTitleDrivers);
    seen.push_back(Look(s));
    s.click(IDC_UNSETUP_NEXT);
    Await(s, kTitleConfirmation);
    seen.push_back(Look(s));
    s.click(IDC_UNSETUP_NEXT);
    // The removal runs: the only button waits for its end.
    Await(s, kTitleProgress);
    seen.push_back(Look(s));
    progressLines.push_back(BodyLines(s));
    progressSeen = true;
    // Cancel becomes enabled only once the removal has ended.
    s.wait_until([&] { return s.enabled(IDC_UNSETUP_CANCEL); }, "the end of the removal");
    seen.push_back(Look(s));
    progressLines.push_back(BodyLines(s));
    s.click(IDC_UNSETUP_CANCEL);
    Await(s, kTitleCancelled);
    seen.push_back(Look(s));
    s.click(IDC_UNSETUP_NEXT);
    Await(s, kTitleCompleted);
    seen.push_back(Look(s));
    s.click(IDC_UNSETUP_CANCEL);
    Await(s, kTitleIncomplete);
    seen.push_back(Look(s));
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 2);
  TakePrinterChoice();
  EXPECT_EQ(ShowWizardPage(link_, kStepDriverList, false), 2);
  EXPECT_EQ(ShowWizardPage(link_, kStepConfirmation, false), 2);
  EXPECT_EQ(ShowWizardPage(link_, kStepUninstallation, true), 2);
  WaitFor(progressSeen);
  EXPECT_EQ(ShowWizardPage(link_, kStepUninstallation, false), 2) << "the button reads Next there";
  // The outcome picks the final page: 2 shows the cancelled page, 0 the completed page and 1 the
  // incomplete page, as the titles awaited above show.
  context_->m_eStepOutcome = 2;
  EXPECT_EQ(ShowWizardPage(link_, kStepFinish, false), 4) << "Back on the cancelled page";
  context_->m_eStepOutcome = 0;
  EXPECT_EQ(ShowWizardPage(link_, kStepFinish, false), 5);
  context_->m_eStepOutcome = 1;
  EXPECT_EQ(ShowWizardPage(link_, kStepFinish, false), 5);
  StopWizardThread(link_);

  // Each row is compared whole, in the order the pages were met, with what Look captured.
  const std::vector<PageLook> expected = {
      {kTitlePrinters, " Back", "[Next ]", "Cancel", true, false, false},
      {kTitleDrivers, " Back", "Next ", "Cancel", true, false, false},
      {kTitleConfirmation, " Back", "Remove", "Cancel", false, true, false},
      {kTitleProgress, "-", "-", "[Next ]", false, false, true},
      {kTitleProgress, "-", "-", "Next ", false, false, true},
      {kTitleCancelled, "-", " Back", "Close", false, false, false},
      {kTitleCompleted, "-", "-", "Close", false, false, false},
      {kTitleIncomplete, "-", "-", "Close", false, false, false},
  };
  EXPECT_EQ(seen, expected);
  // The waiting line goes once the removal is over.
  EXPECT_EQ(progressLines, (std::vector<std::vector<std::string>>{{"Un-installation in progress", "Please wait . . ."},
                                                                  {"Un-installation in progress"}}));
}

TEST_F(UninstallWindowTest, TheWindowAndItsControlsStandAtTheirPlaces) {
  struct Placement {
    int id;
    RECT rect;
  };
  // The kit's uninstall placements; the Help button takes its bitmap's size.
  const Placement placements[] = {
      {IDC_UNSETUP_NEXT, {314, 397, 389, 420}},         {IDC_UNSETUP_CANCEL, {407, 397, 482, 420}},
      {IDC_UNSETUP_BACK, {218, 397, 293, 420}},         {IDC_UNSETUP_HELP, {92, 367, 109, 386}},
      {IDC_UNSETUP_CONFIRMATION, {140, 161, 470, 364}}, {IDC_UNSETUP_PROGRESS, {131, 184, 482, 381}},
      {IDC_UNSETUP_LIST, {125, 141, 496, 364}},         {IDC_UNSETUP_ALL, {126, 364, 201, 384}},
      {IDC_UNSETUP_NONE, {224, 364, 299, 384}},
  };
  // The rectangles are read on the confirmation page, where all these controls stand at once.
  RECT window{};
  RECT listOnItsPage{};
  ExpectUser([&](DialogSession& s) {
    Await(s, kTitleConfirmation);
    GetWindowRect(s.handle(), &window);
    for (const Placement& p : placements) {
      SCOPED_TRACE(p.id);
      const RECT rect = ControlRect(s, p.id);
      // Each edge may be off by at most one pixel.
      EXPECT_NEAR(rect.left, p.rect.left, 1);
      EXPECT_NEAR(rect.top, p.rect.top, 1);
      EXPECT_NEAR(rect.right, p.rect.right, 1);
      EXPECT_NEAR(rect.bottom, p.rect.bottom, 1);
    }
    s.click(IDC_UNSETUP_BACK);
    Await(s, kTitlePrinters);
    listOnItsPage = ControlRect(s, IDC_UNSETUP_LIST);
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  // A selection makes the confirmation page the first.
  context_->m_pPrintersToRemove = new CPrinterRecordList;
  context_->m_pPrintersToRemove->Append(*InstalledPrinter(u"Hall"));
  // The confirmation page opens first; Back returns 4, and Cancel on the printer page then returns
  // 1.
  EXPECT_EQ(ShowWizardPage(link_, kStepConfirmation, false), 4);
  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 1);
  StopWizardThread(link_);

  // The window is 500 by 428 pixels.
  EXPECT_EQ(window.right - window.left, 500);
  EXPECT_EQ(window.bottom - window.top, 428);
  // On its own page the list stands 4 pixels left and 3 pixels up from the confirmation-page
  // placement, and its bottom is at 354 instead of 364.
  EXPECT_EQ((std::vector<LONG>{listOnItsPage.left, listOnItsPage.top, listOnItsPage.right, listOnItsPage.bottom}),
            (std::vector<LONG>{121, 138, 492, 354}));
}

TEST_F(UninstallWindowTest, TheBannerMovesTheWindowAndHelpOpensThePagesTopic) {
  // The system's help control.
  const auto control = winplat::map_path(u"C:\\windows\\system32\\hhctrl.ocx");
  ASSERT_TRUE(control);
  std::filesystem::create_directories(control->parent_path());
  std::filesystem::copy_file(winplat::testing::output_dir() / "hhctrl.ocx", *control);
  HCURSOR overHelp = nullptr;
  std::size_t drags = 0;
  ExpectUser([&](DialogSession& s) {
    Await(s, kTitleDrivers);
    // The point (200, 20) lies in the banner.
    s.press_mouse(POINT{200, 20});
    drags = driver().caption_drags().size();
    s.hover(IDC_UNSETUP_HELP);
    overHelp = GetCursor();
    s.click(IDC_UNSETUP_HELP);
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });
  EXPECT_EQ(ShowWizardPage(link_, kStepDriverList, false), 1);
  StopWizardThread(link_);

  // Exactly one caption drag must have been recorded.
  EXPECT_EQ(drags, 1u) << "a press on the banner drags the window as its caption would";
  EXPECT_EQ(overHelp, LoadCursorW(nullptr, IDC_HAND));
  const std::vector<winplat::ui::ShellCall> calls = driver().shell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].call, "HtmlHelpW");
  // The call names the help file, the page's topic after "::/", and the window after ">".
  EXPECT_TRUE(Utf8(calls[0].file).ends_with("jiv_drv_setup_EN.chm::/jiv_drv_setup-M106026.htm>second"))
      << Utf8(calls[0].file);
}

TEST_F(UninstallWindowTest, TheMouseOverTheWindowEndsTheHoverOfAllNoneAndTheList) {
  struct Hover {
    bool all;
    bool none;
    bool list;
    bool operator==(const Hover&) const = default;
  };
  std::vector<Hover> seen;
  ExpectUser([&](DialogSession& s) {
    Await(s, kTitlePrinters);
    // dynamic_cast gives null if a control is not of the expected class; the ASSERT below checks
    // all three.
    const auto* all = dynamic_cast<CButtonEx*>(CWnd::FromHandlePermanent(s.item(IDC_UNSETUP_ALL)));
    const auto* none = dynamic_cast<CButtonEx*>(CWnd::FromHandlePermanent(s.item(IDC_UNSETUP_NONE)));
    const auto* list = dynamic_cast<CListCtrlEx*>(CWnd::FromHandlePermanent(s.item(IDC_UNSETUP_LIST)));
    ASSERT_TRUE(all && none && list);
    const auto note = [&] { seen.push_back({all->IsHovered(), none->IsHovered(), list->IsMouseOver()}); };
    // After the pointer moves from All to the list, All still reports hovered, as the first
    // expected entry shows.
    s.hover(IDC_UNSETUP_ALL);
    s.hover(IDC_UNSETUP_LIST);
    note();
    const auto moveOverWindow = [&](POINT point) {
      // The move is sent straight to the window, with the point packed into lParam.
      SendMessageW(s.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
      note();
    };
    moveOverWindow({300, 60});   // the title band
    moveOverWindow({260, 374});  // inside None's rectangle
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });
  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 1);
  StopWizardThread(link_);
  // Over the title band every hover ends; inside None's rectangle, the window's own move marks
  // None as hovered.
  EXPECT_EQ(seen, (std::vector<Hover>{{true, false, true}, {false, false, false}, {false, true, false}}));
}

TEST_F(UninstallWindowTest, TheConfirmationPageTabsFromRemoveAndEnterRemoves) {
  std::vector<int> focused;
  ExpectUser([&](DialogSession& s) {
    Await(s, kTitleConfirmation);
    focused.push_back(GetDlgCtrlID(GetFocus()));
    // Five Tabs from Next go to Cancel, Help, the confirmation list, Back, and Next again.
    for (int press = 0; press < 5; ++press) {
      s.press_key(VK_TAB);
      focused.push_back(GetDlgCtrlID(GetFocus()));
    }
    // Back along the Tab order to the list, where Enter presses the page's default button.
    s.press_key(VK_TAB, true);
    s.press_key(VK_TAB, true);
    // Two Shift+Tab presses from Next go to Back and then to the list.
    focused.push_back(GetDlgCtrlID(GetFocus()));
    s.press_key(VK_RETURN);
    s.wait_until_ended();
  });
  context_->m_pPrintersToRemove = new CPrinterRecordList;
  context_->m_pPrintersToRemove->Append(*InstalledPrinter(u"Hall"));
  // Enter on the list acts as Next and returns 2.
  EXPECT_EQ(ShowWizardPage(link_, kStepConfirmation, false), 2);
  StopWizardThread(link_);
  EXPECT_EQ(focused, (std::vector<int>{IDC_UNSETUP_NEXT, IDC_UNSETUP_CANCEL, IDC_UNSETUP_HELP, IDC_UNSETUP_CONFIRMATION,
                                       IDC_UNSETUP_BACK, IDC_UNSETUP_NEXT, IDC_UNSETUP_CONFIRMATION}));
}

TEST_F(UninstallWindowTest, AWideNextCaptionWidensItsButtonAndPushesBackAlong) {
  // While a sequencer library is loaded the window reads its texts: this one's Remove caption is long.
  const auto path = winplat::testing::test_bin_dir() / "uninstall_long_texts" / "Velnor.dll";
  // GetLastError is printed if the library does not load.
  const HMODULE texts = LoadLibraryW(winplat::to_windows_path(path).c_str());
  ASSERT_NE(texts, nullptr) << GetLastError();

  struct Seen {
    RECT next;
    RECT back;
  };
  std::vector<Seen> seen;
  int captionWidth = 0;
  ExpectUser([&](DialogSession& s) {
    const auto showing = [&](int id) { s.wait_until([&] { return s.visible(id); }, "the page"); };
    showing(IDC_UNSETUP_LIST);
    seen.push_back({ControlRect(s, IDC_UNSETUP_NEXT), ControlRect(s, IDC_UNSETUP_BACK)});
    TickRow(s, 0);
    s.click(IDC_UNSETUP_NEXT);
    showing(IDC_UNSETUP_CONFIRMATION);
    seen.push_back({ControlRect(s, IDC_UNSETUP_NEXT), ControlRect(s, IDC_UNSETUP_BACK)});
    EXPECT_EQ(Utf8(s.text(IDC_UNSETUP_NEXT)), "Remove every component listed here");
    CWizardPanel panel;
    const HDC dc = GetDC(s.handle());
    // This is the caption's width as measured in the window's device context.
    captionWidth = panel.MeasureCaption(s.text(IDC_UNSETUP_NEXT), dc).cx;
    ReleaseDC(s.handle(), dc);
    s.click(IDC_UNSETUP_BACK);
    showing(IDC_UNSETUP_LIST);
    seen.push_back({ControlRect(s, IDC_UNSETUP_NEXT), ControlRect(s, IDC_UNSETUP_BACK)});
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 2);
  TakePrinterChoice();
  EXPECT_EQ(ShowWizardPage(link_, kStepConfirmation, false), 4);
  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 1);
  StopWizardThread(link_);
  // The library is freed only after the wizard thread has stopped.
  FreeLibrary(texts);

  ASSERT_EQ(seen.size(), 3u);
  const RECT& next = seen[0].next;
  const RECT& back = seen[0].back;
  const int buttonWidth = next.right - next.left;
  ASSERT_GT(captionWidth, buttonWidth + 2) << "the caption must not fit the button";
  // The widening is the caption's width minus the button's width minus 2; a caption of 120 on a
  // 75-wide button gives 43.
  const int widening = captionWidth - buttonWidth - 2;
  EXPECT_EQ(seen[1].next.left, next.left - widening);
  EXPECT_EQ(seen[1].next.right, next.right) << "Next widens to the left";
  EXPECT_EQ(seen[1].back.left, back.left - widening);
  EXPECT_EQ(seen[1].back.right, back.right - widening);
  EXPECT_EQ(seen[2].next.left, next.left) << "a caption that fits puts both back";
  EXPECT_EQ(seen[2].back.left, back.left);
}

// Widths up to 77 (75 + 2) move nothing; 78 moves the buttons by 1 and 120 by 43. Next keeps its
// right edge, while Back shifts whole.
TEST(NextPlacement, OnlyACaptionWiderThanTheButtonMovesTheButtons) {
  const RECT next{314, 397, 389, 420};  // 75 wide
  const RECT back{218, 397, 293, 420};
  struct Case {
    int textWidth;
    int moved;
  };
  for (const Case c : {Case{40, 0}, Case{75, 0}, Case{76, 0}, Case{77, 0}, Case{78, 1}, Case{120, 43}}) {
    SCOPED_TRACE(c.textWidth);
    const NextPlacements placed = PlaceNextForCaption(next, back, c.textWidth);
    EXPECT_EQ(placed.next.left, next.left - c.moved);
    EXPECT_EQ(placed.next.right, next.right);
    EXPECT_EQ(placed.back.left, back.left - c.moved);
    EXPECT_EQ(placed.back.right, back.right - c.moved);
  }
}

}  // namespace
}  // namespace uninstall_test
