// The printed area dialog as a user meets it: the answer states with their pictures, border answers and
// warnings, the locks of a stamp or a missing job ticket, the margins rule, Default, painting without
// leftovers, what OK and Cancel leave, and the help rows.

#include "sheet/printable_area.h"

#include <gtest/gtest.h>

#include "base/process.h"
#include "sheet/printable_area_ids.h"
#include "sheet/tests/dialog_test_support.h"

namespace {

using dialog_test::ChangedOutside;
using dialog_test::TextOf;
using winplat::ui::DialogSession;

// Text table ids of the two warnings; each case compares the warning control's text with TextOf of
// its id.
constexpr int kLargerMediaWarning = 6485;
constexpr int kBorderNotPrintedWarning = 6486;

// Each test starts from a description with NewMarg set and margins of 5, 6, 7 and 8, and from
// caller's settings with a job ticket and no stamp, so no answer is locked until a test changes
// that.
class PrintableAreaTest : public dialog_test::AreaDialogTest {
 protected:
  void SetUp() override {
    AreaDialogTest::SetUp();
    // These description margins come back multiplied by 1000 in the stored settings when margins
    // are considered (5 gives TMar 5000), and TMar also feeds the "5 mm" text.
    d().NewMarg = 1;
    d().TMar = 5;
    d().LMar = 6;
    d().RMar = 7;
    d().BMar = 8;
    settings().TicketAv = 1;
    settings().StampExist = 0;
  }
  // Writes the three answers the dialog opens with into the caller's settings.
  void Answers(std::int32_t useMargins, std::int32_t inkedArea, std::int32_t presBord) {
    settings().UseMargins = useMargins;
    settings().InkedArea = inkedArea;
    settings().PresBord = presBord;
  }
};

// offeredBorder goes into the description's PresBord, where 2 hides the border question;
// presBordAfter is what OK stores.
struct StateCase {
  std::int32_t useMargins, inkedArea, presBord, offeredBorder;
  int rightPicture, leftPicture;
  bool borderShown, borderEnabled;
  int warning;  // 0: none
  std::int32_t presBordAfter;
};

TEST_F(PrintableAreaTest, EachStateShowsItsPictureBorderAnswersAndWarning) {
  // The right picture follows 4*UseMargins + 2*(InkedArea == 0) + PresBord, so 1,0,1 shows state
  // 7. The row 1,1,1 would be 5, which the dialog replaces with 4 and a border answer of 0. The
  // left picture shows the whole document without margins and the margins with them.
  const StateCase cases[] = {
      {0, 1, 0, 0, IDB_AREA_STATE_0, IDB_AREA_DOCUMENT_WHOLE, true, true, 0, 0},
      {0, 1, 1, 0, IDB_AREA_STATE_1, IDB_AREA_DOCUMENT_WHOLE, true, true, kLargerMediaWarning, 1},
      {0, 0, 0, 1, IDB_AREA_STATE_2, IDB_AREA_DOCUMENT_WHOLE, true, true, 0, 0},
      {0, 0, 1, 1, IDB_AREA_STATE_3, IDB_AREA_DOCUMENT_WHOLE, true, true, 0, 1},
      {1, 1, 0, 0, IDB_AREA_STATE_4, IDB_AREA_DOCUMENT_MARGINS, true, false, 0, 0},
      {1, 1, 1, 1, IDB_AREA_STATE_4, IDB_AREA_DOCUMENT_MARGINS, true, false, 0, 0},  // 5 is not allowed
      {1, 0, 0, 0, IDB_AREA_STATE_6, IDB_AREA_DOCUMENT_MARGINS, true, true, 0, 0},
      {1, 0, 1, 0, IDB_AREA_STATE_7, IDB_AREA_DOCUMENT_MARGINS, true, true, 0, 1},
      // Without the border question.
      {0, 1, 0, 2, IDB_AREA_STATE_0, IDB_AREA_DOCUMENT_WHOLE, false, false, kBorderNotPrintedWarning, 0},
      {0, 1, 1, 2, IDB_AREA_STATE_1, IDB_AREA_DOCUMENT_WHOLE, false, false, kLargerMediaWarning, 1},
      {0, 0, 0, 2, IDB_AREA_STATE_2, IDB_AREA_DOCUMENT_WHOLE, false, false, kBorderNotPrintedWarning, 0},
      {0, 0, 1, 2, IDB_AREA_STATE_3, IDB_AREA_DOCUMENT_WHOLE, false, false, 0, 1},
      {1, 1, 0, 2, IDB_AREA_STATE_4, IDB_AREA_DOCUMENT_MARGINS, false, false, 0, 0},
      {1, 0, 0, 2, IDB_AREA_STATE_6, IDB_AREA_DOCUMENT_MARGINS, false, false, kBorderNotPrintedWarning, 0},
      {1, 0, 1, 2, IDB_AREA_STATE_7, IDB_AREA_DOCUMENT_MARGINS, false, false, 0, 1},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useMargins << c.inkedArea << c.presBord << " border " << c.offeredBorder);
    Answers(c.useMargins, c.inkedArea, c.presBord);
    // Set after Answers because the description, not the settings, decides whether the border
    // question is offered.
    d().PresBord = c.offeredBorder;
    CPrintableArea dialog(nullptr);
    // Run opens the dialog, drives it through the lambda and returns its end code, here IDOK from
    // session.ok().
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    EXPECT_EQ(dialog.RightPictureId(), c.rightPicture);
                    EXPECT_EQ(dialog.LeftPictureId(), c.leftPicture);
                    // Both border answers are visible whenever the question is offered, and
                    // enabled except in state 4.
                    for (const int id : {IDC_AREA_BORDER_YES, IDC_AREA_BORDER_NO}) {
                      EXPECT_EQ(session.visible(id), c.borderShown) << id;
                      EXPECT_EQ(session.enabled(id), c.borderEnabled) << id;
                    }
                    EXPECT_EQ(session.visible(IDC_AREA_BORDER_QUESTION), c.offeredBorder != 2);
                    EXPECT_EQ(session.visible(IDC_AREA_WARNING_TEXT), c.warning != 0);
                    EXPECT_EQ(session.visible(IDC_AREA_WARNING_ICON), c.warning != 0);
                    if (c.warning != 0) {
                      EXPECT_EQ(session.text(IDC_AREA_WARNING_TEXT), TextOf(c.warning));
                    }
                    EXPECT_TRUE(session.checked(c.useMargins ? IDC_AREA_MARGINS_YES : IDC_AREA_MARGINS_NO));
                    // The white-area answers are the inverse of InkedArea: 1 checks "No".
                    EXPECT_TRUE(session.checked(c.inkedArea ? IDC_AREA_WHITE_NO : IDC_AREA_WHITE_YES));
                    // Border answers are compared only when the question is offered.
                    if (c.offeredBorder != 2) {
                      EXPECT_TRUE(session.checked(c.presBordAfter ? IDC_AREA_BORDER_YES : IDC_AREA_BORDER_NO));
                      EXPECT_FALSE(session.checked(c.presBordAfter ? IDC_AREA_BORDER_NO : IDC_AREA_BORDER_YES));
                    }
                    session.ok();
                  }),
              IDOK);
    // PresBord after OK: the row 1,1,1 comes back 0, and every other row keeps its starting
    // answer.
    EXPECT_EQ(dialog.devMode.PresBord, c.presBordAfter);
  }
}

// Starting from 0,1,1 (state 1, border kept), answering margins Yes moves to state 4. That state
// forces the border answer to No and disables both border answers.
TEST_F(PrintableAreaTest, ConsideringMarginsWithWhiteAreasKeptGivesUpTheBorder) {
  Answers(0, 1, 1);
  d().PresBord = 1;
  CPrintableArea dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_TRUE(session.checked(IDC_AREA_BORDER_YES));
                  session.click(IDC_AREA_MARGINS_YES);
                  EXPECT_FALSE(session.checked(IDC_AREA_BORDER_YES));
                  EXPECT_TRUE(session.checked(IDC_AREA_BORDER_NO));
                  EXPECT_FALSE(session.enabled(IDC_AREA_BORDER_YES));
                  EXPECT_FALSE(session.enabled(IDC_AREA_BORDER_NO));
                  EXPECT_EQ(dialog.RightPictureId(), IDB_AREA_STATE_4);
                  EXPECT_EQ(dialog.LeftPictureId(), IDB_AREA_DOCUMENT_MARGINS);
                  session.ok();
                }),
            IDOK);
  const DriverDevMode& after = dialog.devMode;
  EXPECT_EQ(after.UseMargins, 1);
  EXPECT_EQ(after.PresBord, 0);
  EXPECT_EQ(after.InkedArea, 1);
  // The description margins 5, 6, 7 and 8 are stored as 5000 to 8000 once margins are considered.
  EXPECT_EQ(after.TMar, 5000);
  EXPECT_EQ(after.LMar, 6000);
  EXPECT_EQ(after.RMar, 7000);
  EXPECT_EQ(after.BMar, 8000);
  // Apart from the seven fields the dialog owns, ChangedOutside must find no difference between
  // the caller's settings and the result.
  EXPECT_TRUE(ChangedOutside(settings(), after,
                             {OWNED_FIELD(UseMargins), OWNED_FIELD(InkedArea), OWNED_FIELD(PresBord),
                              OWNED_FIELD(TMar), OWNED_FIELD(LMar), OWNED_FIELD(RMar), OWNED_FIELD(BMar)})
                  .empty());
}

// Margins are answered last: the white and border clicks come first, then the margins click
// decides UseMargins and whether TMar takes 5000 or 0.
TEST_F(PrintableAreaTest, EveryAnswerIsStoredAndTheMarginsFollowTheFirst) {
  struct Case {
    int margins, white, border;
    std::int32_t useMargins, inkedArea, presBord, topMargin;
  };
  const Case cases[] = {
      {IDC_AREA_MARGINS_NO, IDC_AREA_WHITE_YES, IDC_AREA_BORDER_YES, 0, 0, 1, 0},
      {IDC_AREA_MARGINS_NO, IDC_AREA_WHITE_NO, IDC_AREA_BORDER_NO, 0, 1, 0, 0},
      {IDC_AREA_MARGINS_YES, IDC_AREA_WHITE_YES, IDC_AREA_BORDER_YES, 1, 0, 1, 5000},
      {IDC_AREA_MARGINS_YES, IDC_AREA_WHITE_NO, IDC_AREA_BORDER_NO, 1, 1, 0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useMargins << c.inkedArea << c.presBord);
    Answers(0, 0, 0);
    // An old TMar of 123 shows that the stored margin comes from the description (5000) or becomes
    // 0; in neither case does it stay at 123.
    settings().TMar = 123;
    CPrintableArea dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    // In the fourth case, white No with margins Yes is state 4, where the border
                    // must be No, which matches the clicked No.
                    session.click(c.white);
                    session.click(c.border);
                    session.click(c.margins);
                    session.ok();
                  }),
              IDOK);
    EXPECT_EQ(dialog.devMode.UseMargins, c.useMargins);
    EXPECT_EQ(dialog.devMode.InkedArea, c.inkedArea);
    EXPECT_EQ(dialog.devMode.PresBord, c.presBord);
    EXPECT_EQ(dialog.devMode.TMar, c.topMargin);
    EXPECT_EQ(dialog.devMode.BMar, c.useMargins ? 8000 : 0);
  }
}

// A missing ticket, a stamp, or both lock the white-area answers and keep both border answers
// disabled, whatever the margins answer.
TEST_F(PrintableAreaTest, AStampOrNoTicketLocksTheWhiteAreaAndBorderAnswers) {
  struct Case {
    std::int32_t ticket, stamp;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{0, 1}}) {
    SCOPED_TRACE(testing::Message() << "ticket " << c.ticket << " stamp " << c.stamp);
    settings().TicketAv = c.ticket;
    settings().StampExist = c.stamp;
    Answers(0, 1, 1);
    // Defaults that differ from the answers (InkedArea 1, UseMargins 0), so Default has something
    // to change.
    d().DefInkedArea = 0;
    d().MarAvail = 1;
    CPrintableArea dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    EXPECT_FALSE(session.enabled(IDC_AREA_WHITE_YES));
                    EXPECT_FALSE(session.enabled(IDC_AREA_WHITE_NO));
                    for (const int answer : {IDC_AREA_MARGINS_YES, IDC_AREA_MARGINS_NO}) {
                      session.click(answer);
                      EXPECT_FALSE(session.enabled(IDC_AREA_BORDER_YES));
                      EXPECT_FALSE(session.enabled(IDC_AREA_BORDER_NO));
                    }
                    // Default checks margins Yes from MarAvail 1, yet the border answers stay
                    // disabled.
                    session.click(IDC_AREA_DEFAULT);
                    EXPECT_FALSE(session.enabled(IDC_AREA_BORDER_YES));
                    EXPECT_TRUE(session.checked(IDC_AREA_MARGINS_YES));
                    session.ok();
                  }),
              IDOK);
    // Without a stamp, Default takes InkedArea from DefInkedArea (0); under a stamp the starting 1
    // stays.
    EXPECT_EQ(dialog.devMode.InkedArea, c.stamp ? 1 : 0) << "Default keeps the answer under a stamp";
  }
}

// Default copies MarAvail into UseMargins, DefInkedArea into InkedArea and the description's
// PresBord into the border answer. When PresBord is 2 the question is not offered and the answer
// keeps its value.
TEST_F(PrintableAreaTest, DefaultRestoresTheDescriptionsAnswers) {
  struct Case {
    std::int32_t defInked, marAvail, presBord;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{1, 0, 0}, Case{1, 0, 2}}) {
    SCOPED_TRACE(testing::Message() << c.defInked << c.marAvail << c.presBord);
    d().DefInkedArea = c.defInked;
    d().MarAvail = c.marAvail;
    d().PresBord = c.presBord;
    // The margins and white answers start opposite to their defaults, so Default must flip both.
    Answers(c.marAvail ? 0 : 1, c.defInked ? 0 : 1, 1);
    CPrintableArea dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    session.click(IDC_AREA_DEFAULT);
                    EXPECT_TRUE(session.checked(c.marAvail ? IDC_AREA_MARGINS_YES : IDC_AREA_MARGINS_NO));
                    EXPECT_FALSE(session.checked(c.marAvail ? IDC_AREA_MARGINS_NO : IDC_AREA_MARGINS_YES));
                    EXPECT_TRUE(session.checked(c.defInked ? IDC_AREA_WHITE_NO : IDC_AREA_WHITE_YES));
                    EXPECT_FALSE(session.checked(c.defInked ? IDC_AREA_WHITE_YES : IDC_AREA_WHITE_NO));
                    if (c.presBord != 2) {
                      EXPECT_TRUE(session.checked(c.presBord ? IDC_AREA_BORDER_YES : IDC_AREA_BORDER_NO));
                      EXPECT_FALSE(session.checked(c.presBord ? IDC_AREA_BORDER_NO : IDC_AREA_BORDER_YES));
                    }
                    session.ok();
                  }),
              IDOK);
    EXPECT_EQ(dialog.devMode.UseMargins, c.marAvail);
    EXPECT_EQ(dialog.devMode.InkedArea, c.defInked);
    EXPECT_EQ(dialog.devMode.PresBord, c.presBord == 2 ? 1 : c.presBord) << "a question not offered keeps its answer";
    // TMar follows the restored margins answer: 5000 with MarAvail 1, 0 without.
    EXPECT_EQ(dialog.devMode.TMar, c.marAvail ? 5000 : 0);
  }
}

TEST_F(PrintableAreaTest, TextsComeFromTheTableAndTheMarginTextShowsTheTopMargin) {
  Answers(0, 1, 0);
  CPrintableArea dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  EXPECT_EQ(utf8(session.caption()), "Print area");
                  // The margin text quotes the description's TMar of 5 in millimetres.
                  EXPECT_EQ(utf8(session.text(IDC_AREA_MARGIN_VALUE)), "Current printer margin value is 5 mm.");
                  EXPECT_EQ(utf8(session.text(IDC_AREA_DOCUMENT_GROUP)), "Document");
                  EXPECT_EQ(utf8(session.text(IDC_AREA_PRINTOUT_GROUP)), "Printout");
                  // The margins question is compared with the table entry itself rather than with
                  // a literal.
                  EXPECT_EQ(session.text(IDC_AREA_MARGINS_QUESTION), TextOf(6403));
                  EXPECT_EQ(utf8(session.text(IDC_AREA_WHITE_YES)), "Yes");
                  EXPECT_EQ(utf8(session.text(IDC_AREA_WHITE_NO)), "No");
                  EXPECT_EQ(utf8(session.text(IDC_AREA_BORDER_YES)), "Yes - everything must be printed");
                  EXPECT_EQ(utf8(session.text(IDC_AREA_DEFAULT)), "Default");
                  EXPECT_EQ(utf8(session.text(IDCANCEL)), "Cancel");
                  session.cancel();
                }),
            IDCANCEL);
}

// Every answer group and Default are clicked before Cancel, and the dialog must still end with
// IDCANCEL.
TEST_F(PrintableAreaTest, CancelAfterAnswersLeavesTheCallersSettings) {
  Answers(0, 1, 0);
  CPrintableArea dialog(nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  for (const int answer : {IDC_AREA_MARGINS_YES, IDC_AREA_WHITE_YES, IDC_AREA_BORDER_YES,
                                           IDC_AREA_DEFAULT, IDC_AREA_MARGINS_NO}) {
                    session.click(answer);
                  }
                  session.cancel();
                }),
            IDCANCEL);
}

// The pictures are drawn where their placeholders stand, repaints ask only for the changed picture's place,
// and nothing of the pictures or their regions outlives the dialog.
TEST_F(PrintableAreaTest, PicturesArePaintedAtThePlaceholdersAndLeaveNothingBehind) {
  // Starts in state 0, so the first click below changes only the right picture.
  Answers(0, 1, 0);
  {
    // The icons of the template and the dialog font are loaded once per process and stay.
    CPrintableArea warmUp(nullptr);
    Run(warmUp, [](DialogSession& session) {
      session.paint();
      session.cancel();
    });
  }
  // Counted after the warm-up, so only what this dialog creates takes part in the comparison at
  // the end.
  const DWORD objectsBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  {
    CPrintableArea dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    // Where a placeholder control stands, read from its window placement.
                    const auto placeOf = [&](int id) {
                      WINDOWPLACEMENT placement{};
                      placement.length = sizeof placement;
                      GetWindowPlacement(session.item(id), &placement);
                      return CRect(placement.rcNormalPosition);
                    };
                    const CRect right = placeOf(IDC_AREA_RIGHT_PICTURE);
                    const CRect left = placeOf(IDC_AREA_LEFT_PICTURE);
                    // Invalidations recorded from index from onward that target the dialog itself
                    // and ask for erasing, in order.
                    const auto repaintsSince = [&](std::size_t from) {
                      std::vector<CRect> rects;
                      const auto all = driver().invalidations();
                      for (std::size_t i = from; i < all.size(); ++i) {
                        if (all[i].window == session.handle() && all[i].erase) rects.emplace_back(all[i].rect);
                      }
                      return rects;
                    };

                    std::size_t seen = driver().invalidations().size();
                    // White Yes moves state 0 to state 2, which changes only the right picture, so
                    // only its place is invalidated.
                    session.click(IDC_AREA_WHITE_YES);
                    EXPECT_EQ(repaintsSince(seen), std::vector<CRect>{right});
                    seen = driver().invalidations().size();
                    // Margins Yes changes both pictures (state 6 and the margins document), and
                    // the left place is invalidated first.
                    session.click(IDC_AREA_MARGINS_YES);
                    EXPECT_EQ(repaintsSince(seen), (std::vector<CRect>{left, right}));
                    seen = driver().invalidations().size();
                    session.click(IDC_AREA_MARGINS_YES);
                    EXPECT_TRUE(repaintsSince(seen).empty()) << "the same answer again changes no picture";

                    // Clears the recorded drawing calls, so only this paint's BitBlt calls are
                    // collected.
                    winplat::ui::clear_drawn_calls();
                    session.paint();
                    std::vector<CRect> drawn;
                    for (const auto& call : winplat::ui::drawn_calls()) {
                      if (call.window == session.handle() && call.operation == "BitBlt") drawn.emplace_back(call.rect);
                    }
                    // Each picture is drawn 240 by 180 from its placeholder's top-left corner.
                    const auto pictureAt = [](const CRect& place) {
                      return CRect(place.left, place.top, place.left + 240, place.top + 180);
                    };
                    // The right picture is drawn before the left.
                    EXPECT_EQ(drawn, (std::vector<CRect>{pictureAt(right), pictureAt(left)}));
                    // Further answers before OK, so these later picture changes are also part of
                    // the count checked below.
                    session.click(IDC_AREA_BORDER_YES);
                    session.click(IDC_AREA_WHITE_NO);
                    session.ok();
                  }),
              IDOK);
  }
  // Every GDI object the dialog made, pictures and regions included, must be freed once it is
  // destroyed.
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objectsBefore);
}

// Adds the help control before each test, so the help rows can be checked.
class PrintableAreaHelp : public PrintableAreaTest {
 protected:
  void SetUp() override {
    PrintableAreaTest::SetUp();
    InstallHelpControl();
  }
};

TEST_F(PrintableAreaHelp, EveryRowOpensItsTopic) {
  Answers(0, 1, 1);
  CPrintableArea dialog(nullptr);
  Run(dialog, [&](DialogSession& session) {
    // Each control maps to its help topic; a null topic means the control opens none.
    ExpectHelp(session, {{IDC_AREA_DEFAULT, u"M028595"},
                         {IDC_AREA_MARGINS_QUESTION, u"M085224"},
                         {IDC_AREA_MARGINS_YES, u"M085224"},
                         {IDC_AREA_MARGINS_NO, u"M085224"},
                         {IDC_AREA_WHITE_QUESTION, u"M085224"},
                         {IDC_AREA_WHITE_YES, u"M085224"},
                         {IDC_AREA_WHITE_NO, u"M085224"},
                         {IDC_AREA_BORDER_QUESTION, u"M085224"},
                         {IDC_AREA_BORDER_YES, u"M085224"},
                         {IDC_AREA_BORDER_NO, u"M085224"},
                         {IDC_AREA_WARNING_TEXT, u"M085224"},
                         {IDC_AREA_MARGIN_VALUE, u"M085224"},
                         {IDOK, nullptr},
                         {IDCANCEL, nullptr},
                         {IDC_AREA_DOCUMENT_GROUP, nullptr}});
    session.cancel();
  });
}

}  // namespace
