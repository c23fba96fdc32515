// Pens and brushes: CreatePen, ExtCreatePen, the brush calls and the stock objects.

#include <cstring>
#include <mutex>

#include "base/winerror.h"
#include "gdi/dc/device_context.h"
#include "gdi/dc/logical_palettes.h"
#include "gdi/dc/system_font.h"

using namespace winplat;
using namespace winplat::gdi::dc;

namespace {

// Registers any object kind and returns its untyped handle, which callers cast.
template <class Object>
HGDIOBJ enter(std::shared_ptr<Object> object) {
  return insert_gdi_object(std::move(object));
}

// Sets ERROR_INVALID_PARAMETER and returns null, so a creation call can fail in one expression.
HGDIOBJ invalid_parameter() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

// Only the colour is set. Callers wanting another kind set style afterwards, as CreateHatchBrush
// does.
std::shared_ptr<BrushObject> solid_brush(COLORREF color) {
  auto brush = std::make_shared<BrushObject>();
  brush->color = color;  // a PALETTEINDEX colour resolves when the brush draws
  return brush;
}

// The style word is stored as given, type, cap and join bits included, so each caller decides
// cosmetic or geometric.
std::shared_ptr<PenObject> simple_pen(DWORD style, DWORD width, COLORREF color) {
  auto pen = std::make_shared<PenObject>();
  pen->style = style;
  pen->width = width;
  pen->color = color;
  return pen;
}

// A bitmap in the form the pattern keeps: a copy, so that deleting the bitmap leaves the brush intact.
std::shared_ptr<BitmapObject> pattern_copy(const BitmapObject& bitmap) { return std::make_shared<BitmapObject>(bitmap); }

}  // namespace

// Styles outside PS_SOLID..PS_INSIDEFRAME are refused, and a negative width counts as 0. Widths 0
// and 1 give cosmetic pens, 2 and up geometric ones.
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
  if (iStyle < PS_SOLID || iStyle > PS_INSIDEFRAME) return static_cast<HPEN>(invalid_parameter());
  const DWORD width = cWidth < 0 ? 0 : static_cast<DWORD>(cWidth);
  // A wide pen is geometric with round ends and joins; the thinnest pens are cosmetic.
  const DWORD type = width > 1 ? PS_GEOMETRIC : PS_COSMETIC;
  return static_cast<HPEN>(enter(simple_pen(static_cast<DWORD>(iStyle) | type, width, color)));
}

HPEN WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle) {
  // The style word splits into kind, type, cap and join, and each field is range-checked. Cosmetic
  // pens must be exactly 1 wide and not PS_INSIDEFRAME, and geometric pens may not be
  // PS_ALTERNATE. PS_USERSTYLE needs 1 to 16 dash entries and a pointer, and every other kind
  // needs cStyle 0.
  const DWORD kind = iPenStyle & PS_STYLE_MASK;
  const bool geometric = (iPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
  const bool user = kind == PS_USERSTYLE;
  if (!plbrush || kind > PS_ALTERNATE || (iPenStyle & PS_TYPE_MASK) > PS_GEOMETRIC ||
      (iPenStyle & PS_ENDCAP_MASK) > PS_ENDCAP_FLAT || (iPenStyle & PS_JOIN_MASK) > PS_JOIN_MITER ||
      (!geometric && cWidth != 1) || (!geometric && kind == PS_INSIDEFRAME) || (geometric && kind == PS_ALTERNATE) ||
      (user ? (cStyle == 0 || cStyle > 16 || !pstyle) : cStyle != 0)) {
    return static_cast<HPEN>(invalid_parameter());
  }
  // Solid brushes suit both pen types, hatched brushes only geometric ones; any other brush style
  // is refused.
  if (plbrush->lbStyle != BS_SOLID && (!geometric || plbrush->lbStyle != BS_HATCHED))
    return static_cast<HPEN>(invalid_parameter());
  auto pen = simple_pen(iPenStyle, cWidth, plbrush->lbColor);
  pen->extended = true;
  // The dash lengths are copied, so the caller's array need not outlive the call.
  if (user) pen->user_style.assign(pstyle, pstyle + cStyle);
  return static_cast<HPEN>(enter(pen));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(enter(solid_brush(color))); }

HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color) {
  if (iHatch < 0 || iHatch > static_cast<int>(HS_DIAGCROSS)) return static_cast<HBRUSH>(invalid_parameter());
  auto brush = solid_brush(color);
  brush->style = BS_HATCHED;
  brush->hatch = static_cast<ULONG>(iHatch);
  return static_cast<HBRUSH>(enter(brush));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
  const auto bitmap = bitmap_object(hbm);
  if (!bitmap) return static_cast<HBRUSH>(invalid_parameter());
  auto brush = std::make_shared<BrushObject>();
  brush->style = BS_PATTERN;
  brush->pattern = pattern_copy(*bitmap);
  // The monochrome flag comes from the 1-bit depth of the source bitmap.
  brush->monochrome_pattern = bitmap->header.biBitCount == 1;
  return static_cast<HBRUSH>(enter(brush));
}

HBRUSH WINAPI CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage) {
  // Only DIB_RGB_COLORS tables are accepted.
  if (!lpPackedDIB || iUsage != DIB_RGB_COLORS) return static_cast<HBRUSH>(invalid_parameter());
  const auto* header = static_cast<const BITMAPINFOHEADER*>(lpPackedDIB);
  // The packed DIB has no size of its own: header, colours and rows tell it.
  const std::size_t colors = header->biClrUsed ? header->biClrUsed
                             : header->biBitCount <= 8 ? (std::size_t{1} << header->biBitCount)
                             : header->biCompression == BI_BITFIELDS ? 3 : 0;
  // Colours are biClrUsed if set, else 2^bits for 8 bits or fewer, else 3 masks for BI_BITFIELDS.
  // Rows use the height's magnitude, since a negative height marks a top-down DIB.
  const std::size_t rows = static_cast<std::size_t>(header->biHeight < 0 ? -static_cast<std::int64_t>(header->biHeight)
                                                                        : header->biHeight);
  // Rows pad to 4 bytes: 10 pixels at 8 bits give (80 + 31) / 32 * 4 = 12. A negative width gives
  // stride 0.
  const std::size_t stride = (static_cast<std::size_t>(header->biWidth > 0 ? header->biWidth : 0) * header->biBitCount + 31) / 32 * 4;
  // These caps bound how many bytes are read through the unsized pointer.
  if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > 4096 || colors > 256 || rows > 4096 ||
      stride > 65536)
    return static_cast<HBRUSH>(invalid_parameter());
  // For example, a 40-byte header, 8 bits, biClrUsed 0 and 10 x 4 pixels give 40 + 256 * 4 + 12 *
  // 4 = 1112 bytes.
  const std::size_t size = header->biSize + colors * sizeof(RGBQUAD) + stride * rows;
  auto bitmap = BitmapObject::from_packed_dib(lpPackedDIB, size);
  if (!bitmap) return static_cast<HBRUSH>(invalid_parameter());
  auto brush = std::make_shared<BrushObject>();
  brush->style = BS_DIBPATTERNPT;
  brush->pattern = std::move(bitmap);
  return static_cast<HBRUSH>(enter(brush));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (!plbrush) return static_cast<HBRUSH>(invalid_parameter());
  // Each style is passed to its creation call, which does its own checking. lbHatch carries the
  // bitmap handle or packed DIB pointer, and the low 16 bits of lbColor carry the DIB colour
  // usage.
  switch (plbrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(plbrush->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_NULL: {
      auto brush = std::make_shared<BrushObject>();
      brush->style = BS_NULL;
      return static_cast<HBRUSH>(enter(brush));
    }
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    case BS_DIBPATTERNPT:
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(plbrush->lbHatch),
                                     static_cast<UINT>(plbrush->lbColor & 0xFFFF));
    default: return static_cast<HBRUSH>(invalid_parameter());
  }
}

namespace {

// Builds a new object for one stock index; an index without a case yields null. Stock pens are 0
// wide, so cosmetic.
std::shared_ptr<GdiObject> make_stock_object(int index) {
  switch (index) {
    case WHITE_BRUSH: return solid_brush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return solid_brush(RGB(192, 192, 192));
    case GRAY_BRUSH: return solid_brush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return solid_brush(RGB(64, 64, 64));
    case BLACK_BRUSH: return solid_brush(RGB(0, 0, 0));
    case NULL_BRUSH: {
      auto brush = std::make_shared<BrushObject>();
      brush->style = BS_NULL;
      return brush;
    }
    case WHITE_PEN: return simple_pen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN: return simple_pen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN: return simple_pen(PS_NULL, 0, 0);
    case DEFAULT_PALETTE: return make_default_palette();
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: {
      // Both font indexes get an object with only the weight set here.
      auto font = std::make_shared<FontObject>();
      font->logfont.lfWeight = FW_NORMAL;
      return font;
    }
    default: return nullptr;
  }
}

}  // namespace

HGDIOBJ WINAPI GetStockObject(int i) {
  // The system font comes from its own selection, outside this cache and its lock.
  if (i == SYSTEM_FONT) return system_font_selection().handle;
  static std::mutex mutex;
  // One cached handle per index, shared across threads under the mutex. The size assumes
  // DEFAULT_GUI_FONT is the highest index handled here.
  static HGDIOBJ handles[DEFAULT_GUI_FONT + 1] = {};
  if (i < 0 || i > DEFAULT_GUI_FONT) return nullptr;
  std::lock_guard lock(mutex);
  // Stock objects live for the process; one deleted by mistake is made again.
  if (!handles[i] || !lookup_gdi_object(handles[i])) {
    auto object = make_stock_object(i);
    // An index without an object stores null and is retried on each call.
    handles[i] = object ? insert_gdi_object(std::move(object)) : nullptr;
  }
  return handles[i];
}
