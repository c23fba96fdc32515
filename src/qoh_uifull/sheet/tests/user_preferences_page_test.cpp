// The User preferences page in a sheet over a printer of the colour model, driven as a user would: its texts
// in two languages, the language list by the printer's language mask, the language change with the tabs and
// help that follow it, the units switch, the update switch, Templates, the Accounting button's state, Default
// and help.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/modules.h"
#include "entry/help_paths.h"
#include "sheet/user_preferences_language.h"
#include "sheet/user_preferences_tables.h"
#include "user_preferences_test_support.h"

namespace {

using dialog_test::kGerman;
using preferences_test::DialogSession;
using sheet_test::TabTitles;

// Adds nothing to the shared fixture: each test below gets the sheet, printer and dialogs that
// `PreferencesPageTest` sets up, with `DefMask` 0x1FFFFF unless the test sets its own.
class UserPreferencesPageTest : public preferences_test::PreferencesPageTest {};

TEST_F(UserPreferencesPageTest, ControlTextsInTheSettingsLanguage) {
  d().DefMask = 0x9;  // English (UK) and German
  const std::vector<dialog_test::LanguageTexts> cases = {
      {0,
       {{0, "Preferences"}, {IDC_PREFS_UNITS_GROUP, "Units"}, {IDC_PREFS_MILLIMETRE, "millimeter"},
        {IDC_PREFS_INCH, "inch"}, {IDC_PREFS_LANGUAGE_GROUP, "Language definition"},
        {IDC_PREFS_LANGUAGE_LABEL, "Language"}, {IDC_PREFS_TEMPLATES, "Templates"},
        {IDC_PREFS_TEMPLATES_GROUP, "Templates"}, {IDC_PREFS_ACCOUNTING_GROUP, "Accounting"},
        {IDC_PREFS_ACCOUNTING, "Accounting"}, {IDC_PREFS_DEFAULT, "Default"},
        {IDC_PREFS_UPDATE_GROUP, "Back-channel configuration"},
        {IDC_PREFS_UPDATE_SWITCH, "Disable automatic update of the printer information"},
        {IDC_PREFS_ACCOUNTING_HINT, "Click this button to access the Accounting management window."},
        {IDC_PREFS_TEMPLATES_HINT, "Click this button to access the Templates management window."}}},
      {kGerman,
       {{0, "de 3216"}, {IDC_PREFS_UNITS_GROUP, "de 3072"}, {IDC_PREFS_INCH, "de 6181"},
        {IDC_PREFS_LANGUAGE_LABEL, "de 6177"}, {IDC_PREFS_UPDATE_SWITCH, "de 10205"}, {IDC_PREFS_DEFAULT, "de 3074"}}},
  };
  // The German case lists only some controls: it checks that the texts come from the German DLL,
  // not every text again.
  for (const dialog_test::LanguageTexts& c : cases) {
    SCOPED_TRACE(c.language);
    // The page takes its language from the DEVMODE's index, so this chooses the DLL its texts are
    // loaded from.
    devMode_->LanguageIndex = c.language;
    // A fresh sheet's context: no language DLL cached yet.
    if (context_.languageModule) FreeLibrary(context_.languageModule);
    // Without the reset, the second case would reuse the DLL the first case loaded and show
    // English texts again.
    context_.languageModule = nullptr;
    ShowAndCancel([&](DialogSession& page) {
      for (const auto& [id, text] : c.texts) {
        // Id 0 in the table stands for the page's caption rather than a control.
        EXPECT_EQ(winplat::to_utf8(id == 0 ? page.caption() : page.text(id)), text) << id;
      }
    });
  }
}

// Bit i of the mask offers language index i; a language not offered shows the nearest lower offered one.
TEST_F(UserPreferencesPageTest, LanguageListOffersTheMaskedLanguages) {
  struct Case {
    std::int32_t mask;
    std::int32_t language;
    std::vector<std::u16string> items;
    int selected;  // CB_ERR: nothing selected
  };
  // Mask 0x20A sets bits 1, 3 and 9, which are Français, Deutsch and Español. Language 3 selects
  // item 1. Language 7 falls back to 3, which is also item 1. Language 20 falls back to 9, which
  // is item 2. Language 0 has no offered language at or below it, so nothing is selected. Mask 0
  // offers English (UK) only.
  const std::vector<Case> cases = {
      {0, 0, {u"English (UK)"}, 0},
      {0, 5, {u"English (UK)"}, 0},
      {0x20A, 3, {u"Français", u"Deutsch", u"Español"}, 1},
      {0x20A, 7, {u"Français", u"Deutsch", u"Español"}, 1},
      {0x20A, 0, {u"Français", u"Deutsch", u"Español"}, CB_ERR},
      {0x20A, 20, {u"Français", u"Deutsch", u"Español"}, 2},
      // Bits past the language table offer nothing.
      {static_cast<std::int32_t>(0x80100000), 20, {u"한국어"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    SCOPED_TRACE(c.language);
    // The mask is set before the page opens, because the list is filled when the page starts.
    d().DefMask = c.mask;
    devMode_->LanguageIndex = c.language;
    ShowAndCancel([&](DialogSession& page) {
      EXPECT_EQ(Items(page, IDC_PREFS_LANGUAGE), c.items);
      EXPECT_EQ(page.current(IDC_PREFS_LANGUAGE), c.selected);
    });
    // An empty mask is stored back as 1 in the description, so English (UK) is always offered.
    EXPECT_EQ(d().DefMask, c.mask == 0 ? 1 : c.mask);
    EXPECT_EQ(devMode_->LanguageIndex, c.language) << "showing the list changes no setting";
  }
}

TEST_F(UserPreferencesPageTest, ChoosingALanguageSwitchesTheSheetAndStoresIt) {
  d().DefMask = 0x9;
  devMode_->UnitsMM = 0;
  ShowPage([&](DialogSession& sheet, DialogSession& page) {
    const HMODULE english = context_.languageModule;
    ASSERT_NE(english, nullptr) << "the texts came through the English DLL";
    // Item 1 of mask 0x9, where bits 0 and 3 are set, is the second offered language, which the
    // test expects to be German.
    page.choose(IDC_PREFS_LANGUAGE, 1);

    EXPECT_EQ(devMode_->LanguageIndex, kGerman);
    EXPECT_EQ(StoredUserSettings(), (std::vector<std::int32_t>{kGerman, 0, 0}));
    EXPECT_EQ(GetModuleHandleW(u"jivfyklen.dll"), nullptr) << "the English DLL was let go";
    // The first tab stands for the Basic page: the tab index counts the present pages only.
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::u16string>{u"de 6141", u"de 3224"}));
    EXPECT_EQ(page.text(IDC_PREFS_UNITS_GROUP), u"de 3072");
    // The list again, in the new language (the marked German DLL names even the languages by id).
    EXPECT_EQ(Items(page, IDC_PREFS_LANGUAGE), (std::vector<std::u16string>{u"de 6142", u"de 6145"}));
    // The list is filled again, and the new language stays selected as item 1.
    EXPECT_EQ(page.current(IDC_PREFS_LANGUAGE), 1);
    WCHAR germanHelp[kHelpPathCapacity] = {};
    GetPrinterHelpPath(printer_, germanHelp, kGerman);
    // The context must stop pointing at the fixture's own help buffer and hold the German help
    // path instead.
    EXPECT_NE(context_.helpPath, helpPath_.data());
    EXPECT_EQ(std::u16string(context_.helpPath), std::u16string(germanHelp));
    sheet.cancel();
  });
}

// An item past the offered languages maps to their number, as the list's own numbering would.
TEST(UserPreferencesLanguageTest, ItemsMapToTheOfferedLanguageIndexes) {
  struct Case {
    std::int32_t mask;
    int item;
    std::int32_t language;
  };
  const Case cases[] = {{0x20A, 0, 1}, {0x20A, 1, 3}, {0x20A, 2, 9}, {0x20A, 3, 3}, {1, 0, 0}, {0x1FFFFF, 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(LanguageOfItem(c.mask, c.item), c.language);
  }
}

// The DEVMODE's lengths after a switch of the unit: the description's values are tenths of a millimetre,
// converted rounded (x 100 / 254) in inch mode.
TEST_F(UserPreferencesPageTest, UnitsSwitchResetsTheLengthsInTheNewUnit) {
  // Converted to inches, 1000 × 100 / 254 = 393.7 rounds to 394. In millimetre mode the value
  // stays 1000.
  d().CusCutMin = 1000;     // 393.7 hundredths of an inch
  d().DefFoldBEdg = 205;    // 80.7
  d().DefPunchBEdg = 127;   // 50
  d().DefPacW = 2100;       // 826.77
  d().DefPackL = 2970;      // 1169.29
  struct Case {
    const char* what;
    std::int32_t toMm;
    std::int32_t cutLength;
    std::int32_t foldOption;
    std::int32_t usePoint;
    std::int32_t bindDep;
    std::int32_t cut;
    std::int32_t binding;
    std::int32_t wPack;
    std::int32_t lPack;
  };
  // Fold option 6 takes the binding edge from `DefFoldBEdg` (205 becomes 81). Option 2 takes it
  // from `DefPunchBEdg` (127 becomes 50). With `UsePoint` set, 205 is kept unconverted. With
  // `BindDep` set, the packets keep their DEVMODE values 11 and 12. A cut length of 0 stays 0.
  const Case cases[] = {
      {"to inches, folder", 0, 500, 6, 0, 0, 394, 81, 827, 1169},
      {"to inches, puncher, cut length 0 kept", 0, 0, 2, 0, 0, 0, 50, 827, 1169},
      {"to inches, binding edge in points", 0, 500, 6, 1, 0, 394, 205, 827, 1169},
      {"to inches, packets by the binding", 0, 500, 2, 0, 1, 394, 50, 11, 12},
      {"to millimetres", 1, 500, 6, 0, 0, 1000, 205, 2100, 2970},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The DEVMODE starts in the other unit, so the click is a real switch and not a repeat.
    devMode_->UnitsMM = c.toMm == 0 ? 1 : 0;
    devMode_->CutLength = c.cutLength;
    devMode_->FoldOption = c.foldOption;
    // The edges and shifts are non-zero here so the test can see them reset to 0 by the switch.
    devMode_->EdgeLeadVal = 30;
    devMode_->EdgeTrailVal = 40;
    devMode_->HorizontalShift = 5;
    devMode_->VerticalShift = -5;
    devMode_->WPack = 11;
    devMode_->LPack = 12;
    d().UsePoint = c.usePoint;
    d().BindDep = c.bindDep;
    ShowPage([&](DialogSession& sheet, DialogSession& page) {
      page.click(c.toMm != 0 ? IDC_PREFS_MILLIMETRE : IDC_PREFS_INCH);
      EXPECT_EQ(devMode_->UnitsMM, c.toMm);
      EXPECT_EQ(devMode_->CutLength, c.cut);
      EXPECT_EQ(devMode_->BindingEdgeValue, c.binding);
      EXPECT_EQ(devMode_->WPack, c.wPack);
      EXPECT_EQ(devMode_->LPack, c.lPack);
      EXPECT_EQ(devMode_->EdgeLeadVal, 0);
      EXPECT_EQ(devMode_->EdgeTrailVal, 0);
      EXPECT_EQ(devMode_->HorizontalShift, 0);
      EXPECT_EQ(devMode_->VerticalShift, 0);
      EXPECT_EQ(StoredUserSettings()[1], c.toMm) << "the user's settings follow at once";

      // The same unit again changes nothing.
      devMode_->CutLength = 77;
      page.click(c.toMm != 0 ? IDC_PREFS_MILLIMETRE : IDC_PREFS_INCH);
      EXPECT_EQ(devMode_->CutLength, 77);
      sheet.cancel();
    });
  }
}

// The switch is enabled for a printer with a back channel, a stored host and the update allowed for all
// users; then it shows the user's own "BC7E9".
TEST_F(UserPreferencesPageTest, UpdateSwitchFollowsThePrinterAndStoresTheUsersChoice) {
  // A `userValue` of 1 shows the switch checked and 0 shows it unchecked.
  struct Case {
    const char* what;
    std::int32_t backChannel;
    bool host;
    std::int32_t allowed;
    int userValue;  // -1: none stored
    bool enabled;
    bool checked;
  };
  const Case cases[] = {
      {"allowed, nothing stored for the user", 1, true, 1, -1, true, false},
      {"allowed, user switched off", 1, true, 1, 1, true, true},
      {"allowed, user kept it on", 1, true, 1, 0, true, false},
      {"not allowed for all users", 1, true, 0, 1, false, false},
      {"no host", 1, false, 1, 1, false, false},
      {"no back channel", 0, true, 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first argument sets the printer's automatic update for all users. The "not allowed" case
    // needs it to be 0.
    ASSERT_NO_FATAL_FAILURE(Configure(c.allowed, 0, 0));
    CRegistryOperations store(printer_);
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"DF5A4"));
    if (c.host) {
      ASSERT_EQ(store.StorePrinterHost(u"10.0.0.7", 1), 0);
    }
    // When the case has no stored user value, the page is expected to show the switch unchecked.
    if (c.userValue >= 0) store.StoreUserUpdatePolicy(c.userValue);
    d().BackChAv = c.backChannel;
    ShowPage([&](DialogSession& sheet, DialogSession& page) {
      // The switch stays visible in every case; only its enabled state follows the printer.
      EXPECT_TRUE(page.visible(IDC_PREFS_UPDATE_SWITCH));
      EXPECT_EQ(page.enabled(IDC_PREFS_UPDATE_SWITCH), c.enabled);
      EXPECT_EQ(page.checked(IDC_PREFS_UPDATE_SWITCH), c.checked);
      if (c.enabled) {
        // The click toggles the switch, and the page stores the new state at once. A switch that
        // was checked stores 0, and an unchecked one stores 1.
        page.click(IDC_PREFS_UPDATE_SWITCH);
        std::int32_t stored = -1;
        EXPECT_EQ(store.ReadUserUpdatePolicy(&stored), 0);
        EXPECT_EQ(stored, c.checked ? 0 : 1);
      }
      sheet.cancel();
    });
  }
}

TEST_F(UserPreferencesPageTest, TemplatesButtonByProfileShowValue) {
  struct Case {
    std::int32_t profilShow;
    bool visible;
    bool enabled;
  };
  // `ProfilShow` 0 hides the button, 1 shows it disabled, and 2 shows it enabled.
  for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
    SCOPED_TRACE(c.profilShow);
    d().ProfilShow = c.profilShow;
    ShowAndCancel([&](DialogSession& page) {
      EXPECT_EQ(page.visible(IDC_PREFS_TEMPLATES), c.visible);
      EXPECT_EQ(page.enabled(IDC_PREFS_TEMPLATES), c.enabled);
    });
  }
}

// A profile applied: Apply goes off, every page reloads on its next activation, and the page shows what the
// profile wrote, so that leaving it keeps the profile's units and conflicts flag.
TEST_F(UserPreferencesPageTest, TemplatesAppliedDisableApplyAndReloadThePages) {
  d().ProfilShow = 2;
  for (const int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    const bool applied = answer == IDOK;
    // The reload flags are cleared each round, so a flag set in the IDOK round can't be counted in
    // the IDCANCEL round.
    std::fill(std::begin(d().PageReloadFlags), std::end(d().PageReloadFlags), 0);
    devMode_->UnitsMM = 1;
    devMode_->ShowConflicts = 0;
    dialogs_.profilesAnswer = answer;
    std::int32_t unitsWhenOpened = -1;
    // The dialog records the units it sees on opening. Only when the profile is applied does it
    // write millimetres and conflicts on, as a profile would.
    dialogs_.duringProfiles = [&] {
      unitsWhenOpened = devMode_->UnitsMM;
      if (!applied) return;
      devMode_->UnitsMM = 1;
      devMode_->ShowConflicts = 1;
    };
    ShowPage([&](DialogSession& sheet, DialogSession& page) {
      page.click(IDC_PREFS_INCH);
      // Apply is turned on by hand so the test can see whether an applied profile turns it off.
      EnableWindow(sheet.item(ID_APPLY_NOW), TRUE);
      page.click(IDC_PREFS_TEMPLATES);
      EXPECT_EQ(unitsWhenOpened, 0);
      EXPECT_EQ(sheet.enabled(ID_APPLY_NOW), !applied);
      for (const std::int32_t flag : d().PageReloadFlags) EXPECT_EQ(flag, applied ? 1 : 0);
      EXPECT_EQ(page.checked(IDC_PREFS_MILLIMETRE), applied);
      // The test leaves the page before Cancel. The DEVMODE must still hold the profile's values
      // afterwards, or the inch choice when the profile was not applied.
      sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
      sheet.cancel();
    });
    EXPECT_EQ(devMode_->UnitsMM, applied ? 1 : 0);
    EXPECT_EQ(devMode_->ShowConflicts, applied ? 1 : 0);
  }
  EXPECT_EQ(dialogs_.profilesShown, 2);
}

TEST_F(UserPreferencesPageTest, AccountingButtonStateByTheDescription) {
  struct Case {
    const char* what;
    std::int32_t basic;
    std::int32_t advanced;
    std::int32_t reported;
    std::int32_t state;
    std::int32_t ticketDependent;
    std::int32_t ticketAv;
    std::int32_t jobInfo;
    bool host;
    bool enabled;
  };
  // Accounting is enabled by basic accounting, or by advanced accounting that is both reported and
  // available. When the description is ticket dependent, the job's ticket is also needed. With job
  // information, the button is enabled only when the accounting is ticket dependent and a host is
  // stored.
  const Case cases[] = {
      {"no accounting", 0, 0, 0, 0, 0, 1, 0, false, false},
      {"basic", 1, 0, 0, 0, 0, 1, 0, false, true},
      {"advanced, reported available", 0, 1, 1, 1, 0, 1, 0, false, true},
      {"advanced, not reported", 0, 1, 0, 1, 0, 1, 0, false, false},
      {"advanced, reported unavailable", 0, 1, 1, 0, 0, 1, 0, false, false},
      {"both", 1, 1, 0, 0, 0, 1, 0, false, true},
      {"basic, ticket dependent, no ticket", 1, 0, 0, 0, 1, 0, 0, false, false},
      {"no accounting, ticket dependent, ticket", 0, 0, 0, 0, 1, 1, 0, false, false},
      {"basic, ticket dependent, ticket", 1, 0, 0, 0, 1, 1, 0, false, true},
      {"job information, ticket dependent, host", 0, 1, 0, 0, 1, 1, 1, true, true},
      {"job information, ticket dependent, no host", 1, 0, 0, 0, 1, 1, 1, false, false},
      {"job information without ticket dependence", 0, 1, 0, 0, 0, 1, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The printer configuration is reset for every case with automatic update on, so no case
    // inherits another's settings.
    ASSERT_NO_FATAL_FAILURE(Configure(1, 0, 0));
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"DF5A4"));
    if (c.host) {
      ASSERT_EQ(CRegistryOperations(printer_).StorePrinterHost(u"10.0.0.7", 1), 0);
    }
    d().BackChAv = 1;
    d().BasicAccAv = c.basic;
    d().AdvAccAv = c.advanced;
    d().AcqAccountingAvailable = c.reported;
    d().AcqAccountingEnabled = c.state;
    d().TicDis = c.ticketDependent;
    d().JobInfInDM = c.jobInfo;
    devMode_->TicketAv = c.ticketAv;
    ShowPage([&](DialogSession& sheet, DialogSession& page) {
      EXPECT_TRUE(page.visible(IDC_PREFS_ACCOUNTING));
      EXPECT_EQ(page.enabled(IDC_PREFS_ACCOUNTING), c.enabled);
      // Only the basic, ticket-dependent cases without job information depend on the ticket alone.
      // For these, flipping `TicketAv` and showing the page again must flip the button.
      if (c.ticketDependent != 0 && c.basic != 0 && c.advanced == 0 && c.jobInfo == 0) {
        // The refresh on activation follows the job's ticket.
        sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
        devMode_->TicketAv = c.ticketAv == 0 ? 1 : 0;
        sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
        EXPECT_EQ(sheet.current_page().enabled(IDC_PREFS_ACCOUNTING), !c.enabled);
      }
      sheet.cancel();
    });
  }
}

// Default: the printer's units and language from printer data "Language" (the language as the list shows it
// for the mask), the description's conflicts flag; the user's own update choice stays stored.
TEST_F(UserPreferencesPageTest, DefaultTakesThePrintersUnitsAndLanguage) {
  struct Case {
    const char* what;
    std::int32_t mask;
    bool stored;
    std::uint32_t languageBit;
    std::int32_t units;
    std::int32_t showConfl;
    std::int32_t language;  // expected
    int item;
    std::int32_t unitsMm;
    std::int32_t conflicts;
  };
  // All 21 bits except bit 18 are set. For language 20 this leaves item 19, one item fewer below
  // it.
  constexpr std::int32_t kAllButLatinAmerican = 0x1FFFFF & ~0x40000;
  // The first stored word is a language bit, not an index. Bit 0x100000 is language 20. Bit 0x20
  // is language 5, which mask 0x20A does not offer, so the page falls back to language 3 at item
  // 1. Bit 0x1 has nothing at or below it in that mask, so the first item, language 1, is used.
  const Case cases[] = {
      {"every language", 0x1FFFFF, true, 0x100000, 0, 1, 20, 20, 0, 1},
      {"all but one below", kAllButLatinAmerican, true, 0x100000, 1, 0, 20, 19, 1, 0},
      {"not offered: the nearest lower", 0x20A, true, 0x20, 0, 0, 3, 1, 0, 0},
      {"none at or below: the first item", 0x20A, true, 0x1, 1, 0, 1, 0, 1, 0},
      {"nothing stored: language 0, millimetres", 0x9, false, 0, 0, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d().DefMask = c.mask;
    d().DefUnits = 1;
    d().ShowConfl = c.showConfl;
    devMode_->LanguageIndex = 0;
    // The DEVMODE starts in the opposite unit, so Default visibly changes the unit.
    devMode_->UnitsMM = c.unitsMm == 0 ? 1 : 0;
    devMode_->ShowConflicts = 0;
    DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"Language"));
    if (c.stored) {
      // The printer data holds three 32-bit words: the language bit, the units, and a third word
      // left at 0.
      std::uint32_t setting[3] = {c.languageBit, static_cast<std::uint32_t>(c.units), 0};
      ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"Language"), REG_BINARY,
                                reinterpret_cast<BYTE*>(setting), sizeof setting),
                0u);
    }
    ASSERT_NO_FATAL_FAILURE(Configure(1, 0, 0));
    ASSERT_EQ(CRegistryOperations(printer_).StorePrinterHost(u"10.0.0.7", 1), 0);
    CRegistryOperations(printer_).StoreUserUpdatePolicy(1);
    d().BackChAv = 1;
    ShowPage([&](DialogSession& sheet, DialogSession& page) {
      ASSERT_TRUE(page.checked(IDC_PREFS_UPDATE_SWITCH));
      page.click(IDC_PREFS_DEFAULT);
      EXPECT_FALSE(page.checked(IDC_PREFS_UPDATE_SWITCH));
      EXPECT_EQ(page.current(IDC_PREFS_LANGUAGE), c.item);
      EXPECT_EQ(page.checked(IDC_PREFS_MILLIMETRE), c.unitsMm != 0);
      EXPECT_EQ(page.checked(IDC_PREFS_INCH), c.unitsMm == 0);
      sheet.cancel();
    });
    EXPECT_EQ(devMode_->LanguageIndex, c.language);
    EXPECT_EQ(devMode_->UnitsMM, c.unitsMm);
    EXPECT_EQ(devMode_->ShowConflicts, c.conflicts);
    // The user's stored settings follow Default at once, even though the sheet was closed with
    // Cancel.
    EXPECT_EQ(StoredUserSettings(), (std::vector<std::int32_t>{c.language, c.unitsMm, c.conflicts}));
    std::int32_t userChoice = 0;
    EXPECT_EQ(CRegistryOperations(printer_).ReadUserUpdatePolicy(&userChoice), 0);
    EXPECT_EQ(userChoice, 1) << "Default leaves the stored choice";
  }
}

TEST_F(UserPreferencesPageTest, EveryHelpRowOpensItsTopic) {
  const dialog_test::HelpRow rows[] = {
      {IDC_PREFS_MILLIMETRE, u"M022749"}, {IDC_PREFS_INCH, u"M022749"},
      {IDC_PREFS_LANGUAGE, u"M026323"},   {IDC_PREFS_TEMPLATES, u"M026309"},
      {IDC_PREFS_DEFAULT, u"M028595"},    {IDC_PREFS_ACCOUNTING, u"M026320"},
      {IDC_PREFS_UPDATE_SWITCH, u"M071644"},
  };
  // `ProfilShow` 2 shows the Templates button enabled, and basic accounting makes the Accounting
  // button available for its help row.
  d().ProfilShow = 2;
  d().BasicAccAv = 1;
  ShowPage([&](DialogSession& sheet, DialogSession& page) {
    for (const dialog_test::HelpRow& row : rows) {
      SCOPED_TRACE(row.first);
      // The help for each control is requested in turn, and only the topics from the last request
      // are checked.
      AskHelp(page, row.first);
      EXPECT_EQ(ShownTopics(), TopicsOf(row.second));
    }
    // The conflicts control has no help row, so asking for its help must show no topic.
    page.help(IDC_PREFS_SHOW_CONFLICTS);
    EXPECT_TRUE(ShownTopics().empty());
    // `ID_HELP` sent to the page opens the page's own topic in the help file, not a control's
    // topic.
    SendMessageW(page.handle(), WM_COMMAND, ID_HELP, 0);
    EXPECT_EQ(ShownTopics(), (std::vector<std::u16string>{std::u16string(dialog_test::kHelpFile) + u"::/JVFYK_LA-" +
                                                          kUserPreferencesHelpTopic + u".htm"}));
    sheet.cancel();
  });
}

}  // namespace
