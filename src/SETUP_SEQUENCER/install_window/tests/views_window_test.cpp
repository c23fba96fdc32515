// The install window itself: where its controls stand, the finish actions by kind, the progress refresh, the
// busy state between an answer and the next page, the printer description's click, and how the window ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "install_window_fixture.h"
#include "printer_list/printer_description.h"

namespace install_window_test {
namespace {

// Formats a rectangle as "left,top,right,bottom" so that a failed check prints all four edges. Two
// rectangles give the same string only when every edge matches: {313, 396, 389, 420} becomes
// "313,396,389,420".
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A control id paired with the client rectangle the window is expected to give it.
struct Placement {
  int id;
  RECT rect;
};

// Where the controls stand in the window, in pixels of its client area.
constexpr Placement kPlacements[] = {
    {IDC_WIZ_NEXT, {314, 397, 389, 420}},         {IDC_WIZ_CANCEL, {407, 397, 482, 420}},
    {IDC_WIZ_AGREEMENT, {125, 110, 488, 372}},    {IDC_WIZ_BACK, {218, 397, 293, 420}},
    {IDC_WIZ_CHOICE1, {128, 146, 485, 162}},      {IDC_WIZ_CHOICE2, {128, 171, 484, 187}},
    {IDC_WIZ_CHOICE3, {128, 198, 485, 240}},      {IDC_WIZ_PROGRESS, {128, 242, 455, 265}},
    {IDC_WIZ_REFRESH, {464, 112, 485, 131}},      {IDC_WIZ_HELP, {92, 367, 109, 386}},
    {IDC_WIZ_NOT_IN_LIST, {132, 343, 443, 361}},  {IDC_WIZ_LIST, {120, 140, 495, 330}},
    {IDC_WIZ_EDIT, {158, 167, 404, 190}},         {IDC_WIZ_NO_PRINTER, {134, 319, 281, 335}},
    {IDC_WIZ_SUMMARY, {135, 195, 489, 247}},      {IDC_WIZ_NAME_LABEL, {135, 141, 354, 161}},
    {IDC_WIZ_SHARE_QUESTION, {135, 248, 462, 280}}, {IDC_WIZ_SHARE_YES, {135, 286, 185, 302}},
    {IDC_WIZ_SHARE_NO, {254, 286, 315, 302}},     {IDC_WIZ_FINISH1, {134, 148, 235, 270}},
    {IDC_WIZ_FINISH2, {254, 148, 355, 270}},      {IDC_WIZ_FINISH3, {374, 148, 475, 270}},
    {IDC_WIZ_TEST_PAGE, {134, 327, 287, 353}},    {IDC_WIZ_PORT_RECOMMENDED, {135, 276, 471, 299}},
    {IDC_WIZ_PORT_CONNECTIVITY, {135, 325, 471, 341}}, {IDC_WIZ_PORT_TEXT, {152, 302, 478, 320}},
    {IDC_WIZ_PORTS, {150, 349, 416, 370}},        {IDC_WIZ_MORE, {431, 353, 484, 373}},
    {IDC_WIZ_WEB_LINK, {314, 335, 482, 355}},     {IDC_WIZ_SHARE_NAME, {137, 323, 406, 343}},
    {IDC_WIZ_CHECK, {135, 353, 483, 374}},        {IDC_WIZ_SHARE_LABEL, {140, 306, 314, 327}},
};

// Adds nothing to InstallWindowTest. It only groups the window's behaviour tests under one name.
class InstallWindowBehaviourTest : public InstallWindowTest {};

TEST_F(InstallWindowBehaviourTest, ControlsStandAtTheirPlacesWithinAPixel) {
  context_->m_eStepOutcome = 1;  // the failed page moves nothing
  std::vector<std::pair<int, RECT>> seen;
  RECT window{};
  std::u16string caption;
  ExpectUser([&](DialogSession& s) {
    // Reads the rectangles in the order of kPlacements, so that seen[i] can be compared with
    // kPlacements[i] below.
    for (const Placement& placement : kPlacements) seen.emplace_back(placement.id, ClientRect(s, placement.id));
    GetWindowRect(s.handle(), &window);
    caption = s.caption();
    s.press_key(VK_ESCAPE);
  });
  // The request returns once the user callback has pressed Escape, and 5 is the result Escape
  // leaves, as the last test checks.
  EXPECT_EQ(Ask(kStepFinish), 5);

  // Stops here on a count mismatch, before the loop could index past either array.
  ASSERT_EQ(seen.size(), std::size(kPlacements));
  // Each edge may be off by one pixel. The template's Next at {313, 396} in the next test still
  // matches the placement {314, 397}, because |313 - 314| = 1.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const RECT& want = kPlacements[i].rect;
    const RECT& got = seen[i].second;
    EXPECT_LE(std::abs(got.left - want.left), 1) << seen[i].first << ": " << Text(got);
    EXPECT_LE(std::abs(got.top - want.top), 1) << seen[i].first << ": " << Text(got);
    EXPECT_LE(std::abs(got.right - want.right), 1) << seen[i].first << ": " << Text(got);
    EXPECT_LE(std::abs(got.bottom - want.bottom), 1) << seen[i].first << ": " << Text(got);
  }
  // The outer window size is fixed at 500 by 428, whatever the dialog font made of the template.
  EXPECT_EQ(window.right - window.left, 500);
  EXPECT_EQ(window.bottom - window.top, 428);
  EXPECT_EQ(utf8(caption), "Jiv FYK installation");
}

// A Next caption wider than the button widens it to the left, and Back moves along; a short caption keeps
// the template's place.
TEST_F(InstallWindowBehaviourTest, ALongNextCaptionWidensTheButtonAndMovesBack) {
  context_->m_eStepOutcome = 2;  // the cancelled page: Next reads " Back"
  // With the express type, Next on the cancelled page leads to the express finish page awaited
  // below.
  context_->m_eInstallationType = 1;
  RECT shortNext{};
  RECT shortBack{};
  RECT longNext{};
  RECT longBack{};
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    shortNext = ClientRect(s, IDC_WIZ_NEXT);
    shortBack = ClientRect(s, IDC_WIZ_BACK);
    s.click(IDC_WIZ_NEXT);
    // Polls the window's page id until the second request has shown the express finish page. The
    // text names what was awaited if the wait fails.
    s.wait_until([&] { return window.m_nPageId == kPageExpressCompleted; }, "the express finish page");
    longNext = ClientRect(s, IDC_WIZ_NEXT);
    longBack = ClientRect(s, IDC_WIZ_BACK);
    s.press_key(VK_ESCAPE);
  });
  // The first request ends with the Next click's answer, 4. The outcome then changes to 0, so the
  // second request shows the express finish page, where Escape ends it with 5.
  EXPECT_EQ(Ask(kStepFinish), 4);
  context_->m_eStepOutcome = 0;
  EXPECT_EQ(Ask(kStepFinish), 5);

  // The short caption keeps the template's places, which are within a pixel of the fixed
  // placements.
  EXPECT_EQ(Text(shortNext), Text(RECT{313, 396, 389, 420}));
  EXPECT_EQ(Text(shortBack), Text(RECT{217, 396, 293, 420}));
  // "Install another printer" is wider than the button.
  EXPECT_EQ(longNext.right, 389);
  // The right edge stays at 389 while the left edge moves left.
  EXPECT_LT(longNext.left, 313);
  // Back shifts left by exactly the widening and keeps its width and its gap to Next. If Next's
  // left edge became 290, the widening is 23 and Back is expected at {194, 396, 270, 420}.
  const LONG widening = 313 - longNext.left;
  EXPECT_EQ(Text(longBack), Text(RECT{217 - widening, 396, 293 - widening, 420}));
}

// What the window paints: its frame, the panel's title and its steps list, on the wizard's own thread.
TEST_F(InstallWindowBehaviourTest, PaintsThePanelWithThePagesTitle) {
  context_->m_eStepOutcome = 1;
  std::vector<winplat::ui::DrawCall> calls;
  ExpectUser([&](DialogSession& s) {
    // Clears the recorded draw calls so that only the calls of the paint triggered below are
    // checked.
    winplat::ui::clear_drawn_calls();
    s.paint();
    calls = winplat::ui::drawn_calls();
    s.press_key(VK_ESCAPE);
  });
  EXPECT_EQ(Ask(kStepFinish), 5);

  // True when any recorded DrawText call drew exactly this text.
  const auto drawn = [&](std::u16string_view text) {
    return std::any_of(calls.begin(), calls.end(), [&](const winplat::ui::DrawCall& call) {
      return call.operation == "DrawText" && call.text == text;
    });
  };
  EXPECT_TRUE(drawn(u"The Installation Wizard encountered a problem"));
  EXPECT_TRUE(drawn(u"Finish")) << "the steps list";
}

// The body's radios and texts stand on the light grey of the body; other controls keep the default colours.
TEST_F(InstallWindowBehaviourTest, BodyControlsAreColouredGrey) {
  context_->m_eInstallationType = 1;
  struct Colours {
    bool greyBrush;
    COLORREF background;
    COLORREF text;
  };
  std::vector<Colours> seen;
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    // The first two ids are expected on the grey body brush; the third, the port text, is not.
    for (const int id : {IDC_WIZ_CHOICE1, IDC_WIZ_SHARE_LABEL, IDC_WIZ_PORT_TEXT}) {
      const HDC dc = GetDC(s.item(id));
      // Sentinel colours, so that the read-back shows whether the handler changed them.
      SetBkColor(dc, RGB(1, 2, 3));
      SetTextColor(dc, RGB(4, 5, 6));
      // Sends the colour message straight to the dialog; the returned LRESULT is the brush the
      // handler chose.
      const LRESULT brush = SendMessageW(s.handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(s.item(id)));
      const bool grey = reinterpret_cast<HGDIOBJ>(brush) == window.m_greyBrush.GetSafeHandle();
      // SetBkColor and SetTextColor return the previous colour, so setting 0 reads what the
      // handler left in the DC.
      seen.push_back({grey, SetBkColor(dc, 0), SetTextColor(dc, 0)});
      ReleaseDC(s.item(id), dc);
    }
    s.press_key(VK_ESCAPE);
  });
  EXPECT_EQ(Ask(kStepInstallationMode), 5);

  ASSERT_EQ(seen.size(), 3u);
  // Only the first two entries are body controls. For the port text only the brush is checked,
  // since its colours are its own.
  for (int body = 0; body < 2; ++body) {
    EXPECT_TRUE(seen[body].greyBrush) << body;
    EXPECT_EQ(seen[body].background, RGB(239, 240, 237)) << body;
    EXPECT_EQ(seen[body].text, RGB(0, 0, 0)) << body;
  }
  EXPECT_FALSE(seen[2].greyBrush) << "the recommended port has its own colours";
}

// A press on the banner moves the window as a press on a caption would; a press below it does not.
TEST_F(InstallWindowBehaviourTest, APressOnTheBannerMovesTheWindow) {
  HWND window = nullptr;
  ExpectUser([&](DialogSession& s) {
    window = s.handle();
    // The press at y = 200 lies below the banner, and the one at y = 10 lies on it. Only the
    // second should start a caption drag.
    s.press_mouse({100, 200});
    s.press_mouse({250, 10});
    s.press_key(VK_ESCAPE);
  });
  EXPECT_EQ(Ask(kStepLicence), 5);

  const auto drags = driver().caption_drags();
  // Exactly one drag is recorded, and it is for this window.
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].window, window);
}

// One page's expected Tab order. The setup callback prepares the context before the step is
// requested, `top` lists the first children in z-order, and defaultButton is the id DM_GETDEFID
// should report.
struct TabCase {
  const char* name;
  std::int32_t stepKind;
  std::function<void(CSetupContext&)> setup;
  std::vector<int> top;  // the first controls of the z-order (the Tab order)
  int defaultButton;
};

class TabOrderTest : public InstallWindowTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, StacksThePagesControlsInTabOrder) {
  const TabCase& test = GetParam();
  test.setup(*context_);
  std::vector<int> order;
  int defaultButton = 0;
  ExpectUser([&](DialogSession& s) {
    // Walks the children from the first in z-order and stops after as many as the case lists, so
    // controls after them are not compared.
    for (HWND child = GetWindow(s.handle(), GW_CHILD); child && order.size() < test.top.size();
         child = GetWindow(child, GW_HWNDNEXT)) {
      order.push_back(GetDlgCtrlID(child));
    }
    // DM_GETDEFID returns the default button's id in its low word.
    defaultButton = LOWORD(SendMessageW(s.handle(), DM_GETDEFID, 0, 0));
    s.press_key(VK_ESCAPE);
  });
  EXPECT_EQ(Ask(test.stepKind), 5);
  EXPECT_EQ(order, test.top);
  EXPECT_EQ(defaultButton, test.defaultButton);
}

// Each case's name becomes the test's suffix through the lambda at the end. The progress page
// starts its Tab order with Help, which is also its default button.
INSTANTIATE_TEST_SUITE_P(
    Pages, TabOrderTest,
    ::testing::Values(
        TabCase{"Licence", kStepLicence, [](CSetupContext&) {},
                {IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP, IDC_WIZ_AGREEMENT, IDC_WIZ_BACK}, IDC_WIZ_NEXT},
        TabCase{"Cancelled", kStepFinish, [](CSetupContext& c) { c.m_eStepOutcome = 2; },
                {IDC_WIZ_BACK, IDC_WIZ_CANCEL, IDC_WIZ_HELP}, IDC_WIZ_BACK},
        TabCase{"Discovered", kStepPrinterAddress, [](CSetupContext& c) { c.m_eAddressSource = 1; },
                {IDC_WIZ_LIST, IDC_WIZ_REFRESH, IDC_WIZ_NOT_IN_LIST, IDC_WIZ_BACK, IDC_WIZ_NEXT, IDC_WIZ_CANCEL,
                 IDC_WIZ_HELP},
                IDC_WIZ_NEXT},
        TabCase{"Sharing", kStepSharing, [](CSetupContext& c) { c.m_eInstallationType = 2; },
                {IDC_WIZ_NEXT, IDC_WIZ_CANCEL, IDC_WIZ_HELP, IDC_WIZ_EDIT, IDC_WIZ_SHARE_YES, IDC_WIZ_SHARE_NO,
                 IDC_WIZ_SHARE_NAME, IDC_WIZ_CHECK, IDC_WIZ_BACK},
                IDC_WIZ_NEXT},
        TabCase{"Progress", kStepInstallation, [](CSetupContext&) {}, {IDC_WIZ_HELP}, IDC_WIZ_HELP}),
    [](const auto& info) { return std::string(info.param.name); });

// One start of the manual address page. The connection's model is always 1 in these cases.
struct ManualAddressCase {
  const char* name;
  std::int32_t addressSource;  // 2 the typed address, 3 the model list
  const char16_t* connectionAddress;  // null: no printer connection
  std::u16string edit;
  bool editEnabled;
  bool nextEnabled;
};

class ManualAddressTest : public InstallWindowTest, public ::testing::WithParamInterface<ManualAddressCase> {};

// Next starts enabled only when the page can go on: an address is there, or the model list is chosen.
TEST_P(ManualAddressTest, NextStartsAsTheChoiceAllows) {
  const ManualAddressCase& test = GetParam();
  context_->m_eAddressSource = test.addressSource;
  // Without an address, no printer connection is made at all.
  if (test.connectionAddress) PrinterConnection(test.connectionAddress, 1);
  std::u16string edit;
  bool editEnabled = false;
  bool nextEnabled = false;
  ExpectUser([&](DialogSession& s) {
    edit = s.text(IDC_WIZ_EDIT);
    editEnabled = s.enabled(IDC_WIZ_EDIT);
    nextEnabled = s.enabled(IDC_WIZ_NEXT);
    s.press_key(VK_ESCAPE);
  });
  EXPECT_EQ(Ask(kStepPrinterAddress), 5);
  EXPECT_EQ(utf8(edit), utf8(test.edit));
  EXPECT_EQ(editEnabled, test.editEnabled);
  EXPECT_EQ(nextEnabled, test.nextEnabled);
}

// A blank address still fills the edit but leaves Next disabled, as an empty one does. With the
// model list the edit is disabled while Next is enabled.
INSTANTIATE_TEST_SUITE_P(
    Choices, ManualAddressTest,
    ::testing::Values(ManualAddressCase{"AddressWithoutConnection", 2, nullptr, u"", true, false},
                      ManualAddressCase{"AddressOfTheConnection", 2, u"plotter.example", u"plotter.example", true, true},
                      ManualAddressCase{"BlankAddress", 2, u"  ", u"  ", true, false},
                      ManualAddressCase{"ModelList", 3, nullptr, u"", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One finish page. `kinds` holds the action kind of each of the three buttons, with 0 where a slot
// has none.
struct FinishCase {
  const char* name;
  std::int32_t installationType;  // 1 express (page 3), 2 custom (page 4)
  bool connection;
  std::int32_t connectionModel;
  std::u16string connectionAddress;
  std::vector<std::u16string> buttons;  // captions of 1031, 1032, 1034 ("" hidden)
  std::vector<std::int32_t> kinds;
  bool webLink;
};

class FinishActionsTest : public InstallWindowTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishActionsTest, ShowTheActionsOfTheFinishKind) {
  const FinishCase& test = GetParam();
  context_->m_eStepOutcome = 0;
  context_->m_eInstallationType = test.installationType;
  PrinterToInstall();
  // One model. Every case also has a printer to install.
  Models({{u"Jiv TW 2100", 1}}, 0);
  if (test.connection) PrinterConnection(test.connectionAddress, test.connectionModel);
  std::vector<std::u16string> buttons;
  std::vector<std::int32_t> kinds;
  bool webLink = false;
  bool testPage = false;
  std::u16string webText;
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    constexpr int kButtons[] = {IDC_WIZ_FINISH1, IDC_WIZ_FINISH2, IDC_WIZ_FINISH3};
    // A hidden button records "" rather than its caption, so a stale caption on a hidden button
    // cannot match.
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(s.visible(kButtons[i]) ? window.m_finishButtons[static_cast<std::size_t>(i)].GetCaption()
                                               : u"");
      kinds.push_back(window.m_finishKinds[static_cast<std::size_t>(i)]);
    }
    webLink = s.visible(IDC_WIZ_WEB_LINK);
    webText = s.text(IDC_WIZ_WEB_LINK);
    testPage = s.visible(IDC_WIZ_TEST_PAGE);
    s.press_key(VK_ESCAPE);
  });

  EXPECT_EQ(Ask(kStepFinish), 5);
  EXPECT_EQ(buttons, test.buttons);
  EXPECT_EQ(kinds, test.kinds);
  // The test page button is visible in every case.
  EXPECT_TRUE(testPage);
  EXPECT_EQ(webLink, test.webLink);
  if (test.webLink) {
    EXPECT_EQ(utf8(webText), "Open the printer's web tools");
  }
}

constexpr char16_t kOptions[] = u"Your printer options";
constexpr char16_t kRegional[] = u"Your regional settings";
constexpr char16_t kDefaults[] = u"Your printing defaults";

// The table pairs the captions with kinds: options with 1, regional settings with 2, printing
// defaults with 3. Express shows options and defaults without a connection, and defaults alone
// with one. It shows the web link only with model 3 and an address. Custom always shows all three
// buttons, and shows the link for models 22 and 19 but not 28.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FinishActionsTest,
    ::testing::Values(
        FinishCase{"ExpressWithoutConnection", 1, false, 0, u"", {kOptions, kDefaults, u""}, {1, 3, 0}, false},
        FinishCase{"ExpressWithConnection", 1, true, 3, u"plotter.example", {kDefaults, u"", u""}, {3, 0, 0}, true},
        FinishCase{"ExpressUnlistedModel", 1, true, 5, u"plotter.example", {kDefaults, u"", u""}, {3, 0, 0}, false},
        FinishCase{"ExpressWithoutAddress", 1, true, 25, u"", {kDefaults, u"", u""}, {3, 0, 0}, false},
        FinishCase{"Custom", 2, false, 0, u"", {kOptions, kRegional, kDefaults}, {1, 2, 3}, false},
        FinishCase{"CustomWithWebTools", 2, true, 22, u"10.1.2.3", {kOptions, kRegional, kDefaults}, {1, 2, 3}, true},
        FinishCase{"CustomWithModel19", 2, true, 19, u"host", {kOptions, kRegional, kDefaults}, {1, 2, 3}, true},
        FinishCase{"CustomWithModel28", 2, true, 28, u"host", {kOptions, kRegional, kDefaults}, {1, 2, 3}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallWindowBehaviourTest, ARefreshOnTheProgressPageMovesTheBarAndAnswersNext) {
  int position = -1;
  ExpectUser([&](DialogSession& s) {
    s.click(IDC_WIZ_NEXT);  // the licence
    // The wait assigns `position` on each poll, so it keeps the last value read even if the wait
    // fails.
    s.wait_until([&] { return (position = s.current(IDC_WIZ_PROGRESS)) == 40; }, "the refreshed progress");
    // The callback stays until StopWizardThread ends the window, so that the refresh below still
    // finds it.
    s.wait_until_ended();
  });
  // Next on the licence answers 2. The progress page is then shown before the refresh.
  ASSERT_EQ(Ask(kStepLicence), 2);
  ASSERT_EQ(ShowWizardPage(link_, kStepInstallation, true), 2);

  context_->m_nProgress = 40;
  // The refresh moves the bar to the context's progress and answers as Next does, hence 2.
  EXPECT_EQ(RefreshWizardPage(link_), 2) << "the progress page's Next";
  StopWizardThread(link_);
  EXPECT_EQ(position, 40);
}

TEST_F(InstallWindowBehaviourTest, AnAcknowledgedAnswerKeepsTheWindowBusyUntilTheNextPage) {
  // A one-shot signal: Set on the window's thread, Wait on the test's thread.
  Reached seenBusy;
  bool linkBusyAfterAnswer = false;
  bool busyOnNextPage = true;
  bool linkBusyOnNextPage = true;
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    s.click(IDC_WIZ_NEXT);
    s.wait_until([&] { return window.IsBusy(); }, "the acknowledgement");
    linkBusyAfterAnswer = window.m_notInListLink.IsBusy();
    seenBusy.Set();
    s.wait_until([&] { return window.m_nPageId == kPageInstallationMode; }, "the installation mode page");
    busyOnNextPage = window.IsBusy();
    linkBusyOnNextPage = window.m_notInListLink.IsBusy();
    s.press_key(VK_ESCAPE);
  });
  ASSERT_EQ(Ask(kStepLicence), 2);
  // Acknowledging the answer makes the window busy, and the link shows the busy cursor.
  AcknowledgeWizardAnswer(link_);
  // Waits until the callback has seen the busy state, before the next request's page can clear it.
  ASSERT_TRUE(seenBusy.Wait());
  EXPECT_EQ(Ask(kStepInstallationMode), 5);

  EXPECT_TRUE(linkBusyAfterAnswer) << "the link shows the busy cursor";
  EXPECT_FALSE(busyOnNextPage);
  EXPECT_FALSE(linkBusyOnNextPage);
}

TEST_F(InstallWindowBehaviourTest, WhileTheStepReadsAChoiceTheListKeepsItAndDescribesNothing) {
  // Two discovered printers; source 1 shows them in the list.
  Models({{u"Jiv TW 2100", 1}, {u"Jiv CW 3600", 3}});
  DiscoveredPrinters({{u"a.example", u"10.0.0.1", 1}, {u"b.example", u"10.0.0.2", 3}});
  context_->m_eAddressSource = 1;
  bool shownWhileWaiting = false;
  bool shownAfterAnswer = true;
  int selectedWhileAnswered = -1;
  Reached looked;
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    const auto hoverRow = [&](int row) {
      CRect bounds;
      window.m_list.GetItemRect(row, bounds, LVIR_BOUNDS);
      // Moves the mouse into the row and paints, then fires the popup timer by hand so that the
      // description opens without waiting.
      s.move_mouse(IDC_WIZ_LIST, POINT{bounds.left + 40, bounds.top + 4});
      s.paint();
      window.m_list.SendMessage(WM_TIMER, CListCtrlEx::kPopupTimer, 0);
    };
    hoverRow(0);
    shownWhileWaiting = window.m_list.IsPopupShown();
    // Choosing row 1 answers the step and leaves the answer pending.
    s.choose_list_item(IDC_WIZ_LIST, 1);
    // The step reads the context now: no description may read it too.
    hoverRow(0);
    shownAfterAnswer = window.m_list.IsPopupShown();
    // Refused while the answer is pending, so the selection must stay on row 1.
    s.choose_list_item(IDC_WIZ_LIST, 0);
    selectedWhileAnswered = window.m_list.GetNextItem(-1, LVNI_SELECTED);
    looked.Set();
    // Clears once the next request shows the page again.
    s.wait_until([&] { return !window.AnswerPending(); }, "the page shown again");
    s.press_key(VK_ESCAPE);
  });
  // The list choice answers the request with 9.
  ASSERT_EQ(Ask(kStepPrinterAddress), 9);
  // The step works with the answer until the user has looked.
  ASSERT_TRUE(looked.Wait());
  EXPECT_EQ(Ask(kStepPrinterAddress), 5);
  EXPECT_TRUE(shownWhileWaiting);
  EXPECT_FALSE(shownAfterAnswer);
  EXPECT_EQ(selectedWhileAnswered, 1) << "the list took another choice while the step read the answer";
}

TEST_F(InstallWindowBehaviourTest, TheModelListShowsNoDescriptions) {
  Models({{u"Jiv TW 2100", 1}, {u"Jiv CW 3600", 3}});
  DiscoveredPrinters({{u"a.example", u"10.0.0.1", 1}});
  // With the custom type, the port recommendation step shows the model list.
  context_->m_eInstallationType = 2;
  bool shown = true;
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    // The model list has to be shown before a row can be hovered.
    s.wait_until([&] { return s.visible(IDC_WIZ_LIST); }, "the model list");
    CRect bounds;
    window.m_list.GetItemRect(0, bounds, LVIR_BOUNDS);
    s.move_mouse(IDC_WIZ_LIST, POINT{bounds.left + 40, bounds.top + 4});
    s.paint();
    window.m_list.SendMessage(WM_TIMER, CListCtrlEx::kPopupTimer, 0);
    shown = window.m_list.IsPopupShown();
    s.press_key(VK_ESCAPE);
  });
  EXPECT_EQ(Ask(kStepPortRecommendation), 5);
  // No popup opens even though a discovered printer exists.
  EXPECT_FALSE(shown) << "a model's row described a discovered printer";
}

// The user clicks the description of a hovered printer: the printer chosen before the description opened
// is chosen again, and Next goes with it.
TEST_F(InstallWindowBehaviourTest, ClickingTheDescriptionSelectsThePrinterChosenBeforeAgain) {
  Models({{u"Jiv TW 2100", 1}, {u"Jiv CW 3600", 3}});
  DiscoveredPrinters({{u"a.example", u"10.0.0.1", 1}, {u"b.example", u"10.0.0.2", 3}, {u"c.example", u"10.0.0.3", 1}});
  context_->m_eAddressSource = 1;
  Reached seenBusy;
  std::vector<int> selected;
  bool nextEnabled = false;
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    // Choosing row 1 answers 9 and saves row 1 as the choice the description later restores.
    s.choose_list_item(IDC_WIZ_LIST, 1);
    // The step takes the printer and shows the page again.
    s.wait_until([&] { return window.IsBusy(); }, "the acknowledgement");
    seenBusy.Set();
    s.wait_until([&] { return !window.IsBusy(); }, "the page shown again");
    // Opens the description of row 2, so that its click must bring back row 1 rather than select
    // row 2.
    window.m_list.ShowDescription(2);
    ASSERT_NE(window.m_list.Popup(), nullptr);
    // A click at (5, 5) inside the description's popup.
    SendMessageW(window.m_list.Popup()->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    s.wait_until([&] { return !window.m_list.IsPopupShown(); }, "the description's click");
    for (int i = 0; i < window.m_list.GetItemCount(); ++i) {
      if (window.m_list.GetItemState(i, LVIS_SELECTED)) selected.push_back(i);
    }
    nextEnabled = s.enabled(IDC_WIZ_NEXT);
    // The choice answered: the window takes no key until the step shows its page again.
    s.wait_until([&] { return !window.AnswerPending(); }, "the page shown again");
    s.press_key(VK_ESCAPE);
  });
  ASSERT_EQ(Ask(kStepPrinterAddress), 9);
  // Kept so that the repeated answer can be checked to carry the same printer.
  CConnectedPrinter* chosen = link_.m_answers.m_pChosenPrinter;
  ASSERT_NE(chosen, nullptr);
  // The acknowledgement makes the window busy. The next request shows the page again, and the
  // description's click then answers a second time.
  AcknowledgeWizardAnswer(link_);
  ASSERT_TRUE(seenBusy.Wait());
  EXPECT_EQ(Ask(kStepPrinterAddress), 9) << "the printer chosen again is the page's answer";
  EXPECT_EQ(link_.m_answers.m_pChosenPrinter, chosen);
  // The third request shows the page once more, where Escape ends it with 5.
  EXPECT_EQ(Ask(kStepPrinterAddress), 5);

  EXPECT_EQ(selected, std::vector<int>{1});
  EXPECT_TRUE(nextEnabled);
}

// No row was chosen before the description opened, so the click only hides the popup.
TEST_F(InstallWindowBehaviourTest, ClickingTheDescriptionWithoutAChoiceSelectsNothing) {
  Models({{u"Jiv TW 2100", 1}});
  DiscoveredPrinters({{u"a.example", u"10.0.0.1", 1}, {u"b.example", u"10.0.0.2", 1}});
  context_->m_eAddressSource = 1;
  UINT selectedCount = 1;
  bool nextEnabled = true;
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    window.m_list.ShowDescription(0);
    ASSERT_NE(window.m_list.Popup(), nullptr);
    SendMessageW(window.m_list.Popup()->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    s.wait_until([&] { return !window.m_list.IsPopupShown(); }, "the description's click");
    selectedCount = window.m_list.GetSelectedCount();
    nextEnabled = s.enabled(IDC_WIZ_NEXT);
    s.press_key(VK_ESCAPE);
  });
  EXPECT_EQ(Ask(kStepPrinterAddress), 5);
  EXPECT_EQ(selectedCount, 0u);
  EXPECT_FALSE(nextEnabled) << "Next stays as it was";
}

TEST_F(InstallWindowBehaviourTest, TheCloseCommandIsIgnoredAndEscapeEndsTheWindowForEveryLaterRequest) {
  bool openAfterClose = false;
  ExpectUser([&](DialogSession& s) {
    // The system close command is sent directly; the window must stay open with its Next button
    // visible.
    SendMessageW(s.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    openAfterClose = !s.ended() && s.visible(IDC_WIZ_NEXT);
    s.press_key(VK_ESCAPE);
  });

  EXPECT_EQ(Ask(kStepLicence), 5);
  EXPECT_TRUE(openAfterClose);
  // Escape leaves 5 in the link's result.
  EXPECT_EQ(link_.m_nResult, 5);
  // Later requests, and a refresh, answer 5 at once without a window.
  EXPECT_EQ(Ask(kStepInstallationMode), 5);
  EXPECT_EQ(RefreshWizardPage(link_), 5);
}

}  // namespace
}  // namespace install_window_test
