// The error dialog's two forms, the answers of its buttons and keys, its layout measured with the
// platform's fonts, its painting and its caption-less dragging.

#include "error_dialog/error_message_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/process.h"
#include "base/seams.h"
#include "error_dialog/error_dialog_layout.h"
#include "error_dialog_session.h"
#include "testing/machine_root_fixture.h"

namespace {

using namespace error_dialog_test;

// The colour of the title text in the band. TitleCall relies on it to tell the title apart from
// the black body texts.
constexpr COLORREF kTitleColour = RGB(59, 75, 94);

int Width(const RECT& rect) { return rect.right - rect.left; }

// result is what Result() answers after the dialog closes; modalResult is the value DoModal
// returns.
struct ButtonCase {
  const char* what;
  bool restartForm;
  std::function<void(DialogSession&)> act;
  int result;
  INT_PTR modalResult;
};

class ErrorMessageDlgTest : public UiTest {
 protected:
  // Escape always closes the dialog, and this happens only after the driver has read and painted
  // it. Language 4 is the one EnglishText reads.
  static ShownDialog Show(int code, bool restartForm, int language = 4,
                          const std::function<void(CErrorMessageDlg&)>& more = {}) {
    return ShowErrorDialog(
        [&](CErrorMessageDlg& dialog) {
          dialog.SetLanguage(language);
          dialog.SetErrorCode(code);
          dialog.SetRestartForm(restartForm);
          if (more) more(dialog);
        },
        [](DialogSession& session) { session.press_key(VK_ESCAPE); });
  }

  // Finds the first DrawText in the title colour. It gives nullptr when the title was not drawn,
  // for example when the translator has no table.
  static const DrawCall* TitleCall(const ShownDialog& shown) {
    const auto title = std::ranges::find_if(shown.painted, [](const DrawCall& call) {
      return call.operation == "DrawText" && call.color == kTitleColour;
    });
    return title == shown.painted.end() ? nullptr : &*title;
  }

  static void SetSystemLocale(LCID locale) {
    winplat::seams::LocaleProfile profile = winplat::seams::locale();
    profile.system_locale = locale;
    winplat::seams::set_locale(profile);
  }
};

// The error form uses code 12 and the restart form uses kRestartWarningCode. Escape gives
// kErrorDialogOk and IDCANCEL in both forms, so leaving the dialog never chooses a restart.
TEST_F(ErrorMessageDlgTest, EachFormShowsItsButtonsAndEachButtonGivesItsAnswer) {
  const std::vector<ButtonCase> cases{
      {"OK", false, [](DialogSession& s) { s.click(IDOK); }, kErrorDialogOk, IDOK},
      {"Enter on OK", false, [](DialogSession& s) { s.press_key(VK_RETURN); }, kErrorDialogOk, IDOK},
      {"Escape in the error form", false, [](DialogSession& s) { s.press_key(VK_ESCAPE); }, kErrorDialogOk, IDCANCEL},
      {"Restart Now", true, [](DialogSession& s) { s.click(IDC_SETUP_RESTART_NOW); }, kErrorDialogRestartNow, IDOK},
      {"Restart Later", true, [](DialogSession& s) { s.click(IDC_SETUP_RESTART_LATER); }, kErrorDialogRestartLater,
       IDOK},
      // The hidden OK keeps the focus and answers Enter: a restart is never chosen by a stray key.
      {"Enter on the hidden OK", true, [](DialogSession& s) { s.press_key(VK_RETURN); }, kErrorDialogRestartLater,
       IDOK},
      {"Escape in the restart form", true, [](DialogSession& s) { s.press_key(VK_ESCAPE); }, kErrorDialogOk,
       IDCANCEL},
  };
  for (const ButtonCase& button : cases) {
    SCOPED_TRACE(button.what);
    const ShownDialog shown = ShowErrorDialog(
        [&](CErrorMessageDlg& dialog) {
          dialog.SetErrorCode(button.restartForm ? kRestartWarningCode : 12);
          dialog.SetRestartForm(button.restartForm);
        },
        button.act);
    // The captions of all three buttons are checked even when a button is hidden, since both forms
    // set every caption.
    EXPECT_EQ(shown.ok.visible, !button.restartForm);
    EXPECT_EQ(shown.restartNow.visible, button.restartForm);
    EXPECT_EQ(shown.restartLater.visible, button.restartForm);
    EXPECT_EQ(Utf8(shown.ok.text), "OK");
    EXPECT_EQ(Utf8(shown.restartNow.text), "Restart now");
    EXPECT_EQ(Utf8(shown.restartLater.text), "Restart later");
    EXPECT_EQ(shown.result, button.result);
    EXPECT_EQ(shown.modalResult, button.modalResult);
  }
}

// A second DoModal on the same object must reset the answer, so the first Restart Now does not
// carry over to the Escape.
TEST_F(ErrorMessageDlgTest, ADialogShownAgainAnswersAfresh) {
  CErrorMessageDlg dialog;
  dialog.SetErrorCode(kRestartWarningCode);
  dialog.SetRestartForm(true);
  driver().expect_dialog([](DialogSession& session) { session.click(IDC_SETUP_RESTART_NOW); });
  dialog.DoModal();
  ASSERT_EQ(dialog.Result(), kErrorDialogRestartNow);
  driver().expect_dialog([](DialogSession& session) { session.press_key(VK_ESCAPE); });
  dialog.DoModal();
  EXPECT_EQ(dialog.Result(), kErrorDialogOk);
}

// Each object is shown twice, so the drawing objects have to be released at every close and not
// only by the destructor.
TEST_F(ErrorMessageDlgTest, ShowingTheDialogKeepsNoDrawingObject) {
  const auto showBothFormsTwice = [] {
    for (bool restartForm : {false, true}) {
      CErrorMessageDlg dialog;
      dialog.SetErrorCode(restartForm ? kRestartWarningCode : 5);
      dialog.SetRestartForm(restartForm);
      for (int showing = 0; showing < 2; ++showing) {  // shown again by the same object
        driver().expect_dialog([](DialogSession& session) {
          session.paint();
          session.press_key(VK_RETURN);
        });
        dialog.DoModal();
      }
    }
  };
  // The first showing makes the stock objects the painting uses, which live as long as the process.
  showBothFormsTwice();
  // The count is taken after a warm-up round, so stock objects created once per process do not
  // show up as a leak.
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  showBothFormsTwice();
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

// Layout example: with a 48-pixel sign the message's top is 24 + 32 − 24 = 32, where 24 is the
// band's height. The hint then sits 8 + 25 pixels below the message, which leaves room for the
// warning sign beside it, and the extra follows 8 pixels lower.
TEST_F(ErrorMessageDlgTest, TheTextsFollowTheSignAndEachOther) {
  // Code 5 shows a message, a hint and an extra.
  const SIZE sign = BitmapResourceSize(IDB_SETUP_ERROR_SIGN);
  const SIZE hintSign = BitmapResourceSize(IDB_SETUP_ERROR_WARNING);
  ASSERT_GT(hintSign.cy, 0);
  // BlittedAt compares sizes, so each sign can only be recognized if the two bitmaps differ in
  // height.
  ASSERT_NE(sign.cy, hintSign.cy) << "the signs are told apart by their sizes";
  const ShownDialog shown = Show(5, false, 4, [](CErrorMessageDlg& d) { d.SetValue(ErrorValue::Space, u"250"); });
  const std::vector<DrawCall> body = shown.BodyTexts();
  ASSERT_EQ(body.size(), 3u);
  const DrawCall& message = body[0];
  const DrawCall& hint = body[1];
  const DrawCall& extra = body[2];
  EXPECT_EQ(message.placed.left, sign.cx + 45);
  EXPECT_EQ(message.placed.top, 24 + 32 - sign.cy / 2);
  EXPECT_EQ(hint.placed.left, message.placed.left);
  EXPECT_EQ(hint.placed.top, message.placed.bottom + 8 + 25);
  EXPECT_EQ(extra.placed.top, hint.placed.bottom + 8);
  // The signs: the error sign at (40, 40), the warning beside the hint.
  EXPECT_TRUE(shown.BlittedAt({40, 40}, sign));
  EXPECT_TRUE(shown.BlittedAt({40, hint.placed.top}, hintSign));

  // The window closes in 33 pixels right of the widest text and 33 pixels below the lowest text or sign, where
  // the OK button begins; OK keeps its distance to the right and bottom edges.
  const DrawCall* title = TitleCall(shown);
  ASSERT_NE(title, nullptr);
  int right = title->placed.right;
  // The lowest edge is that of the body's last text or of either sign, whichever is lower.
  int bottom = std::max<int>(40 + sign.cy, hint.placed.top + hintSign.cy);
  for (const DrawCall& text : body) {
    right = std::max<int>(right, text.placed.right);
    bottom = std::max<int>(bottom, text.placed.bottom);
  }
  // The width shrinks to fit the content plus a 33-pixel margin but never grows past the
  // template's corner. OK moves along with the right edge.
  EXPECT_EQ(shown.client.right, std::min<int>(right + 33, shown.templateCorner.x));
  EXPECT_EQ(shown.ok.rect.top, bottom + 33);
  EXPECT_EQ(shown.client.right - shown.ok.rect.right, shown.templateCorner.x - shown.templateOk.right);
  EXPECT_EQ(shown.client.bottom - shown.ok.rect.bottom, shown.templateCorner.y - shown.templateOk.bottom);
  EXPECT_EQ(Width(shown.ok.rect), Width(shown.templateOk));
}

// In the restart form the warning bitmap takes the error sign's place at (40, 40). The extra
// 25-pixel gap and the hint's sign are left out.
TEST_F(ErrorMessageDlgTest, TheRestartFormPutsTheHintRightBelowTheMessage) {
  const SIZE warning = BitmapResourceSize(IDB_SETUP_ERROR_WARNING);
  const ShownDialog shown = Show(kRestartWarningCode, true, 4,
                                 [](CErrorMessageDlg& d) { d.SetValue(ErrorValue::RebootProduct, u"Jiv FYK"); });
  const std::vector<DrawCall> body = shown.BodyTexts();
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0].placed.left, warning.cx + 45);
  EXPECT_EQ(body[0].placed.top, 24 + 32 - warning.cy / 2);
  EXPECT_EQ(body[1].placed.top, body[0].placed.bottom + 8);
  EXPECT_TRUE(shown.BlittedAt({40, 40}, warning));
  EXPECT_FALSE(shown.BlittedAt({40, body[1].placed.top})) << "no sign beside the hint";
  // Restart Later keeps OK's corner; Restart Now stands left of it with the template's gap.
  EXPECT_EQ(shown.client.right - shown.restartLater.rect.right, shown.templateCorner.x - shown.templateRestartLater.right);
  EXPECT_EQ(shown.restartLater.rect.left - shown.restartNow.rect.right,
            shown.templateRestartLater.left - shown.templateRestartNow.right);
  // The buttons start 33 pixels below whichever is lower: the hint or the sign.
  EXPECT_EQ(shown.restartNow.rect.top, std::max<int>(body[1].placed.bottom, 40 + warning.cy) + 33);
}

// Code 18 puts the printer's name into the message. A name too long for one line makes the text
// wrap, and the window stays within the template's corner minus the margin.
TEST_F(ErrorMessageDlgTest, ALongTextWrapsInsideTheTemplatesWidth) {
  const std::u16string name = u"A printer with a very long name that the user typed in the field and that does "
                              u"not fit on one line of the dialog at all";
  const ShownDialog shown = Show(18, false, 4, [&](CErrorMessageDlg& d) { d.SetValue(ErrorValue::Printer, name); });
  const std::vector<DrawCall> body = shown.BodyTexts();
  ASSERT_EQ(body.size(), 2u);
  EXPECT_LE(shown.client.right, shown.templateCorner.x);
  EXPECT_LE(body[0].placed.right, shown.templateCorner.x - 33);
  const int lineHeight = body[1].placed.bottom - body[1].placed.top;
  // The one-line hint's height serves as a line height, so the message must be at least two lines
  // tall.
  EXPECT_GE(body[0].placed.bottom - body[0].placed.top, 2 * lineHeight) << "the message takes several lines";
}

// The title sits at (29, 6) in the band. When the body is narrower than the title, the title's
// right edge plus 33 decides the width.
TEST_F(ErrorMessageDlgTest, AShortTextNarrowsTheWindowToTheTitle) {
  const ShownDialog shown = Show(10, false, 4, [](CErrorMessageDlg& d) { d.SetValue(ErrorValue::System, u"X"); });
  const DrawCall* title = TitleCall(shown);
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(shown.BodyTexts().size(), 1u);
  ASSERT_LT(shown.BodyTexts()[0].placed.right, title->placed.right);
  EXPECT_EQ(title->placed.left, 29);
  EXPECT_EQ(title->placed.top, 6);
  EXPECT_EQ(shown.client.right, title->placed.right + 33);
  EXPECT_LT(shown.client.right, shown.templateCorner.x);
  EXPECT_EQ(shown.client.right - shown.ok.rect.right, shown.templateCorner.x - shown.templateOk.right);
}

TEST_F(ErrorMessageDlgTest, RussianAndKoreanCaptionsWidenTheButtonsUnlessTheSystemSpeaksThem) {
  struct Case {
    int language;
    LCID systemLocale;
    bool widened;
  };
  // The system locales are standard LCIDs. Only language 16 or 11 on a system locale of 0x0409
  // gets wider buttons in these cases.
  for (const Case& c : {Case{16, 0x0409, true}, Case{16, 0x0419, false}, Case{16, 0x0411, false},
                        Case{11, 0x0409, true}, Case{11, 0x0412, false}, Case{4, 0x0409, false}}) {
    SCOPED_TRACE(testing::Message() << c.language << " on " << c.systemLocale);
    SetSystemLocale(c.systemLocale);
    const ShownDialog shown = Show(kRestartWarningCode, true, c.language);
    // Widening keeps Restart Later's right margin and the gap between the buttons, so it is
    // Restart Now that moves left.
    EXPECT_EQ(Width(shown.restartLater.rect) > Width(shown.templateRestartLater), c.widened);
    EXPECT_EQ(shown.client.right - shown.restartLater.rect.right,
              shown.templateCorner.x - shown.templateRestartLater.right);
    EXPECT_EQ(shown.restartLater.rect.left - shown.restartNow.rect.right,
              shown.templateRestartLater.left - shown.templateRestartNow.right);
  }
}

TEST(ErrorDialogButtons, CaptionFactors) {
  struct Case {
    int language;
    int systemLanguage;
    double factor;
  };
  // The factor depends on both the dialog's language and the system's. Language 16 gets 1.7 on 4
  // or 1 but 1.0 on 10, 11 or 16; language 11 gets 3.0 unless the system language is also 11.
  for (const Case& c : {Case{16, 4, 1.7}, Case{16, 10, 1.0}, Case{16, 11, 1.0}, Case{16, 16, 1.0}, Case{16, 1, 1.7},
                        Case{11, 4, 3.0}, Case{11, 16, 3.0}, Case{11, 11, 1.0}, Case{10, 4, 1.0}, Case{4, 16, 1.0}}) {
    EXPECT_DOUBLE_EQ(ButtonCaptionFactor(c.language, c.systemLanguage), c.factor)
        << c.language << " on " << c.systemLanguage;
  }
}

TEST_F(ErrorMessageDlgTest, TheBandCarriesTheTitleAndTheAsianLanguagesDrawItPlain) {
  const ShownDialog english = Show(12, false, 4);
  // The band bitmap is stretched across the whole client width and made 24 pixels high, which is
  // the band height the layout test adds to.
  const auto band = std::ranges::find_if(english.painted, [](const DrawCall& c) { return c.operation == "StretchBlt"; });
  ASSERT_NE(band, english.painted.end());
  EXPECT_EQ(band->rect.left, 0);
  EXPECT_EQ(band->rect.top, 0);
  EXPECT_EQ(band->rect.right, english.client.right);
  EXPECT_EQ(band->rect.bottom, 24);

  // Japanese falls back to the English table here, so both titles read the same; only the weight differs.
  const ShownDialog japanese = Show(12, false, 10);
  const DrawCall* boldTitle = TitleCall(english);
  const DrawCall* plainTitle = TitleCall(japanese);
  ASSERT_NE(boldTitle, nullptr);
  ASSERT_NE(plainTitle, nullptr);
  ASSERT_EQ(Utf8(plainTitle->text), Utf8(boldTitle->text));
  EXPECT_LT(Width(plainTitle->placed), Width(boldTitle->placed));
}

TEST_F(ErrorMessageDlgTest, APressInTheBandMovesTheWindowLikeItsCaption) {
  std::vector<winplat::ui::CaptionDrag> belowBand;
  HWND dialogWindow = nullptr;
  ShowErrorDialog([](CErrorMessageDlg& d) { d.SetErrorCode(2); },
                  [&](DialogSession& session) {
                    dialogWindow = session.handle();
                    // A press at y = 60 is below the 24-pixel band and must not start a drag. The
                    // press at y = 10 is inside the band and starts exactly one.
                    session.press_mouse(POINT{200, 60});
                    belowBand = driver().caption_drags();
                    session.press_mouse(POINT{200, 10});
                    session.ok();
                  });
  EXPECT_TRUE(belowBand.empty());
  const std::vector<winplat::ui::CaptionDrag> drags = driver().caption_drags();
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].window, dialogWindow);
}

TEST_F(ErrorMessageDlgTest, WhileTheSequencerIsLoadedItsResourcesAreTheDialogs) {
  const auto path = winplat::testing::test_bin_dir() / "error_dialog_stand_in" / "Velnor.dll";
  ShownDialog fromSequencer;
  {
    // The module is freed at the end of this block, so the second Show finds no module by that
    // name and falls back to the program's own resources.
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> sequencer(
        LoadLibraryW(winplat::to_windows_path(path).c_str()), &FreeLibrary);
    ASSERT_NE(sequencer, nullptr) << GetLastError();
    // The dialog finds the sequencer by module name, so the loaded file must be the one returned
    // for that name.
    ASSERT_EQ(GetModuleHandleW(u"Velnor.dll"), sequencer.get());
    // Code 0 has no row and shows the general failure texts from whichever resources are active.
    fromSequencer = Show(0, false);
  }
  const ShownDialog fromProgram = Show(0, false);

  EXPECT_EQ(Utf8(fromSequencer.caption), "Stand-in - Wizard - Failure");
  EXPECT_EQ(fromSequencer.BodyTextStrings(), (std::vector<std::u16string>{u"Nothing worked.", u"Start again."}));
  EXPECT_EQ(Utf8(fromSequencer.ok.text), "Fine");
  EXPECT_FALSE(fromSequencer.BlittedAt({40, 40})) << "the stand-in holds no sign";
  EXPECT_EQ(Utf8(fromProgram.caption), "Jiv - Installation wizard - Error");
  EXPECT_TRUE(fromProgram.BlittedAt({40, 40}, BitmapResourceSize(IDB_SETUP_ERROR_SIGN)));
}

TEST_F(ErrorMessageDlgTest, ATranslatorOfTheCallersIsUsedInsteadOfTheDialogsOwn) {
  // A translator with no table: every text it gives is empty.
  const CTranslator empty;  // no table: every text is empty
  const ShownDialog shown = Show(12, false, 4, [&](CErrorMessageDlg& d) { d.SetTranslator(&empty); });
  EXPECT_EQ(Utf8(shown.caption), "");
  EXPECT_TRUE(shown.BodyTexts().empty());
  EXPECT_EQ(Utf8(shown.ok.text), "");
  // With nothing to show the window closes in on its button, which keeps the sign's margin on its left.
  EXPECT_EQ(shown.ok.rect.left, 40);
  EXPECT_EQ(shown.client.right - shown.ok.rect.right, shown.templateCorner.x - shown.templateOk.right);
}

}  // namespace
