#pragma once
// The arithmetic of drawing a raster image in bands: which scale (device pixels per image sample) an image
// is requested at, how many device rows one band spans so that one request stays within 4 MiB of image
// rows, where the bands lie, and how the scale grows when the image asks to be requested again.
//
// Corners are in the kit's device coordinates: the first corner is the image's given point, the second lies
// width - 1 to the right and height - 1 lower in y (first.y >= second.y).

#include <cstdint>
#include <vector>

namespace jiv_gdi {

// Band formats: how band pixels are laid out.
inline constexpr int kBitonalFormat = 0;    // 1 bit per pixel
inline constexpr int kPaletteFormat = 1;    // 8-bit indexes
inline constexpr int kTrueColor32Format = 4;
inline constexpr int kTrueColor24Format = 7;

inline constexpr std::uint32_t kMaxRequestBytes = 4194304;

// Bits per band pixel of a format: 1 for 0, 8 for 1 and 2, 24 for 7 and 8, 32 for the others.
int BitsPerBandPixel(int format);

// Bytes of one bitmap row: the bits rounded up to a multiple of 32.
std::uint32_t BandRowBytes(std::uint32_t pixels, int bits_per_pixel);

struct ScaleChoice {
  bool ole_object = false;
  int ole_factor = 0;
  int raster_lower = 0;
  int raster_upper = 0;
  bool dc_stretches = false;  // the drawing DC stretches DIBs or blocks
  int format = kPaletteFormat;
  std::int32_t destination_width = 0;   // device pixels
  std::int32_t destination_height = 0;
  std::int32_t image_width = 0;  // samples
  std::int32_t image_height = 0;
};

// The scale an image is first requested at (at least 1): an OLE object's factor; for a stretchable DC and
// a format other than bitonal, the ratio of destination to image size held between the raster factors (cut
// to three decimals); 1 otherwise.
double ChooseScale(const ScaleChoice& choice);

struct BandLayout {
  double scale = 1;
  std::int32_t rows_per_band = 1;  // device rows of one band, a multiple of the scale's whole part
  std::uint32_t samples_wide = 1;  // of the whole rectangle at the scale
  std::uint32_t samples_high = 1;
  std::uint32_t row_bytes = 0;     // one row of image samples of the band format
  std::uint32_t buffer_rows = 1;   // image rows held at once
};

// Sizes the bands of a destination rectangle at a scale: rows per band from the 4 MiB bound on a request's
// image rows, the scale lowered to rows per band when a band would be thinner than one sample.
BandLayout PlanBands(double scale, int format, std::int32_t destination_width, std::int32_t destination_height);

struct BandSpan {
  std::int32_t first_y = 0;   // the band's first corner (the larger y)
  std::int32_t second_y = 0;  // its second corner
};

// The bands of a rectangle from the second corner's y towards the first's: one band when the height in
// samples fits, else bands of rows per band device rows, the last one cut at the first corner's y.
std::vector<BandSpan> BandSpans(std::int32_t first_y, std::int32_t second_y, const BandLayout& layout);

// The scale of the next request when the image asks to be requested again: grown by 0.001, then by 0.01,
// then by 0.1, then its whole part plus 1. `retry` counts from 1; 0 after the fourth (give the band up).
double RetryScale(double scale, int retry);
inline constexpr int kRetries = 4;

}  // namespace jiv_gdi
