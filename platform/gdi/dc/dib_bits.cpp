// GetDIBits: a bitmap's pixels copied out in the device-independent format the caller asks for, converted by
// the engine's own copy (the bitmap's colours translated into the target's). Targets are 16, 24 and 32 bits a
// pixel (16 and 32 also with their BI_BITFIELDS masks) from any bitmap, and the bitmap's own depth with its
// colour table. Scan lines count from the DIB's origin: the bottom row of a bottom-up DIB (positive height),
// the top row of a top-down one.

#include <algorithm>
#include <cstring>

#include "base/winerror.h"
#include "gdi/dc/bitmap_surface.h"

using namespace winplat;
using namespace winplat::gdi;
using namespace winplat::gdi::dc;

namespace {

int failure(DWORD error) {
  SetLastError(error);
  return 0;
}

LONG rows_of(const BITMAPINFOHEADER& h) { return h.biHeight < 0 ? -h.biHeight : h.biHeight; }

// The header GetDIBits answers for a bitmap when the caller leaves the bit count 0: bottom-up, no table size.
void describe(const BitmapObject& bitmap, BITMAPINFOHEADER& out) {
  out.biWidth = bitmap.header.biWidth;
  out.biHeight = rows_of(bitmap.header);
  out.biPlanes = 1;
  out.biBitCount = bitmap.header.biBitCount;
  out.biCompression = bitmap.header.biCompression;
  out.biSizeImage = static_cast<DWORD>(bitmap.stride() * static_cast<std::size_t>(out.biHeight));
  out.biXPelsPerMeter = out.biYPelsPerMeter = 0;
  out.biClrUsed = out.biClrImportant = 0;
}

// The bitmap the caller asks for, the size of the source, in the row order asked; null for a format it cannot
// take.
std::shared_ptr<BitmapObject> target_like(const BitmapObject& source, const BITMAPINFO& asked) {
  const BITMAPINFOHEADER& h = asked.bmiHeader;
  const WORD depth = h.biBitCount;
  const bool direct = depth == 16 || depth == 24 || depth == 32;
  const bool bitfields = h.biCompression == BI_BITFIELDS && (depth == 16 || depth == 32);
  const bool own_depth = depth <= 8 && depth == source.header.biBitCount && h.biCompression == BI_RGB;
  if (!(direct && (h.biCompression == BI_RGB || bitfields)) && !own_depth) return nullptr;
  auto target = std::make_shared<BitmapObject>();
  BITMAPINFOHEADER& t = target->header;
  t.biSize = sizeof(BITMAPINFOHEADER);
  t.biWidth = source.header.biWidth;
  t.biHeight = h.biHeight < 0 ? -rows_of(source.header) : rows_of(source.header);
  t.biPlanes = 1;
  t.biBitCount = depth;
  t.biCompression = h.biCompression;
  if (bitfields) {
    target->colors.resize(3);
    std::memcpy(target->colors.data(), asked.bmiColors, 3 * sizeof(RGBQUAD));
  } else if (own_depth) {
    target->colors = source.colors;
  }
  t.biSizeImage = static_cast<DWORD>(target->stride() * static_cast<std::size_t>(rows_of(t)));
  target->bits.assign(t.biSizeImage, 0);
  return target;
}

// The source's pixels converted into the target's format by the engine.
bool convert(const BitmapObject& source, BitmapObject& target) {
  BitmapSurface to(target, nullptr, nullptr);
  if (!to.valid()) return false;
  BitmapSurface from(source, to.palette(), nullptr);
  if (!from.valid()) return false;
  RECTL whole{0, 0, target.header.biWidth, rows_of(target.header)};
  POINTL origin{0, 0};
  return EngCopyBits(to.object(), from.object(), nullptr, from.xlate(), &whole, &origin) != FALSE;
}

}  // namespace

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage) {
  if (!dc_of(hdc)) return 0;
  const auto bitmap = bitmap_object(hbm);
  if (!bitmap) return failure(ERROR_INVALID_HANDLE);
  if (!lpbmi || usage != DIB_RGB_COLORS || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
    return failure(ERROR_INVALID_PARAMETER);
  BITMAPINFOHEADER& asked = lpbmi->bmiHeader;
  const LONG rows = rows_of(bitmap->header);
  if (asked.biBitCount == 0) {
    if (lpvBits) return failure(ERROR_INVALID_PARAMETER);
    describe(*bitmap, asked);
    return rows;
  }
  if (asked.biWidth != bitmap->header.biWidth) return failure(ERROR_INVALID_PARAMETER);
  const auto target = target_like(*bitmap, *lpbmi);
  if (!target) return failure(ERROR_NOT_SUPPORTED);
  asked.biSizeImage = target->header.biSizeImage;
  if (asked.biBitCount <= 8) std::copy(target->colors.begin(), target->colors.end(), lpbmi->bmiColors);
  if (!lpvBits) return rows;
  if (!convert(*bitmap, *target)) return failure(ERROR_NOT_SUPPORTED);
  // The target's rows lie in DIB order, scan line k at k strides, whichever way it runs.
  const std::size_t first = std::min<std::size_t>(start, static_cast<std::size_t>(rows));
  const std::size_t count = std::min<std::size_t>(cLines, static_cast<std::size_t>(rows) - first);
  const std::size_t stride = target->stride();
  std::memcpy(lpvBits, target->bits.data() + first * stride, count * stride);
  return static_cast<int>(count);
}
