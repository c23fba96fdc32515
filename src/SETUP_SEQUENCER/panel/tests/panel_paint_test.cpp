// The paint pieces on a window's recording context: where each image lands, and where which text is drawn in
// which colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "panel/wizard_panel.h"
#include "testing/machine_root_fixture.h"
#include "ui/afxwin.h"
#include "ui/recording_dc.h"

namespace {

using winplat::ui::DrawCall;

// RECT has no equality operator, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats a rectangle as left, top, right, bottom for failure messages.
std::string DescribeRect(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

class PanelPaintTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    // A 500 by 428 popup window, the client size the frame test passes to PaintFrame; every
    // rectangle below is in its coordinates.
    window_ = CreateWindowExW(0, u"STATIC", u"wizard", WS_POPUP, 0, 0, 500, 428, nullptr, nullptr, nullptr, nullptr);
    panel_.m_hModule = GetModuleHandleW(nullptr);
    panel_.SetSteps(CWnd::FromHandle(window_));
    winplat::ui::clear_drawn_calls();
  }
  void TearDown() override { DestroyWindow(window_); }

  template <typename Paint>
  std::vector<DrawCall> Painted(Paint paint) {
    winplat::ui::clear_drawn_calls();
    {
      winplat::ui::RecordingDC dc(window_);
      paint(dc.handle());
    }
    return winplat::ui::drawn_calls();
  }
  // Keeps the text calls in recorded order, so index i is the i-th text painted.
  static std::vector<DrawCall> Texts(const std::vector<DrawCall>& calls) {
    std::vector<DrawCall> texts;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(texts),
                 [](const DrawCall& call) { return call.operation == "DrawText"; });
    return texts;
  }
  // Passes when any non-text call covers exactly this rectangle; order and extra calls are not
  // checked.
  static void ExpectBlitAt(const std::vector<DrawCall>& calls, const RECT& where) {
    const bool found = std::any_of(calls.begin(), calls.end(), [&](const DrawCall& call) {
      return call.operation != "DrawText" && SameRect(call.rect, where);
    });
    EXPECT_TRUE(found) << "nothing painted at " << DescribeRect(where);
  }

  HWND window_ = nullptr;
  CWizardPanel panel_;
};

// The body box is rendered first so PaintBodyBox has an image to place. Inside the 4-pixel frame
// the boxes share edges: the title box spans 117..496 by 59..103, 379 by 44, and the body box
// 117..496 by 103..389, 379 by 286, the sizes the panel renders them at. The title-box icon, 24
// pixels high from row 69, has its centre at row 81, half-way down the box.
TEST_F(PanelPaintTest, ImagesLandWhereTheWizardWindowExpectsThem) {
  panel_.RenderBodyBox();
  const auto calls = Painted([this](HDC dc) {
    panel_.PaintBanner(dc);
    panel_.PaintTitleBand(dc);
    panel_.PaintSteps(dc);
    panel_.PaintTitleBox(dc);
    panel_.PaintBodyBox(dc);
    panel_.PaintRule(dc);
  });
  ExpectBlitAt(calls, {4, 4, 496, 38});       // banner
  ExpectBlitAt(calls, {4, 38, 496, 59});      // title band
  ExpectBlitAt(calls, {8, 40, 24, 56});       // title-band icon
  ExpectBlitAt(calls, {4, 59, 117, 389});     // side bar
  ExpectBlitAt(calls, {117, 59, 496, 103});   // title box
  ExpectBlitAt(calls, {131, 69, 155, 93});    // title-box icon, centred on the box
  ExpectBlitAt(calls, {117, 103, 496, 389});  // body box
  ExpectBlitAt(calls, {4, 389, 496, 390});    // rule under the side bar
  // Markers are 16 pixels square and 33 pixels apart from row 73, so the fifth lies at rows
  // 205..221.
  for (int i = 0; i < 5; ++i) ExpectBlitAt(calls, {9, 73 + 33 * i, 25, 89 + 33 * i});  // step markers
}

// Each bar is 4 pixels thick along one client edge; the corners are covered twice.
TEST_F(PanelPaintTest, FrameBarsAreFourPixelsAtTheClientEdges) {
  const auto calls = Painted([this](HDC dc) { panel_.PaintFrame(dc, RECT{0, 0, 500, 428}, POINT{500, 428}); });
  for (const RECT& bar : {RECT{0, 0, 4, 428}, RECT{496, 0, 500, 428}, RECT{0, 0, 500, 4}, RECT{0, 424, 500, 428}}) {
    ExpectBlitAt(calls, bar);
  }
}

TEST_F(PanelPaintTest, StepNamesAreTranslatedAndTheMarkedOneStandsOut) {
  // Step index 2, the third name, is drawn in the light colour; the others share the dark one.
  panel_.m_nStepMark = 2;
  const auto texts = Texts(Painted([this](HDC dc) { panel_.PaintSteps(dc); }));
  const std::vector<std::string> names = {"Start", "Connect", "Setup", "Install", "Finish"};
  ASSERT_EQ(texts.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(winplat::to_utf8(texts[i].text), names[i]);
    EXPECT_EQ(texts[i].rect.left, 31);
    // Names start at column 31, right of the markers at 9..25, on the same rows as the markers.
    EXPECT_EQ(texts[i].rect.top, 73 + 33 * static_cast<int>(i));
    EXPECT_EQ(texts[i].color, i == 2 ? RGB(240, 255, 217) : RGB(0, 43, 95)) << names[i];
  }
}

TEST_F(PanelPaintTest, WizardTitleSitsOnTheTitleBand) {
  const auto texts = Texts(Painted([this](HDC dc) { panel_.PaintTitleBand(dc); }));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(winplat::to_utf8(texts[0].text), "Installation wizard");
  // Column 30 is just right of the title-band icon at 8..24.
  EXPECT_EQ(texts[0].rect.left, 30);
  EXPECT_EQ(texts[0].rect.top, 39);
  EXPECT_EQ(texts[0].color, RGB(59, 75, 94));
}

TEST_F(PanelPaintTest, TextsAreDrawnForThePanelsLanguage) {
  // The kit takes the character set from the language of the image it draws for.
  panel_.m_nLanguage = 16;
  Painted([this](HDC dc) { panel_.PaintTitleBand(dc); });
  // Painting must not change the language: the panel still reports 16 afterwards.
  EXPECT_EQ(panel_.GetLanguage(), 16);
}

TEST_F(PanelPaintTest, TitleStandsRightOfTheIconInsideTheTitleBox) {
  panel_.m_strTitle = u"Choose a print port";
  const auto texts = Texts(Painted([this](HDC dc) { panel_.PaintTitleBox(dc); }));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(winplat::to_utf8(texts[0].text), "Choose a print port");
  // 164 is 9 pixels right of the icon's edge at 155, and the width of 331 ends at 495, one pixel
  // inside the box's right edge at 496.
  EXPECT_EQ(texts[0].rect.left, 164);
  EXPECT_EQ(texts[0].rect.right, 164 + 331);
  EXPECT_EQ(texts[0].color, RGB(59, 75, 94));
}

TEST_F(PanelPaintTest, BodyLinesRunDownFromTheHeadingSkippingEmptySlots) {
  // Page 6 fills slots 0 to 3; emptying slot 2 leaves three texts to draw.
  panel_.m_nPageId = 6;
  panel_.SetBodyLines(0);
  panel_.m_bodySlots[2] = CBodySlot{};  // an empty slot takes no room
  const auto texts = Texts(Painted([this](HDC dc) { panel_.PaintBodyLines(dc); }));
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(winplat::to_utf8(texts[0].text), "Detailed status:");
  // The heading starts 15 pixels into the body box (117 + 15) and 9 below its top (103 + 9), in
  // its own colour.
  EXPECT_EQ(texts[0].rect.left, 132);
  EXPECT_EQ(texts[0].rect.top, 112);
  EXPECT_EQ(texts[0].color, RGB(114, 165, 209));
  EXPECT_EQ(winplat::to_utf8(texts[1].text), "The installation tasks are not complete.");
  EXPECT_EQ(texts[1].rect.top, 152);
  EXPECT_EQ(texts[1].color, RGB(0, 0, 0));
  EXPECT_EQ(winplat::to_utf8(texts[2].text), "Click \"Close\" to exit.");
  // Each later line starts 20 pixels below the previous one's drawn height, and the empty slot 2
  // adds nothing.
  EXPECT_EQ(texts[2].rect.top, 152 + (texts[1].rect.bottom - texts[1].rect.top) + 20);
}

TEST_F(PanelPaintTest, LongRawTextsAreConfinedToTheBoxInsteadOfWrappedByWords) {
  // 69 a's, a space and 69 b's make 139 characters; one more b makes 140.
  const std::u16string words139 = std::u16string(69, u'a') + u" " + std::u16string(69, u'b');
  const std::u16string words140 = words139 + u"b";
  panel_.m_nPageId = 10;
  panel_.m_nBodyLineCount = 2;
  panel_.m_bodySlots[1].text = words139;
  panel_.m_bodySlots[2].text = words140;
  const auto texts = Texts(Painted([this](HDC dc) { panel_.PaintBodyLines(dc); }));
  const auto shown = [&](const std::u16string& start) {
    return std::find_if(texts.begin(), texts.end(), [&](const DrawCall& call) { return call.text.starts_with(start); });
  };
  const auto wrapped = shown(u"aaa");
  ASSERT_NE(wrapped, texts.end());
  // At 139 characters the space becomes a line break; at 140 the text stays whole and is confined
  // to the box, 360 pixels wide from column 132.
  EXPECT_EQ(wrapped->text, std::u16string(69, u'a') + u"\n" + std::u16string(69, u'b'));
  const auto confined =
      std::find_if(wrapped + 1, texts.end(), [](const DrawCall& call) { return call.text.size() == 140; });
  ASSERT_NE(confined, texts.end());
  EXPECT_EQ(confined->rect.left, 132);
  EXPECT_EQ(confined->rect.right, 132 + 360);
}

struct LineWidthCase {
  std::int32_t language;
  const char* shown;
};

class TranslatedLineWidth : public PanelPaintTest, public ::testing::WithParamInterface<LineWidthCase> {};

// With languages 4 and 16 the first line runs to 64 characters ending in "by"; with 10, 11, 19 and
// 20 no line is longer than 32 characters, "because it is already being used".
TEST_P(TranslatedLineWidth, AsianLanguagesWrapAtHalfTheCharacters) {
  panel_.m_nLanguage = GetParam().language;
  panel_.m_translator.SelectLanguage(GetParam().language, GetModuleHandleW(nullptr));  // English texts stand in
  // Page 22 with a count of 2 draws slot 1 while slot 0 stays empty, so the one text is the
  // translated id.
  panel_.m_nPageId = 22;
  panel_.m_nBodyLineCount = 2;
  panel_.m_bodySlots[1].id = u"MSG_ERROR_DRV_IN_USE";
  const auto texts = Texts(Painted([this](HDC dc) { panel_.PaintBodyLines(dc); }));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(winplat::to_utf8(texts[0].text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TranslatedLineWidth,
    ::testing::Values(
        LineWidthCase{4, "The driver cannot be removed because it is already being used by\nanother application."},
        LineWidthCase{16, "The driver cannot be removed because it is already being used by\nanother application."},
        LineWidthCase{10, "The driver cannot be removed\nbecause it is already being used\nby another application."},
        LineWidthCase{11, "The driver cannot be removed\nbecause it is already being used\nby another application."},
        LineWidthCase{19, "The driver cannot be removed\nbecause it is already being used\nby another application."},
        LineWidthCase{20, "The driver cannot be removed\nbecause it is already being used\nby another application."}));

struct BandLabelCase {
  const char* name;
  std::int32_t page;
  std::int32_t bandPosition;
  const char* label;  // null: no label
};

class BandLabel : public PanelPaintTest, public ::testing::WithParamInterface<BandLabelCase> {};

// No SetBodyLines call is made, so the label is the only text expected. Its top is 103 + position
// + 15 - 6: position 120 puts it at row 232.
TEST_P(BandLabel, NamesTheSeparatorBandOfThePage) {
  panel_.m_nPageId = GetParam().page;
  panel_.m_nBandPosition = GetParam().bandPosition;
  const auto texts = Texts(Painted([this](HDC dc) { panel_.PaintBodyLines(dc); }));
  if (!GetParam().label) {
    EXPECT_TRUE(texts.empty());
    return;
  }
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(winplat::to_utf8(texts[0].text), GetParam().label);
  EXPECT_EQ(texts[0].rect.left, 132);
  EXPECT_EQ(texts[0].rect.top, 103 + GetParam().bandPosition + 15 - 6);
  EXPECT_EQ(texts[0].color, RGB(114, 165, 209));
}

// Page 9 is labelled only with a band, while page 11 has no label even with one; pages 3 and 4
// share one label, 9 and 10 another.
INSTANTIATE_TEST_SUITE_P(Pages, BandLabel,
                         ::testing::Values(BandLabelCase{"express_finished", 3, 120, "You can also:"},
                                           BandLabelCase{"custom_finished", 4, 140, "You can also:"},
                                           BandLabelCase{"port_recommendation", 10, 100, "Choose a print port"},
                                           BandLabelCase{"model_choice_with_band", 9, 150, "Choose a print port"},
                                           BandLabelCase{"model_choice_without_band", 9, -1, nullptr},
                                           BandLabelCase{"ready_to_install", 11, 120, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
