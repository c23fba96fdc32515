// A run of non-white printer rows as one raster block, and the white-row test that delimits the runs.

#include <cstring>

#include "base/memory.h"
#include "output/output_stream.h"
#include "raster/colour_conversion.h"
#include "raster/raster_output.h"
#include "raster/row_encoder.h"
#include "raster/row_workers.h"
#include "raster/shared_rows.h"

namespace {

// Rows made apart go into a row of their own: turn_row for a turned page; for late conversion a row that stays
// in the cache for the encoding, instead of back into the band, which is cleared after sending anyway, and the
// band's row itself only when memory is short.
void EncodeRowsInOrder(PDEV* pdev, RowEncoder* encoder, const SentRows& rows, std::uint8_t* turn_row) {
  std::uint8_t* own = rows.pixel_step ? turn_row : nullptr;
  std::uint8_t* allocated = nullptr;
  if (!own && rows.late_conversion) {
    own = allocated = static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, 3 * static_cast<SIZE_T>(rows.pixels)));
  }
  for (std::int32_t i = 0; encoder->StateBits & kEncoderAcceptsRows; ++i) {
    std::uint8_t* row = rows.at(i);
    if (rows.MadeApart()) rows.Make(pdev, i, own ? own : row);
    WriteCompressedRow(pdev, own ? own : row, encoder);
    if (rows.late_conversion && !own && rows.spent_row_bytes) std::memset(row, 0xFF, rows.spent_row_bytes);
  }
  if (allocated) LocalFree(allocated);
}

}  // namespace

void WriteRasterRows(PDEV* pdev, std::int32_t rows, std::int32_t pixels, std::int32_t bits_per_pixel,
                     std::uint8_t* first_row, std::int32_t row_step, bool page_turned, std::uint8_t* turn_row,
                     std::uint32_t late_conversion, std::size_t spent_row_bytes, RowWorkers* workers) {
  if (rows <= 0) return;
  BeginRasterGraphics(pdev, rows);
  RowEncoder encoder;
  BeginRowCompression(pdev, &encoder, static_cast<std::uint32_t>(pixels), static_cast<std::uint32_t>(rows),
                      static_cast<std::uint32_t>(bits_per_pixel));
  // A turned page's rows are columns of the band: turn mode 2 takes them leftwards, turn mode 1 rightwards.
  const std::int32_t bytes_per_pixel = bits_per_pixel / 8;
  const std::int32_t column_advance = pdev->Layout.TurnMode == 2 ? -bytes_per_pixel : bytes_per_pixel;
  const SentRows sent{first_row,
                      page_turned ? column_advance : row_step,
                      rows,
                      pixels,
                      late_conversion,
                      spent_row_bytes,
                      page_turned ? row_step : 0,
                      bytes_per_pixel};
  // Rows are measured against the row before only by the row encoders that keep a seed. A turned page takes the
  // shared path even without helpers and for a few columns: it turns the columns a block at a time, reading each
  // cache line of the band once instead of once per column.
  const bool shared = workers && encoder.WorkBuffer &&
                      (page_turned || (workers->helpers() > 0 && rows >= kMinSharedRows));
  if (!shared || !EncodeRowsShared(pdev, &encoder, sent, workers)) EncodeRowsInOrder(pdev, &encoder, sent, turn_row);
  EndRowCompression(pdev, &encoder);
  EndRasterGraphics(pdev);
}

bool IsWhiteRow(const std::uint8_t* row, std::int32_t pixels, std::int32_t bits_per_pixel) {
  if (pixels <= 0) return true;
  const std::size_t bytes = static_cast<std::size_t>(pixels) * (bits_per_pixel == 24 ? 3 : 1);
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
