// Text: where the driver receives the glyphs for the alignments, the caller's advances and the current
// position, and the extents the application measures with.

#include <regex>

#include "gdi/dc/tests/dc_test_support.h"

namespace dc_test {
namespace {

// Reads glyph positions from the driver's DrvTextOut log lines, so the tests see where the engine
// placed each glyph.
class TextTest : public DcTest {
 protected:
  // A document DC with an open page and a DejaVu Sans font; a negative height asks for the em in
  // logical units.
  HDC text_dc(int height) {
    HDC dc = page_dc();
    SelectObject(dc, CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans"));
    return dc;
  }
  // The glyph positions of each DrvTextOut, in order.
  std::vector<std::vector<POINT>> glyphs() const {
    std::vector<std::vector<POINT>> calls;
    // Each glyph logs as " n@x,y"; only x and y are captured, so " 36@50,200" gives (50,200).
    const std::regex position(R"( \d+@(-?\d+),(-?\d+))");
    for (const std::string& line : gdi_lines("DrvTextOut")) {
      calls.emplace_back();
      for (auto it = std::sregex_iterator(line.begin(), line.end(), position); it != std::sregex_iterator(); ++it)
        calls.back().push_back(POINT{std::stoi((*it)[1]), std::stoi((*it)[2])});
    }
    return calls;
  }
  static SIZE extent(HDC dc, std::u16string_view text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size));
    return size;
  }
};

TEST_F(TextTest, GlyphsStandWhereTheAlignmentPutsTheReferencePoint) {
  HDC dc = text_dc(-100);
  const SIZE a = extent(dc, u"A");
  const SIZE ab = extent(dc, u"AB");
  ASSERT_GT(a.cx, 20);
  ASSERT_GT(ab.cx, a.cx);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  ASSERT_TRUE(TextOutW(dc, 50, 200, u"AB", 2));
  SetTextAlign(dc, TA_BASELINE | TA_RIGHT);
  ASSERT_TRUE(TextOutW(dc, 500, 200, u"AB", 2));
  SetTextAlign(dc, TA_BASELINE | TA_CENTER);
  ASSERT_TRUE(TextOutW(dc, 500, 200, u"AB", 2));
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  ASSERT_TRUE(TextOutW(dc, 50, 200, u"AB", 2));
  SetTextAlign(dc, TA_BOTTOM | TA_LEFT);
  ASSERT_TRUE(TextOutW(dc, 50, 200, u"AB", 2));
  const auto calls = glyphs();
  ASSERT_EQ(calls.size(), 5u);
  for (const auto& call : calls) ASSERT_EQ(call.size(), 2u);
  EXPECT_EQ(calls[0][0].x, 50);
  EXPECT_EQ(calls[0][0].y, 200);
  EXPECT_EQ(calls[0][1].x, 50 + a.cx);
  // Right alignment starts the run one full extent left of x; centre alignment starts it half an
  // extent left. With ab.cx=130, the centre run would start at 435.
  EXPECT_EQ(calls[1][0].x, 500 - ab.cx);
  EXPECT_EQ(calls[2][0].x, 500 - ab.cx / 2);
  // Top alignment puts the base line an ascent below, bottom alignment a descent above.
  const LONG ascent = calls[3][0].y - 200, descent = 200 - calls[4][0].y;
  EXPECT_GT(ascent, 60);
  EXPECT_GT(descent, 10);
  // The two offsets add up to the cell height that the extent reports, within rounding.
  EXPECT_NEAR(ascent + descent, ab.cy, 1);
}

TEST_F(TextTest, TheCallersAdvancesPlaceTheGlyphs) {
  HDC dc = text_dc(-50);
  SetTextAlign(dc, TA_BASELINE);
  const INT advances[] = {30, 40, 50};
  // Advances take the place of the font's: the glyphs start at 10, then 10+30=40, then 40+40=80.
  ASSERT_TRUE(ExtTextOutW(dc, 10, 100, 0, nullptr, u"ABC", 3, advances));
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  // Doubling the viewport extent scales both the reference point and the advances: x 20, 80, 160
  // and y 200.
  SetViewportExtEx(dc, 2, 2, nullptr);
  ASSERT_TRUE(ExtTextOutW(dc, 10, 100, 0, nullptr, u"ABC", 3, advances));
  const auto calls = glyphs();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].at(1).x, 40);
  EXPECT_EQ(calls[0].at(2).x, 80);
  EXPECT_EQ(calls[1].at(0).x, 20);
  EXPECT_EQ(calls[1].at(0).y, 200);
  EXPECT_EQ(calls[1].at(2).x, 160);
}

TEST_F(TextTest, UpdateCpWritesAtTheCurrentPositionAndAdvancesIt) {
  HDC dc = text_dc(-60);
  const SIZE ab = extent(dc, u"AB");
  SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
  MoveToEx(dc, 10, 100, nullptr);
  // With TA_UPDATECP the given point 999,999 is ignored: the text starts at the current position,
  // which then moves right by the extent.
  ASSERT_TRUE(TextOutW(dc, 999, 999, u"AB", 2));
  POINT position{};
  MoveToEx(dc, 0, 0, &position);
  EXPECT_EQ(position.x, 10 + ab.cx);
  EXPECT_EQ(position.y, 100);
  EXPECT_EQ(glyphs().at(0).at(0).x, 10);
}

TEST_F(TextTest, FontHeightsAreLogicalUnits) {
  HDC dc = text_dc(-600);
  const SIZE device = extent(dc, u"Wide text");
  // MM_LOMETRIC extents come back in tenths of a millimetre, so both sizes must come out the same
  // physical inch.
  SetMapMode(dc, MM_LOMETRIC);
  SelectObject(dc, CreateFontW(-254, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans"));
  const SIZE metric = extent(dc, u"Wide text");
  // 254 tenths of a millimetre are the same inch as 600 device pixels.
  EXPECT_NEAR(metric.cx, device.cx * 254.0 / 600, 1);
  EXPECT_NEAR(metric.cy, device.cy * 254.0 / 600, 1);
}

TEST_F(TextTest, TextOutsideTheClipOrWithGlyphIndicesIsNotSent) {
  HDC dc = text_dc(-40);
  IntersectClipRect(dc, 0, 0, 10, 10);
  // Text fully outside the clip succeeds but sends nothing to the driver.
  EXPECT_TRUE(TextOutW(dc, 500, 500, u"far", 3));
  EXPECT_TRUE(glyphs().empty());
  SetLastError(0);
  const WCHAR indices[] = {36, 37};
  // Glyph-index output is refused with ERROR_NOT_SUPPORTED, and a null string with a count fails.
  EXPECT_FALSE(ExtTextOutW(dc, 0, 0, ETO_GLYPH_INDEX, nullptr, indices, 2, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_FALSE(TextOutW(dc, 0, 0, nullptr, 2));
}

}  // namespace
}  // namespace dc_test
