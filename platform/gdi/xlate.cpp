// Colour translation objects between a source palette and the device's palette.

#include <algorithm>

#include "gdi/engine_objects.h"

namespace winplat::gdi {

Xlate* xlate_of(XLATEOBJ* pxlo) {
  auto* xlate = reinterpret_cast<Xlate*>(pxlo);
  return xlate && xlate->tag == Tag::xlate ? xlate : nullptr;
}
static_assert(std::is_standard_layout_v<Xlate>);

std::unique_ptr<Xlate> make_xlate(std::shared_ptr<PaletteObject> source, std::shared_ptr<PaletteObject> target) {
  auto xlate = std::make_unique<Xlate>();
  xlate->source = std::move(source);
  xlate->target = std::move(target);
  XLATEOBJ& obj = xlate->obj;
  obj.iUniq = 1;
  obj.iSrcType = static_cast<USHORT>(xlate->source ? xlate->source->mode : 0);
  obj.iDstType = static_cast<USHORT>(xlate->target ? xlate->target->mode : 0);
  if (xlate->source && xlate->source->mode == PAL_INDEXED && xlate->target) {
    for (ULONG rgb : xlate->source->colors) xlate->table.push_back(device_color(*xlate->target, rgb));
    obj.flXlate = XO_TABLE;
    obj.cEntries = static_cast<ULONG>(xlate->table.size());
    obj.pulXlate = xlate->table.data();
  } else if (!xlate->source || !xlate->target ||
             (xlate->source->mode == xlate->target->mode && xlate->source->mode != PAL_BITFIELDS)) {
    obj.flXlate = XO_TRIVIAL;
  }
  return xlate;
}

}  // namespace winplat::gdi

using namespace winplat::gdi;

ULONG WINAPI XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor) {
  Xlate* xlate = xlate_of(pxlo);
  if (!xlate || pxlo->flXlate & XO_TRIVIAL) return iColor;
  if (pxlo->flXlate & XO_TABLE) return iColor < xlate->table.size() ? xlate->table[iColor] : 0;
  return device_color(*xlate->target, rgb_color(*xlate->source, iColor));
}

ULONG WINAPI XLATEOBJ_cGetPalette(XLATEOBJ* pxlo, ULONG iPal, ULONG cPal, ULONG* pPal) {
  Xlate* xlate = xlate_of(pxlo);
  if (!xlate) return 0;
  const PaletteObject* palette = nullptr;
  std::vector<ULONG> entries;
  switch (iPal) {
    case XO_SRCPALETTE: palette = xlate->source.get(); break;
    case XO_DESTPALETTE:
    case XO_DESTDCPALETTE: palette = xlate->target.get(); break;
    case XO_SRCBITFIELDS:
    case XO_DESTBITFIELDS: {
      const PaletteObject* fields = iPal == XO_SRCBITFIELDS ? xlate->source.get() : xlate->target.get();
      if (!fields || fields->mode != PAL_BITFIELDS) return 0;
      entries.assign(fields->masks, fields->masks + 3);
      break;
    }
    default: return 0;
  }
  if (palette) entries = palette->colors;
  if (!pPal) return static_cast<ULONG>(entries.size());
  const ULONG count = std::min<ULONG>(cPal, static_cast<ULONG>(entries.size()));
  std::copy_n(entries.begin(), count, pPal);
  return count;
}
