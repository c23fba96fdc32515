// The Layout page in a property sheet over a printer of the colour model, driven as a user would: the filter
// of the percentage edits in a language with the point and one with the comma, the text limit, the aspect
// ratio, the correction on leaving an edit, the modes with their icon, Defaults, the job-ticket dependency,
// "To media" after the media source changed, Apply, a profile applied elsewhere, a language change, the
// advanced layout it opens, texts and help.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "entry/printer_helpers.h"
#include "sheet/advanced_layout_ids.h"
#include "sheet/layout_page_ids.h"
#include "sheet/layout_property_page.h"
#include "sheet/page_titles.h"
#include "sheet_test_support.h"
#include "ui/afxdlgs.h"
#include "ui/commctrl.h"

namespace {

using dialog_test::kGerman;
using dialog_test::TextOf;
using winplat::ui::DialogSession;

// ScaleMode values the page writes, as the mode test checks: 0 for percentage, 1 for "To media",
// and kNotSet for the printer's default.
constexpr std::int32_t kPercentage = 0;
constexpr std::int32_t kToMedia = 1;

// Each test fills the printer description and the DriverDevMode before ShowLayout and reads the
// DriverDevMode after the sheet closes, so a case shows both what the controls display and what
// was stored.
class LayoutPageTest : public dialog_test::OptionDialogTest {
 protected:
  using Script = std::function<void(DialogSession& sheet, DialogSession& page)>;

  // The start state enables every scale control: percentage mode at 100.0 by 100.0, a job ticket
  // available, and paper source 1 with media kind 1, as in the first JobTicketDependency case
  // "111111111". ScalMin 0.1 and ScalMax 4.0 give the range 10 to 400 percent, so the longest text
  // is "400.0" and the edits are limited to 5 characters.
  void SetUp() override {
    OptionDialogTest::SetUp();
    // The page's context gets a pointer to the fixture's result_, which outlives every sheet a
    // test shows.
    context_.result = &result_;
    DriverDevMode& s = *devMode_;
    s.ScaleMode = kPercentage;
    s.ScaleX = s.ScaleY = 100;
    // The Prec fields hold tenths of a percent, so ScaleX 120 with ScaleXPrec 5 is shown as
    // "120.5".
    s.ScaleXPrec = s.ScaleYPrec = 0;
    s.KeepRatio = 0;
    s.TicketAv = 1;
    s.CurPaperSource = 1;
    s.CurMediaKind = 1;
    s.UnitsMM = 1;
    PrinterDescription& p = d();
    p.ScalAv = 1;
    p.ScalMin = 0.1;
    p.ScalMax = 4.0;
    p.ScalMode = kNotSet;
    p.ScaleToMediaAv = 1;
    p.TicDis = 0;
    // All reload flags are zero, so no page treats its settings as changed by a profile when it is
    // activated.
    std::memset(p.PageReloadFlags, 0, sizeof p.PageReloadFlags);
  }

  // The Layout page first, a second page to leave it for; the script closes the sheet.
  INT_PTR ShowLayout(const Script& script) {
    // The Layout page is added first, so it is tab 0 and the page that current_page returns when
    // the sheet opens; the second page is tab 1.
    CLayoutPropertyPage layout;
    layout.SetContext(&context_);
    sheet_test::SecondPage second;
    CPropertySheet sheet(u"Layout");
    sheet.AddPage(&layout);
    sheet.AddPage(&second);
    // The script is registered before DoModal, because DoModal runs the modal loop and only
    // returns after the script has closed the sheet.
    driver().expect_dialog([&](DialogSession& session) {
      DialogSession page = session.current_page();
      script(session, page);
    });
    return sheet.DoModal();
  }

  // Text set as a paste sets it: the whole text at once, one EN_CHANGE.
  static void Paste(DialogSession& page, int control, const std::u16string& text) {
    SetWindowTextW(page.item(control), text.c_str());
  }

  // Choosing tab 1 deactivates the Layout page, and choosing tab 0 activates it again. Tests
  // change the settings between the two calls to check what the page does on a new activation.
  static void Leave(DialogSession& sheet) { sheet.choose_tab(IDC_PROPSHEET_TAB, 1); }
  static void Return(DialogSession& sheet) { sheet.choose_tab(IDC_PROPSHEET_TAB, 0); }

  HICON ShownIcon(DialogSession& page, int control) const {
    // STM_GETICON returns the handle the static control shows. LoadIconW returns the shared handle
    // for a resource, so handles that are equal mean the same icon.
    return reinterpret_cast<HICON>(SendMessageW(page.item(control), STM_GETICON, 0, 0));
  }
  HICON Icon(int id) const { return LoadIconW(context_.moduleInstance, MAKEINTRESOURCEW(id)); }

  // Enabled states of the scale controls, as '1' and '0' in this order.
  static std::string EnabledScaleControls(DialogSession& page) {
    std::string states;
    // JobTicketDependency writes its expected strings in this order, one character per control.
    for (const int id : {IDC_LAYOUT_PRINTER_DEFAULT, IDC_LAYOUT_TO_MEDIA, IDC_LAYOUT_PERCENTAGE, IDC_LAYOUT_WIDTH,
                         IDC_LAYOUT_WIDTH_RANGE, IDC_LAYOUT_HEIGHT, IDC_LAYOUT_HEIGHT_RANGE, IDC_LAYOUT_KEEP_RATIO,
                         IDC_LAYOUT_MORE}) {
      states += page.enabled(id) ? '1' : '0';
    }
    return states;
  }

  std::int32_t result_ = 0;
};

// The filter's examples, pasted whole, so that each mended text raises EN_CHANGE again until nothing is left
// to mend; ScalMax 4 limits the text to 5 characters.
TEST_F(LayoutPageTest, TypedScaleIsFilteredInTheLanguagesSeparators) {
  struct Case {
    std::u16string pasted;
    std::u16string shown;
  };
  struct LanguageCases {
    std::int32_t language;
    std::vector<Case> cases;
  };
  // Each pasted text is set on both edits, because the width and the height filter the same way.
  // The limit of 5 is applied before anything else: "1,234.5" is cut to "1,234", the comma becomes
  // "1.234", and only one decimal is kept, giving "1.2".
  const LanguageCases languages[] = {
      {0,
       {{u"12,5", u"12.5"},
        {u"1.2.3", u"1.2"},
        {u"007", u"7"},
        {u".5", u"100.0"},
        {u"0.5", u"100.0"},  // ".5" first, then the second pass
        {u"", u"100.0"},
        {u"12a3%", u"123"},
        {u"1,234.5", u"1.2"},
        {u"2345678", u"23456"},
        {u"250.75", u"250.7"}}},
      {kGerman,
       {{u"12.5", u"12,5"},
        {u"1,2,3", u"1,2"},
        {u"007", u"7"},
        {u",5", u"100,0"},
        {u"0,5", u"100,0"},
        {u"", u"100,0"},
        {u"1.234,5", u"1,2"}}},  // cut to the limit first
  };
  for (const LanguageCases& language : languages) {
    devMode_->LanguageIndex = language.language;
    ShowLayout([&](DialogSession& sheet, DialogSession& page) {
      for (const Case& c : language.cases) {
        SCOPED_TRACE(utf8(c.pasted));
        Paste(page, IDC_LAYOUT_WIDTH, c.pasted);
        EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH), c.shown);
        Paste(page, IDC_LAYOUT_HEIGHT, c.pasted);
        EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT), c.shown);
      }
      sheet.cancel();
    });
  }
}

TEST_F(LayoutPageTest, TypingKeepsToTheTextLimitAndGoesOnAfterAMendedText) {
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    // ScalMax 4.0 allows at most "400.0", which is five characters.
    EXPECT_EQ(SendMessageW(page.item(IDC_LAYOUT_WIDTH), EM_GETLIMITTEXT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(page.item(IDC_LAYOUT_HEIGHT), EM_GETLIMITTEXT, 0, 0), 5);
    // The word "type" sends the characters one by one. A comma is turned into a point, and typing
    // still goes on after a mended text.
    page.type(IDC_LAYOUT_WIDTH, u"12,5");
    EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH), u"12.5");
    // Only the first five characters reach the edit, which is the limit and not the range; the
    // range is only enforced on leaving the edit.
    page.type(IDC_LAYOUT_WIDTH, u"1234567");
    EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH), u"12345");
    sheet.cancel();
  });
  // ScalMax 10.0 allows up to 1000 percent, so "1000.0" needs a limit of 6. The range label shows
  // ScalMin 0.1 as 10.0.
  d().ScalMax = 10.0;
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    EXPECT_EQ(SendMessageW(page.item(IDC_LAYOUT_WIDTH), EM_GETLIMITTEXT, 0, 0), 6);
    EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH_RANGE), u"[ 10.0  ...  1000.0 ]");
    sheet.cancel();
  });
}

TEST_F(LayoutPageTest, KeepAspectRatioCopiesWidthToHeightAndLocksTheHeight) {
  devMode_->ScaleY = 80;
  devMode_->ScaleYPrec = 5;
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    // ScaleY 80 with ScaleYPrec 5 is shown as "80.5".
    EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT), u"80.5");
    EXPECT_TRUE(page.enabled(IDC_LAYOUT_HEIGHT));
    // Checking keep ratio copies the width, still 100.0, over the height and disables the height
    // and its range. The setting changed, so Apply is enabled.
    page.click(IDC_LAYOUT_KEEP_RATIO);
    EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT), u"100.0");
    EXPECT_FALSE(page.enabled(IDC_LAYOUT_HEIGHT));
    EXPECT_FALSE(page.enabled(IDC_LAYOUT_HEIGHT_RANGE));
    EXPECT_TRUE(sheet.enabled(ID_APPLY_NOW));
    // While the ratio is kept, each change to the width is copied to the height at once. "55,5"
    // becomes 55 whole and 5 tenths for both axes.
    page.type(IDC_LAYOUT_WIDTH, u"55,5");
    EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT), u"55.5");
    sheet.ok();
  });
  EXPECT_EQ(devMode_->KeepRatio, 1);
  EXPECT_EQ(devMode_->ScaleX, 55);
  EXPECT_EQ(devMode_->ScaleXPrec, 5);
  EXPECT_EQ(devMode_->ScaleY, 55);
  EXPECT_EQ(devMode_->ScaleYPrec, 5);
}

// ScalMin 0.1 and ScalMax 4: 10 to 400 percent.
TEST_F(LayoutPageTest, LeavingAnEditBringsItsValueIntoTheRange) {
  struct Case {
    std::u16string typed;
    bool keepRatio;
    std::u16string shown;
    std::uint16_t whole;
    std::int16_t tenths;
  };
  // "400.5" is above the 400 maximum and "3" and "9.9" are below the 10 minimum, so all three are
  // clamped and reformatted with one decimal. "400" is in range and keeps its text unchanged. With
  // keepRatio set, the clamped width of 999 is also copied to the height.
  const Case cases[] = {
      {u"400.5", false, u"400.0", 400, 0}, {u"3", false, u"10.0", 10, 0},     {u"400", false, u"400", 400, 0},
      {u"250.5", false, u"250.5", 250, 5}, {u"999", true, u"400.0", 400, 0},  {u"9.9", false, u"10.0", 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.typed));
    devMode_->KeepRatio = c.keepRatio;
    devMode_->ScaleY = 100;
    devMode_->ScaleYPrec = 0;
    ShowLayout([&](DialogSession& sheet, DialogSession& page) {
      page.type(IDC_LAYOUT_WIDTH, c.typed);
      // Moving the focus to another control is what triggers the correction, and the setting is
      // written at that moment, before any Apply.
      page.focus(IDC_LAYOUT_PRINTER_DEFAULT);
      EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH), c.shown);
      EXPECT_EQ(devMode_->ScaleX, c.whole);
      EXPECT_EQ(devMode_->ScaleXPrec, c.tenths);
      if (c.keepRatio) {
        EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT), c.shown);
        EXPECT_EQ(devMode_->ScaleY, c.whole);
      }
      // When the ratio is kept the height is disabled, so it is only typed into when keepRatio is
      // off.
      if (!c.keepRatio) {
        page.type(IDC_LAYOUT_HEIGHT, c.typed);
        page.focus(IDC_LAYOUT_PRINTER_DEFAULT);
        EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT), c.shown);
        EXPECT_EQ(devMode_->ScaleY, c.whole);
        EXPECT_EQ(devMode_->ScaleYPrec, c.tenths);
      }
      sheet.cancel();
    });
  }
}

TEST_F(LayoutPageTest, ModesSetTheSettingTheIconAndTheEdits) {
  struct Case {
    int button;
    std::int32_t mode;
    int icon;
    bool editable;
  };
  const Case cases[] = {
      {IDC_LAYOUT_PRINTER_DEFAULT, kNotSet, IDI_SCALE_PRINTER_DEFAULT, false},
      {IDC_LAYOUT_TO_MEDIA, kToMedia, IDI_SCALE_TO_MEDIA, false},
      {IDC_LAYOUT_PERCENTAGE, kPercentage, IDI_SCALE_PERCENTAGE, true},
  };
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    // The page opens in percentage mode from SetUp, and the spare icon and note stay hidden.
    EXPECT_EQ(ShownIcon(page, IDC_LAYOUT_SCALE_ICON), Icon(IDI_SCALE_PERCENTAGE));
    EXPECT_TRUE(page.visible(IDC_LAYOUT_PERCENT_LABEL));
    EXPECT_FALSE(page.visible(IDC_LAYOUT_SPARE_ICON));
    EXPECT_FALSE(page.visible(IDC_LAYOUT_SPARE_NOTE));
    EXPECT_FALSE(sheet.enabled(ID_APPLY_NOW)) << "the page's start changes nothing";
    // The cases run in order, so each click leaves one mode for another. Only percentage makes the
    // edits and keep ratio editable, and every switch enables Apply.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.button);
      page.click(c.button);
      EXPECT_EQ(devMode_->ScaleMode, c.mode);
      EXPECT_EQ(ShownIcon(page, IDC_LAYOUT_SCALE_ICON), Icon(c.icon));
      EXPECT_EQ(page.enabled(IDC_LAYOUT_WIDTH), c.editable);
      EXPECT_EQ(page.enabled(IDC_LAYOUT_HEIGHT), c.editable);
      EXPECT_EQ(page.enabled(IDC_LAYOUT_KEEP_RATIO), c.editable);
      EXPECT_TRUE(sheet.enabled(ID_APPLY_NOW));
    }
    sheet.cancel();
  });
}

TEST_F(LayoutPageTest, DefaultsTakeTheDescriptionsModeAndAHundredPercent) {
  // The description's default mode is percentage, and Defaults uses it in place of the stored
  // kNotSet. Defaults also resets both axes to 100.0, clears keep ratio and enables the height
  // again.
  d().ScalMode = kPercentage;
  devMode_->ScaleMode = kNotSet;
  devMode_->ScaleX = 250;
  devMode_->ScaleXPrec = 3;
  devMode_->ScaleY = 120;
  devMode_->KeepRatio = 1;
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    EXPECT_TRUE(page.checked(IDC_LAYOUT_PRINTER_DEFAULT));
    page.click(IDC_LAYOUT_DEFAULTS);
    EXPECT_TRUE(page.checked(IDC_LAYOUT_PERCENTAGE));
    EXPECT_FALSE(page.checked(IDC_LAYOUT_KEEP_RATIO));
    EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH), u"100.0");
    EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT), u"100.0");
    EXPECT_TRUE(page.enabled(IDC_LAYOUT_HEIGHT));
    EXPECT_EQ(ShownIcon(page, IDC_LAYOUT_SCALE_ICON), Icon(IDI_SCALE_PERCENTAGE));
    EXPECT_TRUE(sheet.enabled(ID_APPLY_NOW));
    sheet.ok();
  });
  EXPECT_EQ(devMode_->ScaleMode, kPercentage);
  EXPECT_EQ(devMode_->ScaleX, 100);
  EXPECT_EQ(devMode_->ScaleXPrec, 0);
  EXPECT_EQ(devMode_->ScaleY, 100);
  EXPECT_EQ(devMode_->ScaleYPrec, 0);
  EXPECT_EQ(devMode_->KeepRatio, 0);
}

// With ScalAv 0 the page forces kNotSet into the settings and hides the percent label. It stays
// that way after a second activation and after Defaults.
TEST_F(LayoutPageTest, WithoutScalingOnlyThePrintersDefaultCanBeChosen) {
  d().ScalAv = 0;
  d().TicDis = 1;
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    EXPECT_TRUE(page.checked(IDC_LAYOUT_PRINTER_DEFAULT));
    EXPECT_EQ(devMode_->ScaleMode, kNotSet);
    EXPECT_FALSE(page.visible(IDC_LAYOUT_PERCENT_LABEL));
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      EXPECT_FALSE(page.enabled(IDC_LAYOUT_TO_MEDIA));
      EXPECT_FALSE(page.enabled(IDC_LAYOUT_PERCENTAGE));
      EXPECT_FALSE(page.enabled(IDC_LAYOUT_WIDTH));
      Leave(sheet);
      Return(sheet);
    }
    page.click(IDC_LAYOUT_DEFAULTS);
    EXPECT_TRUE(page.checked(IDC_LAYOUT_PRINTER_DEFAULT));
    sheet.cancel();
  });
}

// Controls in the order of EnabledScaleControls: printer default, to media, percentage, width, its range,
// height, its range, keep ratio, More.
TEST_F(LayoutPageTest, JobTicketDependency) {
  struct Case {
    std::int32_t ticDis;
    std::int32_t ticketAv;
    std::int32_t mode;
    std::int32_t keepRatio;
    std::int32_t source;
    const char* enabled;
  };
  // With TicDis 0, a missing ticket only disables the edits, their ranges and keep ratio
  // ("111000001"). With TicDis 1 and no ticket, every control is disabled. Keep ratio disables the
  // height and its range ("111110011"). A mode other than percentage disables the edits, and
  // source 0 disables only "To media" ("101111111").
  const Case cases[] = {
      {0, 1, kPercentage, 0, 1, "111111111"}, {1, 0, kPercentage, 0, 1, "000000000"},
      {1, 0, kNotSet, 0, 1, "000000000"},     {0, 0, kPercentage, 0, 1, "111000001"},
      {1, 1, kPercentage, 1, 1, "111110011"}, {1, 1, kNotSet, 0, 1, "111000001"},
      {1, 1, kToMedia, 0, 1, "111000001"},    {1, 1, kPercentage, 0, 0, "101111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ticDis) + " " + std::to_string(c.ticketAv) + " " + std::to_string(c.mode) + " " +
                 std::to_string(c.keepRatio) + " " + std::to_string(c.source));
    d().TicDis = c.ticDis;
    devMode_->TicketAv = c.ticketAv;
    devMode_->ScaleMode = c.mode;
    devMode_->KeepRatio = c.keepRatio;
    devMode_->CurPaperSource = c.source;
    ShowLayout([&](DialogSession& sheet, DialogSession& page) {
      EXPECT_EQ(EnabledScaleControls(page), c.enabled);
      // The same states are expected after the page is activated again, so they are worked out on
      // each activation and not only when the page is first created.
      Leave(sheet);
      Return(sheet);
      EXPECT_EQ(EnabledScaleControls(page), c.enabled) << "again on the next activation";
      sheet.cancel();
    });
  }
}

// The Basic page chose Automatic (source 0) or the manual feed (kind 2) while "To media" was selected.
TEST_F(LayoutPageTest, ToMediaIsResetAndDisabledWithoutAChosenSource) {
  struct Case {
    std::int32_t source;
    std::int32_t kind;
    std::int32_t defaultMode;
    std::int32_t mode;
    int checked;
  };
  // Source 0 or media kind 2 withdraws "To media". The page then falls back to the description's
  // default mode, except when that default is "To media" itself, in which case it uses kNotSet.
  // Whenever "To media" is withdrawn, ScaleX goes back to 100.
  const Case cases[] = {
      {1, 1, kNotSet, kToMedia, IDC_LAYOUT_TO_MEDIA},
      {0, 3, kNotSet, kNotSet, IDC_LAYOUT_PRINTER_DEFAULT},
      {1, 2, kPercentage, kPercentage, IDC_LAYOUT_PERCENTAGE},
      {0, 3, kToMedia, kNotSet, IDC_LAYOUT_PRINTER_DEFAULT},  // the default itself cannot be chosen now
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " " + std::to_string(c.kind) + " " + std::to_string(c.defaultMode));
    d().ScalMode = c.defaultMode;
    devMode_->ScaleMode = kToMedia;
    devMode_->CurPaperSource = 1;
    devMode_->CurMediaKind = 1;
    devMode_->ScaleX = 150;
    ShowLayout([&](DialogSession& sheet, DialogSession& page) {
      EXPECT_TRUE(page.checked(IDC_LAYOUT_TO_MEDIA));
      EXPECT_TRUE(page.enabled(IDC_LAYOUT_TO_MEDIA));
      Leave(sheet);
      // The source and kind are changed while the page is inactive, which plays the part of the
      // Basic page, so the next Return runs the check.
      devMode_->CurPaperSource = c.source;
      devMode_->CurMediaKind = c.kind;
      Return(sheet);
      EXPECT_TRUE(page.checked(c.checked));
      EXPECT_EQ(devMode_->ScaleMode, c.mode);
      const bool offered = c.checked == IDC_LAYOUT_TO_MEDIA;
      EXPECT_EQ(page.enabled(IDC_LAYOUT_TO_MEDIA), offered);
      EXPECT_EQ(devMode_->ScaleX, offered ? 150 : 100);
      sheet.cancel();
    });
  }
}

// Return in an edit applies without the edit losing the focus.
TEST_F(LayoutPageTest, ApplyChecksTheFocusedEditFirst) {
  for (const int edit : {IDC_LAYOUT_WIDTH, IDC_LAYOUT_HEIGHT}) {
    SCOPED_TRACE(edit);
    ShowLayout([&](DialogSession& sheet, DialogSession& page) {
      page.type(edit, u"400.5");
      // Pressing OK by message leaves the focus in the edit. The stored value is still the clamped
      // 400 with 0 tenths, so Apply ran the correction first.
      SendMessageW(sheet.handle(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    EXPECT_EQ(edit == IDC_LAYOUT_WIDTH ? devMode_->ScaleX : devMode_->ScaleY, 400);
    EXPECT_EQ(edit == IDC_LAYOUT_WIDTH ? devMode_->ScaleXPrec : devMode_->ScaleYPrec, 0);
  }
}

TEST_F(LayoutPageTest, ApplyStoresTheUsersDefaultOnlyInUserDefaultMode) {
  for (const std::int32_t userDefault : {0, 1}) {
    SCOPED_TRACE(userDefault);
    // Clearing level 9 removes any stored per-user settings, and GetDefaultDevMode reloads the
    // printer's defaults. Each round therefore starts from the same state.
    PRINTER_INFO_9W clear{};
    SetPrinterW(printer_, 9, reinterpret_cast<LPBYTE>(&clear), 0);
    ASSERT_EQ(GetDefaultDevMode(printer_, &devMode_->dmPublic), 1);
    devMode_->ScaleMode = kPercentage;
    devMode_->TicketAv = 1;
    context_.userDefaultMode = userDefault;
    ShowLayout([&](DialogSession& sheet, DialogSession& page) {
      page.type(IDC_LAYOUT_WIDTH, u"321");
      sheet.ok();
    });
    EXPECT_EQ(devMode_->ScaleX, 321);
    PRINTER_INFO_9W* stored = nullptr;
    ASSERT_EQ(GetPrinterInfo9(printer_, &stored), 1);
    // Level 9 gets settings only when userDefaultMode is set. ScaleX is stored as 321 in both
    // rounds either way.
    const bool written = stored != nullptr && stored->pDevMode != nullptr;
    EXPECT_EQ(written, userDefault != 0);
    if (written) {
      EXPECT_EQ(reinterpret_cast<const DriverDevMode*>(stored->pDevMode)->ScaleX, 321);
    }
    LocalFree(stored);
  }
}

TEST_F(LayoutPageTest, AppliedProfileIsShownAtTheNextActivationAndItsSettingsSurviveApply) {
  // A profile applied on another page, then OK there: the page's stale controls are not written.
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    page.type(IDC_LAYOUT_WIDTH, u"222");
    Leave(sheet);
    // The flag and the new settings stand for a profile applied elsewhere. The 222 that is still
    // in the inactive width edit must not overwrite ScaleX 250 and ScaleXPrec 5 on OK.
    d().PageReloadFlags[kLayoutPageKind] = 1;
    devMode_->ScaleMode = kNotSet;
    devMode_->ScaleX = 250;
    devMode_->ScaleXPrec = 5;
    sheet.ok();
  });
  EXPECT_EQ(devMode_->ScaleMode, kNotSet);
  EXPECT_EQ(devMode_->ScaleX, 250);
  EXPECT_EQ(devMode_->ScaleXPrec, 5);

  // Shown again on the page: the flag goes, the controls follow the settings.
  d().PageReloadFlags[kLayoutPageKind] = 0;
  // In this part the flag is set only while the page is away. Activation clears it and reloads
  // every control from the settings, including the keep ratio that locks the height to 75.5.
  devMode_->ScaleMode = kNotSet;
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    Leave(sheet);
    d().PageReloadFlags[kLayoutPageKind] = 1;
    devMode_->ScaleMode = kPercentage;
    devMode_->ScaleX = 75;
    devMode_->ScaleXPrec = 5;
    devMode_->KeepRatio = 1;
    Return(sheet);
    EXPECT_EQ(d().PageReloadFlags[kLayoutPageKind], 0);
    EXPECT_TRUE(page.checked(IDC_LAYOUT_PERCENTAGE));
    EXPECT_FALSE(page.checked(IDC_LAYOUT_PRINTER_DEFAULT));
    EXPECT_TRUE(page.checked(IDC_LAYOUT_KEEP_RATIO));
    EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH), u"75.5");
    EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT), u"75.5");
    EXPECT_FALSE(page.enabled(IDC_LAYOUT_HEIGHT));
    EXPECT_EQ(ShownIcon(page, IDC_LAYOUT_SCALE_ICON), Icon(IDI_SCALE_PERCENTAGE));
    sheet.ok();
  });
  EXPECT_EQ(devMode_->ScaleX, 75);
  EXPECT_EQ(devMode_->ScaleY, 75);
  // The reloaded keep ratio carries the width's 75 and 5 tenths into the height on OK.
  EXPECT_EQ(devMode_->ScaleYPrec, 5);
}

TEST_F(LayoutPageTest, LanguageChangeShowsTextsAndSeparatorsAtTheNextActivation) {
  devMode_->ScaleX = 120;
  devMode_->ScaleXPrec = 5;
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    // TextOf gives the expected text for a resource number in the current language. The German run
    // expects "de " followed by the number.
    EXPECT_EQ(page.text(IDC_LAYOUT_SCALE_GROUP), TextOf(6196));
    EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH), u"120.5");
    EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH_RANGE), u"[ 10.0  ...  400.0 ]");
    Leave(sheet);
    devMode_->LanguageIndex = kGerman;
    // The new language shows on the next activation: the texts, the value, and the range with the
    // comma. OK still stores 120 whole and 5 tenths.
    Return(sheet);
    EXPECT_EQ(page.text(IDC_LAYOUT_SCALE_GROUP), u"de 6196");
    EXPECT_EQ(page.text(IDC_LAYOUT_MORE), u"de 6201");
    EXPECT_EQ(page.text(IDC_LAYOUT_WIDTH), u"120,5");
    EXPECT_EQ(page.text(IDC_LAYOUT_HEIGHT_RANGE), u"[ 10,0  ...  400,0 ]");
    sheet.ok();
  });
  EXPECT_EQ(devMode_->ScaleX, 120);
  EXPECT_EQ(devMode_->ScaleXPrec, 5);
}

TEST_F(LayoutPageTest, MoreReplacesTheSettingsOnlyOnOk) {
  for (const int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    devMode_->VShiftAv = 0;
    devMode_->HShiftAv = 0;
    // The shift flags start cleared, and a snapshot of the stored image is taken, so a Cancel can
    // be checked against the whole settings and not just the two flags.
    const dialog_test::Image before = dialog_test::StoredImage(*devMode_);
    ShowLayout([&](DialogSession& sheet, DialogSession& page) {
      // The advanced dialog's script is registered before the click that opens it, because the
      // click only returns after that dialog closes.
      driver().expect_dialog([&](DialogSession& advanced) {
        advanced.click(IDC_ADVANCED_SHIFT);
        advanced.click(answer);
      });
      page.click(IDC_LAYOUT_MORE);
      // Apply is enabled only when the advanced dialog ended with OK. The sheet is then cancelled,
      // yet the OK round still finds both shift flags set.
      EXPECT_EQ(sheet.enabled(ID_APPLY_NOW), answer == IDOK);
      sheet.cancel();
    });
    if (answer == IDOK) {
      EXPECT_EQ(devMode_->VShiftAv, 1);
      EXPECT_EQ(devMode_->HShiftAv, 1);
    } else {
      EXPECT_EQ(dialog_test::StoredImage(*devMode_), before);
    }
  }
}

TEST_F(LayoutPageTest, TextsAndHelp) {
  ShowLayout([&](DialogSession& sheet, DialogSession& page) {
    const std::pair<int, UINT> texts[] = {
        {IDC_LAYOUT_SCALE_GROUP, 6196}, {IDC_LAYOUT_PRINTER_DEFAULT, 3004}, {IDC_LAYOUT_TO_MEDIA, 6216},
        {IDC_LAYOUT_PERCENTAGE, 3230},  {IDC_LAYOUT_KEEP_RATIO, 6200},      {IDC_LAYOUT_MORE_HINT, 6212},
        {IDC_LAYOUT_TRANSFORMATION_GROUP, 6211}, {IDC_LAYOUT_MORE, 6201}, {IDC_LAYOUT_DEFAULTS, 3074},
    };
    // Each control must show the text of its resource number in the current language.
    for (const auto& [control, text] : texts) EXPECT_EQ(page.text(control), TextOf(text)) << control;
    // Beyond the resource number, this checks the English wording of the hint itself.
    EXPECT_EQ(utf8(page.text(IDC_LAYOUT_MORE_HINT)), "For settings like Mirror, Rotation and Alignment, click here.");

    const dialog_test::HelpRow rows[] = {
        {IDC_LAYOUT_PRINTER_DEFAULT, u"M022780"}, {IDC_LAYOUT_TO_MEDIA, u"M022780"},
        {IDC_LAYOUT_PERCENTAGE, u"M022780"},      {IDC_LAYOUT_WIDTH, u"M022780"},
        {IDC_LAYOUT_HEIGHT, u"M022780"},          {IDC_LAYOUT_KEEP_RATIO, u"M022780"},
        {IDC_LAYOUT_MORE, u"M026277"},            {IDC_LAYOUT_DEFAULTS, u"M028595"},
        {IDC_LAYOUT_SCALE_GROUP, u""},
    };
    // Help is asked for each control in turn. ShownTopics must match the topics for that row.
    for (const auto& [control, topic] : rows) {
      SCOPED_TRACE(control);
      AskHelp(page, control);
      EXPECT_EQ(ShownTopics(), TopicsOf(topic));
    }
    // ID_HELP sent to the page shows the page's own topic inside the help file.
    SendMessageW(page.handle(), WM_COMMAND, ID_HELP, 0);
    EXPECT_EQ(ShownTopics(), std::vector<std::u16string>{std::u16string(dialog_test::kHelpFile) +
                                                         u"::/JVFYK_LA-M026254.htm"});
    sheet.cancel();
  });
}

}  // namespace
