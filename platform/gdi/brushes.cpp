// Brush objects: solid colours, and patterns the driver realizes in its own form (DrvRealizeBrush).

#include "gdi/engine_objects.h"

namespace winplat::gdi {

Brush* brush_of(BRUSHOBJ* pbo) {
  auto* brush = reinterpret_cast<Brush*>(pbo);
  return brush && brush->tag == Tag::brush ? brush : nullptr;
}
static_assert(std::is_standard_layout_v<Brush>);

}  // namespace winplat::gdi

using namespace winplat::gdi;

PVOID WINAPI BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj) {
  Brush* brush = brush_of(pbo);
  if (!brush || cj == 0) return nullptr;
  brush->realizations.push_back(std::make_unique<std::uint64_t[]>((cj + 7) / 8));
  return brush->realizations.back().get();
}

PVOID WINAPI BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo) {
  Brush* brush = brush_of(pbo);
  if (!brush) return nullptr;
  if (pbo->pvRbrush) return pbo->pvRbrush;
  if (!brush->realize || !brush->pattern) return nullptr;
  SURFOBJ* pattern = EngLockSurface(brush->pattern);
  SURFOBJ* mask = brush->mask ? EngLockSurface(brush->mask) : nullptr;
  const std::size_t before = brush->realizations.size();
  const BOOL realized = brush->realize(pbo, brush->target, pattern, mask, brush->xlate, brush->hatch);
  if (mask) EngUnlockSurface(mask);
  if (pattern) EngUnlockSurface(pattern);
  // The driver's realization is the block it allocated last during the call.
  if (realized && brush->realizations.size() > before) pbo->pvRbrush = brush->realizations.back().get();
  return pbo->pvRbrush;
}

ULONG WINAPI BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo) {
  Brush* brush = brush_of(pbo);
  if (!brush || pbo->iSolidColor == 0xFFFFFFFFu) return 0xFFFFFFFFu;
  return brush->rgb;
}
