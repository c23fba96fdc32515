// Banding: the engine records a banding surface's page and plays it once per band at the page's end, with
// band-relative coordinates, clips cut to the band and page-relative brush origins. The fixture driver
// hooks the calls and logs what each band receives.

#include <string>

#include "base/winerror.h"
#include "gdi/banding/page_recording.h"
#include "gdi/banding/tests/banding_fixture.h"

namespace banding_test {
namespace {

std::string lines(std::initializer_list<std::string> items) {
  std::string text;
  for (const auto& item : items) text += item + "\n";
  return text;
}

TEST_F(BandingTest, EachBandDownThePageGetsTheCallsThatReachItMovedOntoTheBand) {
  set("hooks", HOOK_FILLPATH | HOOK_PAINT);
  set("punt", 0);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());
  auto path = polygon({{2, 3}, {10, 3}, {10, 12}, {2, 12}});
  auto clip = region({{0, 2, 12, 9}, {6, 9, 18, 14}});
  auto blue = solid(0x0000FF);
  POINTL origin{3, 4};
  EXPECT_TRUE(device.fill_path(*path, *clip, *blue, &origin, kCopyPen, FP_ALTERNATEMODE));
  auto page = trivial(24, 20);
  auto green = solid(0x00FF00);
  EXPECT_TRUE(device.paint(*page, *green, nullptr, kCopyPen));
  EXPECT_EQ(log(), "DrvStartPage\n");  // nothing reaches the driver before the page ends
  ASSERT_TRUE(device.send_page());
  const std::string paint = "DrvPaint org=none clip dc=0 0,0,24,5 brush 00ff00";
  EXPECT_EQ(
      log(),
      lines({"DrvStartPage", "DrvStartBanding 0,0",
             "DrvFillPath org=3,4 path 2,3 10,3 10,12 2,12 clip dc=1 0,2,12,5 brush 0000ff", paint, "DrvNextBand 0,5",
             "DrvFillPath org=3,4 path 2,-2 10,-2 10,7 2,7 clip dc=3 0,0,12,4 6,4,18,5 brush 0000ff", paint,
             "DrvNextBand 0,10", "DrvFillPath org=3,4 path 2,-7 10,-7 10,2 2,2 clip dc=1 6,0,18,4 brush 0000ff", paint,
             "DrvNextBand 0,15", paint, "DrvNextBand -1,-1", "DrvSendPage"}));
}

TEST_F(BandingTest, BandsAcrossFromTheRightEdgeReachNegativeOriginsAndKeepCopiesOfTheSource) {
  set("hooks", HOOK_PAINT | HOOK_BITBLT);
  set("punt", 0);
  set("across", 1);
  set("reverse", 1);
  set("band", 10);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());
  auto page = trivial(24, 20);
  auto red = solid(0xFF0000);
  POINTL brush_origin{1, 1};
  EXPECT_TRUE(device.paint(*page, *red, &brush_origin, kCopyPen));
  std::vector<ULONG> colors(16, 0xFFFFFF);
  colors[0] = 0x112233;
  HSURF source = bitmap(4, 4, colors);
  SURFOBJ* so = EngLockSurface(source);
  RECTL target{1, 2, 5, 6};
  POINTL source_point{0, 0};
  EXPECT_TRUE(device.bit_blt(so, nullptr, *page, nullptr, &target, &source_point, nullptr, nullptr, nullptr, 0xCCCC));
  EngUnlockSurface(so);
  EngDeleteSurface(source);  // the recording keeps its own copy
  ASSERT_TRUE(device.send_page());
  const std::string whole = "DrvPaint org=1,1 clip dc=0 0,0,10,20 brush ff0000";
  EXPECT_EQ(log(), lines({"DrvStartPage", "DrvStartBanding 14,0", whole, "DrvNextBand 4,0", whole,
                          "DrvBitBlt target=-3,2,1,6 source=0,0 org=none source 4x4 first=112233 clip dc=0 "
                          "0,0,10,20 brush none",
                          "DrvNextBand -6,0", "DrvPaint org=1,1 clip dc=1 6,0,10,20 brush ff0000",
                          "DrvBitBlt target=7,2,11,6 source=0,0 org=none source 4x4 first=112233 clip dc=1 "
                          "6,0,10,20 brush none",
                          "DrvNextBand -1,-1", "DrvSendPage"}));
}

TEST_F(BandingTest, RecordedCallsOutliveTheCallersPathsClipsBrushesStylesTextsAndFonts) {
  set("hooks", HOOK_STROKEPATH | HOOK_TEXTOUT);
  set("punt", 0);
  set("band", 8);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());

  winplat::gdi::PathBuilder builder;
  builder.move_to({2 * 16, 2 * 16});
  builder.line_to({20 * 16, 18 * 16});
  auto path = builder.finish();
  auto clip = trivial(24, 20);
  auto black = solid(0x000000);
  FLOAT_LONG style[2];
  style[0].l = 3;
  style[1].l = 2;
  LINEATTRS line{};
  line.fl = LA_STYLED;
  line.elWidth.l = 1;
  line.cstyle = 2;
  line.pstyle = style;
  EXPECT_TRUE(device.stroke_path(*path, *clip, nullptr, *black, nullptr, line, kCopyPen));

  std::string error;
  auto font = winplat::gdi::open_font({u"DejaVu Sans", 12, 400, false, 600}, &error);
  ASSERT_NE(font, nullptr) << error;
  auto text = winplat::gdi::make_text(*font, u"Hi", POINTL{4, 12});
  const auto positions = text->positions;
  const RECTL background = text->obj.rclBkGround;
  const GLYPHDATA* first = winplat::gdi::glyph_data(*font, FO_GLYPHBITS, positions[0].hg);
  ASSERT_NE(first, nullptr);
  const SIZEL glyph = first->gdf.pgb->sizlBitmap;
  RECTL extra[] = {{4, 13, 10, 14}, {0, 0, 0, 0}};
  RECTL opaque_rect{3, 2, 12, 14};
  auto white = solid(0xFFFFFF);
  EXPECT_TRUE(device.text_out(*text, *clip, extra, &opaque_rect, *black, white.get(), nullptr, kCopyPen));

  // Everything the calls were handed changes or goes before the page ends.
  style[0].l = style[1].l = 99;
  path.reset();
  winplat::gdi::set_region(*clip, {{0, 0, 1, 1}});
  black.reset();
  white.reset();
  text.reset();
  font.reset();
  extra[0] = {0, 0, 0, 0};

  ASSERT_TRUE(device.send_page());
  std::string expected = "DrvStartPage\nDrvStartBanding 0,0\n";
  for (LONG y : {0, 8, 16}) {
    const auto at = [&](LONG a, LONG b) { return std::to_string(a) + "," + std::to_string(b - y); };
    // The last band reaches past the page's bottom: its clip keeps to the page.
    const std::string band_clip = y == 16 ? " clip dc=1 0,0,24,4" : " clip dc=0 0,0,24,8";
    expected += "DrvStrokePath org=none styles=2 path " + at(2, 2) + " " + at(20, 18) + band_clip + " brush 000000\n";
    expected += "DrvTextOut org=none background=" + at(background.left, background.top) + "," +
                at(background.right, background.bottom) + " opaque=" + at(3, 2) + "," + at(12, 14) +
                " extra=" + at(4, 13) + "," + at(10, 14) + "; glyphs " + at(positions[0].ptl.x, positions[0].ptl.y) +
                " " + at(positions[1].ptl.x, positions[1].ptl.y) + " first=" + std::to_string(glyph.cx) + "x" +
                std::to_string(glyph.cy) + band_clip + "\n";
    expected += y == 16 ? "DrvNextBand -1,-1\n" : "DrvNextBand 0," + std::to_string(y + 8) + "\n";
  }
  EXPECT_EQ(log(), expected + "DrvSendPage\n");
}

TEST_F(BandingTest, APatternBrushIsRealizedOnceForAllBandsFromItsOwnCopyOfThePattern) {
  set("hooks", HOOK_PAINT);
  set("punt", 0);
  set("band", 10);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());
  HSURF pattern = bitmap(2, 3, std::vector<ULONG>(6, 0x0000FF));
  Brush brush;
  brush.obj.iSolidColor = 0xFFFFFFFF;
  brush.pattern = pattern;
  auto page = trivial(24, 20);
  EXPECT_TRUE(device.paint(*page, brush, nullptr, kCopyPen));
  EngDeleteSurface(pattern);
  ASSERT_TRUE(device.send_page());
  const std::string paint = "DrvPaint org=none clip dc=0 0,0,24,10 brush pattern realized";
  EXPECT_EQ(log(), lines({"DrvStartPage", "DrvStartBanding 0,0", "DrvRealizeBrush pattern=2x3", paint,
                          "DrvNextBand 0,10", paint, "DrvNextBand -1,-1", "DrvSendPage"}));
}

TEST_F(BandingTest, ADriverThatNeverEndsItsBandsStopsWithAnError) {
  set("never_end", 1);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());
  SetLastError(0);
  EXPECT_FALSE(device.send_page());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  const std::string text = log();
  EXPECT_EQ(text.find("DrvSendPage"), std::string::npos);
  std::size_t bands = 0;
  for (std::size_t at = text.find("DrvNextBand"); at != std::string::npos; at = text.find("DrvNextBand", at + 1))
    ++bands;
  EXPECT_EQ(bands, device.band_limit());
  EXPECT_EQ(device.band_limit(), 2u * 24 + 16);
}

TEST_F(BandingTest, ARefusedStartOfBandingFailsThePage) {
  set("fail_start", 1);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());
  EXPECT_FALSE(device.send_page());
  EXPECT_EQ(log(), "DrvStartPage\n");
}

TEST_F(BandingTest, ADriverWithoutBandEntriesCannotSendABandingPage) {
  set("no_band_entries", 1);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());
  SetLastError(0);
  EXPECT_FALSE(device.send_page());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(log(), "DrvStartPage\n");
}

TEST_F(BandingTest, ASourceThatIsNotAnEngineBitmapCannotBeRecorded) {
  set("hooks", HOOK_BITBLT);
  set("punt", 0);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());
  HSURF foreign = EngCreateDeviceSurface(nullptr, SIZEL{4, 4}, BMF_24BPP);
  SURFOBJ* so = EngLockSurface(foreign);
  auto page = trivial(24, 20);
  RECTL target{0, 0, 4, 4};
  POINTL source_point{0, 0};
  SetLastError(0);
  EXPECT_FALSE(device.bit_blt(so, nullptr, *page, nullptr, &target, &source_point, nullptr, nullptr, nullptr, 0xCCCC));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EngUnlockSurface(so);
  EngDeleteSurface(foreign);
  ASSERT_TRUE(device.send_page());
  EXPECT_EQ(log().find("DrvBitBlt"), std::string::npos);
}

TEST_F(BandingTest, WithoutBandingCallsReachTheDriverAtOnceAndAKeptPageHoldsThem) {
  set("banding", 0);
  set("hooks", HOOK_FILLPATH);
  set("punt", 0);
  Device& device = new_device();
  device.keep_pages(true);
  ASSERT_TRUE(device.start_page());
  auto path = polygon({{2, 3}, {10, 3}, {10, 12}});
  auto clip = region({{0, 2, 12, 9}});
  auto blue = solid(0x0000FF);
  EXPECT_TRUE(device.fill_path(*path, *clip, *blue, nullptr, kCopyPen, FP_ALTERNATEMODE));
  EXPECT_EQ(log(), "DrvStartPage\nDrvFillPath org=none path 2,3 10,3 10,12 clip dc=1 0,2,12,9 brush 0000ff\n");
  ASSERT_TRUE(device.send_page());
  EXPECT_EQ(log().find("DrvStartBanding"), std::string::npos);
  auto kept = device.last_page();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->calls(), 1u);
  EXPECT_EQ(kept->page_size().cx, 24);
  EXPECT_EQ(kept->page_size().cy, 20);
}

TEST_F(BandingTest, AnAbortedJobSendsItsPageWithoutBands) {
  set("hooks", HOOK_PAINT);
  Device& device = new_device();
  ASSERT_TRUE(device.start_page());
  auto page = trivial(24, 20);
  auto red = solid(0xFF0000);
  EXPECT_TRUE(device.paint(*page, *red, nullptr, kCopyPen));
  device.abort();
  EXPECT_TRUE(device.send_page());
  EXPECT_EQ(log(), "DrvStartPage\nDrvSendPage\n");
}

}  // namespace
}  // namespace banding_test
