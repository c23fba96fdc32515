// The finishing pages in the whole document property sheet over a printer of the colour model whose stored
// description the test gives a folder: the page the sheet creates for each folder kind, the general page's
// enabling by settings and description, its Defaults, Advanced and help, and the second family's page with
// its stored values.

#include <gtest/gtest.h>

#include <fstream>

#include "finishing/finishing_marune_page_ids.h"
#include "finishing/finishing_page.h"
#include "finishing/finishing_page_ids.h"
#include "finishing_pages_test_support.h"
#include "sheet/advanced_folding_ids.h"

namespace {

using finishing_test::At;
using finishing_test::Fields;
using finishing_test::FinishingPagesTest;
using finishing_test::kAutomaticSource;
using finishing_test::kFolderDelivery;
using finishing_test::kSourceAsItIs;
using winplat::ui::DialogSession;

// Each case stores a folder type and flavour, opens the sheet and searches every tab for one
// control from each of the three finishing pages: only the control of the expected page may be
// found. Type 1 with flavour 0 gets the general page, as type 0 does, while type 1 with flavour 1
// gets the program page.
TEST_F(FinishingPagesTest, TheSheetCreatesThePageOfTheFolderKind) {
  struct Case {
    std::int32_t folderType;
    std::int32_t folderFlavor;
    int presentControl;  // on the page the kind gets
    std::vector<int> absentControls;
  };
  const Case cases[] = {
      {0, 0, IDC_FIN_FINISHERS, {IDC_ORVIK_FINISHING, IDC_MARUNE_PROGRAM}},
      {1, 0, IDC_FIN_FINISHERS, {IDC_ORVIK_FINISHING, IDC_MARUNE_PROGRAM}},  // without the folder's own page
      {1, 1, IDC_MARUNE_PROGRAM, {IDC_FIN_FINISHERS, IDC_ORVIK_FINISHING}},
      {2, 1, IDC_ORVIK_FINISHING, {IDC_FIN_FINISHERS, IDC_MARUNE_PROGRAM}},
  };
  for (const Case& c : cases) {
    // The trace reads type times ten plus flavour, so type 2 with flavour 1 shows as 21; flavours
    // here are 0 or 1, which keeps each case's trace distinct.
    SCOPED_TRACE(c.folderType * 10 + c.folderFlavor);
    StoreFolderDescription({{At(&PrinterDescription::FolderType), c.folderType},
                            {At(&PrinterDescription::FolderFlavor), c.folderFlavor}});
    Show(0, [&](DialogSession& sheet) {
      EXPECT_TRUE(ShowPageWith(sheet, c.presentControl));
      for (const int absent : c.absentControls) EXPECT_FALSE(ShowPageWith(sheet, absent));
      // Cancel ends the sheet so that Show returns before the next case stores its description;
      // this test checks no settings.
      sheet.cancel();
    });
  }
}

// Buttons in the order full fold, first fold, fold and punch, fold and reinforce, stacker, belt 1, belt 2,
// Advanced.
TEST_F(FinishingPagesTest, GeneralPageEnablesTheFoldChoicesThatFit) {
  struct Case {
    const char* name;
    std::int32_t foldMethod;
    std::int32_t foldOption;
    Fields description;
    std::int32_t ticket;
    // One character per button, in the order listed above the test, as EnabledStates builds it.
    // For example, "11001111" means fold and punch and fold and reinforce are disabled and the
    // rest are enabled.
    const char* enabled;
  };
  // Without a ticket the Basic page's sources cannot be chosen; the general page is disabled before it asks.
  const Case cases[] = {
      {"everything fits", 0, 4, {}, 1, "11111111"},
      {"method 1 neither punches nor reinforces", 1, 4, {}, 1, "11001111"},
      {"method 2 does not reinforce", 2, 4, {}, 1, "11101111"},
      {"first fold only goes to no delivery", 0, 5, {}, 1, "11110001"},
      {"fold and punch not to the stacker", 0, 6, {}, 1, "11110111"},
      {"no belts", 0, 4, {{At(&PrinterDescription::BeltNum), 0}}, 1, "11111001"},
      {"no punching unit", 0, 4, {{At(&PrinterDescription::PunchAv), 0}}, 1, "11011111"},
      {"no ticket where the model needs one", 0, 4, {{At(&PrinterDescription::TicDis), 1}}, 0, "00000000"},
      {"the binding edge depends on the edge option", 0, 7,
       {{At(&PrinterDescription::BindDep), 1}, {At(&PrinterDescription::BEdgAv), 1}}, 1, "11111110"},
      {"a binding edge opens Advanced", 0, 4,
       {{At(&PrinterDescription::BindDep), 1}, {At(&PrinterDescription::BEdgAv), 1}}, 1, "11111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFolderDescription(c.description);
    // The DEVMODE keeps its values from one case to the next, so each case sets the fold method,
    // fold option and ticket it depends on.
    devMode_->FoldMethod = c.foldMethod;
    devMode_->FoldOption = c.foldOption;
    devMode_->TicketAv = c.ticket;
    SelectDeliveryOption(*devMode_, kFolderDelivery);
    const auto check = [&](DialogSession&, DialogSession& page) {
      EXPECT_EQ(EnabledStates(page, {IDC_FIN_FULL_FOLD, IDC_FIN_FIRST_FOLD, IDC_FIN_FOLD_AND_PUNCH,
                                     IDC_FIN_FOLD_AND_REINFORCE, IDC_FIN_STACKER, IDC_FIN_BELT1, IDC_FIN_BELT2,
                                     IDC_FIN_ADVANCED}),
                c.enabled);
      if (c.ticket) {
        // Fold options 4 to 7 stand for the four fold buttons in the listed order, and this relies
        // on their IDs following IDC_FIN_FULL_FOLD one by one: option 6 checks IDC_FIN_FULL_FOLD +
        // 2, fold and punch. Without a ticket the page is disabled, and which button is checked is
        // not asserted.
        EXPECT_TRUE(page.checked(IDC_FIN_FULL_FOLD + (c.foldOption - 4)));
      }
    };
    // With a ticket, the Basic page is set to the automatic source so the folder can be fed.
    // Without one, the Basic page keeps the roll it selected.
    OnFinishingPage(IDC_FIN_FINISHERS, check, c.ticket ? kAutomaticSource : kSourceAsItIs);
  }
}

TEST_F(FinishingPagesTest, GeneralPageTextsAndAFinisherChoiceReachTheSettings) {
  StoreFolderDescription();
  OnFinishingPage(IDC_FIN_FINISHERS, [&](DialogSession&, DialogSession& page) {
    EXPECT_EQ(utf8(page.text(IDC_FIN_FINISHER_LABEL)), "Finishing options");
    EXPECT_EQ(utf8(page.text(IDC_FIN_FOLD_METHOD_LABEL)), "Fold Method");
    EXPECT_EQ(utf8(page.text(IDC_FIN_ADVANCED)), "Advanced");
    EXPECT_FALSE(page.visible(IDC_FIN_EITHER_BELT)) << "only models 5, 6 and 25 deliver to either belt";
    // After OK the clicks reach the DEVMODE: FoldedAv is set, belt 2 is stored as delivery option
    // 10, and fold and reinforce as fold option 7, which is 4 plus its place among the fold
    // buttons.
    page.click(IDC_FIN_BELT2);
    page.click(IDC_FIN_FOLD_AND_REINFORCE);
  });
  EXPECT_EQ(devMode_->FoldedAv, 1);
  EXPECT_EQ(devMode_->DeliveryOption, 10);
  EXPECT_EQ(devMode_->FoldOption, 7);
}

// The Basic page's roll is kept, so on activation the folder leaves the list of finishers. The
// list then stands on item 0, the fold buttons and Advanced are disabled, and after OK no finisher
// is selected.
TEST_F(FinishingPagesTest, ASourceThatCannotFoldTakesTheFolderAwayAtActivation) {
  StoreFolderDescription();
  OnFinishingPage(
      IDC_FIN_FINISHERS,
      [&](DialogSession&, DialogSession& page) {
        EXPECT_EQ(page.current(IDC_FIN_FINISHERS), 0);
        EXPECT_FALSE(page.enabled(IDC_FIN_FULL_FOLD));
        EXPECT_FALSE(page.enabled(IDC_FIN_ADVANCED));
      },
      kSourceAsItIs);
  EXPECT_EQ(CFinishingPropertyPage::SelectedFinisherOf(*devMode_), kNotSet);
}

TEST_F(FinishingPagesTest, GeneralPageDefaultsKeepFoldmate) {
  StoreFolderDescription();
  // Each of these fields is set away from its default before Defaults is clicked, so that the
  // assertions below can tell which ones Defaults resets and which it keeps.
  devMode_->SupJFM = 1;
  devMode_->BindingEdgeValue = 20;
  devMode_->FoldOption = 6;
  devMode_->DeliveryOption = 9;
  devMode_->PortraitFold = 1;
  OnFinishingPage(IDC_FIN_FINISHERS, [&](DialogSession&, DialogSession& page) { page.click(IDC_FIN_DEFAULT); });
  EXPECT_EQ(devMode_->FoldOption, 4);
  EXPECT_EQ(devMode_->DeliveryOption, 8);
  EXPECT_EQ(devMode_->BindingEdgeValue, kNotSet);
  EXPECT_EQ(devMode_->PortraitFold, 0);
  // SupJFM keeps the 1 set above, while the fold and delivery fields return to 4 and 8, the
  // binding edge becomes unset and the portrait fold is cleared.
  EXPECT_EQ(devMode_->SupJFM, 1);
  EXPECT_EQ(devMode_->FinNon, 1) << "the description's default finisher";
  EXPECT_EQ(devMode_->FoldedAv, 0);
}

TEST_F(FinishingPagesTest, AdvancedCopiesTheDialogsSettingsOnOkOnly) {
  StoreFolderDescription();
  // Cancel is tried first and OK second. PortraitFold is cleared before each pass, so the
  // assertion below sees only what that pass's answer stored.
  for (const int answer : {IDC_FINISHING_CANCEL, IDC_FINISHING_OK}) {
    SCOPED_TRACE(answer);
    devMode_->PortraitFold = 0;
    OnFinishingPage(IDC_FIN_FINISHERS, [&](DialogSession&, DialogSession& page) {
      // The handler for the Advanced dialog is queued before the click that opens it. It ticks
      // portrait fold and then closes the dialog with this pass's answer.
      driver().expect_dialog([&](DialogSession& advanced) {
        advanced.click(IDC_FINISHING_PORTRAIT_FOLD);
        advanced.click(answer);
      });
      page.click(IDC_FIN_ADVANCED);
    });
    EXPECT_EQ(devMode_->PortraitFold, answer == IDC_FINISHING_OK ? 1 : 0);
  }
}

TEST_F(FinishingPagesTest, SecondFamilyDerivesItsFinishingValueAndStoresItsChoices) {
  // The second family with extra state 2 shows the fold method without offering a choice of fold
  // configuration, as the assertions on the fold configuration control below check.
  StoreFolderDescription({{At(&PrinterDescription::FolderType), 2}, {At(&PrinterDescription::AcqExtraState), 2}});
  devMode_->FinVal = 0;  // not yet set: derived from the flags, the folder's last
  devMode_->Tdt = 1;
  OnFinishingPage(IDC_ORVIK_FINISHING, [&](DialogSession&, DialogSession& page) {
    EXPECT_EQ(utf8(page.text(IDC_ORVIK_FOLD_CONFIG_LABEL)), "Fold Method");
    EXPECT_FALSE(page.enabled(IDC_ORVIK_FOLD_CONFIG)) << "the fold method is shown, not chosen";
    EXPECT_FALSE(page.visible(IDC_FIN_FULL_FOLD));
  });
  // After OK, finishing value 10 has been derived. FoldMethod, which was 0 from SetUp, is stored
  // as unset, and the fold option and delivery are 4 and 8.
  EXPECT_EQ(devMode_->FinVal, 10);
  EXPECT_EQ(devMode_->FoldMethod, kNotSet);
  EXPECT_EQ(devMode_->FoldOption, 4);
  EXPECT_EQ(devMode_->DeliveryOption, 8);
}

TEST_F(FinishingPagesTest, ALanguageChangeElsewhereRetranslatesAtTheNextActivation) {
  struct Case {
    std::int32_t folderType;
    int anchor;
    UINT labelText;
  };
  // Each folder type is paired with the string number its finisher label uses: 3171 for the
  // general page and 3173 for the second family's page.
  for (const Case& c : {Case{0, IDC_FIN_FINISHERS, 3171}, Case{2, IDC_ORVIK_FINISHING, 3173}}) {
    SCOPED_TRACE(c.folderType);
    StoreFolderDescription({{At(&PrinterDescription::FolderType), c.folderType},
                            {At(&PrinterDescription::AcqExtraState), 2}});
    devMode_->LanguageIndex = 0;
    OnFinishingPage(c.anchor, [&](DialogSession& sheet, DialogSession& page) {
      EXPECT_EQ(page.text(IDC_FIN_FINISHER_LABEL), dialog_test::TextOf(c.labelText));
      // The test leaves for the first tab and changes the language in the DEVMODE that the sheet
      // shares. When the finishing page is activated again it loads its texts anew, and the test's
      // German strings read "de " followed by the string number.
      sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
      devMode_->LanguageIndex = dialog_test::kGerman;
      ASSERT_TRUE(ShowPageWith(sheet, c.anchor));
      EXPECT_EQ(utf8(page.text(IDC_FIN_FINISHER_LABEL)), "de " + std::to_string(c.labelText));
      EXPECT_EQ(utf8(page.text(IDC_FIN_ADVANCED)), "de 3157");
    });
  }
}

// F1 and the context menu on each control open its topic; the finishers' topic follows the chosen finisher
// (here the folder), a control without a topic opens nothing.
TEST_F(FinishingPagesTest, HelpOpensEachControlsTopic) {
  struct Case {
    std::int32_t folderType;
    int anchor;
    std::vector<std::pair<int, std::u16string>> rows;
  };
  const Case cases[] = {
      {0,
       IDC_FIN_FINISHERS,
       {{IDC_FIN_FINISHERS, u"M026402"},
        {IDC_FIN_ADVANCED, u"M026413"},
        {IDC_FIN_FOLD_AND_PUNCH, u"M026411"},
        {IDC_FIN_BELT2, u"M026412"},
        {IDC_FIN_FOLD_METHOD, u"M026407"},
        {IDC_FIN_DEFAULT, u"M028595"},
        {IDC_FIN_FINISHER_LABEL, u""}}},
      {2,
       IDC_ORVIK_FINISHING,
       {{IDC_ORVIK_FINISHING, u"M026399"},
        {IDC_ORVIK_PAGE_CORNER_LABEL, u"M026399"},
        {IDC_FIN_FIRST_FOLD, u"M026411"},
        {IDC_FIN_BELT1, u"M026412"},
        {IDC_FIN_ADVANCED, u"M026413"},
        {IDC_FIN_DEFAULT, u"M028595"},
        {IDC_FIN_OPTIONS_GROUP, u""}}},
  };
  // A driver with a help file, whose path the sheet hands to its pages.
  std::ofstream(root() / "c" / "staging" / "plotter.chm") << "help";
  // A second driver is installed because only this one names a help file. The sheet passes that
  // file's path to its pages, and the topics shown are built from it.
  const winplat::testing::TestDriver helpDriver{u"Nimbel Finishing Help Plotter",
                                                dialog_test::Built(winplat::testing::output_dir() / "jivfyk.dll"),
                                                u"C:\\staging\\colour.def",
                                                dialog_test::Built(winplat::testing::output_dir() / "jivfykmui.dll"),
                                                u"C:\\staging\\plotter.chm",
                                                {dialog_test::Built(winplat::testing::output_dir() / "jivfyklen.dll")}};
  ASSERT_TRUE(winplat::testing::add_test_driver(helpDriver, APD_COPY_NEW_FILES)) << GetLastError();
  const HANDLE helpPrinter =
      winplat::testing::add_test_printer(u"Nimbel Finishing Help Plotter 1", u"Nimbel Finishing Help Plotter");
  ASSERT_NE(helpPrinter, nullptr) << GetLastError();
  ASSERT_EQ(CRegistryOperations(helpPrinter).DefinePrinterInReg(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folderType);
    StoreFolderDescription({{At(&PrinterDescription::FolderType), c.folderType},
                            {At(&PrinterDescription::AcqExtraState), 2}},
                           helpPrinter);
    // The DEVMODE is reset to the help printer's defaults so that one case does not inherit the
    // last one's choices. It is then given a ticket, folder delivery and finishing value 10, so
    // that the folder stays the chosen finisher.
    ASSERT_EQ(GetDefaultDevMode(helpPrinter, &devMode_->dmPublic), 1);
    devMode_->LanguageIndex = 0;
    devMode_->TicketAv = 1;
    SelectDeliveryOption(*devMode_, kFolderDelivery);
    devMode_->FinVal = 10;
    ShowOn(helpPrinter, 0, [&](DialogSession& sheet) {
      // The automatic source keeps the folder offered, as in PlayFinishingPage. Without it, the
      // finishers' topic would not follow the folder.
      sheet.current_page().choose(finishing_test::kMediaSourceCombo, kAutomaticSource);
      ASSERT_TRUE(ShowPageWith(sheet, c.anchor));
      DialogSession page = sheet.current_page();
      ShownTopics();
      for (const auto& [control, topic] : c.rows) {
        SCOPED_TRACE(control);
        AskHelp(page, control);
        std::vector<std::u16string> expected;
        // A control with a topic is expected to show it twice, once for F1 and once for the
        // context menu. A row with an empty topic expects no topic to be shown.
        if (!topic.empty()) expected.assign(2, u"::/JVFYK_LA-" + topic + u".htm>second");
        std::vector<std::u16string> shown = ShownTopics();
        // Everything before "::/" is cut off, which leaves the topic inside the help file. A
        // string without "::/" becomes empty, because the cut then starts at its size.
        for (std::u16string& file : shown) file = file.substr(std::min(file.find(u"::/"), file.size()));
        EXPECT_EQ(shown, expected);
      }
      sheet.cancel();
    });
  }
  ClosePrinter(helpPrinter);
}

// The folder with fold configurations: configuration 1 opens the page corner, fold option and delivery.
// The second family's folder with configurations 1 and 2 and two page corners; the finishing list's default
// is the receiving tray (1).
const Fields kConfiguredFolder = {{At(&PrinterDescription::FolderType), 2},
                                  {At(&PrinterDescription::AcqExtraState), 3},
                                  {At(&PrinterDescription::FoldConfigNum), 2},
                                  {At(&PrinterDescription::FoldConfigDef), 1},
                                  {At(&PrinterDescription::FoldConfigVal), 1},
                                  {At(&PrinterDescription::FoldConfigValMore, 0), 2},
                                  {At(&PrinterDescription::PageCornerNum), 2},
                                  {At(&PrinterDescription::PageCornerDef), 0},
                                  {At(&PrinterDescription::PageCornerVal, 0), 0},
                                  {At(&PrinterDescription::PageCornerVal, 1), 1}};

TEST_F(FinishingPagesTest, SecondFamilyStoresTheChoicesOfConfigurationOneAndOffersFullFoldAgain) {
  StoreFolderDescription(kConfiguredFolder);
  DriverDevMode& s = *devMode_;
  s.FinVal = 11;
  s.FoldConf = 1;
  s.PageCorn = 1;
  s.FoldOption = 5;
  s.DeliveryOption = 9;
  // The same DEVMODE is shown twice. The first showing stores first fold (5) and belt 1 (9). The
  // second checks that the page again opens on full fold and the stacker, even though those values
  // are now stored.
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again);
    OnFinishingPage(IDC_ORVIK_FINISHING, [&](DialogSession&, DialogSession& page) {
      EXPECT_EQ(utf8(page.text(IDC_ORVIK_FOLD_CONFIG_LABEL)), "Fold Configuration");
      EXPECT_TRUE(page.visible(IDC_ORVIK_PAGE_CORNER));
      EXPECT_TRUE(page.checked(IDC_FIN_FULL_FOLD)) << "every showing starts from full fold";
      EXPECT_TRUE(page.checked(IDC_FIN_STACKER));
      page.click(IDC_FIN_FIRST_FOLD);
      page.click(IDC_FIN_BELT1);
    });
    EXPECT_EQ(s.FinVal, 11);
    EXPECT_EQ(s.FoldConf, 1);
    EXPECT_EQ(s.FoldOption, 5);
    EXPECT_EQ(s.DeliveryOption, 9);
    // Configuration 1 keeps the fold method unset, whatever the clicks on the page were.
    EXPECT_EQ(s.FoldMethod, kNotSet);
  }
}

TEST_F(FinishingPagesTest, SecondFamilyDefaultsAndAFinishingChangeDropTheFoldConfiguration) {
  StoreFolderDescription(kConfiguredFolder);
  struct Case {
    const char* name;
    std::function<void(DialogSession&)> act;
  };
  const Case cases[] = {
      {"Defaults", [](DialogSession& page) { page.click(IDC_FIN_DEFAULT); }},
      {"another finishing option", [](DialogSession& page) { page.choose(IDC_ORVIK_FINISHING, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same stored choice: finishing value 11, configuration 1 and first
    // fold. This lets each action show that it drops them.
    devMode_->FinVal = 11;
    devMode_->FoldConf = 1;
    devMode_->FoldOption = 5;
    std::int32_t shown = 0;
    OnFinishingPage(IDC_ORVIK_FINISHING, [&](DialogSession&, DialogSession& page) {
      ASSERT_TRUE(page.visible(IDC_FIN_FULL_FOLD));
      c.act(page);
      EXPECT_FALSE(page.visible(IDC_FIN_FULL_FOLD));
      EXPECT_FALSE(page.visible(IDC_ORVIK_FOLD_CONFIG));
      const HWND combo = page.item(IDC_ORVIK_FINISHING);
      const LRESULT item = SendMessageW(combo, CB_GETCURSEL, 0, 0);
      const auto data = static_cast<DWORD_PTR>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
      // The item data holds the finishing value, and kDefaultOptionFlag marks the list's default.
      // Masking the flag off leaves the value that must differ from 11 and be the one stored.
      shown = static_cast<std::int32_t>(data & ~kDefaultOptionFlag);
    });
    EXPECT_NE(shown, 11);
    EXPECT_EQ(devMode_->FinVal, shown) << "the finishing option shown is stored";
    EXPECT_EQ(devMode_->FoldConf, kNotSet);
    // Dropping the configuration leaves it unset and takes the fold option back to 4.
    EXPECT_EQ(devMode_->FoldOption, 4);
  }
}

// The Basic page's roll cannot fold, so the folder leaves the finishing list at activation and nothing stays
// selected; the disabled page still stores what its controls hold.
TEST_F(FinishingPagesTest, SecondFamilyWithoutTicketIsDisabledAndLosesAFolderTheSourceCannotFeed) {
  StoreFolderDescription({{At(&PrinterDescription::FolderType), 2}, {At(&PrinterDescription::AcqExtraState), 2}});
  devMode_->TicketAv = 0;
  devMode_->FinVal = 10;
  OnFinishingPage(
      IDC_ORVIK_FINISHING,
      [&](DialogSession&, DialogSession& page) {
        // Only Defaults stays enabled: "001" covers the finishing list, the fold configuration and
        // Defaults.
        EXPECT_EQ(EnabledStates(page, {IDC_ORVIK_FINISHING, IDC_ORVIK_FOLD_CONFIG, IDC_FIN_DEFAULT}), "001");
      },
      kSourceAsItIs);
  // Finishing value 10, which named the folder, has been taken away together with the
  // configuration, even though the disabled page still stored its controls on OK.
  EXPECT_EQ(devMode_->FinVal, kNotSet);
  EXPECT_EQ(devMode_->FoldConf, kNotSet);
}

}  // namespace
