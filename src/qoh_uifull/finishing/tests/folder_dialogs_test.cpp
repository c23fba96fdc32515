// The configuration dialogs of the models that carry their job information in the DEVMODE (folder radio
// buttons) and of the models without finishers, through ModifyFinishers on the real registry.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "finishing/finisher_fields.h"
#include "finishing/printer_configuration_ids.h"
#include "finishing/tests/configuration_test_support.h"

namespace {

using configuration_test::JobInfoInDevModeModel;
using configuration_test::Languages;
using configuration_test::ModelDefinition;
using configuration_test::QueryResults;
using winplat::ui::DialogSession;

using FolderDialogsTest = configuration_test::ConfiguredPrinterTest;

// The variant and its options give the folder's capabilities.
TEST_F(FolderDialogsTest, MaruneStoresTheCapabilitiesOfItsChoice) {
  // Each case is the radio to click, the options clicked after it, and the three stored folder
  // fields expected after OK.
  struct Case {
    int radio;
    std::vector<int> options;
    std::int32_t folder, kind, capabilities;
  };
  // The capabilities add up from the variant and its options. First fold alone stores 3 and 19
  // with narrow folding, so that option adds 16. Full fold alone stores 7; reinforcement adds 8
  // (15), switchable crossfold adds 32 (39), and both give 7 + 8 + 32 = 47. Non-integrated stores
  // kind 2 with no capabilities, and No folder stores 0 in all three fields.
  const Case cases[] = {
      {IDC_NO_FOLDER, {}, 0, 0, 0},
      {IDC_VORN_NOT_INTEGRATED, {}, 1, 2, 0},
      {IDC_VORN_FIRST_FOLD, {}, 1, 2, 3},
      {IDC_VORN_FIRST_FOLD, {IDC_VORN_NARROW_FOLDING}, 1, 2, 19},
      {IDC_VORN_FULL_FOLD, {}, 1, 2, 7},
      {IDC_VORN_FULL_FOLD, {IDC_VORN_REINFORCEMENT}, 1, 2, 15},
      {IDC_VORN_FULL_FOLD, {IDC_VORN_SWITCHABLE_CROSSFOLD}, 1, 2, 39},
      {IDC_VORN_FULL_FOLD, {IDC_VORN_REINFORCEMENT, IDC_VORN_SWITCHABLE_CROSSFOLD}, 1, 2, 47},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE tags every failure inside the loop with the case's radio and expected
    // capabilities.
    SCOPED_TRACE(testing::Message() << "radio " << c.radio << " capabilities " << c.capabilities);
    // Each case prepares its own printer from a fresh model, so a configuration stored by one case
    // never becomes the starting state of the next.
    const ModelDefinition model = JobInfoInDevModeModel(28);
    HANDLE printer = Prepare(model, Locked());
    ASSERT_NE(printer, nullptr);
    Modify(printer, model.Values(), [&](DialogSession& dialog) {
      // With no folder in the Locked() configuration, the dialog must open on No folder before the
      // case's radio is clicked.
      EXPECT_TRUE(dialog.checked(IDC_NO_FOLDER));
      dialog.click(c.radio);
      // Options are clicked after the radio, since their enabled state follows the chosen variant,
      // as the next test checks.
      for (const int option : c.options) dialog.click(option);
      dialog.ok();
    });
    // The fields are read back from the stored configuration rather than from the dialog, so the
    // check covers the whole path through OK.
    const FinisherOptions stored = StoredConfiguration(printer).finisherOptions;
    EXPECT_EQ(stored.F[kFolder], c.folder);
    EXPECT_EQ(stored.F[kFolderKind], c.kind);
    EXPECT_EQ(stored.F[kFolderCapabilities], c.capabilities);
  }
}

// The reverse direction: a stored kind and capabilities decide which radio and which option boxes
// are checked when the dialog opens.
TEST_F(FolderDialogsTest, MaruneOpensWithTheStoredVariant) {
  struct Case {
    std::int32_t kind, capabilities;
    int radio;  // 0: none checked
    std::vector<int> options;
  };
  const Case cases[] = {
      {0, 0, IDC_NO_FOLDER, {}},
      {2, 0, IDC_VORN_NOT_INTEGRATED, {}},
      {2, 19, IDC_VORN_FIRST_FOLD, {IDC_VORN_NARROW_FOLDING}},
      {2, 47, IDC_VORN_FULL_FOLD, {IDC_VORN_REINFORCEMENT, IDC_VORN_SWITCHABLE_CROSSFOLD}},
      {2, 15, IDC_VORN_FULL_FOLD, {IDC_VORN_REINFORCEMENT}},
      {3, 7, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " capabilities " << c.capabilities);
    const ModelDefinition model = JobInfoInDevModeModel(30);
    PrinterConfiguration configuration = Locked();
    // kFolder is derived from the kind, 1 for any nonzero kind and 0 for kind 0, so each case
    // stores a consistent triple.
    configuration.finisherOptions.F[kFolder] = c.kind != 0;
    configuration.finisherOptions.F[kFolderKind] = c.kind;
    configuration.finisherOptions.F[kFolderCapabilities] = c.capabilities;
    HANDLE printer = Prepare(model, configuration);
    ASSERT_NE(printer, nullptr);
    Modify(printer, model.Values(), [&](DialogSession& dialog) {
      // Every radio is compared with c.radio. For the kind 3 case c.radio is 0, which matches
      // none, so all four must be unchecked.
      for (const int radio : {IDC_NO_FOLDER, IDC_VORN_NOT_INTEGRATED, IDC_VORN_FIRST_FOLD, IDC_VORN_FULL_FOLD}) {
        EXPECT_EQ(dialog.checked(radio), radio == c.radio) << radio;
      }
      for (const int option : {IDC_VORN_NARROW_FOLDING, IDC_VORN_REINFORCEMENT, IDC_VORN_SWITCHABLE_CROSSFOLD}) {
        // An option is expected checked exactly when the case lists it; for example, 47 checks
        // reinforcement and switchable crossfold but not narrow folding.
        const bool checked = std::find(c.options.begin(), c.options.end(), option) != c.options.end();
        EXPECT_EQ(dialog.checked(option), checked) << option;
      }
      // Narrow folding is enabled only under first fold and reinforcement only under full fold; in
      // the kind 3 case both are disabled. Switchable crossfold's enabled state is not checked
      // here.
      EXPECT_EQ(dialog.enabled(IDC_VORN_NARROW_FOLDING), c.radio == IDC_VORN_FIRST_FOLD);
      EXPECT_EQ(dialog.enabled(IDC_VORN_REINFORCEMENT), c.radio == IDC_VORN_FULL_FOLD);
      dialog.ok();
    });
    // A stored Jiv fold has no button here: OK stores a Vorn folder without capabilities.
    if (c.kind == 3) {
      const FinisherOptions stored = StoredConfiguration(printer).finisherOptions;
      EXPECT_EQ(stored.F[kFolderKind], 2);
      EXPECT_EQ(stored.F[kFolderCapabilities], 0);
    }
  }
}

// Starts from first fold with narrow folding (19) and switches to full fold.
TEST_F(FolderDialogsTest, MaruneSwitchingVariantKeepsTheOtherOptionsMark) {
  const ModelDefinition model = JobInfoInDevModeModel(28);
  PrinterConfiguration configuration = Locked();
  configuration.finisherOptions.F[kFolder] = 1;
  configuration.finisherOptions.F[kFolderKind] = 2;
  configuration.finisherOptions.F[kFolderCapabilities] = 19;
  HANDLE printer = Prepare(model, configuration);
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    dialog.click(IDC_VORN_FULL_FOLD);
    // Switching the variant disables narrow folding but leaves its check mark in place.
    EXPECT_FALSE(dialog.enabled(IDC_VORN_NARROW_FOLDING));
    EXPECT_TRUE(dialog.checked(IDC_VORN_NARROW_FOLDING));
    dialog.click(IDC_VORN_REINFORCEMENT);
    dialog.ok();
  });
  // 15 is full fold's 7 plus reinforcement's 8. The narrow folding mark, still checked but
  // disabled, adds none of its 16.
  EXPECT_EQ(StoredConfiguration(printer).finisherOptions.F[kFolderCapabilities], 15);
}

TEST_F(FolderDialogsTest, MaruneUnlockedDisablesEveryFinisherControl) {
  const ModelDefinition model = JobInfoInDevModeModel(28);
  PrinterConfiguration configuration = Locked();
  // Clearing lockOptions on the Locked() configuration is what the test name calls unlocked. Then
  // every folder radio and option, the feed list and the finishers label must be disabled.
  configuration.lockOptions = 0;
  configuration.finisherOptions.F[kFolder] = 1;
  configuration.finisherOptions.F[kFolderKind] = 2;
  configuration.finisherOptions.F[kFolderCapabilities] = 47;
  QueryResults query;
  // The query results report a folder of kind 2, matching the stored one.
  query.folder = 1;
  query.folderKind = 2;
  HANDLE printer = Prepare(model, configuration, query);
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    for (const int control : {IDC_NO_FOLDER, IDC_VORN_NOT_INTEGRATED, IDC_VORN_FIRST_FOLD, IDC_VORN_FULL_FOLD,
                              IDC_VORN_REINFORCEMENT, IDC_VORN_SWITCHABLE_CROSSFOLD, IDC_VORN_NARROW_FOLDING,
                              IDC_FEED_LIST, IDC_FINISHERS_LABEL}) {
      EXPECT_FALSE(dialog.enabled(control)) << control;
    }
    // The folder icon stays visible although every control beside it is disabled.
    EXPECT_TRUE(dialog.visible(IDC_FOLDER_ICON));
    // Cancel, so nothing is stored and only the opening state is tested.
    dialog.cancel();
  });
}

// The texts come from the language DLL, else from the module's own table; three buttons get their variant.
void ExpectMaruneTexts(DialogSession& dialog) {
  // The same expectations serve both language cases, so the module's own table must give exactly
  // the English DLL's texts.
  EXPECT_EQ(utf8(dialog.caption()), "Modify the printer configuration");
  EXPECT_EQ(utf8(dialog.text(IDC_VORN_NOT_INTEGRATED)), "Vorn folder (Non-integrated)");
  EXPECT_EQ(utf8(dialog.text(IDC_VORN_FIRST_FOLD)), "Vorn folder (First fold only)");
  EXPECT_EQ(utf8(dialog.text(IDC_VORN_FULL_FOLD)), "Vorn folder (Full fold capable)");
  EXPECT_EQ(utf8(dialog.text(IDC_VORN_NARROW_FOLDING)), "Narrow folding option (min 100 mm)");
  EXPECT_EQ(utf8(dialog.text(IDC_FEEDS_LABEL)), "Number of feeds");
  EXPECT_EQ(utf8(dialog.text(IDC_AUTO_UPDATE)), "Allow the automatic update of the printer information for all users");
  // Cancel ends the session without storing anything.
  dialog.cancel();
}

TEST_F(FolderDialogsTest, MaruneTextsThroughTheEnglishLanguageDll) {
  const ModelDefinition model = JobInfoInDevModeModel(28);
  HANDLE printer = Prepare(model, Locked(), QueryResults{}, Languages::English);
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), ExpectMaruneTexts);
}

TEST_F(FolderDialogsTest, MaruneTextsFromTheModulesOwnTable) {
  const ModelDefinition model = JobInfoInDevModeModel(28);
  // Languages::None prepares the printer without the language DLL, which forces the module's own
  // table.
  HANDLE printer = Prepare(model, Locked(), QueryResults{}, Languages::None);
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), ExpectMaruneTexts);
}

// A stored Jiv fold on model 18 passes through the hidden button with its belts.
TEST_F(FolderDialogsTest, DravoKeepsAHiddenJivFoldWithItsBelts) {
  const ModelDefinition model = JobInfoInDevModeModel(18);
  PrinterConfiguration configuration = Locked();
  configuration.finisherOptions.F[kFolder] = 1;
  configuration.finisherOptions.F[kFolderKind] = 3;
  // The belts and the two-tray stacker are stored with the Jiv fold, and the query reports the
  // same two belts.
  configuration.finisherOptions.F[kNumberOfBelts] = 2;
  configuration.finisherOptions.F[kTwoTrayStacker] = 1;
  QueryResults query;
  query.belts = 2;
  HANDLE printer = Prepare(model, configuration, query);
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    EXPECT_TRUE(dialog.checked(IDC_JIV_FOLD));
    // The Jiv fold radio is checked although hidden, and the belt list is hidden too; only the
    // Vorn folder button is shown, with its plain text.
    EXPECT_FALSE(dialog.visible(IDC_JIV_FOLD));
    EXPECT_FALSE(dialog.visible(IDC_DRAVO_BELT_LIST));
    EXPECT_TRUE(dialog.visible(IDC_VORN_FOLDER));
    EXPECT_EQ(utf8(dialog.text(IDC_VORN_FOLDER)), "Vorn folder");
    dialog.ok();
  });
  // OK on the unchanged dialog must write back kind 3, with the belts and the stacker untouched
  // rather than cleared.
  const FinisherOptions stored = StoredConfiguration(printer).finisherOptions;
  EXPECT_EQ(stored.F[kFolder], 1);
  EXPECT_EQ(stored.F[kFolderKind], 3);
  EXPECT_EQ(stored.F[kNumberOfBelts], 2);
  EXPECT_EQ(stored.F[kTwoTrayStacker], 1);
}

// Another model offers no folder choice; OK writes no folder.
TEST_F(FolderDialogsTest, DravoOnAnotherModelWritesNoFolder) {
  // Model 16 hides every folder control, so the stored Vorn folder is dropped on OK.
  const ModelDefinition model = JobInfoInDevModeModel(16);
  PrinterConfiguration configuration = Locked();
  configuration.finisherOptions.F[kFolder] = 1;
  configuration.finisherOptions.F[kFolderKind] = 2;
  HANDLE printer = Prepare(model, configuration);
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    for (const int hidden : {IDC_NO_FOLDER, IDC_VORN_FOLDER, IDC_JIV_FOLD, IDC_FINISHERS_LABEL}) {
      EXPECT_FALSE(dialog.visible(hidden)) << hidden;
    }
    dialog.ok();
  });
  const FinisherOptions stored = StoredConfiguration(printer).finisherOptions;
  // Both folder fields are written as 0, although 1 and 2 were stored.
  EXPECT_EQ(stored.F[kFolder], 0);
  EXPECT_EQ(stored.F[kFolderKind], 0);
}

TEST_F(FolderDialogsTest, DravoChoosesTheVornFolder) {
  const ModelDefinition model = JobInfoInDevModeModel(18);
  HANDLE printer = Prepare(model, Locked());
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    // Model 18 with nothing stored opens on No folder. Clicking its single Vorn button stores
    // folder 1 with kind 2.
    EXPECT_TRUE(dialog.checked(IDC_NO_FOLDER));
    dialog.click(IDC_VORN_FOLDER);
    dialog.ok();
  });
  const FinisherOptions stored = StoredConfiguration(printer).finisherOptions;
  EXPECT_EQ(stored.F[kFolder], 1);
  EXPECT_EQ(stored.F[kFolderKind], 2);
}

TEST_F(FolderDialogsTest, WithoutFinishersASingleFeedIsFixedAndTheFolderIsOffered) {
  // A model built by hand rather than by JobInfoInDevModeModel, with a single feed entry.
  ModelDefinition model;
  model.modelCode = 22;
  model.feeds = {0x10000};
  model.availability = 2;
  QueryResults query;
  query.folder = 1;
  HANDLE printer = Prepare(model, Locked(), query);
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    // With one feed, the list is disabled and fixed on its first item, index 0.
    EXPECT_FALSE(dialog.enabled(IDC_FEED_LIST));
    EXPECT_EQ(dialog.current(IDC_FEED_LIST), 0);
    // The folder checkbox, its icon and advanced accounting are shown and the top delivery tray is
    // not. Clicking the folder stores kFolder 1.
    EXPECT_TRUE(dialog.visible(IDC_FOLDER));
    EXPECT_TRUE(dialog.visible(IDC_FOLDER_ICON));
    EXPECT_TRUE(dialog.visible(IDC_ADVANCED_ACCOUNTING));
    EXPECT_FALSE(dialog.visible(IDC_TOP_DELIVERY_TRAY));
    dialog.click(IDC_FOLDER);
    dialog.ok();
  });
  EXPECT_EQ(StoredConfiguration(printer).finisherOptions.F[kFolder], 1);
}

TEST_F(FolderDialogsTest, ModelTwentyThreeOffersTheTopDeliveryTray) {
  ModelDefinition model;
  // Model 23 shows the top delivery tray and hides the folder and the finishers label. Clicking
  // the tray stores kTopDeliveryTray 1.
  model.modelCode = 23;
  model.colAv = 1;
  model.availability = 0;
  HANDLE printer = Prepare(model, Locked());
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    EXPECT_TRUE(dialog.visible(IDC_TOP_DELIVERY_TRAY));
    EXPECT_EQ(utf8(dialog.text(IDC_TOP_DELIVERY_TRAY)), "Top Delivery Tray");
    EXPECT_FALSE(dialog.visible(IDC_FOLDER));
    EXPECT_FALSE(dialog.visible(IDC_FINISHERS_LABEL));
    dialog.click(IDC_TOP_DELIVERY_TRAY);
    dialog.ok();
  });
  EXPECT_EQ(StoredConfiguration(printer).finisherOptions.F[kTopDeliveryTray], 1);
}

}  // namespace
