// The regional settings dialog on a printer of the real driver: what it reads through the driver's library,
// what OK writes into the printer's DEVMODEs and printer data, the family rule, the language list, and the
// dialog without the library.

#include "regional_settings/regional_settings_dialog.h"

#include <algorithm>

#include "regional_settings_fixture.h"

namespace regional_test {
namespace {

// These follow the order of the six-entry state arrays and of StoredSettings' families, so index i
// names the same family everywhere.
constexpr std::array kFamilyBoxes{IDC_REGIONAL_ISO_A, IDC_REGIONAL_ISO_B,        IDC_REGIONAL_ANSI,
                                  IDC_REGIONAL_ARCHITECTURAL, IDC_REGIONAL_JIS, IDC_REGIONAL_JAPAN};
// The test definition offers ISO A, ANSI and Architectural.
constexpr std::array kOffered{true, false, true, true, false, false};

// Each test starts from a freshly installed printer of the real driver; folder_ is the x86 driver
// folder that InstallRealPrinter answers, and the driver's library is loaded from there.
class RegionalDialogTest : public RegionalSettingsTest {
 protected:
  void SetUp() override {
    RegionalSettingsTest::SetUp();
    folder_ = InstallRealPrinter();
  }

  // Stores settings through the driver's own interface, as another showing of the dialog would.
  void Preset(int units, int language, const std::array<int, 6>& states) {
    std::u16string name = kPrinter;
    HANDLE printer = nullptr;
    // The setters write, so the printer is opened with PRINTER_ALL_ACCESS rather than the default
    // access.
    PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &administer));
    // The library's name must be set before loading; LoadRegionalSettingApi then uses the name set
    // last.
    ASSERT_TRUE(SetRegionalSettingDllName(kLibrary));
    IRegionalSettingsAPI* api = LoadRegionalSettingApi(folder_, printer);
    ASSERT_NE(api, nullptr);
    // Each setter answers 0 on success; a state of 1 turns a family on and the other values leave
    // it off, as the first test's checks show.
    EXPECT_EQ(api->SetUnits(units), 0);
    EXPECT_EQ(api->SetLanguage(language), 0);
    EXPECT_EQ(api->SetPageSizeFilter(states.data()), 0);
    // The interface is released before the printer handle it was bound to is closed.
    ReleaseRegionalSettingApi(api);
    ClosePrinter(printer);
  }
  // The user keeps printing preferences of his own: a copy of the printer's defaults.
  static void GiveTheUserPreferences() {
    std::u16string name = kPrinter;
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
    std::vector<BYTE> global = PrinterInfo(printer, 8);
    ASSERT_FALSE(global.empty());
    // Level 9 sets the calling user's own DEVMODE; pointing it at the printer's level-8 DEVMODE
    // gives the user a copy, which ReadStoredSettings' level-2 read then returns. global must
    // outlive SetPrinterW, since pDevMode points into it.
    PRINTER_INFO_9W user{reinterpret_cast<PRINTER_INFO_8W*>(global.data())->pDevMode};
    EXPECT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&user), 0));
    ClosePrinter(printer);
  }
  void ShowOnPrinter(const std::function<void(DialogSession&)>& act, bool showFamilies = true) {
    // An empty host keeps the media link away, as the look tests show for model 3 with no host.
    Show(folder_, kLibrary, u"", velnor_test::kCw3600, showFamilies, act);
  }

  std::u16string folder_;
};

// Each case presets the driver's settings through its interface, opens the dialog and checks the
// radios, the selected language name and the family boxes; Cancel ends it so the next case presets
// afresh.
TEST_F(RegionalDialogTest, ShowsWhatTheDriverHoldsAndOnlyTheFamiliesItsDefinitionOffers) {
  struct Case {
    int units;
    int language;
    std::array<int, 6> states;
    bool inches;
    const char* listed;
  };
  const Case cases[] = {
      {1, 5, {1, 2, 0, 1, 2, 2}, true, "Italiano"},
      {0, 18, {0, 2, 1, 0, 2, 2}, false, "Русский"},
      // A family the definition does not offer stays hidden whatever the DEVMODE holds for it.
      {0, 0, {1, 1, 1, 1, 1, 1}, false, "English (UK)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed);
    Preset(c.units, c.language, c.states);
    ShowOnPrinter([&](DialogSession& session) {
      // In these cases units 1 shows Inches checked and units 0 shows Millimetres, and exactly one
      // radio is on.
      EXPECT_EQ(session.checked(IDC_REGIONAL_INCHES), c.inches);
      EXPECT_EQ(session.checked(IDC_REGIONAL_MILLIMETRES), !c.inches);
      EXPECT_EQ(Utf8(SelectedLanguage(session)), c.listed);
      EXPECT_TRUE(session.visible(IDC_REGIONAL_PAGE_SIZE_LABEL));
      for (std::size_t i = 0; i < kFamilyBoxes.size(); ++i) {
        SCOPED_TRACE(i);
        // Only the offered boxes are visible; an unoffered box's check is not compared.
        EXPECT_EQ(session.visible(kFamilyBoxes[i]), kOffered[i]);
        if (kOffered[i]) {
          // A box is checked only for state 1; states 0 and 2 both show unchecked.
          EXPECT_EQ(session.checked(kFamilyBoxes[i]), c.states[i] == 1);
        }
      }
      session.click(IDC_REGIONAL_CANCEL);
    });
  }
}

TEST_F(RegionalDialogTest, OkWritesTheChoiceIntoBothDevModesAndThePrinterData) {
  // Of {1, 2, 0, 1, 2, 2}, the offered ISO A, ANSI and Architectural keep 1, 0 and 1, and the
  // unoffered ISO B, JIS and Japan are stored as 0, giving {1, 0, 0, 1, 0, 0}; the user's copy is
  // taken after the preset, so it matches.
  Preset(0, 0, {1, 2, 0, 1, 2, 2});
  GiveTheUserPreferences();
  const StoredSettings before = ReadStoredSettings(kPrinter);
  // A family the printer does not offer is stored as hidden.
  ASSERT_EQ(before.globalFamilies, (std::array<std::int32_t, 6>{1, 0, 0, 1, 0, 0}));
  ASSERT_EQ(before.userFamilies, before.globalFamilies);
  int deutsch = -1;
  ShowOnPrinter([&](DialogSession& session) {
    // Inches, Deutsch, ANSI on and ISO A off turn {1, 0, 0, 1, 0, 0} into {0, 0, 1, 1, 0, 0}.
    session.click(IDC_REGIONAL_INCHES);
    deutsch = ListPosition(session, u"Deutsch");
    session.choose(IDC_REGIONAL_LANGUAGES, deutsch);
    session.click(IDC_REGIONAL_ANSI);
    session.click(IDC_REGIONAL_ISO_A);
    session.click(IDC_REGIONAL_OK);
  });
  // Deutsch writes driver index 3 although it stands elsewhere in the list, so the written value
  // comes from the name, not from the position.
  EXPECT_NE(deutsch, 3) << "the list is sorted by name";
  // Everything else stays as before. Inches give units 0 and metric flag 0, Deutsch gives language
  // 3 with bit 0x8, and the families go alike into both DEVMODEs and the Filter data.
  StoredSettings expected = before;
  expected.globalUnitsMM = 0;
  expected.languageMetric = 0;
  expected.globalLanguage = 3;
  expected.languageBit = 0x8;
  expected.globalFamilies = {0, 0, 1, 1, 0, 0};
  expected.userFamilies = expected.globalFamilies;
  expected.filter = expected.globalFamilies;
  EXPECT_EQ(ReadStoredSettings(kPrinter), expected);
}

// The papers the driver lists for the printer's defaults.
int RegionalPaperCount() { return DeviceCapabilitiesW(kPrinter, nullptr, DC_PAPERS, nullptr, nullptr); }

TEST_F(RegionalDialogTest, OkKeepsTheFamiliesThePrinterDoesNotOfferHidden) {
  // The families the printer offers as the user keeps them, the others off, in both DEVMODEs and "Filter".
  GiveTheUserPreferences();
  // The user's copy is made before the preset, so the user's DEVMODE starts from the installed
  // defaults; OK must still write the unoffered families as 0 there too.
  Preset(0, 0, {1, 0, 1, 1, 0, 0});
  const int papers = RegionalPaperCount();
  ASSERT_GT(papers, 0);
  ShowOnPrinter([](DialogSession& session) { session.click(IDC_REGIONAL_OK); });
  // OK with unchanged choices leaves the number of papers the driver lists for the defaults as it
  // was.
  EXPECT_EQ(RegionalPaperCount(), papers);
  const StoredSettings after = ReadStoredSettings(kPrinter);
  for (std::size_t i = 0; i < kOffered.size(); ++i) {
    if (kOffered[i]) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(after.globalFamilies[i], 0);
    EXPECT_EQ(after.userFamilies[i], 0);
    EXPECT_EQ(after.filter[i], 0);
  }
}

TEST_F(RegionalDialogTest, EveryLanguageOfTheListWritesItsDriverIndex) {
  // The list holds the twenty names sorted; choosing a name writes the index its string id gives, with the
  // driver's codes 19 and 20 for Russian and Korean.
  struct Case {
    const char16_t* name;
    std::int32_t code;
  };
  const Case cases[] = {{u"English (UK)", 0}, {u"Français", 1}, {u"Deutsch", 3}, {u"Suomi", 11},
                        {u"日本語", 17},       {u"Русский", 19}, {u"한국어", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    // This is refilled by each showing, so every case checks the whole list again.
    std::vector<std::u16string> listed;
    ShowOnPrinter([&](DialogSession& session) {
      const HWND list = session.item(IDC_REGIONAL_LANGUAGES);
      for (LRESULT i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
        WCHAR text[64] = {};
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        listed.emplace_back(text);
      }
      session.choose(IDC_REGIONAL_LANGUAGES, ListPosition(session, c.name));
      session.click(IDC_REGIONAL_OK);
    });
    EXPECT_EQ(listed.size(), 20u);
    // is_sorted compares UTF-16 code units, so this is plain code-unit order, with the Cyrillic,
    // Japanese and Korean names after the Latin ones.
    EXPECT_TRUE(std::ranges::is_sorted(listed));
    EXPECT_EQ(ReadStoredSettings(kPrinter).globalLanguage, c.code);
  }
}

TEST_F(RegionalDialogTest, OneFamilyStaysOn) {
  // ISO A is the only offered family on; ANSI and Architectural are off.
  Preset(0, 0, {1, 2, 0, 0, 2, 2});
  const StoredSettings before = ReadStoredSettings(kPrinter);
  ShowOnPrinter([](DialogSession& session) {
    // Clicking the only checked box does not clear it; once ANSI is on, ISO A can go, and then
    // ANSI alone stays on when clicked.
    session.click(IDC_REGIONAL_ISO_A);
    EXPECT_TRUE(session.checked(IDC_REGIONAL_ISO_A)) << "the only family on stays on";
    session.click(IDC_REGIONAL_ANSI);
    session.click(IDC_REGIONAL_ISO_A);
    EXPECT_FALSE(session.checked(IDC_REGIONAL_ISO_A)) << "with another on, it turns off";
    session.click(IDC_REGIONAL_ANSI);
    EXPECT_TRUE(session.checked(IDC_REGIONAL_ANSI));
    session.click(IDC_REGIONAL_OK);
  });
  StoredSettings after = ReadStoredSettings(kPrinter);
  // ANSI alone remains. The families are copied back from before, so the comparison then checks
  // only that units and language are untouched.
  EXPECT_EQ(after.globalFamilies, (std::array<std::int32_t, 6>{0, 0, 1, 0, 0, 0}));
  after.globalFamilies = before.globalFamilies;
  after.userFamilies = before.userFamilies;
  after.filter = before.filter;
  EXPECT_EQ(after, before) << "units and language as they were";
}

// Each way out follows changes to units, language and a family box, and the stored settings must
// still equal those read before.
TEST_F(RegionalDialogTest, CancelAndEscapeWriteNothing) {
  Preset(1, 9, {1, 0, 1, 0, 0, 0});
  const StoredSettings before = ReadStoredSettings(kPrinter);
  for (const bool escape : {false, true}) {
    ShowOnPrinter([escape](DialogSession& session) {
      session.click(IDC_REGIONAL_MILLIMETRES);
      session.choose(IDC_REGIONAL_LANGUAGES, 0);
      session.click(IDC_REGIONAL_ARCHITECTURAL);
      escape ? session.press_key(VK_ESCAPE) : session.click(IDC_REGIONAL_CANCEL);
    });
    EXPECT_EQ(ReadStoredSettings(kPrinter), before);
  }
}

// With the combo box focused, Enter still ends the dialog as OK, so the inches click is written.
TEST_F(RegionalDialogTest, EnterPressesOk) {
  Preset(0, 4, {1, 2, 0, 0, 2, 2});
  ShowOnPrinter([](DialogSession& session) {
    session.click(IDC_REGIONAL_INCHES);
    session.focus(IDC_REGIONAL_LANGUAGES);
    session.press_key(VK_RETURN);
  });
  EXPECT_EQ(ReadStoredSettings(kPrinter).globalUnitsMM, 0) << "inches";
}

TEST_F(RegionalDialogTest, WithoutTheFamiliesTheyKeepTheirStates) {
  Preset(0, 4, {0, 2, 1, 1, 2, 2});
  const StoredSettings before = ReadStoredSettings(kPrinter);
  // With showFamilies false, the page-size label and every box stay hidden, and OK writes back the
  // families they held.
  ShowOnPrinter(
      [](DialogSession& session) {
        EXPECT_FALSE(session.visible(IDC_REGIONAL_PAGE_SIZE_LABEL));
        for (const int box : kFamilyBoxes) EXPECT_FALSE(session.visible(box)) << box;
        session.click(IDC_REGIONAL_INCHES);
        session.click(IDC_REGIONAL_OK);
      },
      false);
  StoredSettings expected = before;
  expected.globalUnitsMM = 0;
  // Only the units change: inches give units 0 and the Language data's metric flag 0.
  expected.languageMetric = 0;
  EXPECT_EQ(ReadStoredSettings(kPrinter), expected);
}

TEST_F(RegionalDialogTest, WithoutTheLibraryTheDialogOpensAndWritesNothing) {
  Preset(1, 5, {0, 0, 1, 0, 0, 0});
  const StoredSettings before = ReadStoredSettings(kPrinter);
  // A library name that finds no file and an empty name both leave the dialog without the driver
  // interface.
  for (const std::u16string& library : {std::u16string(u"Missing.dll"), std::u16string()}) {
    SCOPED_TRACE(Utf8(library));
    Show(folder_, library, u"", velnor_test::kCw3600, true, [](DialogSession& session) {
      // Without the interface the dialog shows its defaults: Millimetres, the first language and
      // no families. OK then stores nothing, the inches click included.
      EXPECT_TRUE(session.checked(IDC_REGIONAL_MILLIMETRES));
      EXPECT_EQ(static_cast<int>(SendMessageW(session.item(IDC_REGIONAL_LANGUAGES), CB_GETCURSEL, 0, 0)), 0);
      EXPECT_FALSE(session.visible(IDC_REGIONAL_PAGE_SIZE_LABEL)) << "no family is known";
      for (const int box : kFamilyBoxes) EXPECT_FALSE(session.visible(box)) << box;
      session.click(IDC_REGIONAL_INCHES);
      session.click(IDC_REGIONAL_OK);
    });
    EXPECT_EQ(ReadStoredSettings(kPrinter), before);
  }
}

TEST_F(RegionalDialogTest, APrinterThatCannotBeOpenedIsLeftAlone) {
  const StoredSettings before = ReadStoredSettings(kPrinter);
  // The printer name Nobody cannot be opened, yet the dialog still shows with Millimetres, and OK
  // leaves the real printer's settings unchanged. The dialog is built here because the fixture's
  // other Show always names kPrinter.
  CRegionalSettingsDialog dialog(nullptr, translator_, u"Nobody", folder_, kLibrary, u"", velnor_test::kCw3600, true);
  Show(dialog, [](DialogSession& session) {
    EXPECT_TRUE(session.checked(IDC_REGIONAL_MILLIMETRES));
    session.click(IDC_REGIONAL_OK);
  });
  EXPECT_EQ(ReadStoredSettings(kPrinter), before);
}

}  // namespace
}  // namespace regional_test
