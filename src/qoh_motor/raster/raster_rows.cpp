// A run of non-white printer rows as one raster block, and the white-row test that delimits the runs.

#include <cstring>

#include "base/memory.h"
#include "output/output_stream.h"
#include "raster/colour_conversion.h"
#include "raster/raster_output.h"
#include "raster/row_encoder.h"

void WriteRasterRows(PDEV* pdev, std::int32_t rows, std::int32_t pixels, std::int32_t bits_per_pixel,
                     std::uint8_t* first_row, std::int32_t row_step, bool page_turned, std::uint8_t* turn_row,
                     std::uint32_t late_conversion) {
  if (rows <= 0) return;
  BeginRasterGraphics(pdev, rows);
  RowEncoder encoder;
  BeginRowCompression(pdev, &encoder, static_cast<std::uint32_t>(pixels), static_cast<std::uint32_t>(rows),
                      static_cast<std::uint32_t>(bits_per_pixel));
  if (page_turned) {
    // Turn mode 2 takes the columns leftwards, turn mode 1 rightwards.
    ColumnTurner turner{pdev, first_row, turn_row, row_step, pdev->Layout.TurnMode == 2 ? 1 : -1, pixels, 0};
    const auto turn = bits_per_pixel == 24 ? RotateRow24 : RotateRow8;
    while (encoder.StateBits & kEncoderAcceptsRows) {
      turn(&turner);
      WriteCompressedRow(pdev, turn_row, &encoder);
    }
  } else {
    // Rows converted late go into a row of their own, which stays in the cache for the encoding, instead of
    // back into the band, which is cleared after sending anyway; in place only when memory is short.
    std::uint8_t* converted = nullptr;
    if (late_conversion) {
      converted = static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, 3 * static_cast<SIZE_T>(pixels)));
    }
    for (std::uint8_t* row = first_row; encoder.StateBits & kEncoderAcceptsRows; row += row_step) {
      const std::uint8_t* encoded = row;
      if (late_conversion) {
        std::uint8_t* target = converted ? converted : row;
        ConvertRasterRow(pdev, row, pixels, target, kBandBackground, late_conversion);
        encoded = target;
      }
      WriteCompressedRow(pdev, encoded, &encoder);
    }
    if (converted) LocalFree(converted);
  }
  EndRowCompression(pdev, &encoder);
  EndRasterGraphics(pdev);
}

bool IsWhiteRow(const std::uint8_t* row, std::int32_t pixels, std::int32_t bits_per_pixel, std::int32_t step,
                bool page_turned) {
  if (pixels <= 0) return true;
  const std::int32_t bytes_per_pixel = bits_per_pixel == 24 ? 3 : 1;
  if (page_turned) {
    for (std::int32_t i = 0; i < pixels; ++i, row += step) {
      for (std::int32_t k = 0; k < bytes_per_pixel; ++k) {
        if (row[k] != 0xFF) return false;
      }
    }
    return true;
  }
  const std::size_t bytes = static_cast<std::size_t>(pixels) * bytes_per_pixel;
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, row + i, 8);
    if (word != ~std::uint64_t{0}) return false;
  }
  for (; i < bytes; ++i) {
    if (row[i] != 0xFF) return false;
  }
  return true;
}
