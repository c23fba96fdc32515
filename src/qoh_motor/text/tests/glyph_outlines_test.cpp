// Outline text: each glyph's FreeType outline drawn as HP-GL/2 at its position, stroked or filled, glyph by
// glyph per clip rectangle with input windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline_geometry.h"
#include "text_device.h"

namespace {

using motor_testing::DecodePrintData;
using motor_testing::PrintData;
using text_testing::AllNear;
using text_testing::ClipRegion;
using text_testing::DevicePoint;
using text_testing::Font;
using text_testing::FreeTypeReference;
using text_testing::kBlack;
using text_testing::OpenFont;
using text_testing::OutlinePoints;
using text_testing::Text;

constexpr LONG kOutlineFontPixels = 120;

class GlyphOutlineTest : public text_testing::TextDeviceTest {
 protected:
  void SetUp() override {
    TextDeviceTest::SetUp();
    font_ = OpenFont(kOutlineFontPixels);
    ASSERT_NE(font_, nullptr);
    reference_ = std::make_unique<FreeTypeReference>(*font_, kOutlineFontPixels);
    FillOutlines(false);
  }
  std::unique_ptr<Text> MakeText(std::u16string_view characters, POINTL origin) {
    return winplat::gdi::make_text(*font_, characters, origin);
  }
  // FreeType's outlines of the string's glyphs, each at the given position.
  OutlinePoints Expected(const Text& text, const std::vector<POINTL>& positions) {
    OutlinePoints expected;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      text_testing::AddGlyphOutline(
          reference_->face(), static_cast<FT_UInt>(text.positions[i].hg),
          DevicePoint{static_cast<double>(positions[i].x), static_cast<double>(positions[i].y)}, &expected);
    }
    return expected;
  }
  static std::vector<POINTL> OwnPositions(const Text& text) {
    std::vector<POINTL> positions;
    for (const GLYPHPOS& p : text.positions) positions.push_back(p.ptl);
    return positions;
  }
  // The drawing matches FreeType's outlines both ways, within the rounding to device pixels.
  static void ExpectSameOutlines(const OutlinePoints& drawn, const OutlinePoints& expected) {
    ASSERT_FALSE(expected.vertices.empty());
    DevicePoint stray;
    EXPECT_TRUE(AllNear(expected.vertices, drawn.vertices, 1.0, &stray)) << "not drawn: " << stray.x << "," << stray.y;
    EXPECT_TRUE(AllNear(drawn.vertices, expected.vertices, 1.0, &stray))
        << "not in the glyph: " << stray.x << "," << stray.y;
    EXPECT_TRUE(AllNear(expected.controls, drawn.controls, 1.0, &stray))
        << "control missing: " << stray.x << "," << stray.y;
    EXPECT_TRUE(AllNear(drawn.controls, expected.controls, 1.0, &stray))
        << "stray control: " << stray.x << "," << stray.y;
  }
  static std::size_t CountOf(const PrintData& data, const char* mnemonic) { return data.Commands(mnemonic).size(); }

  std::unique_ptr<Font> font_;
  std::unique_ptr<FreeTypeReference> reference_;
};

TEST_F(GlyphOutlineTest, StrokedOutlinesAreFreeTypesGlyphsAtTheirPositions) {
  auto text = MakeText(u"Ag&", POINTL{300, 400});
  ASSERT_TRUE(Draw(*text, nullptr, kBlack));
  const PrintData data = TakeText();
  EXPECT_EQ(CountOf(data, "PM"), 0u);
  EXPECT_EQ(CountOf(data, "IW"), 0u);  // no clip, no window
  ExpectSameOutlines(text_testing::DrawnPoints(data), Expected(*text, OwnPositions(*text)));
}

TEST_F(GlyphOutlineTest, FilledOutlinesArePolygonsOnePerGlyph) {
  FillOutlines(true);
  auto text = MakeText(u"Ag", POINTL{300, 400});
  ASSERT_TRUE(Draw(*text, nullptr, kBlack));
  const PrintData data = TakeText();
  EXPECT_EQ(CountOf(data, "FP"), 2u);
  EXPECT_GE(CountOf(data, "PM"), 4u);  // PM0 and PM2 for each glyph at least
}

TEST_F(GlyphOutlineTest, AFillThePathWriterDeclinesIsStrokedInstead) {
  FillOutlines(true);
  pdev()->Definition->MaxSubPolygons = 0;  // every glyph is over the plotter's polygon limits
  auto text = MakeText(u"Ag", POINTL{300, 400});
  ASSERT_TRUE(Draw(*text, nullptr, kBlack));
  const PrintData data = TakeText();
  EXPECT_EQ(CountOf(data, "PM"), 0u);
  EXPECT_EQ(CountOf(data, "FP"), 0u);
  ExpectSameOutlines(text_testing::DrawnPoints(data), Expected(*text, OwnPositions(*text)));
}

TEST_F(GlyphOutlineTest, StrokeFontsAreStrokedEvenWhenOutlinesAreFilled) {
  FillOutlines(true);
  text_testing::Metrics(*font_).flInfo |= FM_INFO_RETURNS_STROKES;
  auto text = MakeText(u"A", POINTL{300, 400});
  ASSERT_TRUE(Draw(*text, nullptr, kBlack));
  const PrintData data = TakeText();
  EXPECT_EQ(CountOf(data, "PM"), 0u);
  EXPECT_FALSE(data.polylines.empty());
}

// Fixed-pitch strings step from the first glyph's position whatever the glyphs' own positions say.
TEST_F(GlyphOutlineTest, FixedPitchGlyphsStepFromTheFirstPosition) {
  constexpr LONG kX = 400, kY = 500, kIncrement = 60;
  struct Case {
    const char* name;
    FLONG accel;
    std::vector<RECTL> clip;  // empty: none
    bool enumerated;          // positions from the engine instead of the string
    std::vector<POINTL> drawn_at;
  };
  const Case cases[] = {
      {"horizontal", SO_HORIZONTAL, {}, false, {{kX, kY}, {kX + 60, kY}, {kX + 120, kY}}},
      {"enumerated", SO_HORIZONTAL, {}, true, {{kX, kY}, {kX + 60, kY}, {kX + 120, kY}}},
      {"reversed", SO_HORIZONTAL | SO_REVERSED, {}, false, {{kX, kY}, {kX - 60, kY}, {kX - 120, kY}}},
      {"vertical", SO_VERTICAL, {}, false, {{kX, kY}, {kX, kY + 60}, {kX, kY + 120}}},
      {"first two clipped away", SO_HORIZONTAL, {{kX + 110, kY - 200, kX + 400, kY + 100}}, false, {{kX + 120, kY}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto text = MakeText(u"lll", POINTL{kX, kY});
    // Their own positions all lie on the first: only the step spreads them.
    for (GLYPHPOS& p : text->positions) p.ptl = POINTL{kX, kY};
    text->obj.rclBkGround = RECTL{kX - 400, kY - 400, kX + 400, kY + 400};
    text->obj.ulCharInc = kIncrement;
    text->obj.flAccel = c.accel;
    if (c.enumerated) text->obj.pgp = nullptr;
    std::unique_ptr<ClipRegion> clip = c.clip.empty() ? nullptr : std::make_unique<ClipRegion>(c.clip);
    ASSERT_TRUE(Draw(*text, clip ? clip->obj() : nullptr, kBlack));
    const PrintData data = TakeText();
    // 'l' is one closed contour: one polyline per glyph drawn.
    ASSERT_EQ(data.polylines.size(), c.drawn_at.size());
    OutlinePoints expected;
    for (const POINTL& at : c.drawn_at) {
      text_testing::AddGlyphOutline(reference_->face(), static_cast<FT_UInt>(text->positions[0].hg),
                                    DevicePoint{static_cast<double>(at.x), static_cast<double>(at.y)}, &expected);
    }
    ExpectSameOutlines(text_testing::DrawnPoints(data), expected);
  }
}

// The window in force at each point drawn: the left edge of the last "IW" with a rectangle before it.
std::vector<std::pair<std::int64_t, motor_testing::HpglPoint>> DrawnInWindows(const PrintData& data) {
  std::vector<std::pair<std::int64_t, motor_testing::HpglPoint>> drawn;
  std::int64_t window_left = -1;
  for (const auto& command : data.hpgl) {
    if (command.mnemonic == "IW")
      window_left = command.numbers.empty() ? -1 : static_cast<std::int64_t>(command.numbers[0]);
    if (command.mnemonic != "PE") continue;
    for (const auto& point : command.points) {
      if (!point.pen_up) drawn.emplace_back(window_left, point.position);
    }
  }
  return drawn;
}

TEST_F(GlyphOutlineTest, AComplexClipDrawsTheStringOncePerRectangleInItsOwnWindow) {
  auto text = MakeText(u"lll", POINTL{400, 500});
  std::vector<RECTL> rectangles;
  for (const GLYPHPOS& p : text->positions) rectangles.push_back(RECTL{p.ptl.x, 350, p.ptl.x + 25, 540});
  ASSERT_LT(rectangles[0].right, rectangles[1].left);  // three separate rectangles
  ClipRegion clip(rectangles);
  ASSERT_EQ(clip.obj()->iDComplexity, DC_COMPLEX);
  ASSERT_TRUE(Draw(*text, clip.obj(), kBlack));
  const PrintData data = TakeText();

  // Each rectangle's window in turn (sent again when the pixel placement changes), then the reset.
  std::vector<std::int64_t> window_lefts;
  for (const auto* window : data.Commands("IW")) {
    if (window->numbers.empty()) {
      window_lefts.push_back(-1);
      continue;
    }
    EXPECT_EQ(window->numbers.size(), 4u);
    if (window_lefts.empty() || window_lefts.back() != window->numbers[0]) {
      window_lefts.push_back(static_cast<std::int64_t>(window->numbers[0]));
    }
  }
  EXPECT_EQ(window_lefts, (std::vector<std::int64_t>{rectangles[0].left, rectangles[1].left, rectangles[2].left, -1}));

  // Only the glyph that lies in a rectangle is drawn in its window.
  std::vector<int> drawn_per_rectangle(3, 0);
  for (const auto& [window_left, point] : DrawnInWindows(data)) {
    std::size_t k = 0;
    while (k < 3 && rectangles[k].left != window_left) ++k;
    ASSERT_LT(k, 3u) << "drawn outside the windows";
    EXPECT_GE(point.x, rectangles[k].left);
    EXPECT_LE(point.x, rectangles[k].right);
    ++drawn_per_rectangle[k];
  }
  for (int drawn : drawn_per_rectangle) EXPECT_GT(drawn, 0);
}

TEST_F(GlyphOutlineTest, ARectangularClipIsTheWindowOfTheWholeString) {
  auto text = MakeText(u"Ag", POINTL{300, 400});
  ClipRegion clip({RECTL{250, 250, 700, 450}});
  ASSERT_EQ(clip.obj()->iDComplexity, DC_RECT);
  ASSERT_TRUE(Draw(*text, clip.obj(), kBlack));
  const PrintData data = TakeText();
  const auto windows = data.Commands("IW");
  ASSERT_GE(windows.size(), 2u);
  for (std::size_t k = 0; k + 1 < windows.size(); ++k) {
    ASSERT_EQ(windows[k]->numbers.size(), 4u);
    EXPECT_EQ(windows[k]->numbers[0], 250);
    EXPECT_EQ(windows[k]->numbers[3], 250);
  }
  EXPECT_TRUE(windows.back()->numbers.empty());
  for (const auto& [window_left, point] : DrawnInWindows(data)) EXPECT_EQ(window_left, 250);
  ExpectSameOutlines(text_testing::DrawnPoints(data), Expected(*text, OwnPositions(*text)));
}

TEST_F(GlyphOutlineTest, TheWindowHoldsWhenOutlinesFollowGlyphImages) {
  // Glyph images leave the printer in PCL; the outlines after them must still be drawn inside the window.
  auto small = OpenFont(40);
  ASSERT_NE(small, nullptr);
  MakeRasterFont(*small);
  auto images = winplat::gdi::make_text(*small, u"Ag", POINTL{300, 200});
  ASSERT_TRUE(Draw(*images, nullptr, kBlack));
  ASSERT_NE(pdev()->PalettePending, 0u);

  auto text = MakeText(u"Ag", POINTL{300, 400});
  ClipRegion clip({RECTL{250, 250, 700, 450}});
  ASSERT_TRUE(Draw(*text, clip.obj(), kBlack));
  const PrintData data = TakeText();
  const auto drawn = DrawnInWindows(data);
  ASSERT_FALSE(drawn.empty());
  for (const auto& [window_left, point] : drawn) EXPECT_EQ(window_left, 250) << point.x << "," << point.y;
}

TEST_F(GlyphOutlineTest, DeviceFontsAndMissingGlyphsAreNotDrawn) {
  auto text = MakeText(u"Ag", POINTL{300, 400});
  font_->obj.flFontType = FO_TYPE_DEVICE;
  EXPECT_FALSE(Draw(*text, nullptr, kBlack));
  font_->obj.flFontType = FO_TYPE_TRUETYPE;
  text->positions[1].hg = 0xFFFFFF;  // a glyph the font does not have
  EXPECT_FALSE(Draw(*text, nullptr, kBlack));
  // The glyph before it was drawn.
  const PrintData data = TakeText();
  EXPECT_FALSE(data.polylines.empty() && data.curves.empty());
}

TEST_F(GlyphOutlineTest, AnOutlineThatCannotBeStrokedEndsTheStringAsDrawn) {
  auto text = MakeText(u"Ag", POINTL{300, 400});
  pdev()->Definition->PFlags &= ~kPlotAllRops;
  // "Not pen AND destination" (0x05) cannot be stroked by merge control.
  EXPECT_TRUE(Draw(*text, nullptr, kBlack, 0x0202));
  const PrintData data = TakeText();
  EXPECT_TRUE(data.polylines.empty() && data.curves.empty());
}

TEST_F(GlyphOutlineTest, AFailedJobGetsNoMoreText) {
  auto text = MakeText(u"Ag", POINTL{300, 400});
  pdev()->Flags |= kJobFailed;
  const std::uint32_t waiting = pdev()->SpoolCount;
  Draw(*text, nullptr, kBlack);
  EXPECT_EQ(pdev()->SpoolCount, waiting);
  EXPECT_EQ(TakeOutput(), "");
}

}  // namespace
