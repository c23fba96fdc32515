// The two colour dialogs as a user meets them: slider positions from the settings, every scroll code, the
// preview's palette and repaint after each move, greyscale, Default, and what OK and Cancel hand back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/colour_dialog.h"
#include "sheet/colour_dialogs_ids.h"
#include "sheet/colour_sliders.h"
#include "sheet/grey_dialog.h"
#include "sheet/preview_color_adjustment.h"
#include "sheet/tests/dialog_test_support.h"

namespace {

using dialog_test::ExpectChangedOnly;
using dialog_test::FieldOf;
using dialog_test::StoredImage;
using winplat::ui::DialogSession;

// The twelve controls used only by the colour adjustments: the saturation slider and the red,
// green and blue gamma sliders, each with its name label and its value label. The greyscale test
// expects these enabled only when Color is 0, while brightness and contrast stay enabled in every
// case.
constexpr int kColourOnlyControls[] = {IDC_SATURATION_SLIDER, IDC_RED_SLIDER, IDC_GREEN_SLIDER, IDC_BLUE_SLIDER,
                                       IDC_SATURATION_NAME,   IDC_RED_NAME,   IDC_GREEN_NAME,   IDC_BLUE_NAME,
                                       IDC_SATURATION_VALUE,  IDC_RED_VALUE,  IDC_GREEN_VALUE,  IDC_BLUE_VALUE};

// Sends WM_HSCROLL the way a trackbar would. The low word of wParam carries the scroll code and
// the high word the reported thumb position, cut to 16 bits through WORD, so -20 travels as
// 0xFFEC. lParam is the slider's window handle, which is how WM_HSCROLL names the control that
// moved.
void Scroll(DialogSession& session, int slider, UINT code, int reported) {
  SendMessageW(session.handle(), WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(reported)),
               reinterpret_cast<LPARAM>(session.item(slider)));
}

// Each test starts from neutral adjustments: all three gammas at kNeutralGamma, and brightness,
// contrast and colourfulness at 0. Tests then overwrite only the fields they care about in
// devMode_ before building a dialog.
class ColourDialogs : public dialog_test::OptionDialogTest {
 protected:
  void SetUp() override {
    OptionDialogTest::SetUp();
    COLORADJUSTMENT& a = devMode_->ColorAdjustment;
    a.caRedGamma = a.caGreenGamma = a.caBlueGamma = kNeutralGamma;
    a.caBrightness = a.caContrast = a.caColorfulness = 0;
  }

  // Lists the stored fields that OK may change. Brightness and contrast are always included;
  // colourfulness and the three gammas are added when withColour is true. ExpectChangedOnly allows
  // differences between two stored images only in these fields.
  std::vector<dialog_test::Field> AdjustmentFields(bool withColour) const {
    const COLORADJUSTMENT& a = devMode_->ColorAdjustment;
    std::vector<dialog_test::Field> fields{FieldOf(*devMode_, a.caBrightness), FieldOf(*devMode_, a.caContrast)};
    if (withColour) {
      for (const auto& field : {FieldOf(*devMode_, a.caColorfulness), FieldOf(*devMode_, a.caRedGamma),
                                FieldOf(*devMode_, a.caGreenGamma), FieldOf(*devMode_, a.caBlueGamma)}) {
        fields.push_back(field);
      }
    }
    return fields;
  }
};

// The pairs follow two slopes around gamma 10000 at position 0. Each step to the right lowers
// gamma by 150, so 20 gives 10000 - 3000 = 7000. Each step to the left raises it by 450, so -5
// gives 10000 + 2250 = 12250. Every pair is checked in both directions.
TEST(ColourSliders, GammasAndPositionsMapBothWays) {
  struct Case {
    int position;
    std::uint16_t gamma;
  };
  const Case cases[] = {{0, 10000}, {50, 2500}, {-50, 32500}, {-5, 12250}, {1, 9850}, {-1, 10450}, {20, 7000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(SliderToGamma(c.position), c.gamma);
    EXPECT_EQ(GammaToSlider(c.gamma), c.position);
  }
  // 10100 lies 100 above neutral, a fifth of a 450 step, and 9900 lies 100 below it, two thirds of
  // a 150 step. Both fall back to position 0 rather than rounding to -1 or 1.
  EXPECT_EQ(GammaToSlider(10100), 0) << "truncated toward zero";
  EXPECT_EQ(GammaToSlider(9900), 0);
  // The label is the signed position followed by a percent sign, with the minus kept and no plus
  // for zero.
  EXPECT_EQ(utf8(SliderLabel(-20).GetString()), "-20%");
  EXPECT_EQ(utf8(SliderLabel(0).GetString()), "0%");
}

TEST_F(ColourDialogs, SlidersStartAtTheSettingsValues) {
  struct Case {
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
    SHORT brightness;
    int redAt;
    int greenAt;
    int blueAt;
  };
  // Gammas are taken from the mapping table, so each one has an exact slider position. Brightness
  // goes straight onto its slider, while contrast -7 and colourfulness 44 stay the same in both
  // cases.
  const Case cases[] = {
      {10000, 2500, 32500, 20, 0, 50, -50},
      {12250, 10000, 7000, -35, -5, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.red);
    COLORADJUSTMENT& a = devMode_->ColorAdjustment;
    a.caRedGamma = c.red;
    a.caGreenGamma = c.green;
    a.caBlueGamma = c.blue;
    a.caBrightness = c.brightness;
    a.caContrast = -7;
    a.caColorfulness = 44;
    CColourDialog dialog(nullptr);
    // RunAsPage shows the dialog and runs the lambda inside its session. The result is the
    // dialog's end code, here IDCANCEL because the script cancels.
    EXPECT_EQ(RunAsPage(dialog,
                        [&](DialogSession& session) {
                          const std::pair<int, int> shown[] = {
                              {IDC_RED_SLIDER, c.redAt},   {IDC_GREEN_SLIDER, c.greenAt},
                              {IDC_BLUE_SLIDER, c.blueAt}, {IDC_BRIGHTNESS_SLIDER, c.brightness},
                              {IDC_CONTRAST_SLIDER, -7},   {IDC_SATURATION_SLIDER, 44}};
                          for (const auto& [slider, position] : shown) {
                            EXPECT_EQ(session.current(slider), position) << slider;
                          }
                          EXPECT_EQ(utf8(session.text(IDC_RED_VALUE)), std::to_string(c.redAt) + "%");
                          EXPECT_EQ(utf8(session.text(IDC_BLUE_VALUE)), std::to_string(c.blueAt) + "%");
                          EXPECT_EQ(utf8(session.text(IDC_CONTRAST_VALUE)), "-7%");
                          EXPECT_EQ(utf8(session.text(IDC_SATURATION_VALUE)), "44%");
                          // With the fixture's Color value, every colour-only control is expected
                          // to be enabled.
                          for (const int id : kColourOnlyControls) EXPECT_TRUE(session.enabled(id)) << id;
                          session.cancel();
                        }),
              IDCANCEL);
  }
}

TEST_F(ColourDialogs, EveryScrollCodeMovesFromTheLastValue) {
  struct Case {
    UINT code;
    int last;
    int reported;
    int expected;
  };
  // A line step is 1 and a page step is 10, taken from the last value rather than from the
  // reported position; -3 paging down gives 7. Results are clamped to [-50, 50], so -45 paging up
  // stops at -50. The thumb codes take the reported position, and SB_TOP and SB_BOTTOM jump to -50
  // and 50. SB_ENDSCROLL keeps the last value and ignores the reported 40.
  const Case cases[] = {
      {SB_LINEUP, 0, 0, -1},         {SB_LINEUP, -50, 0, -50},      {SB_LINEDOWN, 49, 0, 50}, {SB_LINEDOWN, 50, 0, 50},
      {SB_PAGEUP, 5, 0, -5},         {SB_PAGEUP, -45, 0, -50},      {SB_PAGEDOWN, 45, 0, 50}, {SB_PAGEDOWN, -3, 0, 7},
      {SB_THUMBTRACK, 10, -20, -20}, {SB_THUMBPOSITION, 0, 33, 33}, {SB_TOP, 12, 0, -50},     {SB_BOTTOM, -12, 0, 50},
      {SB_ENDSCROLL, 12, 40, 12},
  };
  // Both dialogs are driven through the common CPreviewAdjustDialog reference, so the same scroll
  // rules are checked for the grey dialog too.
  for (const bool grey : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(grey) + " code " + std::to_string(c.code) + " from " + std::to_string(c.last));
      // Brightness is set to the same start value, so a move that leaked onto the wrong slider
      // would show on it.
      devMode_->ColorAdjustment.caBrightness = static_cast<SHORT>(c.last);
      devMode_->ColorAdjustment.caContrast = static_cast<SHORT>(c.last);
      CColourDialog colour(nullptr);
      CGreyDialog greyDialog(nullptr);
      // Both dialogs are constructed on every pass, but only the one chosen by grey is run.
      CPreviewAdjustDialog& dialog = grey ? static_cast<CPreviewAdjustDialog&>(greyDialog) : colour;
      EXPECT_EQ(RunAsPage(dialog,
                          [&](DialogSession& session) {
                            Scroll(session, IDC_CONTRAST_SLIDER, c.code, c.reported);
                            EXPECT_EQ(session.current(IDC_CONTRAST_SLIDER), c.expected);
                            EXPECT_EQ(utf8(session.text(IDC_CONTRAST_VALUE)), std::to_string(c.expected) + "%");
                            // The preview's adjustment follows the slider at once, before OK.
                            EXPECT_EQ(dialog.preview().ColorAdjustment().caContrast, c.expected);
                            EXPECT_EQ(session.current(IDC_BRIGHTNESS_SLIDER), c.last) << "only the moved slider";
                            session.ok();
                          }),
                IDOK);
      // OK writes the moved value back into the settings.
      EXPECT_EQ(devMode_->ColorAdjustment.caContrast, c.expected);
    }
  }
}

TEST_F(ColourDialogs, EachMoveRebuildsThePaletteAndRepaintsOnlyThePreview) {
  struct Case {
    int slider;
    int position;
    // Each expected adjustment is the neutral one with a single field changed. Red at 30 gives
    // 10000 - 30 * 150 = 5500, and green at -10 gives 10000 + 10 * 450 = 14500.
    COLORADJUSTMENT expected;  // beyond the neutral values
  };
  COLORADJUSTMENT neutral{};
  neutral.caRedGamma = neutral.caGreenGamma = neutral.caBlueGamma = 10000;
  auto with = [&](auto change) {
    COLORADJUSTMENT a = neutral;
    change(a);
    return a;
  };
  const Case cases[] = {
      {IDC_RED_SLIDER, 30, with([](COLORADJUSTMENT& a) { a.caRedGamma = 5500; })},
      {IDC_GREEN_SLIDER, -10, with([](COLORADJUSTMENT& a) { a.caGreenGamma = 14500; })},
      {IDC_BLUE_SLIDER, 50, with([](COLORADJUSTMENT& a) { a.caBlueGamma = 2500; })},
      {IDC_BRIGHTNESS_SLIDER, 25, with([](COLORADJUSTMENT& a) { a.caBrightness = 25; })},
      {IDC_CONTRAST_SLIDER, -40, with([](COLORADJUSTMENT& a) { a.caContrast = -40; })},
      {IDC_SATURATION_SLIDER, 15, with([](COLORADJUSTMENT& a) { a.caColorfulness = 15; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    CColourDialog dialog(nullptr);
    EXPECT_EQ(RunAsPage(dialog,
                        [&](DialogSession& session) {
                          // The number of repaint requests recorded so far, so that only those
                          // caused by this move are examined.
                          const std::size_t seen = driver().invalidations().size();
                          session.slide(c.slider, c.position);
                          CDib& preview = dialog.preview();
                          ASSERT_GT(preview.ColorCount(), 0);
                          std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(preview.ColorCount()));
                          ASSERT_EQ(GetPaletteEntries(preview.Palette(), 0, static_cast<UINT>(entries.size()),
                                                      entries.data()),
                                    entries.size());
                          // The preview's colour table is read from directly after its
                          // BITMAPINFOHEADER, one RGBQUAD per colour.
                          const auto* table = reinterpret_cast<const RGBQUAD*>(
                              reinterpret_cast<const BYTE*>(preview.Header()) + sizeof(BITMAPINFOHEADER));
                          for (std::size_t i = 0; i < entries.size(); ++i) {
                            // Every logical palette entry must equal the matching table colour
                            // passed through AdjustPreviewColor with the expected adjustment. A
                            // palette left stale after the move fails here.
                            const PaletteColor want =
                                AdjustPreviewColor(c.expected, {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue});
                            EXPECT_EQ(entries[i].peRed, want.red) << i;
                            EXPECT_EQ(entries[i].peGreen, want.green) << i;
                            EXPECT_EQ(entries[i].peBlue, want.blue) << i;
                          }
                          const std::vector<winplat::ui::Invalidation> repaints = driver().invalidations();
                          int previewRepaints = 0;
                          for (std::size_t i = seen; i < repaints.size(); ++i) {
                            // Repaints of other windows, such as the slider or its label, are
                            // skipped. Each repaint of the dialog itself must cover only the 150
                            // by 80 preview rectangle at the origin, never the whole window.
                            if (repaints[i].window != session.handle()) continue;
                            ++previewRepaints;
                            EXPECT_FALSE(repaints[i].whole);
                            EXPECT_EQ(repaints[i].rect.left, 0);
                            EXPECT_EQ(repaints[i].rect.top, 0);
                            EXPECT_EQ(repaints[i].rect.right, 150);
                            EXPECT_EQ(repaints[i].rect.bottom, 80);
                          }
                          EXPECT_GE(previewRepaints, 1);
                          session.cancel();
                        }),
              IDCANCEL);
  }
}

TEST_F(ColourDialogs, ThePreviewIsPaintedWithTheSizeOfItsFrame) {
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey);
    CColourDialog colour(nullptr);
    CGreyDialog greyDialog(nullptr);
    CPreviewAdjustDialog& dialog = grey ? static_cast<CPreviewAdjustDialog&>(greyDialog) : colour;
    EXPECT_EQ(RunAsPage(dialog,
                        [&](DialogSession& session) {
                          RECT client{};
                          RECT frame{};
                          GetClientRect(session.handle(), &client);
                          GetClientRect(session.item(IDC_PREVIEW_FRAME), &frame);
                          // The expected origin scales the client rectangle. The left edge is the
                          // client height times 10 over 504 (or over 330 for the grey dialog), and
                          // the top is the client width times 12 over 400. For example, a client
                          // 400 wide and 504 high gives (10, 12).
                          const int x = client.bottom * 10 / (grey ? 330 : 504);
                          const int y = client.right * 12 / 400;
                          // Earlier drawing is cleared so that only this paint's calls are
                          // counted.
                          winplat::ui::clear_drawn_calls();
                          session.paint();
                          int pictures = 0;
                          for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
                            if (call.window != session.handle() || call.operation != "StretchDIBits") continue;
                            ++pictures;
                            EXPECT_EQ(call.rect.left, x);
                            EXPECT_EQ(call.rect.top, y);
                            // The picture is stretched to the client size of the preview frame
                            // control.
                            EXPECT_EQ(call.rect.right - call.rect.left, frame.right);
                            EXPECT_EQ(call.rect.bottom - call.rect.top, frame.bottom);
                          }
                          EXPECT_EQ(pictures, 1);
                          session.cancel();
                        }),
              IDCANCEL);
  }
}

TEST_F(ColourDialogs, GreyscaleDisablesTheColourSlidersAndShowsTheGreyPreview) {
  // Color 0 keeps the colour-only controls enabled; 1 and 2 disable them. The second round checks
  // that Default leaves that state as it was.
  for (const std::int32_t color : {0, 1, 2}) {
    SCOPED_TRACE(color);
    devMode_->Color = color;
    CColourDialog dialog(nullptr);
    EXPECT_EQ(RunAsPage(dialog,
                        [&](DialogSession& session) {
                          for (int round = 0; round < 2; ++round) {
                            for (const int id : kColourOnlyControls) EXPECT_EQ(session.enabled(id), color == 0) << id;
                            for (const int id : {IDC_BRIGHTNESS_SLIDER, IDC_CONTRAST_SLIDER}) {
                              EXPECT_TRUE(session.enabled(id));
                            }
                            session.click(IDC_COLOUR_DEFAULT);  // Default keeps the rule
                          }
                          // The colour preview has 80 palette colours and the grey preview has 16.
                          EXPECT_EQ(dialog.preview().ColorCount(), color == 0 ? 80 : 16);
                          session.cancel();
                        }),
              IDCANCEL);
  }
}

TEST_F(ColourDialogs, OkHandsBackExactlyTheDialogsValues) {
  COLORADJUSTMENT& a = devMode_->ColorAdjustment;
  a.caRedGamma = 7000;
  a.caGreenGamma = 12250;
  a.caBlueGamma = 9850;
  a.caColorfulness = -9;
  a.caBrightness = 3;
  a.caContrast = 4;
  // caReferenceBlack has no slider; OK must leave it at 77.
  a.caReferenceBlack = 77;
  // A snapshot of the stored settings, compared after OK to prove that nothing outside the
  // adjustment fields moved.
  const auto before = StoredImage(*devMode_);

  CGreyDialog grey(nullptr);
  EXPECT_EQ(RunAsPage(grey,
                      [&](DialogSession& session) {
                        session.slide(IDC_BRIGHTNESS_SLIDER, -12);
                        session.slide(IDC_CONTRAST_SLIDER, 31);
                        session.ok();
                      }),
            IDOK);
  EXPECT_EQ(a.caBrightness, -12);
  EXPECT_EQ(a.caContrast, 31);
  // The grey dialog may change only brightness and contrast.
  ExpectChangedOnly(before, StoredImage(*devMode_), AdjustmentFields(false));

  const auto beforeColour = StoredImage(*devMode_);
  CColourDialog colour(nullptr);
  EXPECT_EQ(RunAsPage(colour,
                      [&](DialogSession& session) {
                        session.slide(IDC_RED_SLIDER, -50);
                        session.slide(IDC_SATURATION_SLIDER, 8);
                        session.ok();
                      }),
            IDOK);
  // Red at -50 maps to 10000 + 50 * 450 = 32500.
  EXPECT_EQ(a.caRedGamma, 32500);
  EXPECT_EQ(a.caColorfulness, 8);
  // 12250 and 9850 are exact slider steps (-5 and 1), so an untouched slider maps back to the very
  // same gamma.
  EXPECT_EQ(a.caGreenGamma, 12250) << "an untouched slider hands back its stored value";
  EXPECT_EQ(a.caBlueGamma, 9850);
  EXPECT_EQ(a.caBrightness, -12);
  EXPECT_EQ(a.caReferenceBlack, 77);
  // The colour dialog may change only the six adjustment fields.
  ExpectChangedOnly(beforeColour, StoredImage(*devMode_), AdjustmentFields(true));
}

TEST_F(ColourDialogs, CancelLeavesTheSettingsAsTheyWere) {
  devMode_->ColorAdjustment.caBrightness = 13;
  const auto before = StoredImage(*devMode_);
  CColourDialog colour(nullptr);
  EXPECT_EQ(RunAsPage(colour,
                      [&](DialogSession& session) {
                        session.slide(IDC_BRIGHTNESS_SLIDER, 40);
                        // Default and later moves change only what the dialog shows; Cancel drops
                        // all of it.
                        session.click(IDC_COLOUR_DEFAULT);
                        session.slide(IDC_BLUE_SLIDER, 2);
                        session.cancel();
                      }),
            IDCANCEL);
  CGreyDialog grey(nullptr);
  EXPECT_EQ(RunAsPage(grey,
                      [&](DialogSession& session) {
                        session.slide(IDC_CONTRAST_SLIDER, 40);
                        session.cancel();
                      }),
            IDCANCEL);
  EXPECT_EQ(before, StoredImage(*devMode_));
  // The colour dialog's working copy is checked after it has ended and must still match the stored
  // settings.
  EXPECT_EQ(StoredImage(colour.settings()), before) << "nor does the working copy change before OK";
}

TEST_F(ColourDialogs, DefaultResetsPositionsLabelsPreviewAndLastValues) {
  COLORADJUSTMENT& a = devMode_->ColorAdjustment;
  a.caRedGamma = 2500;
  a.caBrightness = 30;
  a.caContrast = -30;
  a.caColorfulness = 10;
  CColourDialog dialog(nullptr);
  EXPECT_EQ(RunAsPage(dialog,
                      [&](DialogSession& session) {
                        // Default sets every slider to 0 and the gammas back to 10000, whatever
                        // the settings held.
                        session.click(IDC_COLOUR_DEFAULT);
                        for (const int slider : {IDC_BRIGHTNESS_SLIDER, IDC_CONTRAST_SLIDER, IDC_SATURATION_SLIDER,
                                                 IDC_RED_SLIDER, IDC_GREEN_SLIDER, IDC_BLUE_SLIDER}) {
                          EXPECT_EQ(session.current(slider), 0) << slider;
                        }
                        for (const int label : {IDC_BRIGHTNESS_VALUE, IDC_RED_VALUE, IDC_SATURATION_VALUE}) {
                          EXPECT_EQ(utf8(session.text(label)), "0%") << label;
                        }
                        const COLORADJUSTMENT& shown = dialog.preview().ColorAdjustment();
                        EXPECT_EQ(shown.caRedGamma, 10000);
                        EXPECT_EQ(shown.caBrightness, 0);
                        EXPECT_EQ(shown.caColorfulness, 0);
                        // The moves start from the reset values: brightness 0 steps down a line to
                        // 1, and red 0 pages up to -10, which OK stores as 10000 + 10 * 450 =
                        // 14500.
                        Scroll(session, IDC_BRIGHTNESS_SLIDER, SB_LINEDOWN, 0);
                        Scroll(session, IDC_RED_SLIDER, SB_PAGEUP, 0);
                        EXPECT_EQ(session.current(IDC_BRIGHTNESS_SLIDER), 1) << "moves start from 0 again";
                        EXPECT_EQ(session.current(IDC_RED_SLIDER), -10);
                        session.ok();
                      }),
            IDOK);
  EXPECT_EQ(a.caBrightness, 1);
  EXPECT_EQ(a.caRedGamma, 14500);
  // Contrast was -30; the Default value 0 is what OK hands back.
  EXPECT_EQ(a.caContrast, 0);
  EXPECT_EQ(a.caGreenGamma, 10000);
}

TEST_F(ColourDialogs, TextsComeInTheSettingsLanguage) {
  // Under the German index, each text is expected as the test string for its resource number. This
  // shows which string each control loads; the grey dialog shares caption 3095 and contrast name
  // 3087 with the colour dialog.
  devMode_->LanguageIndex = dialog_test::kGerman;
  CColourDialog colour(nullptr);
  EXPECT_EQ(RunAsPage(colour,
                      [&](DialogSession& session) {
                        EXPECT_EQ(utf8(session.caption()), "de 3095");
                        const std::pair<int, const char*> texts[] = {{IDC_BRIGHTNESS_NAME, "de 3085"},
                                                                     {IDC_CONTRAST_NAME, "de 3087"},
                                                                     {IDC_SATURATION_NAME, "de 3088"},
                                                                     {IDC_RED_NAME, "de 3089"},
                                                                     {IDC_GREEN_NAME, "de 3090"},
                                                                     {IDC_BLUE_NAME, "de 3091"},
                                                                     {IDCANCEL, "de 3100"},
                                                                     {IDOK, "de 4001"},
                                                                     {IDC_COLOUR_DEFAULT, "de 3074"}};
                        for (const auto& [id, text] : texts) EXPECT_EQ(utf8(session.text(id)), text) << id;
                        session.cancel();
                      }),
            IDCANCEL);
  CGreyDialog grey(nullptr);
  EXPECT_EQ(RunAsPage(grey,
                      [&](DialogSession& session) {
                        EXPECT_EQ(utf8(session.caption()), "de 3095");
                        EXPECT_EQ(utf8(session.text(IDC_CONTRAST_NAME)), "de 3087");
                        session.cancel();
                      }),
            IDCANCEL);
}

TEST_F(ColourDialogs, EnglishTextsOfTheGreyDialog) {
  CGreyDialog grey(nullptr);
  EXPECT_EQ(RunAsPage(grey,
                      [&](DialogSession& session) {
                        EXPECT_EQ(utf8(session.caption()), "Colour");
                        EXPECT_EQ(utf8(session.text(IDC_BRIGHTNESS_NAME)), "Brightness");
                        EXPECT_EQ(utf8(session.text(IDC_CONTRAST_NAME)), "Contrast");
                        EXPECT_EQ(utf8(session.text(IDC_COLOUR_DEFAULT)), "Default");
                        session.cancel();
                      }),
            IDCANCEL);
}

// Each control is mapped to its help topic, and an empty topic means the control opens no help: OK
// in the colour dialog and the brightness value label in the grey one. The factory builds a fresh
// dialog each time it is called.
TEST_F(ColourDialogs, HelpRowsOpenTheirTopics) {
  const dialog_test::HelpRow colourRows[] = {
      {IDC_BRIGHTNESS_SLIDER, u"M026393"}, {IDC_CONTRAST_SLIDER, u"M026393"}, {IDC_SATURATION_SLIDER, u"M026393"},
      {IDC_RED_SLIDER, u"M026394"},        {IDC_GREEN_SLIDER, u"M026394"},    {IDC_BLUE_SLIDER, u"M026394"},
      {IDC_COLOUR_DEFAULT, u"M028595"},    {IDOK, u""},
  };
  ExpectHelpRows(colourRows, [&](winplat::ui::DialogScript script) {
    CColourDialog dialog(nullptr);
    return RunAsPage(dialog, std::move(script));
  });
  const dialog_test::HelpRow greyRows[] = {
      {IDC_BRIGHTNESS_SLIDER, u"M026393"},
      {IDC_CONTRAST_SLIDER, u"M026393"},
      {IDC_COLOUR_DEFAULT, u"M028595"},
      {IDC_BRIGHTNESS_VALUE, u""},
  };
  ExpectHelpRows(greyRows, [&](winplat::ui::DialogScript script) {
    CGreyDialog dialog(nullptr);
    return RunAsPage(dialog, std::move(script));
  });
}

}  // namespace
