// The enhanced colours dialog and the data generation dialog as a user meets them: option lists that write
// their value at once, the thick-lines and extra-180 boxes, the changed flag, Default, and what OK and Cancel
// leave in the settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/colour_dialogs_ids.h"
#include "sheet/data_generation.h"
#include "sheet/enhance_colors_dialog.h"
#include "sheet/tests/dialog_test_support.h"

namespace {

using dialog_test::ExpectChangedOnly;
using dialog_test::FieldOf;
using dialog_test::StoredImage;
using winplat::ui::DialogSession;

// Fixture for the enhanced colours dialog: it uses the option-dialog fixture's devMode_ and
// RunAsPage, and adds the list of fields this dialog is allowed to change.
class EnhancedColours : public dialog_test::OptionDialogTest {
 protected:
  // These are the two DriverDevMode fields the dialog owns. ExpectChangedOnly compares a stored
  // image taken before the run with one taken after it, and fails if any byte outside these fields
  // differs.
  std::vector<dialog_test::Field> OwnedFields() const {
    return {FieldOf(*devMode_, devMode_->RGBInputData), FieldOf(*devMode_, devMode_->RenderingIntent)};
  }
};

TEST_F(EnhancedColours, ListsShowTheSettingsAndWriteAChoiceAtOnce) {
  devMode_->RGBInputData = 1;
  devMode_->RenderingIntent = 2;
  // The whole stored DEVMODE image is taken before the dialog runs, so the final check can show
  // that OK changed only RGBInputData and RenderingIntent.
  const auto before = StoredImage(*devMode_);
  CEnhanceColorsDialog dialog(nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        EXPECT_EQ(utf8(session.caption()), "Enhanced colours");
                        EXPECT_EQ(utf8(session.text(IDC_RGB_INPUT_NAME)), "RGB input data");
                        EXPECT_EQ(utf8(session.text(IDC_RENDERING_INTENT_NAME)), "Rendering intent");
                        EXPECT_EQ(utf8(session.text(IDC_COLOUR_MANAGEMENT_GROUP)), "Colour management");
                        EXPECT_EQ(SendMessageW(session.item(IDC_RGB_INPUT), CB_GETCOUNT, 0, 0), 2) << "no unset item";
                        EXPECT_EQ(SendMessageW(session.item(IDC_RENDERING_INTENT), CB_GETCOUNT, 0, 0), 4);
                        EXPECT_EQ(session.current(IDC_RGB_INPUT), 1);
                        EXPECT_EQ(session.current(IDC_RENDERING_INTENT), 2);
                        // The setting is read back while the dialog is still open, so this proves
                        // that choosing an item writes dialog.settings() at once rather than on
                        // OK.
                        session.choose(IDC_RGB_INPUT, 0);
                        EXPECT_EQ(dialog.settings().RGBInputData, 0) << "written at once";
                        session.choose(IDC_RENDERING_INTENT, 3);
                        EXPECT_EQ(dialog.settings().RenderingIntent, 3);
                        session.ok();
                      }),
            IDOK);
  // These stored values are read only after RunAsPage returns IDOK, so they show that the dialog's
  // choices reached devMode_.
  EXPECT_EQ(devMode_->RGBInputData, 0);
  EXPECT_EQ(devMode_->RenderingIntent, 3);
  ExpectChangedOnly(before, StoredImage(*devMode_), OwnedFields());
}

TEST_F(EnhancedColours, DefaultSelectsThePrintersDefaultsAndCancelKeepsTheSettings) {
  devMode_->RGBInputData = 1;
  devMode_->RenderingIntent = 3;
  const auto before = StoredImage(*devMode_);
  CEnhanceColorsDialog cancelled(nullptr);
  EXPECT_EQ(RunAsPage(cancelled,
                      [&](DialogSession& session) {
                        // This run first changes a list and then presses Default, and both changes
                        // must be dropped by Cancel: the image must equal before byte for byte.
                        session.choose(IDC_RENDERING_INTENT, 0);
                        session.click(IDC_COLOUR_DEFAULT);
                        session.cancel();
                      }),
            IDCANCEL);
  EXPECT_EQ(before, StoredImage(*devMode_));

  d().NoDefaultSelect = 0;  // the lists' Default picks the printer's default option
  // This second run uses a fresh dialog. Default must select d().DefRgbInput and
  // d().DefRenderIntent, and OK stores exactly those values.
  CEnhanceColorsDialog dialog(nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        session.click(IDC_COLOUR_DEFAULT);
                        EXPECT_EQ(session.current(IDC_RGB_INPUT), d().DefRgbInput);
                        EXPECT_EQ(session.current(IDC_RENDERING_INTENT), d().DefRenderIntent);
                        session.ok();
                      }),
            IDOK);
  EXPECT_EQ(devMode_->RGBInputData, d().DefRgbInput);
  EXPECT_EQ(devMode_->RenderingIntent, d().DefRenderIntent);
  // The snapshot before was taken ahead of the cancelled run. Since that run changed nothing, a
  // difference can come only from this OK.
  ExpectChangedOnly(before, StoredImage(*devMode_), OwnedFields());
}

TEST_F(EnhancedColours, HelpRowsOpenTheirTopics) {
  const dialog_test::HelpRow rows[] = {
      {IDC_COLOUR_MANAGEMENT_GROUP, u"M064193"},
      {IDC_RGB_INPUT, u"M064193"},
      {IDC_RENDERING_INTENT, u"M064193"},
      {IDC_COLOUR_DEFAULT, u""},
      {IDC_RGB_INPUT_NAME, u""},
  };
  // The factory builds a new CEnhanceColorsDialog on each call, so each script that ExpectHelpRows
  // passes in runs against a fresh dialog. An empty topic expects no help topic for that control.
  ExpectHelpRows(rows, [&](winplat::ui::DialogScript script) {
    CEnhanceColorsDialog dialog(nullptr);
    return RunAsPage(dialog, std::move(script));
  });
}

// Fixture for the data generation dialog. SetUp sets a known baseline (OutputMode 0, TicketAv 1,
// Extra180 0, ThickLines 0) that the case tables below start from.
class DataGeneration : public dialog_test::OptionDialogTest {
 protected:
  void SetUp() override {
    OptionDialogTest::SetUp();
    devMode_->OutputMode = 0;
    devMode_->TicketAv = 1;
    devMode_->Extra180 = 0;
    devMode_->ThickLines = 0;
  }
  // Runs the dialog as the Image page does: the four values are taken after IDOK when a control was touched.
  INT_PTR RunAsPage(CDataGeneration& dialog, winplat::ui::DialogScript script) {
    // Unlike the enhanced colours dialog, this one leaves devMode_ untouched while it runs.
    // ApplyChoicesTo is called only after IDOK, so Cancel never writes.
    const INT_PTR result = Run(dialog, std::move(script));
    if (result == IDOK) dialog.ApplyChoicesTo(*devMode_);
    return result;
  }
  // These are the four fields ApplyChoicesTo may write; ExpectChangedOnly allows differences only
  // in them.
  std::vector<dialog_test::Field> OwnedFields() const {
    const DriverDevMode& m = *devMode_;
    return {FieldOf(m, m.OutputMode), FieldOf(m, m.TicketAv), FieldOf(m, m.Extra180), FieldOf(m, m.ThickLines)};
  }
};

TEST_F(DataGeneration, TheBoxesFollowTheSettingsAndThePrinter) {
  struct Case {
    std::int32_t outputMode;
    std::int32_t showThLines;
    std::int32_t thickLines;
    std::int32_t extra180Av;
    std::int32_t extra180;
    std::int32_t ticketAv;
    bool thickShown;
  };
  // thickShown is true only when outputMode is 0 and showThLines is 1. Case 2 hides the box
  // because processing is on the computer, case 3 because showThLines is 0, and case 4 because
  // showThLines is 2.
  const Case cases[] = {
      {0, 1, 1, 1, 1, 1, true},  {1, 1, 1, 1, 0, 0, false}, {0, 0, 1, 0, 1, 1, false},
      {0, 2, 1, 1, 0, 1, false}, {0, 1, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    // The trace joins three digits, for example "011" for the first case (outputMode 0,
    // showThLines 1, extra180Av 1).
    SCOPED_TRACE(std::to_string(c.outputMode) + std::to_string(c.showThLines) + std::to_string(c.extra180Av));
    devMode_->OutputMode = c.outputMode;
    devMode_->ThickLines = c.thickLines;
    devMode_->Extra180 = c.extra180;
    devMode_->TicketAv = c.ticketAv;
    d().ShowThLines = c.showThLines;
    d().Extra180Av = c.extra180Av;
    CDataGeneration dialog(&context_, nullptr);
    EXPECT_EQ(RunAsPage(dialog,
                        [&](DialogSession& session) {
                          EXPECT_EQ(session.checked(IDC_PRINTER_PROCESSING), c.outputMode == 0);
                          EXPECT_EQ(session.checked(IDC_COMPUTER_PROCESSING), c.outputMode != 0);
                          EXPECT_EQ(session.visible(IDC_THICK_LINES), c.thickShown);
                          // Whether the box is checked is compared only when the printer offers
                          // the box with showThLines 1.
                          if (c.showThLines == 1) {
                            EXPECT_EQ(session.checked(IDC_THICK_LINES), c.thickLines == 1);
                          }
                          EXPECT_EQ(session.checked(IDC_EXTRA_180), c.extra180 != 0);
                          // The extra-180 box still shows the stored value when it is disabled:
                          // case 3 expects it checked (Extra180 1) but disabled (Extra180Av 0).
                          EXPECT_EQ(session.enabled(IDC_EXTRA_180), c.extra180Av == 1);
                          EXPECT_EQ(session.checked(IDC_TICKET_ENABLED), c.ticketAv != 0);
                          session.cancel();
                        }),
              IDCANCEL);
  }
}

TEST_F(DataGeneration, ProcessingOnTheComputerHidesThickLinesAndOkKeepsThem) {
  d().ShowThLines = 1;
  devMode_->ThickLines = 1;
  const auto before = StoredImage(*devMode_);
  CDataGeneration dialog(&context_, nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        // The box starts checked from ThickLines 1, so this click unchecks it. The
                        // box is then hidden by computer processing, and OK still leaves
                        // ThickLines at its stored 1.
                        session.click(IDC_THICK_LINES);
                        session.click(IDC_COMPUTER_PROCESSING);
                        EXPECT_FALSE(session.visible(IDC_THICK_LINES));
                        session.click(IDC_PRINTER_PROCESSING);
                        EXPECT_TRUE(session.visible(IDC_THICK_LINES));
                        session.click(IDC_COMPUTER_PROCESSING);
                        session.ok();
                      }),
            IDOK);
  // One or more touched controls set changed to 1. That is what lets RunAsPage's ApplyChoicesTo
  // write OutputMode 1.
  EXPECT_EQ(dialog.changed, 1);
  EXPECT_EQ(devMode_->OutputMode, 1);
  EXPECT_EQ(devMode_->ThickLines, 1) << "the hidden box keeps the stored value";
  ExpectChangedOnly(before, StoredImage(*devMode_), OwnedFields());
}

TEST_F(DataGeneration, OkWithoutATouchChangesNothing) {
  d().ShowThLines = 1;
  d().Extra180Av = 1;
  // Extra180 3 would likewise be read back from its box as 1. Any write would therefore alter both
  // fields, so the unchanged image proves that no write happened.
  devMode_->TicketAv = 5;  // OK reads the box as 1, but nothing was touched
  devMode_->Extra180 = 3;
  const auto before = StoredImage(*devMode_);
  CDataGeneration dialog(&context_, nullptr);
  EXPECT_EQ(RunAsPage(dialog, [](DialogSession& session) { session.ok(); }), IDOK);
  EXPECT_EQ(dialog.changed, 0);
  EXPECT_EQ(before, StoredImage(*devMode_));
}

TEST_F(DataGeneration, EachTouchIsAChangeAndOkStoresTheBoxes) {
  struct Case {
    int touch;
    std::int32_t extra180Av;
    std::int32_t outputMode;
    std::int32_t ticketAv;
    std::int32_t extra180;
    std::int32_t thickLines;
  };
  // From OutputMode 0, TicketAv 1, Extra180 0, ThickLines 0 with the thick-lines box offered.
  const Case cases[] = {
      {IDC_TICKET_ENABLED, 1, 0, 0, 0, 0}, {IDC_EXTRA_180, 1, 0, 1, 1, 0},
      {IDC_EXTRA_180, 0, 0, 1, 0, 0},  // disabled: the click is refused and OK keeps Extra180
      {IDC_THICK_LINES, 1, 0, 1, 0, 1},    {IDC_COMPUTER_PROCESSING, 1, 1, 1, 0, 0},
  };
  d().ShowThLines = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.touch) + " " + std::to_string(c.extra180Av));
    devMode_->OutputMode = 0;
    devMode_->TicketAv = 1;
    devMode_->Extra180 = 0;
    devMode_->ThickLines = 0;
    d().Extra180Av = c.extra180Av;
    CDataGeneration dialog(&context_, nullptr);
    EXPECT_EQ(RunAsPage(dialog,
                        [&](DialogSession& session) {
                          // The click is made only when the control is enabled. In the Extra180Av
                          // 0 case nothing is touched, so changed stays 0 and OK writes nothing.
                          if (session.enabled(c.touch)) session.click(c.touch);
                          session.ok();
                        }),
              IDOK);
    // A change is expected in every case except the disabled extra-180 one, where no click was
    // made.
    EXPECT_EQ(dialog.changed, c.extra180Av == 0 ? 0 : 1);
    EXPECT_EQ(devMode_->OutputMode, c.outputMode);
    EXPECT_EQ(devMode_->TicketAv, c.ticketAv);
    EXPECT_EQ(devMode_->Extra180, c.extra180);
    EXPECT_EQ(devMode_->ThickLines, c.thickLines);
  }
}

TEST_F(DataGeneration, DefaultChecksThePrintersWay) {
  d().ShowThLines = 1;
  d().ThickLines = 1;
  d().Extra180Av = 1;
  devMode_->OutputMode = 1;
  devMode_->TicketAv = 0;
  devMode_->Extra180 = 1;
  CDataGeneration dialog(&context_, nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        // Default starts from OutputMode 1, TicketAv 0 and Extra180 1. It returns
                        // to printer processing with the ticket on and extra-180 off. The
                        // thick-lines box comes back into view, checked from d().ThickLines 1.
                        session.click(IDC_COLOUR_DEFAULT);
                        EXPECT_TRUE(session.checked(IDC_PRINTER_PROCESSING));
                        EXPECT_FALSE(session.checked(IDC_COMPUTER_PROCESSING));
                        EXPECT_FALSE(session.checked(IDC_EXTRA_180));
                        EXPECT_TRUE(session.checked(IDC_TICKET_ENABLED));
                        EXPECT_TRUE(session.visible(IDC_THICK_LINES));
                        EXPECT_TRUE(session.checked(IDC_THICK_LINES));
                        session.ok();
                      }),
            IDOK);
  EXPECT_EQ(devMode_->OutputMode, 0);
  EXPECT_EQ(devMode_->TicketAv, 1);
  EXPECT_EQ(devMode_->Extra180, 0);
  EXPECT_EQ(devMode_->ThickLines, 1);
}

TEST_F(DataGeneration, CancelLeavesTheSettings) {
  d().ShowThLines = 1;
  const auto before = StoredImage(*devMode_);
  CDataGeneration dialog(&context_, nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        // Three touches, including Default, still leave the stored image
                        // byte-identical after Cancel, because ApplyChoicesTo runs only after
                        // IDOK.
                        session.click(IDC_COMPUTER_PROCESSING);
                        session.click(IDC_COLOUR_DEFAULT);
                        session.click(IDC_TICKET_ENABLED);
                        session.cancel();
                      }),
            IDCANCEL);
  EXPECT_EQ(before, StoredImage(*devMode_));
}

TEST_F(DataGeneration, TextsComeInTheSettingsLanguage) {
  const dialog_test::LanguageTexts cases[] = {
      {0,
       {{0, "Data Generation"},
        {IDC_DATA_PROCESSING_GROUP, "Data Processing"},
        {IDC_PRINTER_PROCESSING, "Best Performance (recommended)"},
        {IDC_COMPUTER_PROCESSING, "Processing on the computer"},
        {IDC_TICKET_ENABLED, "Jiv Ticket enabled"},
        {IDC_EXTRA_180, "Add an extra 180\u00B0 rotation to the short-edge-first"},
        {IDC_TROUBLESHOOTING_GROUP, "Troubleshooting"},
        {IDC_THICK_LINES, "Thicken one-pixel lines"}}},
      {dialog_test::kGerman,
       {{0, "de 3316"},
        {IDC_DATA_PROCESSING_GROUP, "de 3227"},
        {IDC_EXTRA_180, "de 9052"},
        {IDC_THICK_LINES, "de 6504"}}},
  };
  // Each language case runs a fresh dialog through the page-style RunAsPage. The dialog shows the
  // listed texts for the settings language given in that case.
  ExpectTextsByLanguage(cases, [&](winplat::ui::DialogScript script) {
    CDataGeneration dialog(&context_, nullptr);
    return RunAsPage(dialog, std::move(script));
  });
}

TEST_F(DataGeneration, HelpRowsOpenTheirTopics) {
  const dialog_test::HelpRow rows[] = {
      {IDC_TICKET_ENABLED, u"M026275"},      {IDC_PRINTER_PROCESSING, u"M026389"},
      {IDC_COMPUTER_PROCESSING, u"M026389"}, {IDC_TROUBLESHOOTING_GROUP, u"M071764"},
      {IDC_EXTRA_180, u"M071764"},           {IDC_THICK_LINES, u"M071764"},
      {IDC_COLOUR_DEFAULT, u"M028595"},      {IDOK, u""},
  };
  // Both offers are switched on so that the thick-lines and extra-180 boxes are shown and can
  // answer help requests. IDOK expects no topic.
  d().ShowThLines = 1;
  d().Extra180Av = 1;
  ExpectHelpRows(rows, [&](winplat::ui::DialogScript script) {
    CDataGeneration dialog(&context_, nullptr);
    return RunAsPage(dialog, std::move(script));
  });
}

}  // namespace
