// Logical palettes: CreatePalette, CreateHalftonePalette, GetPaletteEntries, SelectPalette and
// RealizePalette, and the colours a context resolves through its selected palette.

#include "gdi/dc/logical_palettes.h"

#include <array>

#include "base/winerror.h"
#include "gdi/dc/window_records.h"

using namespace winplat;
using namespace winplat::gdi;
using namespace winplat::gdi::dc;

namespace {

// CreatePalette accepts only a LOGPALETTE whose palVersion equals this value.
constexpr WORD kPaletteVersion = 0x300;

// The twenty colours every palette device keeps: ten at the start of the system palette, ten at its end.
constexpr std::array<ULONG, 20> kStaticColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
    0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Every palette made by a creation call here is marked PAL_INDEXED, which GetPaletteEntries and
// SelectPalette both require.
HPALETTE enter_palette(std::vector<ULONG> colors) {
  auto palette = std::make_shared<PaletteObject>();
  palette->mode = PAL_INDEXED;
  palette->colors = std::move(colors);
  return static_cast<HPALETTE>(insert_gdi_object(std::move(palette)));
}

std::vector<ULONG> halftone_colors() {
  // 256 entries: the static colours keep their places; between them a 6 x 6 x 6 colour cube and twenty
  // greys that the cube lacks.
  std::vector<ULONG> colors(kStaticColors.begin(), kStaticColors.begin() + 10);
  // Red varies fastest, so cube entry (r, g, b) sits at index 10 + r + 6g + 36b. Each channel
  // steps by 51, so levels 0..5 give 0..255, and r=5, g=0, b=1 gives 0x3300FF.
  for (ULONG b = 0; b < 6; ++b)
    for (ULONG g = 0; g < 6; ++g)
      for (ULONG r = 0; r < 6; ++r) colors.push_back(r * 51 | (g * 51) << 8 | (b * 51) << 16);
  // Each grey is i*255 plus 10, divided by 21 and truncated: i=1 gives 265/21 = 12, and i=20 gives
  // 5110/21 = 243. Ten statics, 216 cube entries, 20 greys and ten statics make 256.
  for (ULONG i = 1; i <= 20; ++i) {
    const ULONG grey = (i * 255 + 10) / 21;
    colors.push_back(grey | grey << 8 | grey << 16);
  }
  colors.insert(colors.end(), kStaticColors.begin() + 10, kStaticColors.end());
  return colors;
}

}  // namespace

namespace winplat::gdi::dc {

std::shared_ptr<GdiObject> make_default_palette() {
  auto palette = std::make_shared<PaletteObject>();
  palette->mode = PAL_INDEXED;
  palette->colors.assign(kStaticColors.begin(), kStaticColors.end());
  return palette;
}

// A slot holding no PaletteObject, an empty slot included, falls back to the stock palette. The
// result can still be null, so callers test it.
std::shared_ptr<PaletteObject> selected_palette(const DeviceContext& dc) {
  if (auto palette = std::dynamic_pointer_cast<PaletteObject>(dc.state.palette.object)) return palette;
  return palette_object(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
}

// Only a top byte of exactly 0x01 picks an entry, by the low 16 bits. For example, 0x01000005
// gives entry 5, and 0x01000020 on the 20-entry default palette gives 0.
COLORREF resolve_color(const DeviceContext& dc, COLORREF color) {
  if ((color >> 24) != 0x01) return color & 0x00FFFFFFu;
  const auto palette = selected_palette(dc);
  const std::size_t index = color & 0xFFFFu;
  return palette && index < palette->colors.size() ? palette->colors[index] : 0;
}

// A count of zero gives an empty table, not nothing. Entries unpack from 0x00BBGGRR into RGBQUAD's
// blue, green, red order, so 0x00336699 gives blue 0x33 and red 0x99.
std::optional<std::vector<RGBQUAD>> palette_index_colors(const DeviceContext& dc, const WORD* indexes, std::size_t count) {
  const auto palette = selected_palette(dc);
  std::vector<RGBQUAD> colors;
  for (std::size_t i = 0; i < count; ++i) {
    if (!palette || indexes[i] >= palette->colors.size()) return std::nullopt;
    const ULONG rgb = palette->colors[indexes[i]];
    colors.push_back(RGBQUAD{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb), 0});
  }
  return colors;
}

}  // namespace winplat::gdi::dc

// Each entry packs with red in the low byte, and peFlags is dropped. palPalEntry must hold
// palNumEntries entries.
HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
  if (!plpal || plpal->palVersion != kPaletteVersion || plpal->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<ULONG> colors;
  for (WORD i = 0; i < plpal->palNumEntries; ++i) {
    const PALETTEENTRY& e = plpal->palPalEntry[i];
    colors.push_back(e.peRed | ULONG{e.peGreen} << 8 | ULONG{e.peBlue} << 16);
  }
  return enter_palette(std::move(colors));
}

// A stale non-null hdc fails without a last error. Otherwise the context is unused, and every
// result has the same 256 entries.
HPALETTE WINAPI CreateHalftonePalette(HDC hdc) {
  if (hdc && !dc_of(hdc)) return nullptr;
  return enter_palette(halftone_colors());
}

// A null buffer gets the entry count. On a 20-entry palette, iStart 15 with cEntries 10 copies 5
// and returns 5. An iStart past the end returns 0.
UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
  const auto palette = palette_object(hpal);
  if (!palette || palette->mode != PAL_INDEXED) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const std::size_t size = palette->colors.size();
  if (!pPalEntries) return static_cast<UINT>(size);
  UINT copied = 0;
  for (std::size_t i = iStart; i < size && copied < cEntries; ++i, ++copied) {
    const ULONG rgb = palette->colors[i];
    pPalEntries[copied] = PALETTEENTRY{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
  }
  return copied;
}

// The third argument is ignored. The call is logged before the context changes, and the previously
// stored handle is returned for reselection.
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  auto dc = dc_of(hdc);
  if (!dc) return nullptr;
  auto palette = std::dynamic_pointer_cast<PaletteObject>(lookup_gdi_object(hPal));
  if (!palette || palette->mode != PAL_INDEXED) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  record_on_window(*dc, "SelectPalette", RECT{}, 0, hPal);
  const HPALETTE previous = static_cast<HPALETTE>(dc->state.palette.handle);
  dc->state.palette = Selected{hPal, std::move(palette)};
  return previous;
}

UINT WINAPI RealizePalette(HDC hdc) {
  auto dc = dc_of(hdc);
  if (!dc) return GDI_ERROR;
  record_on_window(*dc, "RealizePalette", RECT{}, 0, dc->state.palette.handle);
  // The surfaces here hold colours, not indexes into a system palette: every entry of a logical palette is
  // realized as it is, and the default palette is the system's already.
  if (dc->state.palette.handle == GetStockObject(DEFAULT_PALETTE)) return 0;
  const auto palette = selected_palette(*dc);
  return palette ? static_cast<UINT>(palette->colors.size()) : 0;
}
