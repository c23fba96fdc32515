// Column turners: a page the printer prints across is sent column by column, each column one printer row.

#include <cstring>
#include <utility>

#include "base/memory.h"
#include "raster/colour_conversion.h"

namespace {

// The source moves one byte column left for a positive pitch, right otherwise.
inline std::int32_t ColumnMove(const ColumnTurner& turner, std::int32_t bytes) {
  return turner.OutputPitch > 0 ? -bytes : bytes;
}

const std::uint8_t* ExpansionTable(PDEV* pdev) {
  if (!pdev->BitExpansionTable) pdev->BitExpansionTable = BuildBitExpansionTable();
  return pdev->BitExpansionTable;
}

}  // namespace

std::uint8_t* BuildBitExpansionTable() {
  auto* table = static_cast<std::uint8_t*>(LocalAlloc(LPTR, kBitExpansionTableSize));
  if (!table) return nullptr;
  for (std::uint32_t v = 0; v < 256; ++v) {
    for (std::uint32_t k = 0; k < 8; ++k) table[8 * v + k] = static_cast<std::uint8_t>((v >> k) & 1);
  }
  return table;
}

int RotateRow24(ColumnTurner* turner) {
  const std::uint8_t* source = turner->Source;
  std::uint8_t* destination = turner->Destination;
  for (std::int32_t i = 0; i < turner->Count; ++i, source += turner->SourceStep, destination += 3) {
    destination[0] = source[0];
    destination[1] = source[1];
    destination[2] = source[2];
  }
  turner->Source += ColumnMove(*turner, 3);
  return 1;
}

int RotateRow8(ColumnTurner* turner) {
  const std::uint8_t* source = turner->Source;
  std::uint8_t* destination = turner->Destination;
  for (std::int32_t i = 0; i < turner->Count; ++i, source += turner->SourceStep) *destination++ = *source;
  turner->Source += ColumnMove(*turner, 1);
  return 1;
}

int RotateRow4(ColumnTurner* turner) {
  // Two output rows per byte column: the low nibbles are the right pixels, the high nibbles the left ones.
  std::uint8_t* low_row = turner->Destination;
  std::uint8_t* high_row = turner->Destination + turner->OutputPitch;
  if (turner->OutputPitch <= 0) std::swap(low_row, high_row);
  const std::uint8_t* source = turner->Source;
  const std::int32_t step = turner->SourceStep;
  std::int32_t i = 0;
  for (; i + 2 <= turner->Count; i += 2, source += 2 * step) {
    const std::uint8_t a = source[0], b = source[step];
    *low_row++ = static_cast<std::uint8_t>((a & 0x0F) << 4 | (b & 0x0F));
    *high_row++ = static_cast<std::uint8_t>((a & 0xF0) | b >> 4);
  }
  if (i < turner->Count) {
    const std::uint8_t a = source[0];
    *low_row = static_cast<std::uint8_t>((a & 0x0F) << 4);
    *high_row = static_cast<std::uint8_t>(a & 0xF0);
  }
  turner->Source += ColumnMove(*turner, 1);
  return 1;
}

int RotateRow1(ColumnTurner* turner) {
  const std::uint8_t* table = ExpansionTable(turner->Pdev);
  if (!table) return 0;
  // The eight accumulators are the eight byte lanes of one word: lane k collects bit k of each source byte,
  // the earlier row in the higher bit. A group never holds more than eight rows, so no lane overflows.
  const std::uint8_t* source = turner->Source;
  std::uint8_t* destination = turner->Destination;
  const std::int32_t pitch = turner->OutputPitch;
  std::int32_t remaining = turner->Count;
  std::int32_t group = 8 - (turner->Phase & 7);
  while (remaining > 0) {
    const std::int32_t rows = remaining < group ? remaining : group;
    std::uint64_t lanes = 0;
    for (std::int32_t i = 0; i < rows; ++i, source += turner->SourceStep) {
      std::uint64_t bits;
      std::memcpy(&bits, table + 8 * *source, 8);
      lanes = lanes << 1 | bits;
    }
    // A short last group is filled from the high bit.
    lanes <<= (group - rows);
    for (std::int32_t k = 0; k < 8; ++k) {
      const std::int32_t lane = pitch > 0 ? k : 7 - k;
      destination[k * pitch] = static_cast<std::uint8_t>(lanes >> (8 * lane));
    }
    ++destination;
    remaining -= rows;
    group = 8;
  }
  turner->Source += ColumnMove(*turner, 1);
  return 1;
}
