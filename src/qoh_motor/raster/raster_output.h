#pragma once
// Raster mode and the raster pieces other parts of the page need: band sizing and output, the stamp offset
// of the page set-up, unsigned command formatting, and leaving PCL mode before HP-GL/2 output.

#include <cstddef>
#include <cstdint>

#include "device/pdev.h"

class RowWorkers;

// Runs of at least this many rows are worth sharing among row workers.
inline constexpr std::int32_t kMinSharedRows = 16;

// The band background: near white, so that conversion can tell it from white the application drew.
inline constexpr std::uint8_t kBandBackground = 0xFE;

bool AllocateBandBuffer(PDEV* pdev);
void FreeBandBuffer(PDEV* pdev);
void ClearBandSurface(PDEV* pdev, SURFOBJ* surface);
void StartRasterPage(PDEV* pdev, SURFOBJ* surface);
void FlushBand(PDEV* pdev, const POINTL& origin, SURFOBJ* surface);
void EndRasterPage(PDEV* pdev);

// One band: converted (in place, or row by row as it is sent), white rows skipped with relative moves, runs
// of other rows sent as raster blocks; the band's contents are spent afterwards (without colour adjustment, on
// a page that is not turned or a turned colour page, the band is left white, ready for the next). 0 without a
// surface.
int WriteBandRaster(PDEV* pdev, const POINTL& origin, SURFOBJ* surface, bool page_turned);
// A run of non-white printer rows as one raster block. On a turned page first_row is the first pixel of the
// first column and row_step the step between its pixels; each printer row is turned into a row of its own
// (turn_row, when the rows are not shared) first.
// Rows of a page that is not turned may be converted here, just before encoding, into a row of their own
// (late_conversion: the options of ConvertRasterRow, 0 when the rows are converted already); the first
// spent_row_bytes of each such row are then set white, while it is still in the cache (0: left as they are).
// A turned page's colour rows may be put red first as they are turned (late_conversion kConvertSwap), and
// their pixels in the band then set white (spent_row_bytes not 0).
// Long runs of rows are shared with the workers, when given, without changing a byte of the output.
void WriteRasterRows(PDEV* pdev, std::int32_t rows, std::int32_t pixels, std::int32_t bits_per_pixel,
                     std::uint8_t* first_row, std::int32_t row_step, bool page_turned, std::uint8_t* turn_row,
                     std::uint32_t late_conversion = 0, std::size_t spent_row_bytes = 0,
                     RowWorkers* workers = nullptr);
// Every byte of the row's pixels is 0xFF.
bool IsWhiteRow(const std::uint8_t* row, std::int32_t pixels, std::int32_t bits_per_pixel);

void GetStampOffset(PDEV* pdev, std::int32_t* extra_length, std::int32_t* leading_edge);
int FormatCommandUnsigned(PDEV* pdev, const char* format, ...);

// Back to HP-GL/2 after bitmap output in PCL; nothing when not in PCL.
void LeavePclMode(PDEV* pdev);
