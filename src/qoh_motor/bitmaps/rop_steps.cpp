// Raster operations the printer cannot apply in one step, as a sequence of steps: each a copy of the source,
// the pattern or a scratch surface combined with the page by the printer's merge control.

#include <algorithm>

#include "bitmaps/bitmap_output.h"
#include "bitmaps/rop_codes.h"
#include "bitmaps/vector_bitmaps.h"
#include "vector/raster_operations.h"

// Entry r (r below 0x80) breaks ROP3 r into steps; r from 0x80 takes entry r XOR 0xFF with its last step's
// operation inverted.
const std::uint32_t RopStepTable[128] = {
    0x00000000, 0x21000C6E, 0x21000E21, 0x0100044C, 0x01000211, 0x00000011, 0x01000449, 0x01000448,
    0x01000212, 0x01000446, 0x00000012, 0x01000444, 0x0100048C, 0x01000442, 0x01000441, 0x00000013,
    0x01000601, 0x00000001, 0x01000059, 0x01000058, 0x21000C69, 0x21000C68, 0x63586E27, 0x63278986,
    0x22038996, 0x62009E27, 0x22016FA8, 0x62009E26, 0x02016398, 0x6203990E, 0x0100058E, 0x010005CE,
    0x21000E22, 0x01000056, 0x00000002, 0x01000054, 0x62038986, 0x22019E27, 0x62006FA8, 0x22019E26,
    0x21000E26, 0x63646FA8, 0x21000E27, 0x63278996, 0x0200660E, 0x01000642, 0x02016396, 0x010005CD,
    0x0100050C, 0x01000052, 0x62006FAE, 0x00000003, 0x02006788, 0x02006789, 0x0100019E, 0x010001DE,
    0x0201621E, 0x01000252, 0x02006786, 0x010001DD, 0x0100058C, 0x02006781, 0x02006782, 0x010005CC,
    0x01000604, 0x21000C66, 0x81000196, 0x02009607, 0x00000004, 0x21000C62, 0x81000398, 0x02019216,
    0x01000216, 0x82019398, 0x8100060E, 0x01000644, 0x01000217, 0x6327E986, 0x22016FA6, 0x010005CB,
    0x00000014, 0x21000C64, 0x81000788, 0x02009606, 0x21000C61, 0x00000005, 0x21000DAE, 0x21000DEE,
    0x22016E2E, 0x21000E64, 0x00000016, 0x22016FA1, 0x220385EE, 0x21000DEB, 0x22016FA4, 0x00000017,
    0x01000606, 0x82006788, 0x8100021E, 0x01000254, 0x62006E2E, 0x21000E62, 0x00000006, 0x62006FA1,
    0x63646FA1, 0x21000E66, 0x21000DA8, 0x63646E2E, 0x01000198, 0x8201921E, 0x62006E2B, 0x010005C9,
    0x01000607, 0x82009196, 0x62006FA6, 0x010001DB, 0x81000396, 0x21000DED, 0x62006FA2, 0x00000007,
    0x01000588, 0x8200660E, 0x22016E2D, 0x010001D9, 0x0200660B, 0x21000DE9, 0x6203E986, 0x21000DE8,
};

namespace {

constexpr std::uint32_t kLeave = 0xAA;
constexpr std::uint32_t kCopyOperation = 0xC;
enum StepKind : std::uint32_t { kSourceStep = 0, kPatternStep = 1, kScratchBuildStep = 2, kScratchStep = 3 };

bool IsSolidRop(std::uint32_t rop3) { return rop3 == 0x00 || rop3 == 0x55 || rop3 == 0xFF; }

LONG Modulo(std::int64_t value, LONG size) {
  const std::int64_t m = value % size;
  return static_cast<LONG>(m < 0 ? m + size : m);
}

SIZEL Extent(const SURFOBJ* surface) { return surface->sizlBitmap; }
RECTL Whole(const SURFOBJ* surface) { return RECTL{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy}; }

}  // namespace

int DecodeRopSteps(std::uint32_t rop3, RopStep steps[4]) {
  rop3 &= 0xFF;
  const bool inverted = rop3 >= 0x80;
  const std::uint32_t entry = RopStepTable[inverted ? rop3 ^ 0xFF : rop3];
  const int count = static_cast<int>((entry >> kRopStepCountShift) & 0x3) + 1;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t step = (entry >> (6 * i)) & 0x3F;
    steps[i] = RopStep{(step >> 4) & 0x3, step & 0xF};
  }
  if (inverted) steps[count - 1].Operation ^= 0xF;
  return count;
}

BOOL TileRopStep(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                 const RECTL& target_rect, const RECTL& source_rect, const POINTL* brush_origin, std::uint32_t n) {
  const std::uint32_t d = (n & 0xF) * 0x11;
  if (IsSolidRop(d)) return FillSolidRop(pdev, target, clip, target_rect, d);
  if (d == kLeave) return TRUE;
  const bool to_device = IsDeviceSurface(*pdev, target);
  if (to_device && !PrepareSourcePalette(pdev, source, translation)) return FALSE;
  const LONG tile_width = source_rect.right - source_rect.left;
  const LONG tile_height = source_rect.bottom - source_rect.top;
  if (tile_width <= 0 || tile_height <= 0) return TRUE;
  // Copies are aligned so that one of them has its corner on the brush origin.
  const LONG shift_x = brush_origin ? Modulo(std::int64_t{target_rect.left} - brush_origin->x, tile_width) : 0;
  const LONG shift_y = brush_origin ? Modulo(std::int64_t{target_rect.top} - brush_origin->y, tile_height) : 0;
  std::uint32_t flags = 0;
  BOOL answer = TRUE;
  for (LONG top = target_rect.top - shift_y; answer && top < target_rect.bottom; top += tile_height) {
    for (LONG left = target_rect.left - shift_x; answer && left < target_rect.right; left += tile_width) {
      const RECTL copy{std::max(left, target_rect.left), std::max(top, target_rect.top),
                       std::min(left + tile_width, target_rect.right), std::min(top + tile_height, target_rect.bottom)};
      RECTL from{source_rect.left + (copy.left - left), source_rect.top + (copy.top - top), 0, 0};
      from.right = from.left + (copy.right - copy.left);
      from.bottom = from.top + (copy.bottom - copy.top);
      if (to_device) {
        answer = WriteBitmapAsRaster(pdev, source, clip, copy, from, d, &flags) ? TRUE : FALSE;
      } else {
        RECTL into = copy;
        POINTL corner{from.left, from.top};
        answer = EngBitBlt(target, source, nullptr, clip, translation, &into, &corner, nullptr, nullptr, nullptr,
                           (n & 0xF) * 0x1111);
      }
    }
  }
  if (to_device && (flags & kBitmapImageWritten)) {
    flags |= kBitmapEndObject;
    WriteBitmapAsRaster(pdev, source, clip, target_rect, source_rect, d, &flags);
  }
  return answer;
}

BOOL RunRopSteps(PDEV* pdev, RopSurfaces* s, std::uint32_t rop3) {
  if (IsSolidRop(rop3)) return FillSolidRop(pdev, s->Target, s->Clip, s->TargetRect, rop3);
  if (rop3 == kLeave) return TRUE;
  RopStep steps[4];
  const int count = DecodeRopSteps(rop3, steps);
  const POINTL* brush_origin = s->HasBrushOrigin ? &s->BrushOrigin : nullptr;
  BOOL answer = TRUE;
  for (int i = 0; i < count && answer; ++i) {
    const std::uint32_t n = steps[i].Operation;
    switch (steps[i].Kind) {
      case kSourceStep:
        answer = TileRopStep(pdev, s->Target, s->Source, s->Clip, s->Translation, s->TargetRect, s->SourceRect,
                             nullptr, n);
        break;
      case kPatternStep:
        if (s->Pattern) {
          answer = TileRopStep(pdev, s->Target, s->Pattern, s->Clip, nullptr, s->TargetRect, s->PatternRect,
                               brush_origin, n);
        } else {
          answer = FillClipArea(pdev, s->Target, s->Clip, &s->TargetRect, s->Brush, brush_origin,
                                MixToRop4((n + 1) * 0x101));
        }
        break;
      case kScratchBuildStep: {
        if (!s->Scratch || !s->Pattern) return FALSE;
        // In the scratch the page's corner is the scratch's corner.
        POINTL origin = brush_origin ? *brush_origin : POINTL{0, 0};
        origin.x -= s->TargetRect.left;
        origin.y -= s->TargetRect.top;
        answer = TileRopStep(pdev, s->Scratch, s->Pattern, nullptr, nullptr, Whole(s->Scratch), s->PatternRect,
                             brush_origin ? &origin : nullptr, kCopyOperation);
        if (answer) {
          answer = TileRopStep(pdev, s->Scratch, s->Source, nullptr, s->Translation, Whole(s->Scratch),
                               s->SourceRect, nullptr, n);
        }
        break;
      }
      case kScratchStep:
        if (!s->Scratch) return FALSE;
        answer = TileRopStep(pdev, s->Target, s->Scratch, s->Clip, nullptr, s->TargetRect,
                             RECTL{0, 0, Extent(s->Scratch).cx, Extent(s->Scratch).cy}, nullptr, n);
        break;
      default:
        answer = FALSE;
        break;
    }
  }
  return answer;
}
