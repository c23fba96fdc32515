// Bitmaps as PCL raster images: one image per clip piece, seamless continuation, palettes sent on change,
// every source depth, turned pages.

#include <gtest/gtest.h>

#include "bitmaps/tests/bitmap_device.h"
#include "raster/colour_conversion.h"

namespace {

using bitmap_testing::BitmapDeviceTest;
using bitmap_testing::Clip;
using bitmap_testing::Count;
using bitmap_testing::EngineBitmap;
using bitmap_testing::Rgb;

// Gives each pixel its own colour from its position: the high byte comes from x*37+y*11, the
// middle byte from x*5 and the low byte from y*13+7, each masked to 0..255. A pixel that is
// shifted or swapped therefore shows a different colour; for example (1,0) gives 37, 5 and 7.
std::uint32_t RasterSourceColour(LONG x, LONG y) {
  return static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) << 16 | static_cast<std::uint32_t>((x * 5) & 0xFF) << 8 |
         static_cast<std::uint32_t>((y * 13 + 7) & 0xFF);
}

// The colours of a source without a translation: black and white at 1 bit, the eight colours of the
// index bits (blue 1, green 2, red 4) at 4 bits; 0x00BBGGRR.
std::vector<ULONG> OwnColours(ULONG format) {
  // At 1 bit, index 0 is black and index 1 is white.
  if (format == BMF_1BPP) return {0x000000, 0xFFFFFF};
  std::vector<ULONG> colours;
  // Sixteen entries are built. Bit 0 sets the 0xFF0000 byte, bit 1 the 0x00FF00 byte and bit 2 the
  // 0x0000FF byte. Bit 3 is ignored, so indices 8..15 repeat 0..7; for example index 5 gives
  // 0xFF00FF.
  for (ULONG i = 0; i < 16; ++i) colours.push_back((i & 1 ? 0xFF0000u : 0) | (i & 2 ? 0x00FF00u : 0) | (i & 4 ? 0x0000FFu : 0));
  return colours;
}

// Draws `source` onto a 24-bit reference bitmap as the engine copies it; a paletted source without a
// translation through its own colours.
void EngineCopy(EngineBitmap* reference, SURFOBJ* source, XLATEOBJ* translation, RECTL target, POINTL from) {
  // Holds the translation made here until the blit below has used it.
  std::unique_ptr<winplat::gdi::Xlate> own;
  HPALETTE indexed = nullptr, device = nullptr;
  // Only a paletted source that comes without a caller's translation gets one. A 24-bit source is
  // copied as it is.
  if (!translation && source->iBitmapFormat != BMF_24BPP) {
    std::vector<ULONG> colours = OwnColours(source->iBitmapFormat);
    indexed = EngCreatePalette(PAL_INDEXED, static_cast<ULONG>(colours.size()), colours.data(), 0, 0, 0);
    device = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    // Maps the indexed palette onto a BGR palette, so the 24-bit reference gets real colours in
    // place of indices.
    own = winplat::gdi::make_xlate(winplat::gdi::palette_object(indexed), winplat::gdi::palette_object(device));
    translation = &own->obj;
  }
  // 0xCCCC is a plain source copy in both halves of the ROP4.
  EXPECT_TRUE(EngBitBlt(reference->so(), source, nullptr, nullptr, translation, &target, &from, nullptr, nullptr,
                        nullptr, 0xCCCC));
  // The handles stay null when no palette was made, so only the palettes created above are
  // deleted.
  if (indexed) EngDeletePalette(indexed);
  if (device) EngDeletePalette(device);
}

TEST_F(BitmapDeviceTest, EachClipRectangleBecomesItsOwnImageWithTheSourcePixels) {
  EngineBitmap source(40, 30, BMF_24BPP);
  source.Paint(RasterSourceColour);
  // The rectangles are in page coordinates inside the target {10,10,50,40}. The second one reaches
  // x=45, and the third starts at y=30.
  const std::vector<RECTL> rects = {{12, 12, 20, 18}, {30, 12, 45, 18}, {15, 30, 40, 38}};
  Clip clip(rects);
  // Every WriteBitmapAsRaster call in these tests is preceded by PrepareSourcePalette for the same
  // source.
  PrepareSourcePalette(pdev(), source.so(), nullptr);
  const RECTL target{10, 10, 50, 40};
  EXPECT_EQ(WriteBitmapAsRaster(pdev(), source.so(), clip.obj(), target, RECTL{0, 0, 40, 30}, 0xCC, nullptr), 1);
  const std::string out = TakeOutput();
  const motor_testing::PrintData data = motor_testing::DecodePrintData(out);
  // Expects one raster start and one PCL entry per clip rectangle, but only one palette
  // configuration, because all three pieces share the source's palette.
  ASSERT_EQ(data.PclCommands("*rT").size(), 3u);
  EXPECT_EQ(data.PclCommands("%A").size(), 3u);
  EXPECT_EQ(data.PclCommands("*vW").size(), 1u) << "one configuration for one palette";
  EngineBitmap reference(40, 30, BMF_24BPP);
  EngineCopy(&reference, source.so(), nullptr, RECTL{0, 0, 40, 30}, POINTL{0, 0});
  for (int i = 0; i < 3; ++i) {
    // Takes the target origin (10,10) away to find the piece in the source; for example
    // {12,12,20,18} becomes {2,2,10,8}.
    const RECTL in_source{rects[i].left - 10, rects[i].top - 10, rects[i].right - 10, rects[i].bottom - 10};
    // Decoded images are counted from 1, so piece i is image i+1, at its own width and height.
    bitmap_testing::ExpectSamePixels(reference, in_source,
                                     bitmap_testing::Image(data, i + 1, rects[i].right - rects[i].left,
                                                           rects[i].bottom - rects[i].top));
  }
}

TEST_F(BitmapDeviceTest, AnImageThatStartsWhereTheLastEndedContinuesInPcl) {
  EngineBitmap source(20, 10, BMF_24BPP);
  source.Paint(RasterSourceColour);
  // The flags carry state from one call to the next. The test keeps them across all four calls.
  std::uint32_t flags = 0;
  PrepareSourcePalette(pdev(), source.so(), nullptr);
  ASSERT_EQ(WriteBitmapAsRaster(pdev(), source.so(), nullptr, RECTL{10, 10, 30, 20}, RECTL{0, 0, 20, 10}, 0xCC, &flags), 1);
  // The first image has to enter PCL and move the pen, and both flags report that.
  EXPECT_EQ(flags & (kBitmapImageWritten | kBitmapPenMoved), kBitmapImageWritten | kBitmapPenMoved);
  TakeOutput();
  PrepareSourcePalette(pdev(), source.so(), nullptr);
  // Starts at y=20, where the first image (rows 10..20) ended, with the same columns and width, so
  // the image can simply carry on.
  ASSERT_EQ(WriteBitmapAsRaster(pdev(), source.so(), nullptr, RECTL{10, 20, 30, 30}, RECTL{0, 0, 20, 10}, 0xCC, &flags), 1);
  const std::string second = TakeOutput();
  EXPECT_EQ(second.find("\033%"), std::string::npos) << "no re-entry";
  EXPECT_EQ(second.find("PE"), std::string::npos) << "no move";
  EXPECT_EQ(second.find("\033*v6W"), std::string::npos) << "the palette is the same";
  // The output begins straight with the raster start for 20 columns and 10 rows: no escape into
  // PCL, no pen move, no palette.
  EXPECT_EQ(second.rfind("\033*r20s10T", 0), 0u);
  // A different operation at the continuing place needs the set-up again.
  PrepareSourcePalette(pdev(), source.so(), nullptr);
  // Operation 0x88 differs from the 0xCC used before, so a continuation is not enough.
  ASSERT_EQ(WriteBitmapAsRaster(pdev(), source.so(), nullptr, RECTL{10, 30, 30, 40}, RECTL{0, 0, 20, 10}, 0x88, &flags), 1);
  const std::string third = TakeOutput();
  // The decimal 136 is the 0x88 passed in. The merge control is set in HP-GL/2 between the two
  // escapes, and the raster follows without a PE move.
  EXPECT_EQ(third.rfind("\033%0BMC1,136\033%0A\033*r20s10T", 0), 0u) << "entered at the PCL cursor, without a move";
  // No move was written, so the pen-moved flag is cleared.
  EXPECT_EQ(flags & kBitmapPenMoved, 0u);
  // The end call writes nothing and clears the object's flags.
  flags |= kBitmapEndObject;
  EXPECT_EQ(WriteBitmapAsRaster(pdev(), source.so(), nullptr, RECTL{0, 0, 1, 1}, RECTL{0, 0, 1, 1}, 0xCC, &flags), 1);
  EXPECT_EQ(flags, 0u);
  EXPECT_TRUE(TakeOutput().empty());
}

TEST_F(BitmapDeviceTest, APaletteIsSentOnlyWhenItChanges) {
  EngineBitmap four(8, 4, BMF_4BPP);
  // The 4-bit source uses only indices 0..7, which is why 8 palette entries are expected. The
  // 1-bit source uses 2.
  four.Paint([](LONG x, LONG) { return static_cast<std::uint32_t>(x % 8); });
  EngineBitmap one(8, 4, BMF_1BPP);
  one.Paint([](LONG x, LONG y) { return static_cast<std::uint32_t>((x + y) % 2); });
  struct Step {
    SURFOBJ* source;
    LONG top;
    std::size_t entries;  // palette entries sent, 0 for none
  };
  // The steps send the 4-bit palette, then nothing for the same source, then 2 entries for the
  // 1-bit source, then the 8 entries again after the change. The tops are 50 apart, so no image
  // begins where the one before it ended.
  const Step steps[] = {{four.so(), 0, 8}, {four.so(), 50, 0}, {one.so(), 100, 2}, {four.so(), 150, 8}};
  for (const Step& step : steps) {
    RECTL target{0, step.top, 8, step.top + 4};
    POINTL from{0, 0};
    ASSERT_TRUE(DrvBitBlt(page(), step.source, nullptr, nullptr, nullptr, &target, &from, nullptr, nullptr, nullptr,
                          0xCCCC));
    const motor_testing::PrintData data = TakeDrawing();
    // A palette that is sent comes as one configuration command plus one entry command per colour.
    EXPECT_EQ(data.PclCommands("*vW").size(), step.entries != 0 ? 1u : 0u) << step.top;
    EXPECT_EQ(data.PclCommands("*vI").size(), step.entries) << step.top;
  }
}

// `translated` says whether the blit is given the application palette's translation.
struct DepthCase {
  ULONG format;
  bool translated;
};

TEST_F(BitmapDeviceTest, EveryDepthPrintsTheEnginesPixels) {
  // An 8-bit palette of the application's own: 0x00BBGGRR entries.
  std::vector<ULONG> colours(256);
  // Entry i has i*3 in the low byte, 255-i in the middle byte and i*7 (masked) in the high byte;
  // for example i=1 gives 0x07FE03.
  for (ULONG i = 0; i < 256; ++i) colours[i] = (i * 3 & 0xFF) | (255 - i) << 8 | (i * 7 & 0xFF) << 16;
  HPALETTE indexed = EngCreatePalette(PAL_INDEXED, 256, colours.data(), 0, 0, 0);
  HPALETTE device = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  auto xlate = winplat::gdi::make_xlate(winplat::gdi::palette_object(indexed), winplat::gdi::palette_object(device));
  // Only the 8-bit case uses a translation. The 1- and 4-bit sources go through their own colours
  // in EngineCopy.
  const DepthCase cases[] = {{BMF_1BPP, false}, {BMF_4BPP, false}, {BMF_8BPP, true}, {BMF_24BPP, false}};
  LONG top = 0;
  for (const DepthCase& c : cases) {
    EngineBitmap source(23, 9, c.format);
    source.Paint([&](LONG x, LONG y) {
      switch (c.format) {
        case BMF_1BPP: return static_cast<std::uint32_t>((x * 3 + y) % 5 == 0);
        case BMF_4BPP: return static_cast<std::uint32_t>((x + 2 * y) % 8);
        case BMF_8BPP: return static_cast<std::uint32_t>((x * 29 + y * 3) & 0xFF);
        default: return RasterSourceColour(x, y);
      }
    });
    XLATEOBJ* translation = c.translated ? &xlate->obj : nullptr;
    // A piece from an odd column, so that packed pixels must be shifted.
    RECTL target{5, top, 20, top + 7};
    POINTL from{3, 1};
    ASSERT_TRUE(DrvBitBlt(page(), source.so(), nullptr, nullptr, translation, &target, &from, nullptr, nullptr,
                          nullptr, 0xCCCC));
    const motor_testing::PrintData data = TakeDrawing();
    ASSERT_EQ(data.PclCommands("*rT").size(), 1u) << c.format;
    EngineBitmap reference(23, 9, BMF_24BPP);
    // The whole source goes into the reference, and only the area {3,1,18,8} that was blitted is
    // compared.
    EngineCopy(&reference, source.so(), translation, RECTL{0, 0, 23, 9}, POINTL{0, 0});
    SCOPED_TRACE(c.format);
    bitmap_testing::ExpectSamePixels(reference, RECTL{3, 1, 18, 8}, bitmap_testing::Image(data, 1, 15, 7));
    // Images are 7 rows high and 20 apart, so each depth starts a fresh image.
    top += 20;
  }
  EngDeletePalette(indexed);
  EngDeletePalette(device);
}

class BitmapGreyPageTest : public BitmapDeviceTest {
 protected:
  motor_testing::DeviceOptions Options() const override {
    motor_testing::DeviceOptions options;
    // A device without colour: the grey test below expects 24-bit sources as 8-bit grey.
    options.colour = false;
    return options;
  }
};

TEST_F(BitmapGreyPageTest, ATwentyFourBitImageIsSentAsEightBitGrey) {
  EngineBitmap source(12, 6, BMF_24BPP);
  source.Paint(RasterSourceColour);
  RECTL target{0, 0, 12, 6};
  POINTL from{0, 0};
  ASSERT_TRUE(DrvBitBlt(page(), source.so(), nullptr, nullptr, nullptr, &target, &from, nullptr, nullptr, nullptr, 0xCCCC));
  const motor_testing::PrintData data = TakeDrawing();
  ASSERT_FALSE(data.raster.rows().empty());
  // Each decoded row refers to a raster format. The first row's format must be 8 bits per pixel,
  // with encoding 1 and a 256-entry grey ramp.
  const motor_testing::RasterFormat& format = data.raster.formats().at(data.raster.rows()[0].format);
  EXPECT_EQ(format.encoding, 1);
  EXPECT_EQ(format.bits_per_pixel, 8);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(format.palette[i], (Rgb{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)})) << i;
  }
  const motor_testing::RgbImage image = bitmap_testing::Image(data, 1, 12, 6);
  for (LONG y = 0; y < 6; ++y) {
    for (LONG x = 0; x < 12; ++x) {
      const Rgb colour = source.At(x, y);
      // The expected grey comes from the library's GreyValue of the source pixel, so the test and
      // the device share one conversion.
      const std::uint8_t grey = GreyValue(colour[0], colour[1], colour[2]);
      ASSERT_EQ(image.At(x, y), (Rgb{grey, grey, grey})) << x << "," << y;
    }
  }
}

struct TurnCase {
  ULONG format;
  std::uint8_t turn_mode;
};

TEST_F(BitmapDeviceTest, TurnedPagesSendColumnsAsRows) {
  const TurnCase cases[] = {{BMF_24BPP, 1}, {BMF_24BPP, 2}, {BMF_8BPP, 1}, {BMF_8BPP, 2},
                            {BMF_4BPP, 1},  {BMF_4BPP, 2},  {BMF_1BPP, 1}, {BMF_1BPP, 2}};
  HPALETTE device = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  std::vector<ULONG> greys(256);
  // Entry i is grey level i, so an 8-bit source prints its index as a grey.
  for (ULONG i = 0; i < 256; ++i) greys[i] = i | i << 8 | i << 16;
  HPALETTE ramp = EngCreatePalette(PAL_INDEXED, 256, greys.data(), 0, 0, 0);
  auto xlate = winplat::gdi::make_xlate(winplat::gdi::palette_object(ramp), winplat::gdi::palette_object(device));
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " mode " << int(c.turn_mode));
    // Turning is set for each case on the device that SetUp left unturned.
    pdev()->Layout.Turned = 1;
    pdev()->Layout.TurnMode = c.turn_mode;
    EngineBitmap source(21, 13, c.format);
    source.Paint([&](LONG x, LONG y) {
      switch (c.format) {
        case BMF_1BPP: return static_cast<std::uint32_t>((x * 7 + y * 3) % 4 == 0);
        case BMF_4BPP: return static_cast<std::uint32_t>((x + 3 * y) % 8);
        case BMF_8BPP: return static_cast<std::uint32_t>((x * 17 + y * 5) & 0xFF);
        default: return RasterSourceColour(x, y);
      }
    });
    // Only the 8-bit source is given the grey ramp. The others are compared through OwnColours in
    // EngineCopy.
    XLATEOBJ* translation = c.format == BMF_8BPP ? &xlate->obj : nullptr;
    EngineBitmap reference(21, 13, BMF_24BPP);
    EngineCopy(&reference, source.so(), translation, RECTL{0, 0, 21, 13}, POINTL{0, 0});
    // Odd edges on both sides: columns 3..17, rows 2..11.
    const RECTL piece{3, 2, 18, 11};
    // The translation goes to PrepareSourcePalette, while WriteBitmapAsRaster gets none.
    ASSERT_TRUE(PrepareSourcePalette(pdev(), source.so(), translation));
    ASSERT_EQ(WriteBitmapAsRaster(pdev(), source.so(), nullptr, RECTL{40, 40, 55, 49}, piece, 0xCC, nullptr), 1);
    // PCL mode is ended before the output is taken and decoded.
    LeavePclMode(pdev());
    const motor_testing::PrintData data = TakeDrawing();
    const LONG width = piece.right - piece.left, height = piece.bottom - piece.top;
    // Printer rows are source columns, as long as the piece is high.
    const motor_testing::RgbImage image = bitmap_testing::Image(data, 1, height, width);
    int differences = 0;
    for (LONG row = 0; row < width; ++row) {
      for (LONG i = 0; i < height; ++i) {
        // In mode 1, row r is column left+r read from the bottom up. In mode 2, row r is column
        // right-1-r read from the top down. For the piece {3,2,18,11}, row 0, i 0 is (3,10) in
        // mode 1 and (17,2) in mode 2.
        const LONG x = c.turn_mode == 2 ? piece.right - 1 - row : piece.left + row;
        const LONG y = c.turn_mode == 2 ? piece.top + i : piece.bottom - 1 - i;
        differences += image.At(i, row) != reference.At(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(differences, 0);
    const std::vector<std::string> sequence = data.Sequence();
    // The width of 9 is the piece's height, and the 15 rows are its width.
    EXPECT_EQ(Count(sequence, "ESC*r9S"), 1) << "rows as long as the piece is high";
    EXPECT_EQ(Count(sequence, "ESC*r15T"), 1) << "as many rows as it is wide";
  }
  EngDeletePalette(device);
  EngDeletePalette(ramp);
}

}  // namespace
