// Raster pages through the band output as the engine drives it: page start, bands, page end; decoded with
// the PCL raster decoder and compared pixel by pixel with the page the application drew.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "raster/raster_output.h"
#include "raster_device.h"

namespace {

using raster_testing::Bytes;

// What the application drew: blue-green-red pixels and which of them were drawn at all.
struct PageImage {
  std::int32_t width, height;
  std::vector<std::uint8_t> bgr;
  std::vector<bool> drawn;

  PageImage(std::int32_t w, std::int32_t h)
      : width(w), height(h), bgr(static_cast<std::size_t>(w) * h * 3, 0xFF), drawn(static_cast<std::size_t>(w) * h) {}
  std::size_t index(std::int32_t x, std::int32_t y) const { return static_cast<std::size_t>(y) * width + x; }
  void Draw(std::int32_t x, std::int32_t y, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    const std::size_t i = index(x, y);
    bgr[3 * i] = b;
    bgr[3 * i + 1] = g;
    bgr[3 * i + 2] = r;
    drawn[i] = true;
  }
  void Fill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t b, std::uint8_t g,
            std::uint8_t r) {
    for (std::int32_t y = y0; y < y1; ++y) {
      for (std::int32_t x = x0; x < x1; ++x) Draw(x, y, b, g, r);
    }
  }
};

// Areas at fractions of the page: a solid block, a gradient across band edges, drawn white, noise, and a
// block reaching the last row.
PageImage SamplePage(std::int32_t width, std::int32_t height) {
  PageImage page(width, height);
  auto at = [](std::int32_t extent, int percent) { return extent * percent / 100; };
  page.Fill(at(width, 1), at(height, 2), at(width, 40), at(height, 13), 30, 60, 90);
  for (std::int32_t y = at(height, 27); y < at(height, 33); ++y) {
    for (std::int32_t x = at(width, 5); x < at(width, 95); ++x) {
      page.Draw(x, y, static_cast<std::uint8_t>(x * 255 / width), 128, static_cast<std::uint8_t>(y * 255 / height));
    }
  }
  page.Fill(0, at(height, 40), at(width, 30), at(height, 43), 0xFF, 0xFF, 0xFF);
  std::mt19937 random(11);
  for (std::int32_t y = at(height, 66); y < at(height, 68); ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      page.Draw(x, y, static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                static_cast<std::uint8_t>(random()));
    }
  }
  page.Fill(at(width, 90), at(height, 83), width, height, 0, 0, 255);
  return page;
}

enum class Turn { kNone, kLeftToRight, kRightToLeft };

struct PageKind {
  Turn turn;
  bool banded;
};

class BandOutputTest : public raster_testing::RasterDeviceTest {
 protected:
  void Start(bool colour) {
    motor_testing::DeviceOptions options;
    options.raster = true;
    options.colour = colour;
    StartDevice(options);
  }

  // Page extent as the engine sees it, the turn, and the budget that gives bands or the whole page.
  void Layout(std::int32_t width, std::int32_t height, Turn turn, bool banded) {
    FreeBandBuffer(pdev());
    pdev()->PageWidthPixels = width;
    pdev()->PageHeightPixels = height;
    pdev()->Layout.Turned = turn == Turn::kNone ? 0 : 1;
    pdev()->Layout.TurnMode = turn == Turn::kNone ? 0 : turn == Turn::kLeftToRight ? 1 : 2;
    pdev()->Definition->BandMemoryMegabytes = banded ? 1 : 1000;
    AllocateBandBuffer(pdev());
  }

  // The surface the engine draws a page of the layout on: one band, or the whole page.
  std::unique_ptr<raster_testing::EngineBitmap> Surface(const PageImage& page) {
    const bool turned = pdev()->Layout.Turned == 1;
    const std::int32_t band = pdev()->BandHeight;
    return std::make_unique<raster_testing::EngineBitmap>(pdev()->BandingOn && turned ? band : page.width,
                                                          pdev()->BandingOn && !turned ? band : page.height);
  }

  std::string Print(const PageImage& page) { return Print(page, *Surface(page)); }

  // The engine's part: band origins as DrvStartBanding and DrvNextBand give them, each band drawn from the
  // page and flushed; a band stamp moves only when something was drawn into it.
  std::string Print(const PageImage& page, raster_testing::EngineBitmap& bitmap) {
    PDEV* device = pdev();
    const bool turned = device->Layout.Turned == 1;
    const std::int32_t band = device->BandHeight;
    SURFOBJ* surface = bitmap.so();
    const LONG surface_width = surface->sizlBitmap.cx;
    const LONG surface_height = surface->sizlBitmap.cy;
    StartRasterPage(device, surface);
    auto draw_and_flush = [&](POINTL origin) {
      bool any = false;
      for (LONG y = 0; y < surface_height; ++y) {
        for (LONG x = 0; x < surface_width; ++x) {
          const std::int32_t px = x + origin.x, py = y + origin.y;
          if (px < 0 || py < 0 || px >= page.width || py >= page.height || !page.drawn[page.index(px, py)]) continue;
          const std::uint8_t* source = &page.bgr[3 * page.index(px, py)];
          std::copy(source, source + 3, bitmap.Pixel(x, y));
          any = true;
        }
      }
      if (any) ++surface->iUniq;
      FlushBand(device, origin, surface);
    };
    if (!device->BandingOn) {
      draw_and_flush({0, 0});
    } else if (!turned) {
      for (std::int32_t y = 0; y < page.height; y += band) draw_and_flush({0, y});
    } else if (device->Layout.TurnMode == 2) {
      for (std::int32_t x = page.width - band;; x -= band) {
        draw_and_flush({x, 0});
        if (x <= 0) break;
      }
    } else {
      for (std::int32_t x = 0; x < page.width; x += band) draw_and_flush({x, 0});
    }
    EndRasterPage(device);
    return TakeOutput();
  }

  // The page as the printer should print it: turned pages column by column.
  motor_testing::RgbImage Expected(const PageImage& page, Turn turn, bool colour) {
    motor_testing::RgbImage image;
    image.width = turn == Turn::kNone ? page.width : page.height;
    image.height = turn == Turn::kNone ? page.height : page.width;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::int32_t y = 0; y < image.height; ++y) {
      for (std::int32_t x = 0; x < image.width; ++x) {
        std::int32_t px = x, py = y;
        if (turn == Turn::kRightToLeft) px = page.width - 1 - y, py = x;
        if (turn == Turn::kLeftToRight) px = y, py = page.height - 1 - x;
        const std::uint8_t* bgr = &page.bgr[3 * page.index(px, py)];
        std::uint8_t* rgb = &image.pixels[3 * (static_cast<std::size_t>(y) * image.width + x)];
        if (colour) {
          rgb[0] = bgr[2], rgb[1] = bgr[1], rgb[2] = bgr[0];
        } else {
          rgb[0] = rgb[1] = rgb[2] = static_cast<std::uint8_t>((30 * bgr[2] + 59 * bgr[1] + 11 * bgr[0]) / 100);
        }
      }
    }
    return image;
  }

  void PrintsWhatWasDrawn(bool colour);
  void SkipsExactlyTheWhiteColumnsOfTurnedPages(bool colour);
};

std::vector<std::string> RowMoves(const std::string& pcl) {
  std::vector<std::string> moves;
  for (const motor_testing::PclCommand& command : motor_testing::ParsePcl(pcl)) {
    if (command.Name() == "*bY") moves.push_back(command.value);
  }
  return moves;
}

void BandOutputTest::PrintsWhatWasDrawn(bool colour) {
  const PageKind kinds[] = {
      {Turn::kNone, true},        {Turn::kNone, false},        {Turn::kRightToLeft, true},
      {Turn::kRightToLeft, false}, {Turn::kLeftToRight, true}, {Turn::kLeftToRight, false},
  };
  Start(colour);
  for (const PageKind& kind : kinds) {
    // 4000-pixel printer rows: a 1 MiB budget gives 87 of them per band, so a page of 300 has four bands
    // and, turned from the right, the last band starts left of the page.
    const bool turned = kind.turn != Turn::kNone;
    const std::int32_t width = turned ? 300 : 4000, height = turned ? 4000 : 300;
    Layout(width, height, kind.turn, kind.banded);
    ASSERT_EQ(pdev()->BandingOn, kind.banded ? 1 : 0);
    const PageImage page = SamplePage(width, height);
    const std::string pcl = Print(page);
    const motor_testing::RgbImage expected = Expected(page, kind.turn, colour);
    const motor_testing::RasterDecoder decoder = raster_testing::DecodeRaster(pcl);
    const motor_testing::RgbImage printed = motor_testing::RenderRaster(decoder, expected.width, expected.height);
    ASSERT_EQ(printed.pixels, expected.pixels) << "turn " << static_cast<int>(kind.turn) << " banded " << kind.banded;
    for (const motor_testing::RasterBlock& block : decoder.blocks()) {
      EXPECT_EQ(block.width, expected.width);
      EXPECT_EQ(block.rows, block.height);
      EXPECT_TRUE(block.ended);
    }
    EXPECT_TRUE(pcl.starts_with("\033%0A\033*r" + std::to_string(expected.width) + "S"));
    EXPECT_TRUE(pcl.ends_with("\033*rC\033%0B"));
  }
}

TEST_F(BandOutputTest, ColourPagesOfEveryKindPrintWhatWasDrawn) { PrintsWhatWasDrawn(true); }
TEST_F(BandOutputTest, GreyPagesOfEveryKindPrintWhatWasDrawn) { PrintsWhatWasDrawn(false); }

TEST_F(BandOutputTest, BandsSkipTheSameWhiteRowsAsTheWholePage) {
  Start(true);
  const PageImage page = SamplePage(4000, 300);
  Layout(4000, 300, Turn::kNone, false);
  const std::vector<std::string> whole = RowMoves(Print(page));
  Layout(4000, 300, Turn::kNone, true);
  const std::vector<std::string> banded = RowMoves(Print(page));
  // White rows at a band's top join those at the end of the band before; none are sent at the page end.
  const std::vector<std::string> expected = {"+6", "+42", "+99", "+45"};
  EXPECT_EQ(whole, expected);
  EXPECT_EQ(banded, expected);
}

void BandOutputTest::SkipsExactlyTheWhiteColumnsOfTurnedPages(bool colour) {
  // Ink anywhere down a column makes it a printer row: a few pixels at the page's foot count as much as a line.
  PageImage page(300, 4000);
  page.Fill(10, 0, 12, 4000, 0, 0, 0);
  page.Fill(200, 3990, 201, 4000, 1, 2, 3);
  struct Case {
    Turn turn;
    std::vector<std::string> moves;
  };
  const Case cases[] = {{Turn::kLeftToRight, {"+10", "+188"}}, {Turn::kRightToLeft, {"+99", "+188"}}};
  Start(colour);
  for (const Case& c : cases) {
    for (const bool banded : {false, true}) {
      Layout(300, 4000, c.turn, banded);
      EXPECT_EQ(RowMoves(Print(page)), c.moves) << "turn " << static_cast<int>(c.turn) << " banded " << banded;
    }
  }
}

TEST_F(BandOutputTest, TurnedColourPagesSkipExactlyTheWhiteColumns) { SkipsExactlyTheWhiteColumnsOfTurnedPages(true); }
TEST_F(BandOutputTest, TurnedGreyPagesSkipExactlyTheWhiteColumns) { SkipsExactlyTheWhiteColumnsOfTurnedPages(false); }

TEST_F(BandOutputTest, WhitePageSendsOnlyTheFrame) {
  Start(true);
  Layout(4000, 300, Turn::kNone, true);
  const std::string colour_frame =
      "\033%0A\033*r4000S\033*v6W" + Bytes({0, 3, 0, 8, 8, 8}) + "\033%0B";
  EXPECT_EQ(Print(PageImage(4000, 300)), colour_frame);
}

TEST_F(BandOutputTest, GreyPagesSetUpAGreyRamp) {
  Start(false);
  Layout(4000, 300, Turn::kNone, true);
  const std::string pcl = Print(PageImage(4000, 300));
  std::string ramp = "\033*v0a0b0c0";
  for (int i = 1; i < 256; ++i) {
    const std::string n = std::to_string(i);
    ramp += "i" + n + "a" + n + "b" + n + "c" + n;
  }
  ramp += "I";
  EXPECT_EQ(pcl, "\033%0A\033*r4000S\033*v6W" + Bytes({0, 1, 8, 8, 8, 8}) + ramp + "\033%0B");
  const motor_testing::RasterDecoder decoder = raster_testing::DecodeRaster(pcl);
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<std::uint8_t>(i);
    EXPECT_EQ(decoder.formats().back().palette[static_cast<std::size_t>(i)],
              (std::array<std::uint8_t, 3>{level, level, level}));
  }
}

TEST_F(BandOutputTest, ColourAdjustmentLeavesTheBackgroundWhite) {
  Start(true);
  pdev()->DevMode.ColorAdjustment.caBrightness = -50;
  pdev()->HasColourAdjustment = 1;
  Layout(4000, 300, Turn::kNone, true);
  PageImage page(4000, 300);
  page.Fill(100, 100, 200, 110, 0xFF, 0xFF, 0xFF);  // drawn white is adjusted
  page.Fill(100, 110, 200, 120, 0, 100, 200);
  const motor_testing::RgbImage printed =
      motor_testing::RenderRaster(raster_testing::DecodeRaster(Print(page)), 4000, 300);
  EXPECT_EQ(printed.At(150, 105), (std::array<std::uint8_t, 3>{128, 128, 128}));
  EXPECT_EQ(printed.At(150, 115), (std::array<std::uint8_t, 3>{100, 50, 0}));
  EXPECT_EQ(printed.At(50, 105), (std::array<std::uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(printed.At(250, 115), (std::array<std::uint8_t, 3>{255, 255, 255}));
}

TEST_F(BandOutputTest, APageOnTheSurfaceOfTheLastOneShowsNothingOfIt) {
  // The next page's surface is the last page's: left clear by its flushes, or drawn on by the engine after
  // them. Each second page must print exactly as on a new surface.
  struct Case {
    Turn turn;
    bool banded, adjusted, drawn_after;
  };
  const Case cases[] = {
      {Turn::kNone, true, false, false},       {Turn::kNone, false, false, false},
      {Turn::kRightToLeft, true, false, false}, {Turn::kNone, true, true, false},
      {Turn::kNone, true, false, true},        {Turn::kLeftToRight, false, true, true},
  };
  Start(true);
  for (const Case& c : cases) {
    pdev()->DevMode.ColorAdjustment.caBrightness = c.adjusted ? -50 : 0;
    pdev()->HasColourAdjustment = c.adjusted ? 1 : 0;
    const bool turned = c.turn != Turn::kNone;
    const std::int32_t width = turned ? 300 : 4000, height = turned ? 4000 : 300;
    PageImage second(width, height);
    second.Fill(width / 3, height / 3, width / 2, height / 2, 10, 20, 30);
    Layout(width, height, c.turn, c.banded);
    const std::string alone = Print(second);

    Layout(width, height, c.turn, c.banded);
    std::unique_ptr<raster_testing::EngineBitmap> surface = Surface(second);
    Print(SamplePage(width, height), *surface);
    if (c.drawn_after) {
      std::fill_n(surface->Row(0), surface->so()->lDelta, 0);
      ++surface->so()->iUniq;
    }
    EXPECT_EQ(Print(second, *surface), alone) << "turn " << static_cast<int>(c.turn) << " banded " << c.banded
                                              << " adjusted " << c.adjusted << " drawn after " << c.drawn_after;
  }
}

TEST_F(BandOutputTest, LongWhiteGapsAreMovedInPieces) {
  Start(true);
  Layout(4, 70000, Turn::kNone, false);
  PageImage page(4, 70000);
  page.Fill(0, 0, 4, 1, 1, 2, 3);
  page.Fill(0, 69999, 4, 70000, 1, 2, 3);
  EXPECT_EQ(RowMoves(Print(page)), (std::vector<std::string>{"+32767", "+32767", "+4464"}));
}

TEST_F(BandOutputTest, NoSurfaceAndFailedJobsWriteNothing) {
  Start(true);
  Layout(4000, 300, Turn::kNone, true);
  EXPECT_EQ(WriteBandRaster(pdev(), POINTL{0, 0}, nullptr, false), 0);
  raster_testing::EngineBitmap bitmap(4000, pdev()->BandHeight);
  ClearBandSurface(pdev(), bitmap.so());
  EXPECT_EQ(bitmap.Pixel(3999, 0)[2], 0xFF);
  bitmap.Pixel(5, 5)[0] = 0;
  TakeOutput();
  pdev()->Flags |= kJobFailed;
  EXPECT_EQ(WriteBandRaster(pdev(), POINTL{0, 0}, bitmap.so(), false), 1);
  pdev()->Flags &= ~kJobFailed;
  EXPECT_EQ(TakeOutput(), "");
}

}  // namespace
