// The raster page: its start in PCL, each finished band converted and sent with white rows skipped, its end.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "base/memory.h"
#include "output/output_stream.h"
#include "raster/byte_scans.h"
#include "raster/colour_conversion.h"
#include "raster/raster_output.h"
#include "raster/row_workers.h"

namespace {

bool IsPageTurned(const PDEV& pdev) { return pdev.Layout.Turned == 1; }
bool IsColourPage(const PDEV& pdev) { return pdev.DevMode.dmPublic.dmColor == 2; }

std::uint8_t* RowAt(SURFOBJ* surface, std::int64_t row) {
  return static_cast<std::uint8_t*>(surface->pvScan0) + row * surface->lDelta;
}

void WriteGreyRamp(PDEV* pdev) {
  WritePaletteEntry(pdev, 0, 0, 0);
  for (std::uint32_t i = 1; i < 256; ++i) WritePaletteEntry(pdev, 1, i * 0x010101u, static_cast<int>(i));
  WritePaletteEntry(pdev, 2, 0, 0);
}

// Where the printer rows of one band lie in the surface: engine rows, or (turned page) used columns
// taken right to left from the top (turn mode 2) or left to right from the bottom (turn mode 1).
struct PrinterRows {
  std::uint8_t* first;       // first pixel of printer row 0
  std::int64_t row_advance;  // from one printer row to the next
  std::int32_t pixel_step;   // between the pixels of a turned row
  std::int32_t pixels;

  std::uint8_t* row(std::int64_t i) const { return first + i * row_advance; }
};

PrinterRows LocatePrinterRows(const PDEV& pdev, SURFOBJ* surface, std::int64_t count, std::int32_t bytes_per_pixel,
                              bool turned) {
  const std::int32_t stride = surface->lDelta;
  if (!turned) return {RowAt(surface, 0), stride, 0, surface->sizlBitmap.cx};
  // Converted columns start where the used pixels did: grey conversion packs them at the same byte.
  const std::int64_t first_column = surface->sizlBitmap.cx - count;
  std::uint8_t* used = RowAt(surface, 0) + 3 * first_column;
  const std::int32_t height = surface->sizlBitmap.cy;
  if (pdev.Layout.TurnMode == 2) return {used + (count - 1) * bytes_per_pixel, -bytes_per_pixel, stride, height};
  return {used + static_cast<std::int64_t>(height - 1) * stride, bytes_per_pixel, -stride, height};
}

// Bytes of one surface row, padding included.
std::size_t SurfaceRowBytes(const SURFOBJ* surface) {
  return (surface->cjBits / static_cast<ULONG>(surface->sizlBitmap.cy)) / 4 * 4;
}

// Red-first and grey conversion keep white rows white and other rows not white: unless the colour is
// adjusted, rows of a page that is not turned are tested as they are and converted only when sent, and
// each sent row is set white right after its conversion. White rows are white already: the band is left
// ready for the next without a pass of its own.
bool ConvertsLate(const PDEV& pdev, bool page_turned) { return !page_turned && !pdev.HasColourAdjustment; }

// The same holds for a turned colour page without adjustment: its columns are tested as they are, put red first
// while they are turned and set white right after, so that the band is neither converted in place nor cleared.
bool TurnsLate(const PDEV& pdev, bool page_turned) {
  return page_turned && !pdev.HasColourAdjustment && IsColourPage(pdev);
}

int SendBand(PDEV* pdev, const POINTL& origin, SURFOBJ* surface, bool page_turned, bool* left_white);

// Marks which of a turned band's used columns hold anything but white in one of its rows. Each row is looked at
// right after its conversion, while it is in the cache: a column tested on its own would be read one pixel per
// cache line. Rows are marked on several threads at once, so a mark is only ever set.
void MarkInkedColumns(const std::uint8_t* pixels, std::size_t used_bytes, std::int32_t bytes_per_pixel,
                      std::atomic<bool>* inked) {
#if defined(__SSE2__)
  // Where a wide step found ink, the narrower steps take those 64 bytes before a wide step is tried again.
  std::size_t wide_from = 0;
#endif
  for (std::size_t i = 0; i < used_bytes;) {
#if defined(__SSE2__)
    // Line art is mostly white: 64 white bytes are passed in one step.
    if (i >= wide_from && i + 64 <= used_bytes) {
      using row_scans::Load128;
      const __m128i all = _mm_and_si128(_mm_and_si128(Load128(pixels + i), Load128(pixels + i + 16)),
                                        _mm_and_si128(Load128(pixels + i + 32), Load128(pixels + i + 48)));
      if (row_scans::EqualBytes(all, _mm_set1_epi8(-1)) == 0xFFFFu) {
        i += 64;
        continue;
      }
      wide_from = i + 64;
    }
#endif
    if (i + 8 <= used_bytes) {
      std::uint64_t word;
      std::memcpy(&word, pixels + i, 8);
      if (word == ~std::uint64_t{0}) {
        i += 8;
        continue;
      }
    }
    std::atomic<bool>& column = inked[i / static_cast<std::size_t>(bytes_per_pixel)];
    if (pixels[i] != 0xFF && !column.load(std::memory_order_relaxed)) column.store(true, std::memory_order_relaxed);
    ++i;
  }
}

// The row helpers, started once for the device and kept with its band buffer, and beside them (when there is
// a processor to spare) the thread that writes the spool buffers they fill.
void StartRowWorkers(PDEV* pdev) {
  if (pdev->Band.Workers) return;
  pdev->Band.Workers = new (std::nothrow) RowWorkers(RowWorkers::SuitableHelpers());
  if (pdev->Band.Workers && pdev->Band.Workers->helpers() > 0) StartSpoolWriter(pdev);
}

// task(first, end) for pieces of piece_rows rows below rows, shared with the helpers when there are any.
template <typename Task>
void ForEachPiece(RowWorkers* workers, std::int64_t rows, std::int64_t piece_rows, const Task& task) {
  if (!workers || workers->helpers() == 0 || rows <= piece_rows) {
    task(std::int64_t{0}, rows);
    return;
  }
  std::atomic<std::int64_t> next{0};
  const std::function<void()> share = [&] {
    for (std::int64_t first; (first = next.fetch_add(piece_rows, std::memory_order_relaxed)) < rows;) {
      task(first, std::min(first + piece_rows, rows));
    }
  };
  workers->Run(share, share);
}

// task(row) for every row below rows, in pieces shared with the row helpers when there are enough rows.
template <typename Task>
void ForEachRowShared(PDEV* pdev, std::int64_t rows, const Task& task) {
  constexpr std::int64_t kPieceRows = 16;
  if (rows >= kMinSharedRows) StartRowWorkers(pdev);
  ForEachPiece(rows >= kMinSharedRows ? pdev->Band.Workers : nullptr, rows, kPieceRows,
               [&](std::int64_t first, std::int64_t end) {
                 for (std::int64_t row = first; row < end; ++row) task(row);
               });
}

}  // namespace

void ClearBandSurface(PDEV* pdev, SURFOBJ* surface) {
  if (!surface || surface->sizlBitmap.cy <= 0) return;
  // Near-white background with colour adjustment: conversion tells it from drawn white and keeps it white.
  const int value = pdev->HasColourAdjustment ? kBandBackground : 0xFF;
  const std::size_t row_bytes = SurfaceRowBytes(surface);
  const bool back_to_back = surface->lDelta == static_cast<LONG>(row_bytes);
  // A band is filled faster by every thread at once than by one: the helpers already started take a share.
  // Rows back to back go in large fills, which the C library streams past the caches.
  constexpr std::int64_t kPieceRows = 64;
  ForEachPiece(pdev->Band.Workers, surface->sizlBitmap.cy, kPieceRows, [&](std::int64_t first, std::int64_t end) {
    if (back_to_back) {
      std::memset(RowAt(surface, first), value, row_bytes * static_cast<std::size_t>(end - first));
      return;
    }
    for (std::int64_t row = first; row < end; ++row) std::memset(RowAt(surface, row), value, row_bytes);
  });
}

void StartRasterPage(PDEV* pdev, SURFOBJ* surface) {
  if (!surface) return;
  // The last page's flush left the band clear: clearing it again would only fault a large buffer in.
  if (!pdev->Band.LeftClear || surface->iUniq != pdev->LastBandUniq) ClearBandSurface(pdev, surface);
  pdev->Band.LeftClear = true;
  pdev->LastBandUniq = surface->iUniq;
  pdev->PendingWhiteRows = 0;
  EnterPclMode(pdev);
  WriteRasterWidth(pdev, IsPageTurned(*pdev) ? pdev->PageHeightPixels : pdev->PageWidthPixels);
  if (IsColourPage(*pdev)) {
    WriteImageConfig(pdev, 0, 24);
    return;
  }
  // Indexed by pixel with a palette where every index is its own grey level.
  WriteImageConfig(pdev, 1, 8);
  WriteGreyRamp(pdev);
}

void FlushBand(PDEV* pdev, const POINTL& origin, SURFOBJ* surface) {
  if (!surface) return;
  if (surface->iUniq != pdev->LastBandUniq) {
    bool left_white = false;
    SendBand(pdev, origin, surface, IsPageTurned(*pdev), &left_white);
    pdev->LastBandUniq = surface->iUniq;
    if (!left_white) ClearBandSurface(pdev, surface);
    pdev->Band.LeftClear = true;
  } else {
    // Nothing drawn: neither converted nor scanned.
    pdev->PendingWhiteRows += pdev->Band.BandRows;
  }
}

void EndRasterPage(PDEV* pdev) {
  EndRasterGraphics(pdev);
  EnterHpglMode(pdev);
  pdev->PendingWhiteRows = 0;  // white at the page end is never sent
}

int WriteBandRaster(PDEV* pdev, const POINTL& origin, SURFOBJ* surface, bool page_turned) {
  bool left_white = false;
  return SendBand(pdev, origin, surface, page_turned, &left_white);
}

namespace {

int SendBand(PDEV* pdev, const POINTL& origin, SURFOBJ* surface, bool page_turned, bool* left_white) {
  *left_white = false;
  if (!surface) return 0;
  pdev->Band.LeftClear = false;  // converted in place from here on
  const std::int64_t width = surface->sizlBitmap.cx;
  const std::int64_t height = surface->sizlBitmap.cy;
  const std::int64_t count = page_turned ? std::min<std::int64_t>(origin.x + width, width)
                                         : std::min<std::int64_t>(std::int64_t{pdev->PageHeightPixels} - origin.y, height);
  if (count <= 0) return 1;

  // A whole-page surface after a failed band sizing has no turn row yet: one is lent for this band.
  std::uint8_t* turn_row = pdev->Band.TurnRow;
  std::uint8_t* lent_turn_row = nullptr;
  if (page_turned && !turn_row) {
    lent_turn_row = static_cast<std::uint8_t*>(LocalAlloc(LPTR, static_cast<SIZE_T>(3 * height + 3)));
    if (!lent_turn_row) return 0;
    turn_row = lent_turn_row;
  }

  const bool colour = IsColourPage(*pdev);
  std::uint32_t options = kConvertSwap;
  if (pdev->HasColourAdjustment) options |= kConvertAdjust | kConvertBackgroundToWhite;
  if (!colour) options |= kConvertGrey;
  const std::int32_t bits_per_pixel = colour ? 24 : 8;
  const bool late = ConvertsLate(*pdev, page_turned);
  const bool turns_late = TurnsLate(*pdev, page_turned);
  // A turned band's printer rows are its used columns: which of them are white is learnt as the band is converted
  // (or only read, when it is turned late).
  std::vector<std::atomic<bool>> inked_columns(page_turned ? static_cast<std::size_t>(count) : 0);
  // Rows converted late are set white once converted; columns turned late, once turned.
  const std::size_t spent_row_bytes = late ? SurfaceRowBytes(surface) : turns_late ? 1 : 0;
  const std::int64_t first_column = page_turned ? width - count : 0;
  if (!late) {
    const std::int64_t converted_rows = page_turned ? height : count;
    const auto converted_pixels = static_cast<std::int32_t>(page_turned ? count : width);
    const auto used_bytes = static_cast<std::size_t>(converted_pixels * (bits_per_pixel / 8));
    ForEachRowShared(pdev, converted_rows, [&](std::int64_t row) {
      std::uint8_t* pixels = RowAt(surface, row) + 3 * first_column;
      if (!turns_late) ConvertRasterRow(pdev, pixels, converted_pixels, pixels, kBandBackground, options);
      if (page_turned) MarkInkedColumns(pixels, used_bytes, bits_per_pixel / 8, inked_columns.data());
    });
  }
  const std::int32_t tested_bits = late ? 24 : bits_per_pixel;

  const PrinterRows rows = LocatePrinterRows(*pdev, surface, count, bits_per_pixel / 8, page_turned);
  auto write_run = [&](std::int64_t start, std::int64_t end) {
    const std::int32_t step = page_turned ? rows.pixel_step : static_cast<std::int32_t>(rows.row_advance);
    if (end - start >= kMinSharedRows) StartRowWorkers(pdev);
    WriteRasterRows(pdev, static_cast<std::int32_t>(end - start), rows.pixels, bits_per_pixel, rows.row(start), step,
                    page_turned, turn_row, late || turns_late ? options : 0, spent_row_bytes, pdev->Band.Workers);
  };
  // A turned band's printer rows are its used columns: turn mode 2 takes them from the right.
  const std::uint8_t turn_mode = pdev->Layout.TurnMode;
  std::int64_t pending_white = pdev->PendingWhiteRows;
  {
    OverlappedSpoolWrites overlapped(pdev);
    std::int64_t run_start = -1;
    std::int64_t i = 0;
    for (; i < count; ++i) {
      if (IsJobFailed(*pdev)) {
        run_start = -1;
        break;
      }
      const auto column = static_cast<std::size_t>(turn_mode == 2 ? count - 1 - i : i);
      const bool white = page_turned ? !inked_columns[column].load(std::memory_order_relaxed)
                                     : IsWhiteRow(rows.row(i), rows.pixels, tested_bits);
      if (white) {
        if (run_start >= 0) write_run(run_start, i);
        run_start = -1;
        ++pending_white;
        continue;
      }
      if (pending_white > 0) {
        WriteRelativeMove(pdev, 1, static_cast<std::int32_t>(std::min<std::int64_t>(pending_white, INT32_MAX)));
        pending_white = 0;
      }
      if (run_start < 0) run_start = i;
    }
    if (run_start >= 0) write_run(run_start, i);
  }
  pdev->PendingWhiteRows = static_cast<std::int32_t>(std::min<std::int64_t>(pending_white, INT32_MAX));
  if (lent_turn_row) LocalFree(lent_turn_row);
  // A failed job stops part way: the caller clears what is left.
  if (late && !IsJobFailed(*pdev)) {
    for (std::int64_t row = count; row < height; ++row) std::memset(RowAt(surface, row), 0xFF, spent_row_bytes);
    *left_white = true;
  }
  if (turns_late && !IsJobFailed(*pdev)) {
    // The used columns are white now: those that were sent were set white, the others were white already.
    // What lies before them and the rows' padding are cleared as a clear of the band would.
    const std::size_t used_end = static_cast<std::size_t>(3 * width);
    const std::size_t row_bytes = SurfaceRowBytes(surface);
    if (first_column > 0 || used_end < row_bytes) {
      for (std::int64_t row = 0; row < height; ++row) {
        std::memset(RowAt(surface, row), 0xFF, static_cast<std::size_t>(3 * first_column));
        std::memset(RowAt(surface, row) + used_end, 0xFF, row_bytes - used_end);
      }
    }
    *left_white = true;
  }
  return 1;
}

}  // namespace
