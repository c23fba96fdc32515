#pragma once
// Engine rows (blue, green, red) of the kinds a raster page holds, for the raster benchmarks.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

namespace raster_bench {

enum Kind { kWhite, kLineArt, kNoise, kGradient };

// Rows first_row .. first_row + rows of a page of one kind, row_stride bytes apart.
inline void FillRows(Kind kind, std::uint8_t* pixels, std::int32_t width, std::int32_t first_row, std::int32_t rows,
                     std::size_t row_stride) {
  const std::size_t row_bytes = 3 * static_cast<std::size_t>(width);
  std::mt19937 random(7 + static_cast<std::uint32_t>(first_row));
  for (std::int32_t r = 0; r < rows; ++r) {
    std::uint8_t* row = pixels + row_stride * static_cast<std::size_t>(r);
    const std::int32_t y = first_row + r;
    std::memset(row, 0xFF, row_bytes);
    switch (kind) {
      case kWhite:
        break;
      case kLineArt:
        // Thin vertical lines every 400 pixels, a horizontal one every 64 rows, a dark text-like patch.
        for (std::int32_t x = y % 7; x + 3 <= width; x += 400) std::memset(row + 3 * x, 0, 9);
        if (y % 64 == 0) std::memset(row, 0, row_bytes / 2);
        if (y % 32 < 12) {
          for (std::int32_t x = 2000; x < 2600 && x < width; ++x) row[3 * x + (x % 3)] = static_cast<std::uint8_t>(x * y);
        }
        break;
      case kNoise:
        for (std::size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<std::uint8_t>(random());
        break;
      case kGradient:
        for (std::int32_t x = 0; x < width; ++x) {
          row[3 * x] = static_cast<std::uint8_t>(x * 255 / width);
          row[3 * x + 1] = static_cast<std::uint8_t>(y);
          row[3 * x + 2] = static_cast<std::uint8_t>(255 - x * 255 / width);
        }
        break;
    }
  }
}

}  // namespace raster_bench
