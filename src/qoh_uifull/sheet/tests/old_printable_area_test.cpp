// The older printable area dialog: the inked-area choice as the description offers it, the image size
// correction with its icon, Default, and what OK stores.

#include "sheet/old_printable_area.h"

#include <gtest/gtest.h>

#include "sheet/printable_area_ids.h"
#include "sheet/tests/dialog_test_support.h"

namespace {

using dialog_test::ChangedOutside;
using winplat::ui::DialogSession;

class OldPrintableAreaTest : public dialog_test::AreaDialogTest {
 protected:
  // The description's margins are 5, 6, 7 and 8 and the inked-area choice is offered; the stored
  // settings have no stamp, margins off and InkedArea 1, which the dialog shows as Full size.
  void SetUp() override {
    AreaDialogTest::SetUp();
    d().TMar = 5;
    d().LMar = 6;
    d().RMar = 7;
    d().BMar = 8;
    d().InkedArea = 1;
    settings().StampExist = 0;
    settings().UseMargins = 0;
    settings().InkedArea = 1;
  }
  // LoadIconW returns the same shared handle for a given module and id, so comparing handles shows
  // which icon is displayed.
  HICON Icon(int id) { return LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)); }
  HICON ShownIcon(DialogSession& session, int id) {
    return reinterpret_cast<HICON>(SendMessageW(session.item(id), STM_GETICON, 0, 0));
  }
};

TEST_F(OldPrintableAreaTest, OkStoresTheMarginsAndTheChoice) {
  struct Case {
    int choice;      // 0: leave the radio buttons alone
    bool correct;    // the correction box ends checked
    std::int32_t inkedArea, useMargins, top, bottom;
  };
  // Inked stores InkedArea 0 and Full stores 1; a checked correction stores UseMargins 1 with the
  // description's top and bottom times 1000 (5 to 5000, 8 to 8000), and unchecked stores zeros.
  // With the radios left alone the stored 1 stays.
  const Case cases[] = {
      {IDC_OLD_AREA_INKED, true, 0, 1, 5000, 8000},
      {IDC_OLD_AREA_FULL, false, 1, 0, 0, 0},
      {0, true, 1, 1, 5000, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.choice << " " << c.correct);
    // A stale top of 42 shows that OK takes the margins from the description, never from the
    // previous settings.
    settings().TMar = 42;
    COldPrintableArea dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    EXPECT_EQ(utf8(session.caption()), "Printable area");
                    EXPECT_EQ(utf8(session.text(IDC_OLD_AREA_CORRECTION)), "Image size correction");
                    EXPECT_EQ(utf8(session.text(IDC_OLD_AREA_INKED)), "Inked area");
                    EXPECT_EQ(utf8(session.text(IDC_OLD_AREA_FULL)), "Full size");
                    EXPECT_TRUE(session.checked(IDC_OLD_AREA_FULL));
                    EXPECT_FALSE(session.checked(IDC_OLD_AREA_CORRECTION));
                    EXPECT_EQ(ShownIcon(session, IDC_OLD_AREA_MARGIN_ICON), Icon(IDI_OLD_AREA_MARGINS_OFF));
                    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(session.handle(), WM_GETICON, ICON_BIG, 0)),
                              Icon(IDI_OLD_AREA_DIALOG));
                    if (c.choice) session.click(c.choice);
                    if (c.correct) {
                      session.click(IDC_OLD_AREA_CORRECTION);
                      EXPECT_EQ(ShownIcon(session, IDC_OLD_AREA_MARGIN_ICON), Icon(IDI_OLD_AREA_MARGINS_ON));
                    }
                    session.ok();
                  }),
              IDOK);
    const DriverDevMode& after = dialog.devMode;
    EXPECT_EQ(after.InkedArea, c.inkedArea);
    EXPECT_EQ(after.UseMargins, c.useMargins);
    EXPECT_EQ(after.TMar, c.top);
    EXPECT_EQ(after.BMar, c.bottom);
    // An empty result means OK changed nothing but the margins, UseMargins and InkedArea.
    EXPECT_TRUE(ChangedOutside(settings(), after,
                               {OWNED_FIELD(UseMargins), OWNED_FIELD(InkedArea), OWNED_FIELD(TMar),
                                OWNED_FIELD(LMar), OWNED_FIELD(RMar), OWNED_FIELD(BMar)})
                    .empty());
  }
}

// A choice the description does not offer, or that a stamp locks, is left as it was.
TEST_F(OldPrintableAreaTest, ALockedChoiceKeepsTheStoredAnswer) {
  struct Case {
    std::int32_t offered, stamp;
  };
  // The first case is not offered by the description; the second is offered but locked by a stamp.
  for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.offered << c.stamp);
    d().InkedArea = c.offered;
    settings().StampExist = c.stamp;
    settings().InkedArea = 0;
    COldPrintableArea dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    EXPECT_FALSE(session.enabled(IDC_OLD_AREA_INKED));
                    EXPECT_FALSE(session.enabled(IDC_OLD_AREA_FULL));
                    // The choice icon appears only when the description offers the choice, stamp
                    // or not.
                    EXPECT_EQ(session.visible(IDC_OLD_AREA_CHOICE_ICON), c.offered != 0);
                    session.ok();
                  }),
              IDOK);
    // The stored 0 survives OK because the disabled radios are not read.
    EXPECT_EQ(dialog.devMode.InkedArea, 0);
  }
}

TEST_F(OldPrintableAreaTest, DefaultTakesTheDescriptionsMarginAnswer) {
  // Stored UseMargins is set opposite to MarAvail, so the check after Default can only come from
  // the description; Cancel keeps anything from being stored.
  for (const std::int32_t marAvail : {1, 0}) {
    d().MarAvail = marAvail;
    settings().UseMargins = 1 - marAvail;
    COldPrintableArea dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    session.click(IDC_OLD_AREA_DEFAULT);
                    EXPECT_EQ(session.checked(IDC_OLD_AREA_CORRECTION), marAvail == 1);
                    EXPECT_EQ(ShownIcon(session, IDC_OLD_AREA_MARGIN_ICON),
                              Icon(marAvail ? IDI_OLD_AREA_MARGINS_ON : IDI_OLD_AREA_MARGINS_OFF));
                    session.cancel();
                  }),
              IDCANCEL);
  }
}

class OldPrintableAreaHelp : public OldPrintableAreaTest {
 protected:
  void SetUp() override {
    OldPrintableAreaTest::SetUp();
    InstallHelpControl();
  }
};

TEST_F(OldPrintableAreaHelp, EveryRowOpensItsTopic) {
  COldPrintableArea dialog(nullptr);
  Run(dialog, [&](DialogSession& session) {
    // Inked and Full share one topic; OK and the group box open none.
    ExpectHelp(session, {{IDC_OLD_AREA_DEFAULT, u"M028595"},
                         {IDC_OLD_AREA_CORRECTION, u"M052190"},
                         {IDC_OLD_AREA_INKED, u"M052189"},
                         {IDC_OLD_AREA_FULL, u"M052189"},
                         {IDOK, nullptr},
                         {IDC_OLD_AREA_GROUP, nullptr}});
    session.cancel();
  });
}

}  // namespace
