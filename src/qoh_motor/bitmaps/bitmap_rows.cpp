// The rows of one image through the row encoder: straight for an upright page, column by column for a page
// the printer prints across.

#include "bitmaps/bitmap_writer.h"
#include "raster/colour_conversion.h"
#include "raster/row_encoder.h"

namespace {

bool IsGreyOutput(const BitmapWriter& writer) { return (writer.Options & kConvertGrey) != 0; }

std::uint32_t OutputBits(const BitmapWriter& writer) {
  if (writer.Bits != 24) return writer.Bits;
  return IsGreyOutput(writer) ? 8 : 24;
}

// A row whose first pixel sits inside a byte, moved to the start of `out`; bytes past the row's last bit
// are never read.
void ShiftRow(const std::uint8_t* source, std::uint8_t* out, std::uint32_t bits, std::uint32_t offset) {
  const std::uint32_t out_bytes = (bits + 7) / 8;
  const std::uint32_t source_bytes = (offset + bits + 7) / 8;
  for (std::uint32_t i = 0; i < out_bytes; ++i) {
    const std::uint32_t high = static_cast<std::uint32_t>(source[i]) << offset;
    const std::uint32_t low = i + 1 < source_bytes ? source[i + 1] >> (8 - offset) : 0;
    out[i] = static_cast<std::uint8_t>(high | low);
  }
}

std::ptrdiff_t ColumnByte(std::uint32_t bits, std::int32_t x) { return static_cast<std::ptrdiff_t>(x) * bits / 8; }

using RowTurner = int (*)(ColumnTurner*);

}  // namespace

int WriteBitmapRows(BitmapWriter* writer) {
  PDEV* pdev = writer->Pdev;
  RowEncoder encoder;
  BeginRowCompression(pdev, &encoder, static_cast<std::uint32_t>(writer->Width),
                      static_cast<std::uint32_t>(writer->Height), OutputBits(*writer));
  const std::uint64_t first_bit = std::uint64_t{static_cast<std::uint32_t>(writer->Left)} * writer->Bits;
  const std::uint32_t bit_offset = writer->Bits < 8 ? static_cast<std::uint32_t>(first_bit % 8) : 0;
  const std::uint8_t* source = writer->FirstRow + first_bit / 8;
  int answer = 1;
  for (std::int32_t y = 0; y < writer->Height && answer; ++y, source += writer->Stride) {
    const std::uint8_t* row = source;
    if (writer->Bits == 24) {
      std::uint8_t* converted = writer->InPlace ? const_cast<std::uint8_t*>(source) : writer->RowBuffer;
      ConvertRasterRow(pdev, source, writer->Width, converted, 0, writer->Options);
      row = converted;
    } else if (bit_offset != 0) {
      ShiftRow(source, writer->RowBuffer, static_cast<std::uint32_t>(writer->Width) * writer->Bits, bit_offset);
      row = writer->RowBuffer;
    }
    answer = WriteCompressedRow(pdev, row, &encoder);
  }
  EndRowCompression(pdev, &encoder);
  return answer;
}

int WriteTurnedBitmapRows(BitmapWriter* writer) {
  PDEV* pdev = writer->Pdev;
  RowEncoder encoder;
  BeginRowCompression(pdev, &encoder, static_cast<std::uint32_t>(writer->Height),
                      static_cast<std::uint32_t>(writer->Width), OutputBits(*writer));
  const bool from_right = pdev->Layout.TurnMode == 2;
  const std::int32_t rows_per_call = writer->Bits == 1 ? 8 : writer->Bits == 4 ? 2 : 1;
  const auto pitch = static_cast<std::int32_t>(writer->RowBufferBytes);
  RowTurner turn = writer->Bits == 24 ? RotateRow24 : writer->Bits == 8 ? RotateRow8 : writer->Bits == 4 ? RotateRow4
                                                                                                          : RotateRow1;
  // Turn mode 2 reads from the rightmost column leftwards, top down; turn mode 1 from the leftmost column
  // rightwards, bottom up. The printer rows of one call lie `pitch` apart in that order.
  const std::int32_t x = from_right ? writer->Left + writer->Width - 1 : writer->Left;
  const std::uint8_t* column = writer->FirstRow + ColumnByte(writer->Bits, x);
  if (!from_right) column += static_cast<std::ptrdiff_t>(writer->Height - 1) * writer->Stride;
  ColumnTurner turner{pdev,
                      column,
                      from_right ? writer->TurnBuffer : writer->TurnBuffer + (rows_per_call - 1) * pitch,
                      from_right ? writer->Stride : -writer->Stride,
                      from_right ? pitch : -pitch,
                      writer->Height,
                      0};
  // The first byte column may hold pixels outside the piece: their rows are skipped.
  std::int32_t skip = 0;
  if (writer->Bits == 4) skip = from_right ? (x % 2 == 0 ? 1 : 0) : x % 2;
  if (writer->Bits == 1) skip = from_right ? 7 - x % 8 : x % 8;

  int answer = 1;
  std::int32_t remaining = writer->Width;
  while (remaining > 0 && answer) {
    if (!turn(&turner)) {
      answer = 0;
      break;
    }
    for (std::int32_t j = skip; j < rows_per_call && remaining > 0 && answer; ++j, --remaining) {
      std::uint8_t* row = turner.Destination + static_cast<std::ptrdiff_t>(j) * turner.OutputPitch;
      if (writer->Bits == 24) ConvertRasterRow(pdev, row, writer->Height, row, 0, writer->Options);
      answer = WriteCompressedRow(pdev, row, &encoder);
    }
    skip = 0;
  }
  EndRowCompression(pdev, &encoder);
  return answer;
}
