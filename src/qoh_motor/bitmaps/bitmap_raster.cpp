// A bitmap as PCL raster images inside the HP-GL/2 page: one image per clip piece, entered at the pen only
// when an image does not continue where the last one ended, scaled by the printer where it may.

#include "base/memory.h"
#include "bitmaps/bitmap_output.h"
#include "bitmaps/bitmap_writer.h"
#include "bitmaps/rop_codes.h"
#include "output/output_stream.h"
#include "raster/colour_conversion.h"

namespace {

constexpr std::uint32_t kPixelPlacementOne = 0x1;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

LONG ScaleFloor(LONG v, LONG num, LONG den) { return static_cast<LONG>(FloorDiv(std::int64_t{v} * num, den)); }
LONG ScaleCeil(LONG v, LONG num, LONG den) { return static_cast<LONG>(CeilDiv(std::int64_t{v} * num, den)); }

bool CutToSize(RECTL* r, SIZEL size) {
  if (r->left < 0) r->left = 0;
  if (r->top < 0) r->top = 0;
  if (r->right > size.cx) r->right = size.cx;
  if (r->bottom > size.cy) r->bottom = size.cy;
  return r->left < r->right && r->top < r->bottom;
}

bool Contains(const RECTL& outer, const RECTL& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Pixels in decipoints (1/720 inch), rounded up, as the printer takes image sizes and moves.
std::int32_t Decipoints(const PDEV& pdev, std::int32_t pixels) {
  return static_cast<std::int32_t>(CeilDiv(std::int64_t{pixels} * 720, pdev.Resolution));
}
// The pixels the printer actually advanced for an extent it was given in decipoints.
std::int32_t PrinterAdvance(const PDEV& pdev, std::int32_t pixels) {
  return static_cast<std::int32_t>(CeilDiv(std::int64_t{Decipoints(pdev, pixels)} * pdev.Resolution, 720));
}

POINTL StartPosition(const PDEV& pdev, const RECTL& piece) {
  if (!pdev.Layout.Turned) return POINTL{piece.left, piece.top};
  if (pdev.Layout.TurnMode == 2) return POINTL{piece.right - 1, piece.top};
  return POINTL{piece.left, piece.bottom - 1};
}

POINTL EndPosition(const PDEV& pdev, POINTL start, const RECTL& piece) {
  if (!pdev.Layout.Turned) {
    start.y += PrinterAdvance(pdev, piece.bottom - piece.top);
  } else if (pdev.Layout.TurnMode == 2) {
    start.x -= PrinterAdvance(pdev, piece.right - piece.left);
  } else {
    start.x += PrinterAdvance(pdev, piece.right - piece.left);
  }
  return start;
}

bool IsGreyPage(const PDEV& pdev) { return pdev.DevMode.dmPublic.dmColor != DMCOLOR_COLOR; }

}  // namespace

bool MapClipToSource(const RECTL& piece, const RECTL& target, const RECTL& source_rect, SIZEL source_size,
                     bool scaled, RECTL* source_piece, RECTL* target_piece) {
  const LONG tw = target.right - target.left, th = target.bottom - target.top;
  const LONG sw = source_rect.right - source_rect.left, sh = source_rect.bottom - source_rect.top;
  RECTL s{};
  if (scaled) {
    s.left = source_rect.left + ScaleFloor(piece.left - target.left, sw, tw);
    s.top = source_rect.top + ScaleFloor(piece.top - target.top, sh, th);
    s.right = source_rect.left + ScaleCeil(piece.right - target.left, sw, tw);
    s.bottom = source_rect.top + ScaleCeil(piece.bottom - target.top, sh, th);
  } else {
    const LONG dx = source_rect.left - target.left, dy = source_rect.top - target.top;
    s = RECTL{piece.left + dx, piece.top + dy, piece.right + dx, piece.bottom + dy};
  }
  if (!CutToSize(&s, source_size)) return false;
  *source_piece = s;
  if (scaled) {
    *target_piece = RECTL{target.left + ScaleCeil(s.left - source_rect.left, tw, sw),
                          target.top + ScaleCeil(s.top - source_rect.top, th, sh),
                          target.left + ScaleCeil(s.right - source_rect.left, tw, sw),
                          target.top + ScaleCeil(s.bottom - source_rect.top, th, sh)};
  } else {
    const LONG dx = target.left - source_rect.left, dy = target.top - source_rect.top;
    *target_piece = RECTL{s.left + dx, s.top + dy, s.right + dx, s.bottom + dy};
  }
  return target_piece->left < target_piece->right && target_piece->top < target_piece->bottom;
}

std::uint32_t ChooseRowConverter(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_24BPP: return 24;
    default: return 0;
  }
}

bool AllocateRowBuffers(BitmapWriter* writer, std::int32_t extent, bool turned) {
  const std::uint64_t bytes = ((std::uint64_t{writer->Bits} * static_cast<std::uint32_t>(extent) + 23) / 8 + 3) & ~std::uint64_t{3};
  if (bytes > 0x7FFFFFFF) return false;
  writer->RowBufferBytes = static_cast<std::uint32_t>(bytes);
  writer->RowBuffer = static_cast<std::uint8_t*>(LocalAlloc(LPTR, static_cast<SIZE_T>(bytes)));
  if (!writer->RowBuffer) return false;
  if (!turned) return true;
  // One column gives one printer row at 8 and 24 bits, a byte column two at 4 bits and eight at 1 bit.
  const std::uint64_t rows = writer->Bits == 1 ? 8 : writer->Bits == 4 ? 2 : 1;
  writer->TurnBuffer = static_cast<std::uint8_t*>(LocalAlloc(LPTR, static_cast<SIZE_T>(rows * bytes)));
  if (writer->TurnBuffer) return true;
  FreeRowBuffers(writer);
  return false;
}

void FreeRowBuffers(BitmapWriter* writer) {
  if (writer->RowBuffer) LocalFree(writer->RowBuffer);
  if (writer->TurnBuffer) LocalFree(writer->TurnBuffer);
  writer->RowBuffer = nullptr;
  writer->TurnBuffer = nullptr;
}

void WritePclEntrySequence(PDEV* pdev, bool at_pen) {
  WriteSpoolText(pdev, at_pen ? "\033%1A" : "\033%0A");
  if (!pdev->PalettePending && HasPlotFlag(*pdev->Definition, kPlotPalettePush)) WriteSpoolText(pdev, "\033*p0P");
  pdev->PalettePending = 1;
}

int WriteBitmapAsRaster(PDEV* pdev, SURFOBJ* source, CLIPOBJ* clip, const RECTL& target, const RECTL& source_rect,
                        std::uint32_t rop3, std::uint32_t* flags) {
  std::uint32_t state = flags ? (*flags & kBitmapCarriedFlags) : 0;
  if (!pdev->HasColourAdjustment) state |= kBitmapAdjustOff;
  if (state & kBitmapEndObject) {
    if (flags) *flags = 0;
    return 1;
  }
  if (!source) return 0;
  if (IsGreyPage(*pdev) && source->iBitmapFormat == BMF_24BPP) {
    state |= kBitmapGreyOutput;
  } else {
    state &= ~kBitmapGreyOutput;
  }
  if (!RopUsesSource(rop3)) return 0;

  BitmapWriter writer{};
  writer.Pdev = pdev;
  writer.Bits = ChooseRowConverter(source->iBitmapFormat);
  if (writer.Bits == 0 || !source->pvScan0) return 0;
  writer.Options = kConvertSwap | ((state & kBitmapAdjustOff) ? 0 : kConvertAdjust) |
                   ((state & kBitmapGreyOutput) ? kConvertGrey : 0);
  writer.InPlace = (state & kBitmapFromTemporary) != 0;
  writer.Stride = source->lDelta;
  const bool turned = pdev->Layout.Turned != 0;

  RECTL whole = source_rect;
  if (!CutToSize(&whole, source->sizlBitmap)) {
    if (flags) *flags = state;
    return 1;
  }
  if (!AllocateRowBuffers(&writer, turned ? whole.bottom - whole.top : whole.right - whole.left, turned)) return 0;

  const bool scaled = HasModelFlag(*pdev->Definition, kModelPrinterScalesBitmaps) &&
                      (target.right - target.left != source_rect.right - source_rect.left ||
                       target.bottom - target.top != source_rect.bottom - source_rect.top);
  const std::uint32_t output_bits = writer.Bits == 24 ? kBitmapDirectColour : writer.Bits;
  int answer = 1;
  for (const RECTL& piece : ClipPieces(clip, target)) {
    if (IsJobFailed(*pdev)) break;
    RECTL source_piece{}, target_piece{};
    if (!MapClipToSource(piece, target, source_rect, source->sizlBitmap, scaled, &source_piece, &target_piece)) {
      continue;
    }
    writer.Left = source_piece.left;
    writer.Top = source_piece.top;
    writer.Width = source_piece.right - source_piece.left;
    writer.Height = source_piece.bottom - source_piece.top;
    writer.FirstRow = static_cast<const std::uint8_t*>(source->pvScan0) +
                      static_cast<std::ptrdiff_t>(source_piece.top) * source->lDelta;

    const POINTL start = StartPosition(*pdev, target_piece);
    const bool move_needed =
        !(pdev->PalettePending && start.x == pdev->PalettePoint.x && start.y == pdev->PalettePoint.y);
    const bool outside_clip = scaled && !Contains(piece, target_piece);
    if (move_needed || pdev->MergeMode != static_cast<std::int16_t>(rop3) ||
        (pdev->Flags & (kPixelPlacementZero | kInputWindowSet)) || outside_clip) {
      if (pdev->PalettePending) EnterHpglMode(pdev);
      if (move_needed) {
        state |= kBitmapPenMoved;
        MoveToPoint(pdev, start);
        EndEncodedPolyline(pdev);
      } else {
        state &= ~kBitmapPenMoved;
      }
      WriteMergeControl(pdev, rop3);
      SetPixelPlacement(pdev, kPixelPlacementOne);
      if (outside_clip) {
        SetInputWindow(pdev, piece);
      } else {
        ResetInputWindow(pdev);
      }
      WritePclEntrySequence(pdev, (state & kBitmapPenMoved) != 0);
    }
    WriteBitmapPalette(pdev, output_bits, state);
    SetSourceOpaque(pdev);
    state |= kBitmapTwoColourSent | kBitmapImageWritten;

    const std::int32_t rows = turned ? writer.Width : writer.Height;
    const std::int32_t pixels = turned ? writer.Height : writer.Width;
    FormatCommand(pdev, "\033*r#ds#dT", pixels, rows);
    if (scaled) {
      const std::int32_t across = target_piece.right - target_piece.left;
      const std::int32_t down = target_piece.bottom - target_piece.top;
      FormatCommand(pdev, "\033*t#dh#dV", Decipoints(*pdev, turned ? down : across),
                    Decipoints(*pdev, turned ? across : down));
      FormatCommand(pdev, "\033*r#dA", 3);
    } else {
      FormatCommand(pdev, "\033*r#dA", 1);
    }
    if (!(turned ? WriteTurnedBitmapRows(&writer) : WriteBitmapRows(&writer))) {
      answer = 0;
      break;
    }
    WriteSpoolText(pdev, "\033*rC");
    pdev->PalettePoint = EndPosition(*pdev, start, target_piece);
  }
  if (flags) *flags = state;
  FreeRowBuffers(&writer);
  return answer;
}
