#pragma once
// The steps of one WriteBitmapAsRaster call: the writer record, clip pieces mapped into the source, the PCL
// entry and the row writers that hand rows to the row encoder.

#include <cstdint>
#include <vector>

#include "device/pdev.h"

// One writer call's working state; the buffers are owned and freed when the writer ends.
struct BitmapWriter {
  PDEV* Pdev;
  const std::uint8_t* FirstRow;  // the piece's first source row
  std::int32_t Stride;
  std::uint32_t Bits;            // source bits per pixel: 1, 4, 8 or 24
  std::uint32_t Options;         // ConvertRasterRow options of 24-bit rows
  bool InPlace;                  // the source is a driver-owned temporary: convert its rows where they are
  std::int32_t Left, Top, Width, Height;  // the piece in the source
  std::uint8_t* RowBuffer;
  std::uint8_t* TurnBuffer;
  std::uint32_t RowBufferBytes;
};

// The rectangles of a clip within `bounds` (none or trivial: `bounds` itself), each cut to it; empty ones left
// out.
std::vector<RECTL> ClipPieces(CLIPOBJ* clip, const RECTL& bounds);

// A clip piece as the part of the source it shows (cut to the source bitmap) and the target area that part
// covers. False when nothing of the source falls into the piece.
bool MapClipToSource(const RECTL& piece, const RECTL& target, const RECTL& source_rect, SIZEL source_size,
                     bool scaled, RECTL* source_piece, RECTL* target_piece);

// Source bits per pixel of a format the writer takes; 0 for the others.
std::uint32_t ChooseRowConverter(ULONG format);
// Row buffer (and on a turned page the turn buffer) for rows of `extent` pixels, zero-filled.
bool AllocateRowBuffers(BitmapWriter* writer, std::int32_t extent, bool turned);
void FreeRowBuffers(BitmapWriter* writer);

// Into PCL at the pen or at the PCL cursor; the palette is pushed on the first entry.
void WritePclEntrySequence(PDEV* pdev, bool at_pen);

// The rows of the writer's piece through the row encoder: 1 done, 0 failed.
int WriteBitmapRows(BitmapWriter* writer);
int WriteTurnedBitmapRows(BitmapWriter* writer);
