/*
 * Pure arithmetic of banded drawing: ChooseScale picks the first request scale, PlanBands sizes
 * bands and buffers from it, BandSpans cuts the destination into bands, and RetryScale grows the
 * scale for repeated requests.
 */
#include "banding/band_plan.h"

#include <algorithm>
#include <cmath>

namespace jiv_gdi {

int BitsPerBandPixel(int format) {
  switch (format) {
    case 0: return 1;
    case 1:
    case 2: return 8;
    case 7:
    case 8: return 24;
    default: return 32;
  }
}

std::uint32_t BandRowBytes(std::uint32_t pixels, int bits_per_pixel) {
  const std::uint64_t bits = std::uint64_t{pixels} * static_cast<std::uint64_t>(bits_per_pixel);
  // Rounds the bits up to whole 32-bit words: 10 one-bit pixels give 4 bytes, 100 24-bit pixels
  // give 300.
  return static_cast<std::uint32_t>((bits + 31) / 32 * 4);
}

double ChooseScale(const ScaleChoice& c) {
  double scale = 1;
  if (c.ole_object) {
    scale = c.ole_factor;
  } else if (c.dc_stretches && c.format != kBitonalFormat && c.image_width > 0 && c.image_height > 0 &&
             (c.image_width > 1 || c.image_height > 1)) {
    // Single precision, as the ratio has always been taken.
    const float ratio = std::min(static_cast<float>(c.destination_width) / static_cast<float>(c.image_width),
                                 static_cast<float>(c.destination_height) / static_cast<float>(c.image_height));
    // Destination 2000 x 1000 over image 500 x 500 gives ratio 2: factors 1 and 8 keep 2, a lower
    // factor of 3 gives 3, a ratio of 10 gives 8.
    if (c.raster_lower > ratio)
      scale = c.raster_lower;
    else if (c.raster_upper > ratio)
      scale = std::floor(ratio * 1000.0f) / 1000.0;
    else
      scale = c.raster_upper;
  }
  return std::max(scale, 1.0);
}

namespace {
std::uint32_t samples_of(std::int32_t device_pixels, double scale) {
  // 1000 pixels at scale 3 give 334 samples; never fewer than 1.
  const double samples = std::ceil(static_cast<double>(device_pixels) / scale);
  return static_cast<std::uint32_t>(std::max(samples, 1.0));
}
}  // namespace

BandLayout PlanBands(double scale, int format, std::int32_t destination_width, std::int32_t destination_height) {
  BandLayout layout;
  layout.scale = std::max(scale, 1.0);
  layout.samples_wide = samples_of(destination_width, layout.scale);
  layout.samples_high = samples_of(destination_height, layout.scale);
  layout.row_bytes = BandRowBytes(layout.samples_wide, BitsPerBandPixel(format));
  // At least one row, even when one row alone is larger than the bound.
  const std::uint32_t row_bytes = std::max<std::uint32_t>(layout.row_bytes, 1);
  // Rows of 3000 bytes (1000 pixels of 24 bits) give 1398 rows per band; the buffer holds one row
  // more, but never more than samples_high.
  const std::uint32_t rows = std::max<std::uint32_t>(kMaxRequestBytes / row_bytes, 1);
  layout.rows_per_band = static_cast<std::int32_t>(rows);
  layout.buffer_rows = std::min(layout.samples_high, rows + 1);
  // A band spans whole samples: at least one, so a scale coarser than a band is lowered to it.
  if (layout.rows_per_band < std::floor(layout.scale)) layout.scale = layout.rows_per_band;
  const auto step = static_cast<std::int32_t>(std::floor(layout.scale));
  // Rounds down to a multiple of the scale's whole part: 1398 rows at scale 3.5 stay 1398, at
  // scale 4 become 1396.
  layout.rows_per_band = layout.rows_per_band / step * step;
  return layout;
}

std::vector<BandSpan> BandSpans(std::int32_t first_y, std::int32_t second_y, const BandLayout& layout) {
  const std::int64_t height = std::int64_t{first_y} - second_y + 1;
  // The height in samples decides: first_y 99, second_y 0 at scale 1 with 40 rows per band gives
  // (39,0), (79,40), (99,80); with 100 rows it is one band.
  if (static_cast<double>(height - 1) / layout.scale < layout.rows_per_band) return {BandSpan{first_y, second_y}};
  std::vector<BandSpan> bands;
  for (std::int64_t bottom = second_y; bottom <= first_y; bottom += layout.rows_per_band) {
    const std::int64_t top = std::min<std::int64_t>(bottom + layout.rows_per_band - 1, first_y);
    bands.push_back(BandSpan{static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom)});
  }
  return bands;
}

double RetryScale(double scale, int retry) {
  switch (retry) {
    case 1: return scale + 0.001;
    case 2: return scale + 0.01;
    case 3: return scale + 0.1;
    // Scale 2.5 becomes 3 on the fourth retry.
    case 4: return std::floor(scale) + 1;
    default: return 0;
  }
}

}  // namespace jiv_gdi
