// The cut size dialog: the method list by paper source, the custom length by method and CustCut, ranges and
// printer defaults in both units, the corrections when an edit is left and at OK, the edge picture, Default,
// what OK stores and the help rows.

#include "sheet/cut_size_page.h"

#include <gtest/gtest.h>

#include "sheet/cut_size_page_ids.h"
#include "sheet/tests/dialog_test_support.h"

namespace {

using dialog_test::ChangedOutside;
using winplat::ui::DialogSession;

// Positions in the cut method list. Position 0 is the unset item, and method value v from CutVal
// sits at position v + 1. So method 0 is position 1 and method 2 is position 3.
constexpr int kUnsetItem = 0;
constexpr int kStandardItem = 1;
constexpr int kCustomItem = 3;

// Builds a description with three cut methods, a custom length range, and leading and trailing
// strip ranges in both units. The settings start at method 0, length 500 and widths 10 and 20,
// with both strips off.
class CutSizeTest : public dialog_test::AreaDialogTest {
 protected:
  void SetUp() override {
    AreaDialogTest::SetUp();
    settings().dmPublic.dmOrientation = DMORIENT_PORTRAIT;
    d().QueueDef = 6208;
    d().CutNum = 3;
    d().CutVal[0] = 0;
    d().CutVal[1] = 1;
    d().CutVal[2] = 2;
    d().CutDef = 1;
    // CustCut enables the length edit for the custom method. Its range is 100..2000 in mm, and 787
    // is the maximum in tenths of an inch.
    d().CustCut = 1;
    d().CusCutMin = 100;
    d().CusCutMax = 2000;
    d().CusCutMinInc = 0;
    d().CusCutMaxInc = 787;
    d().LEdgAv = 1;
    d().LEdgMin = 0;
    d().LEdgMax = 50;
    d().LEdgMaxInc = 19;
    // The strip defaults 36 and 72 are shown only while UsePoint is 1. The expected texts match
    // reading them as 1/72 inch: 36 gives 0.5 in, which is 12.7 mm, shown as 13, or 5 tenths.
    d().LEdgDef = 36;
    d().TEdgAv = 1;
    d().TEdgMin = 2;
    d().TEdgMax = 60;
    d().TEdgMaxInc = 23;
    d().TEdgDef = 72;
    d().UsePoint = 1;
    settings().UnitsMM = 1;
    settings().CurMediaKind = 1;
    settings().CutMethod = 0;
    settings().CutLength = 500;
    settings().LEdgeAv = 0;
    settings().TEdgeAv = 0;
    settings().EdgeLeadVal = 10;
    settings().EdgeTrailVal = 20;
  }
  // Loads the resource icon that the edge picture is compared against.
  HICON Icon(int id) { return LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)); }
  // Reads the icon currently shown by a static control through STM_GETICON.
  HICON ShownIcon(DialogSession& session, int id) {
    return reinterpret_cast<HICON>(SendMessageW(session.item(id), STM_GETICON, 0, 0));
  }
};

// With CurMediaKind 0 the method list stays empty and disabled. OK stores kNotSet for the method
// but leaves the length alone.
TEST_F(CutSizeTest, ASheetTrayLeavesTheMethodListEmptyAndOkStoresUnset) {
  settings().CurMediaKind = 0;
  CCutSizePage dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_FALSE(session.enabled(IDC_CUT_METHOD));
                  EXPECT_EQ(SendMessageW(session.item(IDC_CUT_METHOD), CB_GETCOUNT, 0, 0), 0);
                  EXPECT_FALSE(session.enabled(IDC_CUT_LENGTH));
                  EXPECT_FALSE(session.visible(IDC_CUT_LENGTH_RANGE));
                  session.ok();
                }),
            IDOK);
  EXPECT_EQ(dialog.devMode.CutMethod, kNotSet);
  EXPECT_EQ(dialog.devMode.CutLength, 500) << "a length left alone stays";
}

// Only the custom item, position 3, enables the length edit and its range text. A value below 100
// is raised to the minimum as soon as focus leaves the edit.
TEST_F(CutSizeTest, OnlyTheCustomMethodTakesALength) {
  CCutSizePage dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_EQ(session.current(IDC_CUT_METHOD), kStandardItem);
                  EXPECT_FALSE(session.enabled(IDC_CUT_LENGTH));
                  session.choose(IDC_CUT_METHOD, kCustomItem);
                  EXPECT_TRUE(session.enabled(IDC_CUT_LENGTH));
                  EXPECT_TRUE(session.visible(IDC_CUT_LENGTH_RANGE));
                  EXPECT_EQ(utf8(session.text(IDC_CUT_LENGTH_RANGE)), "[ 100  ...  2000 ]");
                  EXPECT_EQ(utf8(session.text(IDC_CUT_LENGTH)), "500");
                  session.type(IDC_CUT_LENGTH, u"50");
                  session.focus(IDC_CUT_LEAD_BOX);
                  EXPECT_EQ(utf8(session.text(IDC_CUT_LENGTH)), "100") << "corrected on leaving";
                  // The 2500 entered here is still corrected to 2000 at OK, even though the
                  // standard method disables the edit.
                  session.type(IDC_CUT_LENGTH, u"2500");
                  session.choose(IDC_CUT_METHOD, kStandardItem);
                  EXPECT_FALSE(session.enabled(IDC_CUT_LENGTH));
                  EXPECT_FALSE(session.visible(IDC_CUT_LENGTH_RANGE));
                  session.ok();
                }),
            IDOK);
  EXPECT_EQ(dialog.devMode.CutMethod, 0);
  EXPECT_EQ(dialog.devMode.CutLength, 2000) << "the length entered is corrected and kept at OK";

  // Without CustCut, the custom item never enables the length edit. Its method value 2 is still
  // stored, and the length keeps 500.
  d().CustCut = 0;
  CCutSizePage withoutCustom(nullptr);
  EXPECT_EQ(Run(withoutCustom,
                [&](DialogSession& session) {
                  session.choose(IDC_CUT_METHOD, kCustomItem);
                  EXPECT_FALSE(session.enabled(IDC_CUT_LENGTH));
                  EXPECT_FALSE(session.visible(IDC_CUT_LENGTH_RANGE));
                  session.ok();
                }),
            IDOK);
  EXPECT_EQ(withoutCustom.devMode.CutMethod, 2);
  EXPECT_EQ(withoutCustom.devMode.CutLength, 500);
}

// The unit texts and ranges follow UnitsMM, and UsePoint chooses between raw and converted strip
// ranges. In inches, the cut range is 100 mm → 39 tenths to 787. Without UsePoint, inches use
// LEdgMaxInc 19 and TEdgMaxInc 23, while mm keep 50 and 60.
TEST_F(CutSizeTest, RangesAndPrinterDefaultsFollowTheUnit) {
  struct Case {
    std::int32_t unitsMm, usePoint;
    const char* unit;
    const char* leadRange;
    const char* trailRange;
    const char* cutRange;
    bool defaultsShown;
    const char* leadDefault;
    const char* trailDefault;
  };
  const Case cases[] = {
      {1, 1, "mm", "[ 0  ...  50 ]", "[ 2  ...  60 ]", "[ 100  ...  2000 ]", true, "13", "25"},
      {0, 1, "0.1 in", "[ 0  ...  50 ]", "[ 2  ...  60 ]", "[ 39  ...  787 ]", true, "5", "10"},
      {0, 0, "0.1 in", "[ 0  ...  19 ]", "[ 2  ...  23 ]", "[ 39  ...  787 ]", false, "", ""},
      {1, 0, "mm", "[ 0  ...  50 ]", "[ 2  ...  60 ]", "[ 100  ...  2000 ]", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mm " << c.unitsMm << " points " << c.usePoint);
    settings().UnitsMM = c.unitsMm;
    d().UsePoint = c.usePoint;
    // Both strips and the custom method are turned on so that every range text is visible for
    // checking.
    settings().LEdgeAv = 1;
    settings().TEdgeAv = 1;
    settings().CutMethod = 2;
    CCutSizePage dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    EXPECT_EQ(utf8(session.caption()), "Cut size");
                    for (const int id : {IDC_CUT_LENGTH_UNIT, IDC_CUT_LEAD_UNIT, IDC_CUT_TRAIL_UNIT}) {
                      EXPECT_EQ(utf8(session.text(id)), c.unit);
                    }
                    EXPECT_EQ(utf8(session.text(IDC_CUT_LEAD_RANGE)), c.leadRange);
                    EXPECT_EQ(utf8(session.text(IDC_CUT_TRAIL_RANGE)), c.trailRange);
                    EXPECT_EQ(utf8(session.text(IDC_CUT_LENGTH_RANGE)), c.cutRange);
                    for (const int id : {IDC_CUT_LEAD_DEFAULT_ICON, IDC_CUT_LEAD_DEFAULT, IDC_CUT_TRAIL_DEFAULT_ICON,
                                         IDC_CUT_TRAIL_DEFAULT}) {
                      EXPECT_EQ(session.visible(id), c.defaultsShown) << id;
                    }
                    if (c.defaultsShown) {
                      EXPECT_EQ(utf8(session.text(IDC_CUT_LEAD_DEFAULT)), c.leadDefault);
                      EXPECT_EQ(utf8(session.text(IDC_CUT_TRAIL_DEFAULT)), c.trailDefault);
                    }
                    // Cancel ends the session, so only the shown texts are checked and nothing is
                    // stored.
                    session.cancel();
                  }),
              IDCANCEL);
  }
}

// 999 is lowered to the leading maximum 50 when focus moves away. The trailing 1 is still in its
// edit when Enter confirms the dialog, so it is raised to the minimum 2 only at OK.
TEST_F(CutSizeTest, StripWidthsAreCorrectedOnLeavingAndAtOk) {
  settings().LEdgeAv = 1;
  settings().TEdgeAv = 1;
  CCutSizePage dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_TRUE(session.enabled(IDC_CUT_LEAD_WIDTH));
                  EXPECT_EQ(utf8(session.text(IDC_CUT_LEAD_WIDTH)), "10");
                  session.type(IDC_CUT_LEAD_WIDTH, u"999");
                  session.focus(IDC_CUT_TRAIL_WIDTH);
                  EXPECT_EQ(utf8(session.text(IDC_CUT_LEAD_WIDTH)), "50");
                  session.type(IDC_CUT_TRAIL_WIDTH, u"1");
                  session.press_key(VK_RETURN);
                }),
            IDOK);
  EXPECT_EQ(dialog.devMode.EdgeLeadVal, 50);
  EXPECT_EQ(dialog.devMode.EdgeTrailVal, 2) << "confirmed with Enter, corrected at OK";
  // ChangedOutside lists fields that differ between the settings and the stored DEVMODE apart from
  // the named ones. An empty result means OK touched only the cut fields.
  EXPECT_TRUE(ChangedOutside(settings(), dialog.devMode,
                             {OWNED_FIELD(CutMethod), OWNED_FIELD(CutLength), OWNED_FIELD(LEdgeAv),
                              OWNED_FIELD(EdgeLeadVal), OWNED_FIELD(TEdgeAv), OWNED_FIELD(EdgeTrailVal)})
                  .empty());
}

// Each combination of the two strip boxes enables its width edit and range and chooses one of four
// edge pictures. DrVer 21 uses the roll set of pictures.
TEST_F(CutSizeTest, TheBoxesSwitchTheStripsAndTheEdgePicture) {
  struct Case {
    bool lead, trail;
    int icon, rollIcon;
  };
  const Case cases[] = {
      {false, false, IDI_CUT_EDGES_NONE, IDI_CUT_ROLL_EDGES_NONE},
      {true, false, IDI_CUT_EDGES_LEAD, IDI_CUT_ROLL_EDGES_LEAD},
      {false, true, IDI_CUT_EDGES_TRAIL, IDI_CUT_ROLL_EDGES_TRAIL},
      {true, true, IDI_CUT_EDGES_BOTH, IDI_CUT_ROLL_EDGES_BOTH},
  };
  for (const std::int32_t model : {0, 21}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "model " << model << " lead " << c.lead << " trail " << c.trail);
      d().DrVer = model;
      CCutSizePage dialog(nullptr);
      EXPECT_EQ(Run(dialog,
                    [&](DialogSession& session) {
                      // Both strips start off in SetUp, so a click turns a strip on.
                      if (c.lead) session.click(IDC_CUT_LEAD_BOX);
                      if (c.trail) session.click(IDC_CUT_TRAIL_BOX);
                      EXPECT_EQ(session.enabled(IDC_CUT_LEAD_WIDTH), c.lead);
                      EXPECT_EQ(session.visible(IDC_CUT_LEAD_RANGE), c.lead);
                      EXPECT_EQ(session.enabled(IDC_CUT_TRAIL_WIDTH), c.trail);
                      EXPECT_EQ(session.visible(IDC_CUT_TRAIL_RANGE), c.trail);
                      EXPECT_EQ(ShownIcon(session, IDC_CUT_EDGE_PICTURE), Icon(model == 21 ? c.rollIcon : c.icon));
                      session.ok();
                    }),
                IDOK);
      EXPECT_EQ(dialog.devMode.LEdgeAv, c.lead ? 1 : 0);
      EXPECT_EQ(dialog.devMode.TEdgeAv, c.trail ? 1 : 0);
      EXPECT_EQ(dialog.devMode.EdgeLeadVal, 10) << "a width is stored even with its strip off";
      EXPECT_EQ(dialog.devMode.EdgeTrailVal, 20);
    }
  }
}

// LEdgAv 0 in the description disables the whole leading strip, even though the settings ask for
// it.
TEST_F(CutSizeTest, AStripTheDescriptionDoesNotOfferStaysOff) {
  d().LEdgAv = 0;
  settings().LEdgeAv = 1;
  CCutSizePage dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_FALSE(session.enabled(IDC_CUT_LEAD_BOX));
                  EXPECT_FALSE(session.enabled(IDC_CUT_LEAD_WIDTH));
                  EXPECT_FALSE(session.visible(IDC_CUT_LEAD_RANGE));
                  EXPECT_FALSE(session.visible(IDC_CUT_LEAD_DEFAULT));
                  session.cancel();
                }),
            IDCANCEL);
}

// Default unchecks both strips, sets both widths to 0 and selects CutDef 1 at position 2. That
// method disables the length edit again.
TEST_F(CutSizeTest, DefaultClearsBothStripsAndSelectsTheDefaultMethod) {
  settings().LEdgeAv = 1;
  settings().TEdgeAv = 1;
  settings().CutMethod = 2;
  CCutSizePage dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_TRUE(session.enabled(IDC_CUT_LENGTH));
                  session.click(IDC_CUT_DEFAULT);
                  EXPECT_FALSE(session.checked(IDC_CUT_LEAD_BOX));
                  EXPECT_FALSE(session.checked(IDC_CUT_TRAIL_BOX));
                  EXPECT_EQ(utf8(session.text(IDC_CUT_LEAD_WIDTH)), "0");
                  EXPECT_EQ(utf8(session.text(IDC_CUT_TRAIL_WIDTH)), "0");
                  EXPECT_EQ(session.current(IDC_CUT_METHOD), 2) << "the description's default, Synchro";
                  EXPECT_FALSE(session.enabled(IDC_CUT_LENGTH));
                  EXPECT_EQ(ShownIcon(session, IDC_CUT_EDGE_PICTURE), Icon(IDI_CUT_EDGES_NONE));
                  session.ok();
                }),
            IDOK);
  // Position 2 stores method value 1. The leading 0 lies in 0..50 and stays 0.
  EXPECT_EQ(dialog.devMode.CutMethod, 1);
  EXPECT_EQ(dialog.devMode.LEdgeAv, 0);
  EXPECT_EQ(dialog.devMode.EdgeLeadVal, 0);
  EXPECT_EQ(dialog.devMode.TEdgeAv, 0);
  EXPECT_EQ(dialog.devMode.EdgeTrailVal, 2) << "0 corrected to the trailing minimum";
}

// Choosing position 0 stores kNotSet, not a method value.
TEST_F(CutSizeTest, TheUnsetItemStoresUnset) {
  CCutSizePage dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  session.choose(IDC_CUT_METHOD, kUnsetItem);
                  session.ok();
                }),
            IDOK);
  EXPECT_EQ(dialog.devMode.CutMethod, kNotSet);
}

// Same fixture with the help control installed, so help requests on each control can be checked.
class CutSizeHelp : public CutSizeTest {
 protected:
  void SetUp() override {
    CutSizeTest::SetUp();
    InstallHelpControl();
  }
};

TEST_F(CutSizeHelp, EveryRowOpensItsTopic) {
  CCutSizePage dialog(nullptr);
  Run(dialog, [&](DialogSession& session) {
    // Each control is paired with the topic it must open. OK and the group box are paired with
    // null, meaning no topic.
    ExpectHelp(session, {{IDC_CUT_METHOD, u"M026285"},
                         {IDC_CUT_LENGTH, u"M026285"},
                         {IDC_CUT_LEAD_BOX, u"M026303"},
                         {IDC_CUT_LEAD_WIDTH, u"M026303"},
                         {IDC_CUT_TRAIL_BOX, u"M026303"},
                         {IDC_CUT_TRAIL_WIDTH, u"M026303"},
                         {IDC_CUT_DEFAULT, u"M028595"},
                         {IDOK, nullptr},
                         {IDC_CUT_SIZE_GROUP, nullptr}});
    session.cancel();
  });
}

}  // namespace
