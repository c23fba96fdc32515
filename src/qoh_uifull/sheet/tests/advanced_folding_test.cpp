// The advanced folding option dialogs of the two folder families: the binding strip by fold option and by
// the opener's limits, the tenth-of-inch forms of the description's millimetres, the corrections of the
// edits, Default, what OK stores and the help rows.

#include <gtest/gtest.h>

#include "sheet/adv_fold_opt_orvik.h"
#include "sheet/advanced_finishing.h"
#include "sheet/advanced_folding_ids.h"
#include "sheet/tests/dialog_test_support.h"

namespace {

using dialog_test::ChangedOutside;
using winplat::ui::DialogSession;

// Gives both dialogs one description and one set of stored settings. Strip limits are 10 to 100 mm
// for folding and 20 to 40 mm for punching. Packets run 180 to 300 wide by 200 to 400 long, with
// 210 by 297 as the default, and a custom 250 by 350 packet is stored.
class FoldingTest : public dialog_test::AreaDialogTest {
 protected:
  void SetUp() override {
    AreaDialogTest::SetUp();
    d().DefRadioBEdg = 1;
    d().DefFoldBEdg = 25;
    d().MinFoldBEdg = 10;
    d().MaxFoldBEdg = 100;
    d().DefPunchBEdg = 30;
    d().MinPunchBEdg = 20;
    d().MaxPunchBEdg = 40;
    d().FoldPacAv = 1;
    d().DefPackL = 297;
    d().MinPacL = 200;
    d().MaxPackL = 400;
    d().DefPacW = 210;
    d().MinPacW = 180;
    d().MaxPacW = 300;
    // Settings start in millimetres with a 50 mm strip chosen by value; each test changes only the
    // fields it needs after this.
    settings().UnitsMM = 1;
    settings().FoldOption = 4;
    settings().BindingEdge = 1;
    settings().BindingEdgeValue = 50;
    settings().PortraitFold = 0;
    settings().FoldPackSize = 1;
    settings().WPack = 250;
    settings().LPack = 350;
    settings().FoldPref = 2;
    settings().FoldPos = 1;
    settings().FoldPack = 1;
    settings().FoldOrien = 1;
  }
  // useFoldLimits is set before the dialog runs because it picks which of the two strip ranges the
  // dialog opens with.
  INT_PTR RunFinishing(CAdvancedFinishing& dialog, std::int32_t foldLimits, winplat::ui::DialogScript script) {
    dialog.useFoldLimits = foldLimits;
    return Run(dialog, std::move(script));
  }
};

// Fold option 7 locks the whole strip group on the printer default. OK then stores no strip,
// BindingEdge 0 and value kNotSet, although the settings held a 50 mm strip.
TEST_F(FoldingTest, ReinforcedFoldsFixTheStripToThePrinterDefault) {
  settings().FoldOption = 7;
  CAdvancedFinishing dialog(nullptr);
  EXPECT_EQ(RunFinishing(dialog, 1,
                         [&](DialogSession& session) {
                           EXPECT_EQ(utf8(session.caption()), "Advanced folding options");
                           EXPECT_TRUE(session.checked(IDC_FINISHING_STRIP_DEFAULT));
                           EXPECT_FALSE(session.checked(IDC_FINISHING_STRIP_VALUE));
                           for (const int id : {IDC_FINISHING_STRIP_DEFAULT, IDC_FINISHING_STRIP_NONE,
                                                IDC_FINISHING_STRIP_VALUE, IDC_FOLD_STRIP_WIDTH}) {
                             EXPECT_FALSE(session.enabled(id)) << id;
                           }
                           // The range label is hidden, not only disabled, when no width can be
                           // typed.
                           EXPECT_FALSE(session.visible(IDC_FOLD_STRIP_RANGE));
                           session.click(IDC_FINISHING_OK);
                         }),
            IDOK);
  EXPECT_EQ(dialog.devMode.BindingEdge, 0);
  EXPECT_EQ(dialog.devMode.BindingEdgeValue, kNotSet);
}

// With fold option 6, a stored BindingEdge of 2 shows as the printer default, and None cannot be
// chosen. OK then stores the default, 0, not 2.
TEST_F(FoldingTest, PunchedFoldsWithoutAStripShowThePrinterDefault) {
  settings().FoldOption = 6;
  settings().BindingEdge = 2;
  settings().BindingEdgeValue = 0;
  CAdvancedFinishing dialog(nullptr);
  EXPECT_EQ(RunFinishing(dialog, 0,
                         [&](DialogSession& session) {
                           EXPECT_TRUE(session.checked(IDC_FINISHING_STRIP_DEFAULT));
                           EXPECT_FALSE(session.checked(IDC_FINISHING_STRIP_NONE));
                           EXPECT_FALSE(session.enabled(IDC_FINISHING_STRIP_NONE));
                           EXPECT_TRUE(session.enabled(IDC_FINISHING_STRIP_VALUE));
                           session.click(IDC_FINISHING_OK);
                         }),
            IDOK);
  EXPECT_EQ(dialog.devMode.BindingEdge, 0);
  EXPECT_EQ(dialog.devMode.BindingEdgeValue, kNotSet);
}

// The strip range comes from the folding limits when useFoldLimits is 1 and from the punching
// limits when it is 0, shown in the settings' unit.
TEST_F(FoldingTest, TheOpenerChoosesFoldingOrPunchingLimitsInTheSettingsUnit) {
  struct Case {
    std::int32_t foldLimits, unitsMm, stored;
    const char* range;
    const char* shown;  // the width the "Value" answer shows
  };
  // Inch ranges are the millimetre limits divided by 2.54 and rounded: 10 and 100 give 4 and 39,
  // 20 and 40 give 8 and 16, and the 25 mm default gives 10. A stored 500 is lowered to 100 and a
  // stored 1 raised to 4. kNotSet, and a punching 0, show the default (25 or 30) instead of a
  // limit.
  const Case cases[] = {
      {1, 1, 50, "[ 10  ...  100 ]", "50"},
      {1, 1, 500, "[ 10  ...  100 ]", "100"},
      {1, 1, kNotSet, "[ 10  ...  100 ]", "25"},
      {1, 0, kNotSet, "[ 4  ...  39 ]", "10"},
      {1, 0, 1, "[ 4  ...  39 ]", "4"},
      {0, 1, 50, "[ 20  ...  40 ]", "40"},
      {0, 1, 0, "[ 20  ...  40 ]", "30"},
      {0, 0, 10, "[ 8  ...  16 ]", "10"},
  };
  for (const Case& c : cases) {
    // All cases run in one test, so each failure is labelled with its limits, unit and stored
    // value.
    SCOPED_TRACE(testing::Message() << c.foldLimits << " mm " << c.unitsMm << " stored " << c.stored);
    settings().UnitsMM = c.unitsMm;
    settings().BindingEdge = 1;
    settings().BindingEdgeValue = c.stored;
    CAdvancedFinishing dialog(nullptr);
    EXPECT_EQ(RunFinishing(dialog, c.foldLimits,
                           [&](DialogSession& session) {
                             EXPECT_TRUE(session.checked(IDC_FINISHING_STRIP_VALUE));
                             EXPECT_TRUE(session.enabled(IDC_FOLD_STRIP_WIDTH));
                             EXPECT_EQ(utf8(session.text(IDC_FOLD_STRIP_RANGE)), c.range);
                             EXPECT_EQ(utf8(session.text(IDC_FOLD_STRIP_WIDTH)), c.shown);
                             EXPECT_EQ(utf8(session.text(IDC_FOLD_STRIP_UNIT)), c.unitsMm ? "mm" : "0.1 in");
                             session.click(IDC_FINISHING_OK);
                           }),
              IDOK);
    EXPECT_EQ(dialog.devMode.BindingEdge, 1);
    // OK stores the width the dialog shows, in the same unit, so a corrected value replaces the
    // stored one.
    EXPECT_EQ(std::to_string(dialog.devMode.BindingEdgeValue), c.shown);
  }
}

// The width edit is corrected when focus leaves it, so 999 becomes the 300 maximum before OK. The
// unreadable length is only settled at OK, where it falls back to the 297 default.
TEST_F(FoldingTest, PacketSizesAreCorrectedOnLeavingAndAtOk) {
  CAdvancedFinishing dialog(nullptr);
  EXPECT_EQ(RunFinishing(dialog, 1,
                         [&](DialogSession& session) {
                           EXPECT_EQ(utf8(session.text(IDC_FOLD_WIDTH_RANGE)), "[ 180  ...  300 ]");
                           EXPECT_EQ(utf8(session.text(IDC_FOLD_LENGTH_RANGE)), "[ 200  ...  400 ]");
                           session.type(IDC_FOLD_PACKET_WIDTH, u"999");
                           session.focus(IDC_FOLD_PACKET_LENGTH);
                           EXPECT_EQ(utf8(session.text(IDC_FOLD_PACKET_WIDTH)), "300");
                           session.type(IDC_FOLD_PACKET_LENGTH, u"abc");
                           session.click(IDC_FINISHING_PORTRAIT_FOLD);
                           // 7 mm is below the 10 mm folding minimum. Enter closes the dialog like
                           // OK and the width is raised to 10, whereas the second family replaces
                           // an out-of-range strip with its default.
                           session.type(IDC_FOLD_STRIP_WIDTH, u"7");
                           session.press_key(VK_RETURN);
                         }),
            IDOK);
  EXPECT_EQ(dialog.devMode.WPack, 300);
  EXPECT_EQ(dialog.devMode.LPack, 297) << "no number takes the default";
  EXPECT_EQ(dialog.devMode.BindingEdgeValue, 10) << "a width confirmed with Enter is checked too";
  EXPECT_EQ(dialog.devMode.PortraitFold, 1);
  // Besides the six listed fields, OK must leave every field of the DEVMODE as the settings held
  // it.
  EXPECT_TRUE(ChangedOutside(settings(), dialog.devMode,
                             {OWNED_FIELD(BindingEdge), OWNED_FIELD(BindingEdgeValue), OWNED_FIELD(PortraitFold),
                              OWNED_FIELD(FoldPackSize), OWNED_FIELD(WPack), OWNED_FIELD(LPack)})
                  .empty());
}

// Default takes its answers from the description, not the settings: the strip by value at 25, no
// portrait fold, and the packet size on at 210 by 297.
TEST_F(FoldingTest, TheFinishingDefaultRestoresTheDescriptionsChoices) {
  settings().FoldPackSize = 0;
  settings().PortraitFold = 1;
  settings().BindingEdge = 2;
  CAdvancedFinishing dialog(nullptr);
  EXPECT_EQ(RunFinishing(dialog, 1,
                         [&](DialogSession& session) {
                           // With FoldPackSize 0 the packet edits start disabled and their range
                           // label hidden; Default turns them back on.
                           EXPECT_FALSE(session.enabled(IDC_FOLD_PACKET_WIDTH));
                           EXPECT_FALSE(session.visible(IDC_FOLD_WIDTH_RANGE));
                           session.click(IDC_FINISHING_DEFAULT);
                           EXPECT_TRUE(session.checked(IDC_FINISHING_STRIP_VALUE));
                           EXPECT_FALSE(session.checked(IDC_FINISHING_STRIP_NONE));
                           EXPECT_EQ(utf8(session.text(IDC_FOLD_STRIP_WIDTH)), "25");
                           EXPECT_FALSE(session.checked(IDC_FINISHING_PORTRAIT_FOLD));
                           EXPECT_TRUE(session.checked(IDC_FINISHING_PACKET_SIZE));
                           EXPECT_TRUE(session.enabled(IDC_FOLD_PACKET_WIDTH));
                           EXPECT_EQ(utf8(session.text(IDC_FOLD_PACKET_WIDTH)), "210");
                           EXPECT_EQ(utf8(session.text(IDC_FOLD_PACKET_LENGTH)), "297");
                           session.click(IDC_FINISHING_OK);
                         }),
            IDOK);
  EXPECT_EQ(dialog.devMode.BindingEdge, 1);
  EXPECT_EQ(dialog.devMode.BindingEdgeValue, 25);
  EXPECT_EQ(dialog.devMode.PortraitFold, 0);
  EXPECT_EQ(dialog.devMode.FoldPackSize, 1);
}

// Cancel wins over the changes clicked before it; only the return code is checked here, not the
// DEVMODE.
TEST_F(FoldingTest, TheFinishingCancelButtonEndsWithCancel) {
  CAdvancedFinishing dialog(nullptr);
  EXPECT_EQ(RunFinishing(dialog, 1,
                         [&](DialogSession& session) {
                           session.click(IDC_FINISHING_STRIP_NONE);
                           session.click(IDC_FINISHING_DEFAULT);
                           session.click(IDC_FINISHING_CANCEL);
                         }),
            IDCANCEL);
}

// On opening, each stored packet side outside its range is replaced with that side's default,
// converted to the settings' unit, while a custom packet is chosen.
TEST_F(FoldingTest, TheSecondFamilyReplacesAStoredPacketOutsideItsRangeOnOpening) {
  struct Case {
    std::int32_t unitsMm, width, length;
    const char* shownWidth;
    const char* shownLength;
    const char* widthRange;
  };
  // In inches the width range is 180 and 300 mm over 2.54, 71 to 118, and the length range is 79
  // to 157. So 100 by 120 stays, while 150 exceeds 118 and becomes 210 mm, 83, and 60 is under 79
  // and becomes 297 mm, 117.
  const Case cases[] = {
      {1, 250, 350, "250", "350", "[ 180  ...  300 ]"},
      {1, 100, 999, "210", "297", "[ 180  ...  300 ]"},
      {0, 100, 120, "100", "120", "[ 71  ...  118 ]"},
      {0, 150, 60, "83", "117", "[ 71  ...  118 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.length << " mm " << c.unitsMm);
    settings().UnitsMM = c.unitsMm;
    settings().WPack = c.width;
    settings().LPack = c.length;
    CAdvFoldOptOrvik dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    EXPECT_TRUE(session.checked(IDC_ORVIK_PACKET_CUSTOM));
                    EXPECT_EQ(utf8(session.text(IDC_FOLD_PACKET_WIDTH)), c.shownWidth);
                    EXPECT_EQ(utf8(session.text(IDC_FOLD_PACKET_LENGTH)), c.shownLength);
                    EXPECT_EQ(utf8(session.text(IDC_FOLD_WIDTH_RANGE)), c.widthRange);
                    session.ok();
                  }),
              IDOK);
    // OK stores the corrected sides, so a replacement reaches the DEVMODE even when nothing was
    // typed.
    EXPECT_EQ(std::to_string(dialog.devMode.WPack), c.shownWidth);
    EXPECT_EQ(std::to_string(dialog.devMode.LPack), c.shownLength);
  }
}

// With the default packet chosen, OK keeps the stored 999 by 1 though both lie outside the range
// and stores FoldPack as kNotSet. The orientation picked before that choice is dropped, so
// FoldOrien stays 1.
TEST_F(FoldingTest, WithoutACustomPacketOkKeepsTheStoredPacket) {
  settings().WPack = 999;
  settings().LPack = 1;
  settings().FoldOrien = 1;
  CAdvFoldOptOrvik dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  session.choose(IDC_ORVIK_ORIENTATION, 0);
                  session.click(IDC_ORVIK_PACKET_DEFAULT);
                  for (const int id : {IDC_ORVIK_ORIENTATION, IDC_FOLD_PACKET_WIDTH, IDC_FOLD_PACKET_LENGTH}) {
                    EXPECT_FALSE(session.enabled(id)) << id;
                  }
                  EXPECT_FALSE(session.visible(IDC_FOLD_WIDTH_RANGE));
                  session.ok();
                }),
            IDOK);
  EXPECT_EQ(dialog.devMode.FoldPack, kNotSet);
  EXPECT_EQ(dialog.devMode.FoldOrien, 1);
  EXPECT_EQ(dialog.devMode.WPack, 999);
  EXPECT_EQ(dialog.devMode.LPack, 1);
}

// From the compact fold, the strip width and position stay disabled and the strip range hidden
// until the binding-edge answer is chosen, which stores FoldPref 2.
TEST_F(FoldingTest, TheSecondFamilyStoresItsAnswers) {
  settings().FoldPref = 0;
  settings().FoldPos = 0;
  settings().FoldPack = kNotSet;
  settings().FoldOrien = 0;
  CAdvFoldOptOrvik dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_EQ(utf8(session.text(IDC_ORVIK_COMPACT)), "Compact fold");
                  EXPECT_EQ(utf8(session.text(IDC_FOLD_WIDTH_LABEL)), "Width");
                  EXPECT_FALSE(session.enabled(IDC_FOLD_STRIP_WIDTH));
                  EXPECT_FALSE(session.enabled(IDC_ORVIK_POSITION));
                  EXPECT_FALSE(session.visible(IDC_FOLD_STRIP_RANGE));
                  session.click(IDC_ORVIK_BINDING_EDGE);
                  EXPECT_TRUE(session.enabled(IDC_FOLD_STRIP_WIDTH));
                  EXPECT_TRUE(session.visible(IDC_FOLD_STRIP_RANGE));
                  EXPECT_EQ(utf8(session.text(IDC_FOLD_STRIP_RANGE)), "[ 10  ...  100 ]");
                  // 5 mm is under the 10 mm minimum; leaving the edit brings back 25 rather than
                  // raising it to 10.
                  session.type(IDC_FOLD_STRIP_WIDTH, u"5");
                  session.focus(IDC_ORVIK_POSITION);
                  EXPECT_EQ(utf8(session.text(IDC_FOLD_STRIP_WIDTH)), "25") << "outside: the default";
                  session.type(IDC_FOLD_STRIP_WIDTH, u"60");
                  session.choose(IDC_ORVIK_POSITION, 1);
                  session.click(IDC_ORVIK_PACKET_CUSTOM);
                  session.choose(IDC_ORVIK_ORIENTATION, 1);
                  session.type(IDC_FOLD_PACKET_WIDTH, u"200");
                  // The length is corrected while typing, not on leaving the edit, so 297 already
                  // shows before OK stores it.
                  session.type(IDC_FOLD_PACKET_LENGTH, u"1000");
                  EXPECT_EQ(utf8(session.text(IDC_FOLD_PACKET_LENGTH)), "297") << "too many digits";
                  session.ok();
                }),
            IDOK);
  const DriverDevMode& after = dialog.devMode;
  EXPECT_EQ(after.FoldPref, 2);
  EXPECT_EQ(after.BindingEdgeValue, 60);
  EXPECT_EQ(after.FoldPos, 1);
  EXPECT_EQ(after.FoldPack, 1);
  EXPECT_EQ(after.FoldOrien, 1);
  EXPECT_EQ(after.WPack, 200);
  EXPECT_EQ(after.LPack, 297);
  // Only these seven fields may differ from the settings after OK.
  EXPECT_TRUE(ChangedOutside(settings(), after,
                             {OWNED_FIELD(FoldPref), OWNED_FIELD(BindingEdgeValue), OWNED_FIELD(FoldPos),
                              OWNED_FIELD(FoldPack), OWNED_FIELD(FoldOrien), OWNED_FIELD(WPack),
                              OWNED_FIELD(LPack)})
                  .empty());
}

// Default resets every answer to the description's values. OK then stores the 210 by 297 packet
// from DefPacW and DefPackL, although the default packet is chosen, unlike a stored packet kept
// without Default.
TEST_F(FoldingTest, TheSecondFamilysDefault) {
  CAdvFoldOptOrvik dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_TRUE(session.checked(IDC_ORVIK_BINDING_EDGE));
                  EXPECT_EQ(session.current(IDC_ORVIK_POSITION), 1);
                  session.click(IDC_ORVIK_DEFAULT);
                  EXPECT_TRUE(session.checked(IDC_ORVIK_COMPACT));
                  EXPECT_FALSE(session.checked(IDC_ORVIK_BINDING_EDGE));
                  EXPECT_EQ(session.current(IDC_ORVIK_POSITION), 0);
                  EXPECT_EQ(utf8(session.text(IDC_FOLD_STRIP_WIDTH)), "25");
                  EXPECT_FALSE(session.enabled(IDC_FOLD_STRIP_WIDTH));
                  EXPECT_TRUE(session.checked(IDC_ORVIK_PACKET_DEFAULT));
                  EXPECT_EQ(session.current(IDC_ORVIK_ORIENTATION), 0);
                  EXPECT_FALSE(session.enabled(IDC_FOLD_PACKET_WIDTH));
                  session.ok();
                }),
            IDOK);
  const DriverDevMode& after = dialog.devMode;
  EXPECT_EQ(after.FoldPref, 0);
  EXPECT_EQ(after.FoldPos, 0);
  EXPECT_EQ(after.BindingEdgeValue, 25);
  EXPECT_EQ(after.FoldPack, kNotSet);
  EXPECT_EQ(after.FoldOrien, 0);
  EXPECT_EQ(after.WPack, 210);
  EXPECT_EQ(after.LPack, 297);
}

class FoldingHelp : public FoldingTest {
 protected:
  // Same settings as FoldingTest, with InstallHelpControl run after them and before any dialog
  // opens.
  void SetUp() override {
    FoldingTest::SetUp();
    InstallHelpControl();
  }
};

TEST_F(FoldingHelp, EveryRowOpensItsTopic) {
  CAdvancedFinishing finishing(nullptr);
  RunFinishing(finishing, 1, [&](DialogSession& session) {
    // The strip rows share one topic and the packet rows another; OK is paired with nullptr.
    // Cancel then closes this dialog so the second family can run.
    ExpectHelp(session, {{IDC_FINISHING_STRIP_DEFAULT, u"M026416"},
                         {IDC_FINISHING_STRIP_NONE, u"M026416"},
                         {IDC_FINISHING_STRIP_VALUE, u"M026416"},
                         {IDC_FOLD_STRIP_WIDTH, u"M026416"},
                         {IDC_FINISHING_DEFAULT, u"M028595"},
                         {IDC_FINISHING_PACKET_SIZE, u"M026417"},
                         {IDC_FOLD_PACKET_WIDTH, u"M026417"},
                         {IDC_FOLD_PACKET_LENGTH, u"M026417"},
                         {IDC_FINISHING_PORTRAIT_FOLD, u"M026409"},
                         {IDC_FINISHING_OK, nullptr}});
    session.click(IDC_FINISHING_CANCEL);
  });
  CAdvFoldOptOrvik orvik(nullptr);
  Run(orvik, [&](DialogSession& session) {
    // In this family the labels and units beside an edit share the edit's topic, while the compact
    // choice, both lists and OK are paired with nullptr.
    ExpectHelp(session, {{IDC_ORVIK_VALUE_LABEL, u"M026416"},
                         {IDC_ORVIK_PACKET_DEFAULT, u"M026416"},
                         {IDC_FOLD_WIDTH_LABEL, u"M026417"},
                         {IDC_FOLD_PACKET_WIDTH, u"M026417"},
                         {IDC_FOLD_WIDTH_UNIT, u"M026417"},
                         {IDC_FOLD_LENGTH_LABEL, u"M026417"},
                         {IDC_FOLD_PACKET_LENGTH, u"M026417"},
                         {IDC_FOLD_LENGTH_UNIT, u"M026417"},
                         {IDC_ORVIK_COMPACT, nullptr},
                         {IDC_ORVIK_POSITION, nullptr},
                         {IDC_ORVIK_ORIENTATION, nullptr},
                         {IDOK, nullptr}});
    session.cancel();
  });
}

}  // namespace
