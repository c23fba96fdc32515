// The stamp dialog as a user meets it: the mode radios from the settings, the stamp number kept within 1 to
// 50, option lists that write their value at once, Default, what OK and Cancel hand back, texts and help.

#include "sheet/stamping_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/stamping_dialog_ids.h"
#include "sheet/tests/dialog_test_support.h"

namespace {

using dialog_test::ExpectChangedOnly;
using dialog_test::FieldOf;
using dialog_test::StoredImage;
using winplat::ui::DialogSession;

// The four controls that hold the stamp's values; the first test expects them enabled only while
// the stored mode is 1 (On), and the click test expects them to switch with the radios.
constexpr int kStampControls[] = {IDC_STAMP_NUMBER, IDC_STAMP_POSITION, IDC_STAMP_FONT_SIZE, IDC_STAMP_GREY};
// The three mode radios; for modes 0, 1 and 2 exactly one of them is checked, and for any other
// mode none is.
constexpr int kRadios[] = {IDC_STAMPING_PRINTER_DEFAULT, IDC_STAMPING_ON, IDC_STAMPING_OFF};

// Each test starts from these device-mode values and opens a fresh CStamping over them, so a case
// that needs other values sets them after SetUp and before constructing the dialog.
class StampingDialog : public dialog_test::OptionDialogTest {
 protected:
  // StampFont 9999 is the value that the lists' first, unset item stands for: test 116 finds the
  // font list on item 0 and reads 9999 back after choosing the grey list's item 0; StampGrey 75
  // shows as item 3 of the grey list.
  void SetUp() override {
    OptionDialogTest::SetUp();
    devMode_->Stamping = 1;
    devMode_->StampNum = 4;
    devMode_->StampPos = 2;
    devMode_->StampFont = 9999;
    devMode_->StampGrey = 75;
  }
  // The five device-mode fields this dialog may change; ExpectChangedOnly compares the stored
  // images before and after and fails on a difference in any field outside this list.
  std::vector<dialog_test::Field> OwnedFields() const {
    const DriverDevMode& m = *devMode_;
    return {FieldOf(m, m.Stamping), FieldOf(m, m.StampNum), FieldOf(m, m.StampPos), FieldOf(m, m.StampFont),
            FieldOf(m, m.StampGrey)};
  }
};

// Each mode is run through OK without a click: 0, 1 and 2 check Off, On and Printer default and
// come back unchanged, while 7 and -1 check no radio and OK stores 0, so an unknown mode is read
// as Off.
TEST_F(StampingDialog, RadiosFollowTheModeAndOnlyOnEnablesTheStamp) {
  struct Case {
    std::int32_t stamping;
    int checked;          // 0: none
    std::int32_t stored;  // by OK without a click
  };
  const Case cases[] = {
      {0, IDC_STAMPING_OFF, 0}, {1, IDC_STAMPING_ON, 1}, {2, IDC_STAMPING_PRINTER_DEFAULT, 2}, {7, 0, 0}, {-1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamping);
    devMode_->Stamping = c.stamping;
    // A new dialog for each case, because the radios and the enabling are set up from devMode_
    // when the page opens.
    CStamping dialog(nullptr);
    EXPECT_EQ(RunAsPage(dialog,
                        [&](DialogSession& session) {
                          for (const int radio : kRadios)
                            EXPECT_EQ(session.checked(radio), radio == c.checked) << radio;
                          // Only mode 1 enables the stamp controls; 0, 2 and the unknown modes all
                          // leave them disabled.
                          for (const int id : kStampControls) EXPECT_EQ(session.enabled(id), c.stamping == 1) << id;
                          session.ok();
                        }),
              IDOK);
    EXPECT_EQ(devMode_->Stamping, c.stored);
  }
}

// A click moves the single check to the clicked radio and enables the stamp controls only for On;
// the final click makes OK store mode 2.
TEST_F(StampingDialog, EachRadioChecksAloneAndSwitchesTheStampControls) {
  devMode_->Stamping = 0;
  CStamping dialog(nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        // On appears twice, so the steps show that the controls are enabled again
                        // after Printer default disabled them, and disabled once more by Off.
                        const std::pair<int, bool> steps[] = {{IDC_STAMPING_ON, true},
                                                              {IDC_STAMPING_PRINTER_DEFAULT, false},
                                                              {IDC_STAMPING_ON, true},
                                                              {IDC_STAMPING_OFF, false}};
                        for (const auto& [radio, enabled] : steps) {
                          session.click(radio);
                          for (const int other : kRadios) EXPECT_EQ(session.checked(other), other == radio);
                          for (const int id : kStampControls) EXPECT_EQ(session.enabled(id), enabled) << id;
                        }
                        session.click(IDC_STAMPING_PRINTER_DEFAULT);
                        session.ok();
                      }),
            IDOK);
  EXPECT_EQ(devMode_->Stamping, 2);
}

// The number is clamped to 1..50: text that does not parse, "0" and "-4" become 1, "99" becomes
// 50, and 17 and 50 are kept. The clamp is checked twice, once when the edit loses the focus and
// once by OK.
TEST_F(StampingDialog, TheNumberStaysWithinOneToFifty) {
  struct Case {
    std::u16string_view typed;
    std::string shown;
    std::uint16_t stored;
  };
  const Case cases[] = {
      {u"abc", "1", 1}, {u"0", "1", 1}, {u"99", "50", 50}, {u"-4", "1", 1}, {u"17", "17", 17}, {u"50", "50", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.typed));
    // Reset on every case, because the previous case's OK wrote its clamped number into the same
    // device mode.
    devMode_->StampNum = 4;
    CStamping dialog(nullptr);
    EXPECT_EQ(RunAsPage(dialog,
                        [&](DialogSession& session) {
                          EXPECT_EQ(utf8(session.text(IDC_STAMP_NUMBER)), "4");
                          session.focus(IDC_STAMP_NUMBER);
                          session.type(IDC_STAMP_NUMBER, c.typed);
                          // Moving the focus away from the edit is what triggers the clamp that
                          // the next line reads.
                          session.focus(IDC_STAMP_GREY);
                          EXPECT_EQ(utf8(session.text(IDC_STAMP_NUMBER)), c.shown) << "when the edit loses the focus";
                          // The raw text is typed again without leaving the edit, so the stored
                          // value checks the clamp done by OK itself, not the one already shown.
                          session.type(IDC_STAMP_NUMBER, c.typed);
                          session.ok();  // OK clamps a number confirmed without leaving the edit, too
                        }),
              IDOK);
    EXPECT_EQ(devMode_->StampNum, c.stored);
  }
}

// Lists open on the stored values and write a new choice into the dialog's settings the moment it
// is made, before OK; the device mode gets them on OK.
TEST_F(StampingDialog, ListsShowTheSettingsAndWriteAChoiceAtOnce) {
  // The snapshot lets the last check prove that choosing in the lists touched no field outside
  // OwnedFields.
  const auto before = StoredImage(*devMode_);
  CStamping dialog(nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        // The unset item comes first: "Printer default".
                        EXPECT_EQ(SendMessageW(session.item(IDC_STAMP_POSITION), CB_GETCOUNT, 0, 0), 5);
                        EXPECT_EQ(SendMessageW(session.item(IDC_STAMP_GREY), CB_GETCOUNT, 0, 0), 4);
                        // StampPos 2 shows as item 3 because the unset item sits first and shifts
                        // every value by one; choosing item 1 below stores position 0 for the same
                        // reason.
                        EXPECT_EQ(session.current(IDC_STAMP_POSITION), 3);
                        EXPECT_EQ(session.current(IDC_STAMP_FONT_SIZE), 0);
                        EXPECT_EQ(session.current(IDC_STAMP_GREY), 3);
                        session.choose(IDC_STAMP_POSITION, 1);
                        // dialog.settings() already holds the choice while the dialog is still
                        // open, so the write does not wait for OK.
                        EXPECT_EQ(dialog.settings().StampPos, 0) << "written at once";
                        session.choose(IDC_STAMP_GREY, 0);
                        // The grey list's item 0 is the unset item and writes 9999.
                        EXPECT_EQ(dialog.settings().StampGrey, 9999);
                        session.choose(IDC_STAMP_FONT_SIZE, 2);
                        EXPECT_EQ(dialog.settings().StampFont, 24);
                        session.ok();
                      }),
            IDOK);
  EXPECT_EQ(devMode_->StampPos, 0);
  EXPECT_EQ(devMode_->StampGrey, 9999);
  EXPECT_EQ(devMode_->StampFont, 24);
  // The mode and the number were not touched in the session and keep the fixture's values 1 and 4.
  EXPECT_EQ(devMode_->Stamping, 1);
  EXPECT_EQ(devMode_->StampNum, 4);
  ExpectChangedOnly(before, StoredImage(*devMode_), OwnedFields());
}

// Default sets the mode to Printer default, which disables the stamp controls, and puts the
// printer's defaults into the number edit and the lists; OK then stores them.
TEST_F(StampingDialog, DefaultChecksPrinterDefaultAndDisablesTheStamp) {
  // StampNumberDef 7 is what Default puts into the number edit, and OK stores it as StampNum.
  d().StampNumberDef = 7;
  d().NoDefaultSelect = 0;  // the lists' Default picks the printer's default option
  const auto before = StoredImage(*devMode_);
  CStamping dialog(nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        session.click(IDC_STAMPING_DEFAULT);
                        EXPECT_TRUE(session.checked(IDC_STAMPING_PRINTER_DEFAULT));
                        EXPECT_FALSE(session.checked(IDC_STAMPING_ON));
                        EXPECT_FALSE(session.checked(IDC_STAMPING_OFF));
                        for (const int id : kStampControls) EXPECT_FALSE(session.enabled(id)) << id;
                        EXPECT_EQ(utf8(session.text(IDC_STAMP_NUMBER)), "7");
                        // Position default 0 shows as item 1, one past the unset item, and grey
                        // default 50 shows as item 2.
                        EXPECT_EQ(session.current(IDC_STAMP_POSITION), 1) << "StampPosDef 0";
                        EXPECT_EQ(session.current(IDC_STAMP_GREY), 2) << "StampGreyDef 50";
                        session.ok();
                      }),
            IDOK);
  EXPECT_EQ(devMode_->Stamping, 2);
  EXPECT_EQ(devMode_->StampNum, 7);
  EXPECT_EQ(devMode_->StampPos, 0);
  EXPECT_EQ(devMode_->StampGrey, 50);
  ExpectChangedOnly(before, StoredImage(*devMode_), OwnedFields());
}

// Cancel discards a list choice, a typed number and Default alike: the stored image stays equal to
// the snapshot, although the list choice had already been written into the dialog's own settings.
TEST_F(StampingDialog, CancelLeavesTheSettings) {
  const auto before = StoredImage(*devMode_);
  CStamping dialog(nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        session.choose(IDC_STAMP_POSITION, 0);
                        session.type(IDC_STAMP_NUMBER, u"33");
                        session.click(IDC_STAMPING_DEFAULT);
                        session.cancel();
                      }),
            IDCANCEL);
  EXPECT_EQ(before, StoredImage(*devMode_));
}

// Language 0 checks every label; the German set checks only a few, enough to show the texts switch
// with the settings' language, while the range text "[1 - 50]" is the same in both.
TEST_F(StampingDialog, TextsComeInTheSettingsLanguage) {
  const dialog_test::LanguageTexts cases[] = {
      {0,
       {{0, "Advanced Stamping"},
        {IDC_STAMPING_GROUP, "Stamping"},
        {IDC_STAMPING_PRINTER_DEFAULT, "Printer default"},
        {IDC_STAMPING_ON, "On"},
        {IDC_STAMPING_OFF, "Off"},
        {IDC_STAMPING_ADVANCED_GROUP, "Advanced Stamping"},
        {IDC_STAMP_NUMBER_NAME, "Stamp Number"},
        {IDC_STAMP_POSITION_NAME, "Stamp Position"},
        {IDC_STAMP_FONT_SIZE_NAME, "Font Size"},
        {IDC_STAMP_GREY_NAME, "Greyscale"},
        {IDC_STAMP_NUMBER_RANGE, "[1 - 50]"},
        {IDOK, "OK"},
        {IDC_STAMPING_DEFAULT, "Default"},
        {IDCANCEL, "Cancel"}}},
      {dialog_test::kGerman,
       {{0, "de 3280"},
        {IDC_STAMPING_GROUP, "de 6286"},
        {IDC_STAMP_GREY_NAME, "de 6289"},
        {IDC_STAMP_NUMBER_RANGE, "[1 - 50]"},
        {IDC_STAMPING_DEFAULT, "de 3074"}}},
  };
  // ExpectTextsByLanguage calls this for each language, and each call builds a new dialog, so the
  // texts come from that language's load and not from the previous run.
  ExpectTextsByLanguage(cases, [&](winplat::ui::DialogScript script) {
    CStamping dialog(nullptr);
    return RunAsPage(dialog, std::move(script));
  });
}

// Each row pairs a control with the help topic it opens; an empty topic means asking for help on
// that control opens nothing.
TEST_F(StampingDialog, HelpRowsOpenTheirTopics) {
  const dialog_test::HelpRow rows[] = {
      {IDC_STAMPING_PRINTER_DEFAULT, u"M059531"},
      {IDC_STAMPING_ON, u"M059531"},
      {IDC_STAMPING_OFF, u"M059531"},
      {IDC_STAMP_NUMBER, u"M059531"},
      {IDC_STAMP_POSITION, u"M059531"},
      {IDC_STAMP_FONT_SIZE, u"M059531"},
      {IDC_STAMP_GREY, u"M059531"},
      {IDC_STAMPING_DEFAULT, u"M028595"},
      {IDC_STAMP_NUMBER_RANGE, u""},
      {IDOK, u""},
  };
  // A new dialog for each run, as in the texts test.
  ExpectHelpRows(rows, [&](winplat::ui::DialogScript script) {
    CStamping dialog(nullptr);
    return RunAsPage(dialog, std::move(script));
  });
}

}  // namespace
