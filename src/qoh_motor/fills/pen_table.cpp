// The plotter's pens on the current page: "NP" with 256 pens at the page set-up, then a "PC" for each colour
// as it first appears; once 255 pens are in use the oldest pens are redefined in turn.

#include <cstring>

#include "base/memory.h"
#include "fills/fills.h"
#include "output/output_stream.h"
#include "raster/colour_conversion.h"

namespace {

constexpr std::uint16_t kPensOnPlotter = 256;
constexpr std::uint16_t kUsablePens = 255;  // pen 0 stays the plotter's own

bool PenHolds(const PenTable& table, int pen, std::uint32_t colour) {
  const std::uint8_t* entry = table.PenColours[pen];
  return entry[0] == (colour & 0xFF) && entry[1] == ((colour >> 8) & 0xFF) && entry[2] == ((colour >> 16) & 0xFF);
}

}  // namespace

int InitPenPalette(PDEV* pdev) {
  if (!pdev->PenTable) {
    pdev->PenTable = static_cast<PenTable*>(LocalAlloc(LMEM_ZEROINIT, sizeof(PenTable)));
    if (!pdev->PenTable) return 0;
  }
  std::memset(pdev->PenTable, 0, sizeof(PenTable));
  pdev->PenTable->PenCursor = kPensOnPlotter;
  pdev->PenTable->PenTableSize = kPensOnPlotter;
  pdev->PenTable->PenCount = 0;
  WritePenCount(pdev, kPensOnPlotter);
  return 1;
}

int FindPenForColour(PDEV* pdev, std::uint32_t colour, bool grey) {
  PenTable* table = pdev->PenTable;
  if (!table) return 0;
  std::uint32_t device_colour = colour & 0xFFFFFF;
  ApplyGreyConversion(pdev, &device_colour, grey, false);

  // Newest pens first: from the cursor down to pen 1, then on from the highest pen in use.
  int pen = table->PenCursor;
  for (int searched = 0; searched < table->PenCount; ++searched) {
    if (pen < 1 || pen > kUsablePens) pen = table->PenCount;
    if (PenHolds(*table, pen, device_colour)) return pen;
    --pen;
  }

  if (table->PenCount < kUsablePens) ++table->PenCount;
  table->PenCursor = static_cast<std::uint16_t>(table->PenCursor + 1);
  if (table->PenCursor > kUsablePens) table->PenCursor = 1;
  std::uint8_t* entry = table->PenColours[table->PenCursor];
  entry[0] = static_cast<std::uint8_t>(device_colour);
  entry[1] = static_cast<std::uint8_t>(device_colour >> 8);
  entry[2] = static_cast<std::uint8_t>(device_colour >> 16);
  entry[3] = 0;
  EndEncodedPolyline(pdev);
  WritePenColour(pdev, device_colour, table->PenCursor);
  return table->PenCursor;
}
