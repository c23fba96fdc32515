// The scale, band sizes, band positions and retry scales of banded image drawing, as tables.

#include "banding/band_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace jiv_gdi {
namespace {

// Rows round up to whole 32-bit double words. Format 0 takes one bit a pixel, so 1 pixel still
// fills 4 bytes, and 33 pixels need two double words, 8 bytes.
TEST(BandPlan, RowsAreWholeDoubleWordsOfTheFormatsBits) {
  struct Case {
    int format;
    std::uint32_t pixels;
    std::uint32_t bytes;
  } cases[] = {{0, 1, 4}, {0, 33, 8}, {1, 5, 8}, {2, 4, 4}, {7, 3, 12}, {8, 1, 4}, {4, 3, 12}, {3, 1, 4}};
  for (const Case& c : cases) EXPECT_EQ(BandRowBytes(c.pixels, BitsPerBandPixel(c.format)), c.bytes) << c.format;
}

TEST(BandPlan, TheScaleFollowsTheRatioWithinTheRasterFactors) {
  ScaleChoice base;
  base.raster_lower = 2;
  base.raster_upper = 3;
  base.dc_stretches = true;
  base.format = kPaletteFormat;
  base.image_width = 1000;
  base.image_height = 1000;
  struct Case {
    const char* name;
    std::int32_t width, height;  // destination
    double scale;
  } ratios[] = {
      {"ratio below the lower factor", 1500, 4000, 2},
      {"ratio between the factors, cut to three decimals", 2718, 2900, 2.718},
      {"ratio just below the upper factor", 2999, 3000, 2.999},
      {"ratio at the upper factor", 3000, 3000, 3},
      {"ratio above the upper factor", 9000, 9000, 3},
  };
  for (const auto& c : ratios) {
    ScaleChoice choice = base;
    choice.destination_width = c.width;
    choice.destination_height = c.height;
    EXPECT_NEAR(ChooseScale(choice), c.scale, 1e-9) << c.name;
  }
  struct Special {
    const char* name;
    ScaleChoice choice;
    double scale;
  };
  // Each special case starts from a 2500 by 2500 destination, ratio 2.5, inside the factors, so
  // any other scale comes from the one changed field. A one-pixel-wide image still gets 2.5 from
  // its height ratio, while a 1 by 1 image gets 1.
  auto with = [&](auto change) {
    ScaleChoice choice = base;
    choice.destination_width = choice.destination_height = 2500;
    change(choice);
    return choice;
  };
  const Special specials[] = {
      {"one-pixel image", with([](ScaleChoice& c) { c.image_width = c.image_height = 1; }), 1},
      {"one pixel wide", with([](ScaleChoice& c) { c.image_width = 1; }), 2.5},
      {"a DC that cannot stretch", with([](ScaleChoice& c) { c.dc_stretches = false; }), 1},
      {"bitonal", with([](ScaleChoice& c) { c.format = kBitonalFormat; }), 1},
      {"OLE object", with([](ScaleChoice& c) { c.ole_object = true, c.ole_factor = 5; }), 5},
      {"OLE factor below 1", with([](ScaleChoice& c) { c.ole_object = true, c.ole_factor = 0; }), 1},
      {"raster factors 0", with([](ScaleChoice& c) { c.raster_lower = c.raster_upper = 0; }), 1},
  };
  for (const Special& s : specials) EXPECT_NEAR(ChooseScale(s.choice), s.scale, 1e-9) << s.name;
}

// The bound is 4 MiB of sample rows. 24-bit rows of 20000 samples take 60000 bytes, and 4194304 /
// 60000 is 69 whole rows. buffer_rows is those whole rows plus one (70), capped at samples_high,
// as the 50 of the small image shows.
TEST(BandPlan, BandsKeepARequestWithinFourMebibytesInWholeSamples) {
  struct Case {
    const char* name;
    double scale;
    int format;
    std::int32_t width, height;
    BandLayout expected;
  } cases[] = {
      {"small image in one piece", 1, kPaletteFormat, 100, 50, {1, 41943, 100, 50, 100, 50}},
      {"24-bit rows of 20000 samples", 1, kTrueColor24Format, 20000, 14000, {1, 69, 20000, 14000, 60000, 70}},
      {"scale 2 rounds rows down to even", 2, kPaletteFormat, 20000, 14000, {2, 418, 10000, 7000, 10000, 420}},
      {"scale 5", 5, kPaletteFormat, 20000, 14000, {5, 1045, 4000, 2800, 4000, 1049}},
      {"fractional scale keeps its whole part", 2.5, kPaletteFormat, 20000, 14000, {2.5, 524, 8000, 5600, 8000, 525}},
      {"a row larger than the bound", 3, kTrueColor32Format, 4000000, 10, {1, 1, 1333334, 4, 5333336, 2}},
  };
  for (const Case& c : cases) {
    const BandLayout layout = PlanBands(c.scale, c.format, c.width, c.height);
    EXPECT_DOUBLE_EQ(layout.scale, c.expected.scale) << c.name;
    EXPECT_EQ(layout.rows_per_band, c.expected.rows_per_band) << c.name;
    EXPECT_EQ(layout.samples_wide, c.expected.samples_wide) << c.name;
    EXPECT_EQ(layout.samples_high, c.expected.samples_high) << c.name;
    EXPECT_EQ(layout.row_bytes, c.expected.row_bytes) << c.name;
    EXPECT_EQ(layout.buffer_rows, c.expected.buffer_rows) << c.name;
    // A band holds a whole multiple of the scale's whole part. At scale 5 the 1048 whole rows
    // become 1045, and at scale 2 the 419 become 418.
    EXPECT_EQ(layout.rows_per_band % static_cast<std::int32_t>(std::floor(layout.scale)), 0) << c.name;
    // A band's sample rows never need more than the bound (a row larger than it comes alone).
    const double band_samples = std::ceil(layout.rows_per_band / layout.scale);
    // A row of 5333336 bytes is larger than the bound on its own, so that case passes only by its
    // single-sample band.
    EXPECT_TRUE(band_samples * layout.row_bytes <= kMaxRequestBytes || band_samples == 1) << c.name;
  }
}

// Bands run upward from second_y in steps of rows_per_band, and the last is cut at first_y: from
// 100 to 109 in steps of 4 gives 100..103, 104..107 and 108..109. An 8-row image (93 to 100) comes
// back as one band.
TEST(BandPlan, BandsRunUpFromTheSecondCornerAndTheLastIsCutAtTheFirst) {
  BandLayout layout;
  layout.scale = 2;
  layout.rows_per_band = 4;
  struct Case {
    const char* name;
    std::int32_t first_y, second_y;
    std::vector<BandSpan> bands;
  } cases[] = {
      {"fits one band", 100, 93, {{100, 93}}},
      {"just too tall for one band", 100, 92, {{95, 92}, {99, 96}, {100, 100}}},
      {"whole bands", 111, 100, {{103, 100}, {107, 104}, {111, 108}}},
      {"last band cut", 109, 100, {{103, 100}, {107, 104}, {109, 108}}},
  };
  for (const Case& c : cases) {
    const std::vector<BandSpan> bands = BandSpans(c.first_y, c.second_y, layout);
    ASSERT_EQ(bands.size(), c.bands.size()) << c.name;
    for (std::size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i].first_y, c.bands[i].first_y) << c.name << " band " << i;
      EXPECT_EQ(bands[i].second_y, c.bands[i].second_y) << c.name << " band " << i;
    }
  }
}

// The first three retries grow the scale by 0.001, then 0.01, then 0.1, and the fourth goes to the
// next whole number (2.611 to 3). A retry past kRetries answers 0.
TEST(BandPlan, RetriesGrowTheScaleInFourStepsThenGiveUp) {
  double scale = 2.5;
  const double expected[] = {2.501, 2.511, 2.611, 3};
  for (int retry = 1; retry <= kRetries; ++retry) {
    scale = RetryScale(scale, retry);
    EXPECT_NEAR(scale, expected[retry - 1], 1e-9) << retry;
  }
  EXPECT_EQ(RetryScale(scale, kRetries + 1), 0);
}

}  // namespace
}  // namespace jiv_gdi
