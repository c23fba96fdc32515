// A run of non-white printer rows as one raster block, and the white-row test that delimits the runs.

#include <algorithm>
#include <cstring>
#include <functional>

#include "base/memory.h"
#include "output/output_stream.h"
#include "raster/colour_conversion.h"
#include "raster/raster_output.h"
#include "raster/row_encoder.h"
#include "raster/row_workers.h"

namespace {

// Rows of a shared chunk: enough for every helper to take a few, few enough to stay near the cache.
constexpr std::int32_t kChunkRows = 48;

// The rows of a page that is not turned as they are sent (see WriteRasterRows).
struct SentRows {
  std::uint8_t* first;
  std::int32_t step;
  std::int32_t count;
  std::int32_t pixels;
  std::uint32_t late_conversion;
  std::size_t spent_row_bytes;

  std::uint8_t* at(std::int32_t i) const { return first + static_cast<std::int64_t>(i) * step; }
  // Converted into target, the band's row then set white.
  void Convert(const PDEV* pdev, std::int32_t i, std::uint8_t* target) const {
    ConvertRasterRow(pdev, at(i), pixels, target, kBandBackground, late_conversion);
    if (spent_row_bytes && target != at(i)) std::memset(at(i), 0xFF, spent_row_bytes);
  }
};

void EncodeRowsInOrder(PDEV* pdev, RowEncoder* encoder, const SentRows& rows) {
  // Rows converted late go into a row of their own, which stays in the cache for the encoding, instead of
  // back into the band, which is cleared after sending anyway; in place only when memory is short.
  std::uint8_t* converted = nullptr;
  if (rows.late_conversion) {
    converted = static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, 3 * static_cast<SIZE_T>(rows.pixels)));
  }
  for (std::int32_t i = 0; encoder->StateBits & kEncoderAcceptsRows; ++i) {
    std::uint8_t* row = rows.at(i);
    if (rows.late_conversion) rows.Convert(pdev, i, converted ? converted : row);
    WriteCompressedRow(pdev, converted ? converted : row, encoder);
    if (rows.late_conversion && !converted && rows.spent_row_bytes) std::memset(row, 0xFF, rows.spent_row_bytes);
  }
  if (converted) LocalFree(converted);
}

// The helpers measure each row of a chunk against the one before and convert the rows of the next chunk
// while the encoder takes the rows of the chunk before, in order, so that every choice that depends on
// earlier rows is made as without helpers. False when there is no memory for the chunks: nothing was sent.
bool EncodeRowsShared(PDEV* pdev, RowEncoder* encoder, const SentRows& rows, RowWorkers* workers) {
  const std::size_t row_bytes = encoder->RowBytes;
  const std::int32_t chunk_rows = std::min(kChunkRows, rows.count);
  const std::int32_t chunks = (rows.count + chunk_rows - 1) / chunk_rows;
  // Outputs for two chunks (one measured, one sent); converted rows for four: the one converted, the one
  // measured, the one sent and the one before, whose last row is the seed.
  const std::size_t output_slots = 2 * static_cast<std::size_t>(chunk_rows);
  const std::size_t converted_slots = rows.late_conversion ? 4 * static_cast<std::size_t>(chunk_rows) : 0;
  auto* area = static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, (output_slots + converted_slots) * row_bytes));
  if (!area) return false;
  std::uint8_t* const converted = area + output_slots * row_bytes;
  auto row = [&](std::int32_t i) -> std::uint8_t* {
    if (!rows.late_conversion) return rows.at(i);
    return converted + (static_cast<std::size_t>(i / chunk_rows % 4) * chunk_rows + i % chunk_rows) * row_bytes;
  };
  auto chunk_size = [&](std::int32_t chunk) { return std::min(chunk_rows, rows.count - chunk * chunk_rows); };
  auto convert = [&](std::int32_t i) { rows.Convert(pdev, i, row(i)); };
  RowCandidate candidates[2][kChunkRows];
  if (rows.late_conversion) {
    workers->ForEach(static_cast<std::uint32_t>(chunk_size(0)),
                     [&](std::uint32_t j) { convert(static_cast<std::int32_t>(j)); });
  }
  for (std::int32_t chunk = 0; chunk <= chunks; ++chunk) {
    const std::int32_t measured = chunk < chunks ? chunk_size(chunk) : 0;
    const std::int32_t converting = rows.late_conversion && chunk + 1 < chunks ? chunk_size(chunk + 1) : 0;
    const std::function<void(std::uint32_t)> task = [&](std::uint32_t item) {
      const auto j = static_cast<std::int32_t>(item);
      const std::int32_t i = chunk * chunk_rows + j;
      if (j >= measured) {
        convert(i + chunk_rows - measured);
        return;
      }
      if (i == 0) return;  // the first row has no row before it: the encoder measures it
      RowCandidate& candidate = candidates[chunk % 2][j];
      candidate.Output = area + (static_cast<std::size_t>(chunk % 2) * chunk_rows + j) * row_bytes;
      MeasureRowCandidate(row(i), row(i - 1), static_cast<std::uint32_t>(row_bytes), &candidate);
    };
    workers->Start(static_cast<std::uint32_t>(measured + converting), task);
    const std::int32_t sent = chunk > 0 ? chunk_size(chunk - 1) : 0;
    for (std::int32_t j = 0; j < sent && (encoder->StateBits & kEncoderAcceptsRows); ++j) {
      const std::int32_t i = (chunk - 1) * chunk_rows + j;
      WriteCompressedRow(pdev, row(i), encoder, i > 0 ? &candidates[(chunk - 1) % 2][j] : nullptr);
    }
    workers->Finish();
    if (!(encoder->StateBits & kEncoderAcceptsRows)) break;
  }
  LocalFree(area);
  return true;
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
  if (page_turned) {
    // Turn mode 2 takes the columns leftwards, turn mode 1 rightwards.
    ColumnTurner turner{pdev, first_row, turn_row, row_step, pdev->Layout.TurnMode == 2 ? 1 : -1, pixels, 0};
    const auto turn = bits_per_pixel == 24 ? RotateRow24 : RotateRow8;
    while (encoder.StateBits & kEncoderAcceptsRows) {
      turn(&turner);
      WriteCompressedRow(pdev, turn_row, &encoder);
    }
  } else {
    const SentRows sent{first_row, row_step, rows, pixels, late_conversion, spent_row_bytes};
    // Rows are measured against the row before only by the row encoders that keep a seed.
    const bool shared = workers && workers->helpers() > 0 && encoder.WorkBuffer && rows >= kMinSharedRows;
    if (!shared || !EncodeRowsShared(pdev, &encoder, sent, workers)) EncodeRowsInOrder(pdev, &encoder, sent);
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
