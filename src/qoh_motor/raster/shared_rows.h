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
  std::int32_t step;  // from the first pixel of one row to the next
  std::int32_t count;
  std::int32_t pixels;
  std::uint32_t late_conversion;  // options of ConvertRasterRow; 0 when the rows are converted already; a turned
                                  // page's: kConvertSwap (24 bits) or 0
  std::size_t spent_row_bytes;    // set white in the band after a row's late conversion; a turned page's
                                  // rows: not 0 when their pixels are set white once turned
  std::int32_t pixel_step;        // a turned page: between the pixels of a row, a column of the band; else 0
  std::int32_t bytes_per_pixel;   // of a turned page's rows

  std::uint8_t* at(std::int32_t i) const { return first + static_cast<std::int64_t>(i) * step; }
  // Rows that are turned or converted late are made in a row of their own before they are sent.
  bool MadeApart() const { return pixel_step != 0 || late_conversion != 0; }
  // Row i turned, or converted (the band's row then set white), into target.
  void Make(PDEV* pdev, std::int32_t i, std::uint8_t* target) const;
};

// Sends the rows as one encoder would alone, byte for byte, while the helpers convert and measure rows ahead
// of it. False when there is no memory for the rows in flight: nothing was sent then.
bool EncodeRowsShared(PDEV* pdev, RowEncoder* encoder, const SentRows& rows, RowWorkers* workers);
