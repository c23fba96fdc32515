// How many rows a band of the raster surface holds: as many as the definition's memory budget allows.

#include <algorithm>
#include <limits>

#include "base/memory.h"
#include "raster/raster_output.h"
#include "raster/row_workers.h"

namespace {

constexpr std::uint32_t kBandFormat24 = BMF_24BPP;

bool IsPageTurned(const PDEV& pdev) { return pdev.Layout.Turned == 1; }

// Bytes of a 24-bit row of the given pixels, padded to whole 32-bit words.
std::int64_t PaddedRowBytes(std::int64_t pixels) { return (3 * pixels + 3) & ~std::int64_t{3}; }

std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool AllocateBandBuffer(PDEV* pdev) {
  if (!IsRasterMode(*pdev)) return false;
  if (pdev->Band.TurnBuffer) return true;
  const bool turned = IsPageTurned(*pdev);
  const std::int64_t width = std::max(pdev->PageWidthPixels, 0);
  const std::int64_t height = std::max(pdev->PageHeightPixels, 0);
  const std::int64_t row_pixels = turned ? height : width;
  const std::int64_t extent = turned ? width : height;  // what the bands cut
  // The budget in 64 bits: a budget of 4 GiB or more must not wrap to a tiny band.
  const std::uint64_t budget = static_cast<std::uint64_t>(GetBandMemoryMegabytes(*pdev->Definition)) * 1048576u;
  std::int64_t rows = row_pixels > 0 ? static_cast<std::int64_t>(budget / static_cast<std::uint64_t>(3 * row_pixels)) : 0;

  std::int64_t stride = 0, band_bytes = 0, turn_size = 0;
  std::uint8_t* turn_buffer = nullptr;
  while (rows > 0) {
    if (turned) {
      rows = std::min(rows, width);
      if (rows > 1 && rows % 3 != 0) rows += 3 - rows % 3;
      stride = PaddedRowBytes(rows);
      band_bytes = stride * height;
      turn_size = PaddedRowBytes(height);
      turn_buffer = static_cast<std::uint8_t*>(LocalAlloc(LPTR, static_cast<SIZE_T>(turn_size)));
      if (turn_buffer) break;
      rows >>= 1;
    } else {
      rows = std::min(rows, height);
      stride = PaddedRowBytes(width);
      band_bytes = stride * rows;
      turn_size = 0;
      break;
    }
  }
  const std::int32_t bands_down = turned ? 0 : 1;
  if (rows <= 0) {
    FreeBandBuffer(pdev);
    SetBanding(pdev, 0, bands_down);
    return false;
  }
  pdev->LastBandUniq = 0;
  pdev->PendingWhiteRows = 0;
  pdev->RasterGraphicsOn = 0;
  BandState& band = pdev->Band;
  band.BandFormat = kBandFormat24;
  band.BandRows = Saturated(rows);
  band.BandStride = Saturated(stride);
  band.BandBytes = Saturated(band_bytes);
  band.TurnBufferSize = Saturated(turn_size);
  band.TurnBuffer = turn_buffer;
  band.TurnRow = turn_buffer;
  SetBanding(pdev, rows < extent ? band.BandRows : 0, bands_down);
  return true;
}

void FreeBandBuffer(PDEV* pdev) {
  BandState& band = pdev->Band;
  if (band.TurnBuffer) LocalFree(band.TurnBuffer);
  delete band.Workers;
  band = BandState{};
  band.BandFormat = kBandFormat24;
  pdev->LastBandUniq = 0;
  pdev->PendingWhiteRows = 0;
}
