#pragma once
// The rows of one raster block of a page that is not turned, as they are sent, and the way long runs of them
// are shared with the row helpers.

#include <cstddef>
#include <cstdint>

#include "device/pdev.h"
#include "raster/row_encoder.h"

class RowWorkers;

struct SentRows {
  std::uint8_t* first;
  std::int32_t step;
  std::int32_t count;
  std::int32_t pixels;
  std::uint32_t late_conversion;  // options of ConvertRasterRow; 0 when the rows are converted already
  std::size_t spent_row_bytes;    // set white in the band after a row's late conversion

  std::uint8_t* at(std::int32_t i) const { return first + static_cast<std::int64_t>(i) * step; }
  // Converted into target, the band's row then set white.
  void Convert(const PDEV* pdev, std::int32_t i, std::uint8_t* target) const;
};

// Sends the rows as one encoder would alone, byte for byte, while the helpers convert and measure rows ahead
// of it. False when there is no memory for the rows in flight: nothing was sent then.
bool EncodeRowsShared(PDEV* pdev, RowEncoder* encoder, const SentRows& rows, RowWorkers* workers);
