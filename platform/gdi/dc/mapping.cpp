// Mapping modes: SetMapMode, GetMapMode, the window and viewport calls, LPtoDP, DPtoLP, and the conversions
// the drawing calls use.

#include "gdi/dc/mapping.h"

#include <algorithm>
#include <cmath>

#include "base/winerror.h"

namespace winplat::gdi::dc {

// scale is viewport over window extent, and offset lands the window origin on the viewport origin.
// In MM_LOMETRIC at 96 dpi, window 254 and viewport 96/-96 give scales 0.378 and -0.378. Logical
// (254, 254) then maps to device (96, -96) when both origins are zero. set_extent refuses zero
// extents.
Mapping mapping_of(const DcState& state) {
  Mapping m;
  m.scale_x = static_cast<double>(state.viewport_ext.cx) / state.window_ext.cx;
  m.scale_y = static_cast<double>(state.viewport_ext.cy) / state.window_ext.cy;
  m.offset_x = state.viewport_org.x - state.window_org.x * m.scale_x;
  m.offset_y = state.viewport_org.y - state.window_org.y * m.scale_y;
  return m;
}

namespace {

// 28.4 keeps 27 bits of integer part with the sign.
constexpr double kFixLimit = static_cast<double>((1 << 27) - 1);

// Scales to sixteenths, clamps to the 28.4 range, then rounds. For example, 2.53 becomes 40.48,
// then 40.
LONG clamp_fix(double value) { return static_cast<LONG>(std::llround(std::clamp(value * 16, -kFixLimit * 16, kFixLimit * 16))); }

}  // namespace

POINTFIX to_device_fix(const DcState& state, POINT logical) {
  const Mapping m = mapping_of(state);
  return POINTFIX{clamp_fix(logical.x * m.scale_x + m.offset_x), clamp_fix(logical.y * m.scale_y + m.offset_y)};
}

POINTL to_device(const DcState& state, POINT logical) {
  const POINTFIX fix = to_device_fix(state, logical);
  // Adding 8 before dropping the fraction rounds halves upward: 40 (2.5) gives 48 >> 4 = 3, and
  // -40 gives -2. Pixels thus follow the same clamp as 28.4 drawing.
  return POINTL{(fix.x + 8) >> 4, (fix.y + 8) >> 4};
}

RECTL to_device(const DcState& state, const RECT& logical) {
  const POINTL a = to_device(state, POINT{logical.left, logical.top});
  const POINTL b = to_device(state, POINT{logical.right, logical.bottom});
  // Re-ordering is needed because a negative y scale makes the logical top the larger device y.
  return RECTL{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Only the x scale is used, whatever the y scale is.
double device_length(const DcState& state, double logical) { return std::fabs(logical * mapping_of(state).scale_x); }

}  // namespace winplat::gdi::dc

using namespace winplat::gdi::dc;

namespace {

// The fixed mapping modes: logical units per inch; y grows upwards.
LONG units_per_inch(int mode) {
  // Returns 0 for MM_TEXT and the scalable modes. set_fixed_extents handles MM_TEXT itself, and
  // SetMapMode passes only fixed modes or MM_LOMETRIC.
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
  }
}

// Windows' and memory contexts stand for a display of 96 pixels per inch.
constexpr LONG kDisplayDpi = 96;

// Window extent is units per inch and viewport extent is pixels per inch, with y negated. Without
// a device, 96 dpi is used, so MM_TWIPS maps 1440 units to 96 pixels, 15 units a pixel.
void set_fixed_extents(DeviceContext& dc, int mode) {
  DcState& s = dc.state;
  if (mode == MM_TEXT) {
    s.window_ext = s.viewport_ext = SIZE{1, 1};
    return;
  }
  const LONG dpi_x = dc.device ? static_cast<LONG>(dc.device->gdi_info().ulLogPixelsX) : kDisplayDpi;
  const LONG dpi_y = dc.device ? static_cast<LONG>(dc.device->gdi_info().ulLogPixelsY) : kDisplayDpi;
  const LONG per_inch = units_per_inch(mode);
  s.window_ext = SIZE{per_inch, per_inch};
  s.viewport_ext = SIZE{dpi_x, -dpi_y};
}

bool fixed_mode(int mode) { return mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC; }

// Extents change only in the two scalable modes, and never to zero.
BOOL set_extent(HDC hdc, SIZE DcState::*member, SIZE value, LPSIZE previous) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  // The old extent is reported even when nothing changes: in a fixed mode the call succeeds and
  // ignores value.
  if (previous) *previous = dc->state.*member;
  if (fixed_mode(dc->state.map_mode)) return TRUE;
  if (value.cx == 0 || value.cy == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->state.*member = value;
  return TRUE;
}

BOOL set_origin(HDC hdc, POINT DcState::*member, POINT value, LPPOINT previous) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  // Unlike extents, origins take any value in every mode.
  if (previous) *previous = dc->state.*member;
  dc->state.*member = value;
  return TRUE;
}

}  // namespace

int WINAPI SetMapMode(HDC hdc, int iMode) {
  auto dc = dc_of(hdc);
  if (!dc) return 0;
  // Modes are one contiguous range; outside it the call fails and the mode stays.
  if (iMode < MM_TEXT || iMode > MM_ANISOTROPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int previous = dc->state.map_mode;
  dc->state.map_mode = iMode;
  // The scalable modes keep the extents they had; MM_ISOTROPIC starts from the metric one.
  if (fixed_mode(iMode)) {
    set_fixed_extents(*dc, iMode);
  } else if (fixed_mode(previous) && iMode == MM_ISOTROPIC) {
    set_fixed_extents(*dc, MM_LOMETRIC);
  }
  return previous;
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  return set_extent(hdc, &DcState::window_ext, SIZE{x, y}, lpsz);
}

BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  return set_extent(hdc, &DcState::viewport_ext, SIZE{x, y}, lpsz);
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_origin(hdc, &DcState::window_org, POINT{x, y}, lppt);
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_origin(hdc, &DcState::viewport_org, POINT{x, y}, lppt);
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  if (c < 0 || (c > 0 && !lppt)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (int i = 0; i < c; ++i) {
    // Points use the same rounding and clamp as drawing calls, so these are the pixels drawing
    // would use.
    const POINTL device = to_device(dc->state, lppt[i]);
    lppt[i] = POINT{device.x, device.y};
  }
  return TRUE;
}

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  // A zero count needs no array, so null is then accepted.
  if (c < 0 || (c > 0 && !lppt)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The inverse is rounded directly, not through 28.4. In MM_LOMETRIC at 96 dpi, device x 1 gives
  // 1/0.378 = 2.65, so logical 3. Logical 3 maps forward to 1.
  const Mapping m = mapping_of(dc->state);
  for (int i = 0; i < c; ++i) {
    lppt[i] = POINT{static_cast<LONG>(std::lround((lppt[i].x - m.offset_x) / m.scale_x)),
                    static_cast<LONG>(std::lround((lppt[i].y - m.offset_y) / m.scale_y))};
  }
  return TRUE;
}

int WINAPI GetMapMode(HDC hdc) {
  auto dc = dc_of(hdc);
  // An unknown context answers 0, which no mode uses.
  return dc ? dc->state.map_mode : 0;
}
