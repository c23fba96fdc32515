// Device context attributes: selected objects, modes and colours, the colour adjustment, and SaveDC / RestoreDC.

#include "base/winerror.h"
#include "gdi/dc/device_context.h"

using namespace winplat;
using namespace winplat::gdi::dc;

namespace {

// Swaps one DcState field through a pointer to member and returns the old value. For a handle that
// names no device context it returns the caller's failure value and leaves the error to dc_of.
template <class Value>
Value exchange(HDC hdc, Value DcState::*member, Value value, Value failure) {
  auto dc = dc_of(hdc);
  if (!dc) return failure;
  const Value previous = dc->state.*member;
  dc->state.*member = value;
  return previous;
}

// The range is inclusive and checked before the context is looked up. Zero is returned both for a
// bad mode, which also sets ERROR_INVALID_PARAMETER, and for an unknown context.
int set_mode(HDC hdc, int DcState::*member, int value, int lowest, int highest) {
  if (value < lowest || value > highest) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return exchange(hdc, member, value, 0);
}

// Storing the shared owner alongside the handle keeps the object alive while it is selected. Only
// the previous handle is returned.
HGDIOBJ select_into(DcState& state, Selected DcState::*slot, HGDIOBJ handle, std::shared_ptr<GdiObject> object) {
  Selected& selected = state.*slot;
  const HGDIOBJ previous = selected.handle;
  selected = Selected{handle, std::move(object)};
  return previous;
}

}  // namespace

// Objects are matched by dynamic type in this order: pen, brush, font, region, bitmap. A region is
// not kept as an object. Its rectangles are copied into the clip, and the result encodes the
// region's complexity as a handle: none gives NULLREGION, one gives SIMPLEREGION, more give
// COMPLEXREGION. A bitmap offered to a context that is not a memory context falls through to
// ERROR_INVALID_PARAMETER.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  auto dc = dc_of(hdc);
  if (!dc) return nullptr;
  auto object = lookup_gdi_object(h);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (std::dynamic_pointer_cast<PenObject>(object)) return select_into(dc->state, &DcState::pen, h, object);
  if (std::dynamic_pointer_cast<BrushObject>(object)) return select_into(dc->state, &DcState::brush, h, object);
  if (std::dynamic_pointer_cast<FontObject>(object)) return select_into(dc->state, &DcState::font, h, object);
  if (auto region = std::dynamic_pointer_cast<RegionObject>(object)) {
    dc->state.clip = region->rects;
    return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(region->rects.empty() ? NULLREGION
                                                                  : region->rects.size() == 1 ? SIMPLEREGION
                                                                                                : COMPLEXREGION));
  }
  // Bitmaps go into memory device contexts only.
  if (std::dynamic_pointer_cast<BitmapObject>(object) && dc->memory())
    return select_into(dc->state, &DcState::bitmap, h, object);
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  auto dc = dc_of(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    // Pens and extended pens share one slot.
    case OBJ_EXTPEN: return dc->state.pen.handle;
    case OBJ_BRUSH: return dc->state.brush.handle;
    case OBJ_FONT: return dc->state.font.handle;
    case OBJ_BITMAP: return dc->state.bitmap.handle;
    case OBJ_PAL: return dc->state.palette.handle;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

int WINAPI SetROP2(HDC hdc, int rop2) { return set_mode(hdc, &DcState::rop2, rop2, R2_BLACK, R2_WHITE); }
int WINAPI SetPolyFillMode(HDC hdc, int mode) { return set_mode(hdc, &DcState::fill_mode, mode, ALTERNATE, WINDING); }
int WINAPI SetBkMode(HDC hdc, int mode) { return set_mode(hdc, &DcState::bk_mode, mode, TRANSPARENT, OPAQUE); }
int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  return set_mode(hdc, &DcState::stretch_mode, mode, BLACKONWHITE, HALFTONE);
}

int WINAPI GetStretchBltMode(HDC hdc) {
  auto dc = dc_of(hdc);
  return dc ? dc->state.stretch_mode : 0;
}

// The colour adjustment halftoning stretched blits uses; Windows checks its ranges.
BOOL WINAPI SetColorAdjustment(HDC hdc, const COLORADJUSTMENT* lpca) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  // caSize must match exactly, and every field must lie in its range. One bad field rejects the
  // whole structure and leaves the stored adjustment unchanged.
  if (!lpca || lpca->caSize != sizeof(COLORADJUSTMENT) || !within(lpca->caIlluminantIndex, 0, 8) ||
      !within(lpca->caRedGamma, 2500, 65000) || !within(lpca->caGreenGamma, 2500, 65000) ||
      !within(lpca->caBlueGamma, 2500, 65000) || !within(lpca->caReferenceBlack, 0, 4000) ||
      !within(lpca->caReferenceWhite, 6000, 10000) || !within(lpca->caContrast, -100, 100) ||
      !within(lpca->caBrightness, -100, 100) || !within(lpca->caColorfulness, -100, 100) ||
      !within(lpca->caRedGreenTint, -100, 100)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->state.color_adjustment = *lpca;
  return TRUE;
}

BOOL WINAPI GetColorAdjustment(HDC hdc, LPCOLORADJUSTMENT lpca) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  if (!lpca) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpca = dc->state.color_adjustment;
  return TRUE;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) { return exchange(hdc, &DcState::bk_color, color, CLR_INVALID); }
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  return exchange(hdc, &DcState::text_color, color, CLR_INVALID);
}
UINT WINAPI SetTextAlign(HDC hdc, UINT align) { return exchange(hdc, &DcState::text_align, align, GDI_ERROR); }

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  // The old origin is reported before it is overwritten.
  if (lppt) *lppt = dc->state.brush_origin;
  dc->state.brush_origin = POINT{x, y};
  return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
  auto dc = dc_of(hdc);
  if (!dc) return 0;
  // The whole state is copied, selected objects included, and the new depth is returned, 1 after
  // the first save.
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  // A negative number counts back from the latest saved state.
  const int count = static_cast<int>(dc->saved.size());
  // With three saved states, -1 restores level 3 and -3 restores level 1. Both 0 and -4 fall
  // outside 1..3 and fail.
  const int level = nSavedDC < 0 ? count + 1 + nSavedDC : nSavedDC;
  if (level < 1 || level > count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->state = dc->saved[static_cast<std::size_t>(level - 1)];
  // The restored level and every level above it are discarded. With three saved, RestoreDC(2)
  // leaves one.
  dc->saved.resize(static_cast<std::size_t>(level - 1));
  return TRUE;
}
