// Transform objects: the matrix a driver reads and the points it maps through it.

#include <cmath>

#include "gdi/engine_objects.h"

namespace winplat::gdi {

Xform* xform_of(XFORMOBJ* pxo) {
  auto* xform = reinterpret_cast<Xform*>(pxo);
  return xform && xform->tag == Tag::xform ? xform : nullptr;
}
static_assert(std::is_standard_layout_v<Xform>);

namespace {

struct Point {
  double x;
  double y;
};

Point apply(const XFORML& m, Point p) { return {m.eM11 * p.x + m.eM21 * p.y + m.eDx, m.eM12 * p.x + m.eM22 * p.y + m.eDy}; }

bool apply_inverse(const XFORML& m, Point p, Point& out) {
  const double det = static_cast<double>(m.eM11) * m.eM22 - static_cast<double>(m.eM12) * m.eM21;
  if (det == 0) return false;
  const double x = p.x - m.eDx, y = p.y - m.eDy;
  out = {(m.eM22 * x - m.eM21 * y) / det, (m.eM11 * y - m.eM12 * x) / det};
  return true;
}

bool to_long(double v, LONG& out) {
  const double r = std::round(v);  // half away from zero
  if (!(r >= INT32_MIN && r <= INT32_MAX)) return false;
  out = static_cast<LONG>(r);
  return true;
}

}  // namespace
}  // namespace winplat::gdi

using namespace winplat::gdi;

ULONG WINAPI XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform) {
  Xform* xform = xform_of(pxo);
  if (!xform) return GX_IDENTITY;
  const XFORML& m = xform->m;
  if (pxform) *pxform = m;
  if (m.eM12 != 0 || m.eM21 != 0) return GX_GENERAL;
  if (m.eM11 != 1 || m.eM22 != 1) return GX_SCALE;
  return m.eDx != 0 || m.eDy != 0 ? GX_OFFSET : GX_IDENTITY;
}

BOOL WINAPI XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn, PVOID pvOut) {
  Xform* xform = xform_of(pxo);
  if (!xform || !pvIn || !pvOut || iMode > XF_INV_FXTOL) return FALSE;
  const auto* in = static_cast<const POINTL*>(pvIn);
  // Work on a copy: input and output may be the same array.
  std::vector<POINTL> source(in, in + cPoints);
  auto* out = static_cast<POINTL*>(pvOut);
  for (ULONG i = 0; i < cPoints; ++i) {
    Point p{static_cast<double>(source[i].x), static_cast<double>(source[i].y)};
    if (iMode == XF_INV_FXTOL) p = {p.x / 16, p.y / 16};
    Point q{};
    if (iMode == XF_LTOL || iMode == XF_LTOFX) {
      q = apply(xform->m, p);
    } else if (!apply_inverse(xform->m, p, q)) {
      return FALSE;
    }
    if (iMode == XF_LTOFX) q = {q.x * 16, q.y * 16};
    if (!to_long(q.x, out[i].x) || !to_long(q.y, out[i].y)) return FALSE;
  }
  return TRUE;
}
