// The welcome dialog in this process (the test program carries the setup program's resources): its texts in
// each mode, its answers, the language change, and "Driver only" with the real setup services.

#include "front_end_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string>

#include "base/seams.h"
#include "front_end_ids.h"
#include "front_end_test_support.h"
#include "logger_binding.h"
#include "setup_languages.h"
#include "testing/window_placement.h"
#include "ui/recording_dc.h"

namespace {

using namespace dorvan_test;
using winplat::ui::DialogSession;
namespace fs = std::filesystem;

// The product text handed to the view on every pass; the welcome line expected in the installation
// test shows it in full, while the expected captions carry only the part before the version.
constexpr char16_t kProductText[] = u"Jiv FYK 7.0.3.2";

// What one modal pass yields: the value DoModal returned, the view's result code and the language
// index read back once the dialog has closed. A result of 0 occurs when Enter ends a fresh view's
// dialog, as the table in EachWayOfEndingGivesItsResult shows.
struct Shown {
  INT_PTR modal = 0;
  std::int32_t result = 0;
  std::int32_t language = 0;
};

// Every test shows the real dialog template through the fixture's driver, which runs a script as
// the user while DoModal is in its modal loop.
class FrontEndViewTest : public FrontEndTest {
 protected:
  FrontEndViewTest() {
    // Adds every language index of the table in table order. The tests compare the choice's
    // current position with PositionOf, which counts in that same table order.
    for (const SetupLanguage& language : SetupLanguageTable::Entries()) languages_.Add(language.index);
  }

  // Shows the view as the program fills it, with `script` as the user.
  Shown Show(CFrontEndView& view, std::int32_t mode, std::int32_t language,
             const std::function<void(DialogSession&)>& script) {
    // All setters run before the dialog is expected and shown, because DoModal blocks until the
    // dialog ends and the dialog fills itself from these values as it opens.
    view.SetSetupMode(mode);
    view.SetLanguage(language);
    view.FillLanguageList(languages_);
    view.SetProductText(kProductText);
    view.SetLinkText(kMakerWebHost);
    // The expectation must be registered before DoModal: the driver hands the dialog with this
    // template to the script while DoModal waits, and the script must end the dialog or DoModal
    // does not return.
    driver().expect_dialog({.template_id = IDD_FRONT_END_VIEW}, [&](DialogSession& session) { script(session); });
    Shown shown;
    shown.modal = view.DoModal();
    // Read after DoModal returns, so both values reflect the user's last action, such as a
    // language chosen in the list before Start.
    shown.result = view.GetResult();
    shown.language = view.GetLanguage();
    return shown;
  }
  // A fresh view on each call, so nothing carries over between passes; the second-pass and balloon
  // tests use the other overload to keep one view across two DoModal calls.
  Shown Show(std::int32_t mode, std::int32_t language, const std::function<void(DialogSession&)>& script) {
    CFrontEndView view;
    return Show(view, mode, language, script);
  }

  // The table position of a language in the choice.
  static int PositionOf(std::int32_t index) {
    // Linear search over the table; an index the table lacks gives -1, which a real position never
    // equals, so such an expectation fails.
    const auto& entries = SetupLanguageTable::Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].index == index) return static_cast<int>(i);
    }
    return -1;
  }

  CursorList<std::int32_t> languages_;
};

// Mode 1 is installation and language 4 is preselected in every case that uses these arguments.
TEST_F(FrontEndViewTest, TheInstallationModeShowsTheProductTheLinkAndDriverOnly) {
  Show(1, 4, [](DialogSession& session) {
    EXPECT_EQ(Utf8(session.caption()), "Jiv FYK installation");
    EXPECT_EQ(Utf8(session.text(IDC_FRONT_END_WELCOME)),
              "This wizard will install Jiv FYK 7.0.3.2.\nVisit our web site to check for the latest version.");
    EXPECT_EQ(Utf8(session.text(IDC_FRONT_END_START)), "Install");
    EXPECT_EQ(Utf8(session.text(IDCANCEL)), "Cancel");
    EXPECT_EQ(Utf8(session.text(IDC_FRONT_END_DRIVER_ONLY)), "Unpack files");
    EXPECT_EQ(Utf8(session.text(IDC_FRONT_END_LANGUAGE_LABEL)), "Language ");
    EXPECT_EQ(Utf8(session.text(IDC_FRONT_END_WEB_LINK)), "www.example.com");
    EXPECT_FALSE(session.text(IDC_FRONT_END_COPYRIGHT).empty());
    // In installation mode the four welcome items are visible and the three removal items are
    // hidden; the removal test checks the reverse.
    for (int id : {IDC_FRONT_END_DRIVER_ONLY, IDC_FRONT_END_WEB_LINK, IDC_FRONT_END_WELCOME, IDC_FRONT_END_COPYRIGHT})
      EXPECT_TRUE(session.visible(id)) << id;
    for (int id : {IDC_FRONT_END_REMOVAL_TEXT, IDC_FRONT_END_REMOVAL_ICON, IDC_FRONT_END_REMOVAL_COPYRIGHT})
      EXPECT_FALSE(session.visible(id)) << id;
    // The choice opens on the language set before DoModal, found by its table position.
    EXPECT_EQ(session.current(IDC_FRONT_END_LANGUAGE), PositionOf(4));
    RECT window{};
    GetWindowRect(session.handle(), &window);
    // 500 by 428 pixels; the painting test's frame strips cover exactly these edges.
    EXPECT_EQ(window.right - window.left, 500);
    EXPECT_EQ(window.bottom - window.top, 428);
    // Start ends the dialog so that DoModal returns and Show can read the outcome.
    session.click(IDC_FRONT_END_START);
  });
}

// Mode 2 is removal, with language 18 preselected.
TEST_F(FrontEndViewTest, TheRemovalModeOffersOnlyTheLanguageUninstallAndCancel) {
  Show(2, 18, [](DialogSession& session) {
    EXPECT_EQ(Utf8(session.caption()), "Jiv FYK un-installation");
    EXPECT_EQ(Utf8(session.text(IDC_FRONT_END_REMOVAL_TEXT)), "This wizard will un-install: Jiv FYK");
    EXPECT_EQ(Utf8(session.text(IDC_FRONT_END_START)), "Un-install");
    for (int id : {IDC_FRONT_END_DRIVER_ONLY, IDC_FRONT_END_WEB_LINK, IDC_FRONT_END_WELCOME, IDC_FRONT_END_COPYRIGHT})
      EXPECT_FALSE(session.visible(id)) << id;
    for (int id : {IDC_FRONT_END_REMOVAL_TEXT, IDC_FRONT_END_REMOVAL_ICON, IDC_FRONT_END_REMOVAL_COPYRIGHT})
      EXPECT_TRUE(session.visible(id)) << id;
    EXPECT_EQ(session.current(IDC_FRONT_END_LANGUAGE), PositionOf(18));
    session.click(IDCANCEL);
  });
}

TEST_F(FrontEndViewTest, EachWayOfEndingGivesItsResult) {
  struct Case {
    const char* what;
    std::function<void(DialogSession&)> act;
    INT_PTR modal;
    std::int32_t result;
  };
  // Start gives IDOK with result 10000; Cancel, Escape and WM_CLOSE all give IDCANCEL with 10002.
  const Case cases[] = {
      {"Install", [](DialogSession& s) { s.click(IDC_FRONT_END_START); }, IDOK, 10000},
      {"Cancel", [](DialogSession& s) { s.click(IDCANCEL); }, IDCANCEL, 10002},
      {"Escape", [](DialogSession& s) { s.press_key(VK_ESCAPE); }, IDCANCEL, 10002},
      {"the window's close command", [](DialogSession& s) { SendMessageW(s.handle(), WM_CLOSE, 0, 0); }, IDCANCEL,
       10002},
      // No push button is the default: Enter ends the dialog without a result of its own.
      {"Enter on the language choice",
       [](DialogSession& s) {
         // Focus on the language choice means no button takes the key, so Enter ends the dialog
         // with IDOK and leaves the view's result at its starting value.
         s.focus(IDC_FRONT_END_LANGUAGE);
         s.press_key(VK_RETURN);
       },
       IDOK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new view through the three-argument Show, so the 0 expected for Enter is a
    // fresh view's result, not one left by an earlier case.
    const Shown shown = Show(1, 4, c.act);
    EXPECT_EQ(shown.modal, c.modal);
    EXPECT_EQ(shown.result, c.result);
  }
}

TEST_F(FrontEndViewTest, ASecondPassKeepsTheLanguageAndReadsThePreviousResultBack) {
  CFrontEndView view;
  const Shown first = Show(view, 1, 4, [](DialogSession& session) {
    // Choosing index 3 before Start makes GetLanguage report 3 after the pass.
    session.choose(IDC_FRONT_END_LANGUAGE, PositionOf(3));
    session.click(IDC_FRONT_END_START);
  });
  EXPECT_EQ(first.result, 10000);
  EXPECT_EQ(first.language, 3);
  // The second pass calls DoModal directly without Show, so the view keeps the mode, language list
  // and texts from the first pass and must reopen on language 3.
  driver().expect_dialog({.template_id = IDD_FRONT_END_VIEW}, [](DialogSession& session) {
    EXPECT_EQ(session.current(IDC_FRONT_END_LANGUAGE), PositionOf(3));
    session.focus(IDC_FRONT_END_LANGUAGE);
    // Enter sets no result of its own, so GetResult still reads 10000 from the first pass.
    session.press_key(VK_RETURN);
  });
  view.DoModal();
  EXPECT_EQ(view.GetResult(), 10000);
  EXPECT_EQ(view.GetLanguage(), 3);
}

TEST_F(FrontEndViewTest, TheLinkFollowsTheVisitLineExceptInTheLanguagesThatKeepItsPlace) {
  Show(1, 4, [](DialogSession& session) {
    // Both rectangles come from ClientRectOf, so their coordinates can be compared directly with
    // each other.
    const RECT welcome = ClientRectOf(session.item(IDC_FRONT_END_WELCOME));
    const RECT moved = ClientRectOf(session.item(IDC_FRONT_END_WEB_LINK));
    // Under language 4 the link starts more than 100 pixels right of the welcome text's left edge
    // and lower than its top, i.e. after the visit line.
    EXPECT_GT(moved.left, welcome.left + 100) << "after the visit line";
    EXPECT_GT(moved.top, welcome.top);

    // Choosing a language in the open dialog rewrites the texts and places the link again.
    session.choose(IDC_FRONT_END_LANGUAGE, PositionOf(1));  // Czech keeps the template's place
    const RECT kept = ClientRectOf(session.item(IDC_FRONT_END_WEB_LINK));
    // Only the position changes: the link lies left of where it was and keeps its width.
    EXPECT_LT(kept.left, moved.left);
    EXPECT_EQ(kept.right - kept.left, moved.right - moved.left);
    EXPECT_EQ(Utf8(session.text(IDC_FRONT_END_START)), "Install") << "the texts are rewritten in the new language";

    session.choose(IDC_FRONT_END_LANGUAGE, PositionOf(6));  // French follows the line again
    // Under index 6 the link returns to exactly the left edge it had under index 4.
    EXPECT_EQ(ClientRectOf(session.item(IDC_FRONT_END_WEB_LINK)).left, moved.left);
    session.click(IDCANCEL);
  });
}

// Whether the window's painting put an image of that size with its corner there.
bool Blitted(const std::vector<winplat::ui::DrawCall>& calls, POINT corner, SIZE size) {
  // Any operation whose name ends in "Blt", such as BitBlt or StretchBlt, or SetDIBitsToDevice
  // counts as an image. The rectangle must match exactly, e.g. corner {0, 424} with size {500, 4}
  // needs right 500 and bottom 428.
  for (const winplat::ui::DrawCall& call : calls) {
    const bool image = call.operation.ends_with("Blt") || call.operation == "SetDIBitsToDevice";
    if (image && call.rect.left == corner.x && call.rect.top == corner.y &&
        call.rect.right - call.rect.left == size.cx && call.rect.bottom - call.rect.top == size.cy) {
      return true;
    }
  }
  return false;
}

TEST_F(FrontEndViewTest, ThePaintingShowsTheFrameTheTwoBannersAndTheRule) {
  // Both modes must paint the same frame, banners and rule.
  for (std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Show(mode, 4, [](DialogSession& session) {
      // Cleared first so only this paint's calls are examined.
      winplat::ui::clear_drawn_calls();
      session.paint();
      std::vector<winplat::ui::DrawCall> calls;
      for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
        // Only calls on the dialog's own window are kept; painting by its controls is left out.
        if (call.window == session.handle()) calls.push_back(call);
      }
      // Inside a 4-pixel frame each banner is 500 - 2 * 4 = 492 wide: the first covers y 4 to 38,
      // the second 38 to 88, and the rule is one line at y 389.
      EXPECT_TRUE(Blitted(calls, {4, 4}, {492, 34})) << "the panel's banner";
      EXPECT_TRUE(Blitted(calls, {4, 38}, {492, 50})) << "the mode's banner under it";
      EXPECT_TRUE(Blitted(calls, {4, 389}, {492, 1})) << "the rule without a side bar";
      // The left strip is 4 wide over the full 428 height, and the bottom strip starts at 428 - 4
      // = 424 over the full 500 width.
      EXPECT_TRUE(Blitted(calls, {0, 0}, {4, 428}) && Blitted(calls, {0, 424}, {500, 4})) << "the frame";
      session.click(IDCANCEL);
    });
  }
}

TEST_F(FrontEndViewTest, APressOnTheBannerMovesTheCaptionlessWindow) {
  Show(1, 4, [](DialogSession& session) {
    // y 10 lies in the first banner (y 4 to 38), while y 200 lies below both banners, so only the
    // first press may start a caption drag.
    session.press_mouse({200, 10});
    session.press_mouse({200, 200});
    session.click(IDCANCEL);
  });
  const std::vector<winplat::ui::CaptionDrag> drags = driver().caption_drags();
  // Exactly one drag recorded for the two presses.
  ASSERT_EQ(drags.size(), 1u) << "only the press on the banner";
}

// The balloon is the one child of the dialog that has no control id.
bool BalloonShown(HWND dialog) {
  // Walks the direct children in z-order. Control id 0 singles out the balloon, and the visibility
  // check matters because the balloon may exist while hidden.
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == 0 && IsWindowVisible(child)) return true;
  }
  return false;
}

TEST_F(FrontEndViewTest, TheBalloonOfDriverOnlyComesWithThePointerAndGoesWithIt) {
  CFrontEndView view;
  Show(view, 1, 4, [](DialogSession& session) {
    EXPECT_FALSE(BalloonShown(session.handle()));
    session.hover(IDC_FRONT_END_DRIVER_ONLY);
    EXPECT_TRUE(BalloonShown(session.handle()));
    // Hovering the label sends the pointer move to the dialog rather than the button, and that
    // hides the balloon.
    session.hover(IDC_FRONT_END_LANGUAGE_LABEL);  // the dialog hears the pointer away from the button
    EXPECT_FALSE(BalloonShown(session.handle()));
    session.hover(IDC_FRONT_END_DRIVER_ONLY);
    session.focus(IDC_FRONT_END_LANGUAGE);
    // The dialog ends while the balloon is visible, yet the next pass on the same view must open
    // with it hidden and still be able to show it again.
    session.press_key(VK_RETURN);  // ends the dialog while the balloon is shown
  });
  driver().expect_dialog({.template_id = IDD_FRONT_END_VIEW}, [](DialogSession& session) {
    EXPECT_FALSE(BalloonShown(session.handle()));
    session.hover(IDC_FRONT_END_DRIVER_ONLY);
    EXPECT_TRUE(BalloonShown(session.handle())) << "the next pass shows it again";
    session.click(IDC_FRONT_END_START);
  });
  view.DoModal();
}

class DriverOnlyTest : public FrontEndViewTest {
 protected:
  DriverOnlyTest() {
    // The setup folder whose content "Driver only" copies: 1000 bytes.
    fs::create_directories(root() / "c" / "source" / "x86");
    // One file of 1000 bytes: free space of 999 must fail and exactly 1000 must succeed.
    std::ofstream(root() / "c" / "source" / "x86" / "oemsetup.inf") << std::string(1000, 'i');
    fs::create_directories(root() / "c" / "target");
    // The program's own logger binding is loaded from C:\Setup, so Logged sees what the Driver
    // only path writes.
    logger_.Load(u"C:\\Setup");
  }

  // Clicks "Driver only" with the folder the user picks; the dialog stays open and is cancelled after.
  void DriverOnly(const std::u16string& chosen, const std::u16string& setupFolder = u"C:\\Source") {
    // Answers the folder picker that Driver only opens; an empty path is what a cancelled choice
    // returns.
    driver().expect_choice(chosen);
    CFrontEndView view;
    // Must be set before Show, because DoModal blocks and the click happens inside it.
    view.SetDriverOnlySource(LoadServices()->GetISystemServices(), setupFolder, &logger_);
    Show(view, 1, 4, [](DialogSession& session) {
      session.click(IDC_FRONT_END_DRIVER_ONLY);
      // Driver only runs without ending the dialog, so Cancel is still needed to close it.
      EXPECT_FALSE(session.ended()) << "the welcome dialog stays open";
      session.click(IDCANCEL);
    });
  }

  ::LoggerBinding logger_;  // the program's binding, not the fixture's
};

TEST_F(DriverOnlyTest, AFailedCopyShowsTheErrorOfItsCauseAndLogsTheServicesError) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::u16string setupFolder;
    std::vector<std::u16string> shown;  // texts the error dialog paints
    const char16_t* logged;
  };
  // Cases run in order and their settings carry over: the second keeps writes refused with enough
  // space, and the third allows writes again but still has 1000 bytes free and copies from a
  // folder that does not exist.
  const Case cases[] = {
      {"too little space: error 6", [] { winplat::seams::set_free_disk_space(999); }, u"C:\\Source",
       {u"Cannot save the package to : C:\\Target", u"The system resources are too low."},
       u" SHCloneSetupResources failed with error: 3 "},
      {"no right to write: error 7",
       [] {
         winplat::seams::set_free_disk_space(1000);
         winplat::seams::set_folder_refuses_writes(u"C:\\Target", true);
       },
       u"C:\\Source", {u"Cannot save the package to : C:\\Target", u"Make sure you have write access"},
       u" SHCloneSetupResources failed with error: 7 "},
      {"anything else: error 35", [] { winplat::seams::set_folder_refuses_writes(u"C:\\Target", false); },
       u"C:\\Missing", {u"General failure."}, u" SHCloneSetupResources failed with error: 1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    c.arrange();
    std::vector<std::u16string> painted;
    // Template 244 is the error dialog; its painted texts are collected and OK closes it so the
    // Driver only click can finish.
    driver().expect_dialog({.template_id = 244}, [&painted](DialogSession& session) {
      winplat::ui::clear_drawn_calls();
      session.paint();
      for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
        if (call.window == session.handle() && !call.text.empty()) painted.push_back(call.text);
      }
      session.ok();
    });
    DriverOnly(u"C:\\Target", c.setupFolder);
    // Each expected text must appear as a substring of some painted text.
    for (const std::u16string& text : c.shown) {
      EXPECT_TRUE(std::any_of(painted.begin(), painted.end(),
                              [&text](const std::u16string& line) { return line.find(text) != std::u16string::npos; }))
          << Utf8(text);
    }
    // In no failing case may the file reach the target folder.
    EXPECT_FALSE(fs::exists(root() / "c" / "target" / "x86" / "oemsetup.inf"));
    EXPECT_TRUE(Logged(u"Unpacking Driver resources at:  C:\\Target"));
    EXPECT_TRUE(Logged(c.logged));
  }
  // One folder picker per case makes three shell calls, all opened with the same title.
  ASSERT_EQ(driver().shell_calls().size(), 3u);
  EXPECT_EQ(Utf8(driver().shell_calls()[0].title), "Save Driver files");
}

TEST_F(DriverOnlyTest, AFolderWithEnoughSpaceReceivesTheFiles) {
  winplat::seams::set_free_disk_space(1000);
  DriverOnly(u"C:\\Target");
  EXPECT_TRUE(fs::exists(root() / "c" / "target" / "x86" / "oemsetup.inf"));
  EXPECT_TRUE(Logged(u"Unpacking Driver resources at:  C:\\Target"));
}

// The cancelled picker copies nothing, and the log line ends right after the label with an empty
// path.
TEST_F(DriverOnlyTest, ACancelledFolderChoiceOnlyLogsAnEmptyPath) {
  DriverOnly(u"");
  EXPECT_TRUE(fs::is_empty(root() / "c" / "target"));
  EXPECT_TRUE(Logged(u"Unpacking Driver resources at:  "));
}

}  // namespace
