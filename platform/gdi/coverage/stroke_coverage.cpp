// Which pixels a stroke covers: a cosmetic line by the device's style steps, a geometric one through its
// world transform.

#include "gdi/coverage/coverage.h"
#include "gdi/engine.h"

namespace winplat::gdi {
namespace {

// How far a cosmetic line's style moves per pixel: the device's style steps, one unit a pixel without one.
StyleSteps style_steps(const SURFOBJ& surface) {
  const Device* device = surface.hdev ? device_of(surface.hdev) : nullptr;
  if (!device || device->gdi_info().denStyleStep <= 0) return {};
  const GDIINFO& info = device->gdi_info();
  return {info.xStyleStep, info.yStyleStep, info.denStyleStep};
}

}  // namespace

bool stroke_coverage(SURFOBJ* pso, const Path& path, XFORMOBJ* pxo, LINEATTRS& line, const ClipArea& area,
                     const SpanSink& sink) {
  if (!(line.fl & LA_GEOMETRIC)) return cosmetic_line_coverage(path, line, style_steps(*pso), area, sink);
  XFORML m{1, 0, 0, 1, 0, 0};
  XFORMOBJ_iGetXform(pxo, &m);
  return wide_line_coverage(path, &m, line, area, sink);
}

}  // namespace winplat::gdi
