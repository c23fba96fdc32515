// The six hatch patterns the driver gives the engine at 300 and 600 dpi, so that hatches the engine draws
// itself (raster output of hatched brushes) match the plotter's hatch spacing. One bit a pixel, set bit =
// line, rows of four bytes, most significant bit first; the bits are the driver's own constants.

#include <array>
#include <cstdint>

#include "fills/fills.h"

namespace {

constexpr int kHatchCount = 6;
constexpr int kRowBytes = 4;
constexpr int kMaxRows = 32;
using HatchBits = std::array<std::uint8_t, kRowBytes * kMaxRows>;

struct HatchShape {
  int width, height;
  int first_row, last_row;        // horizontal lines (-1: none)
  int first_column, last_column;  // vertical lines (-1: none)
  bool forward, backward;         // diagonals
  int thickness;                  // pixels across a diagonal line
};

constexpr HatchBits Draw(const HatchShape& shape) {
  HatchBits bits{};
  auto set = [&bits](int row, int column) { bits[row * kRowBytes + column / 8] |= 0x80 >> (column % 8); };
  for (int r = 0; r < shape.height; ++r) {
    for (int c = 0; c < shape.width; ++c) {
      if (shape.first_row >= 0 && r >= shape.first_row && r <= shape.last_row) set(r, c);
      if (shape.first_column >= 0 && c >= shape.first_column && c <= shape.last_column) set(r, c);
    }
    for (int k = 0; k < shape.thickness; ++k) {
      if (shape.forward) set(r, (r + k) % shape.width);
      if (shape.backward) set(r, (shape.width - 1 - r + k) % shape.width);
    }
  }
  return bits;
}

struct HatchPattern {
  SIZEL size;
  HatchBits bits;
};

constexpr HatchPattern Make(const HatchShape& shape) { return {SIZEL{shape.width, shape.height}, Draw(shape)}; }

// Indexes: horizontal, vertical, forward diagonal, backward diagonal, cross, diagonal cross.
constexpr std::array<HatchPattern, kHatchCount> kHatches300 = {
    Make({8, 16, 8, 10, -1, -1, false, false, 0}),  Make({16, 8, -1, -1, 8, 10, false, false, 0}),
    Make({16, 16, -1, -1, -1, -1, true, false, 3}), Make({16, 16, -1, -1, -1, -1, false, true, 3}),
    Make({16, 16, 8, 10, 8, 10, false, false, 0}),  Make({16, 16, -1, -1, -1, -1, true, true, 3}),
};
constexpr std::array<HatchPattern, kHatchCount> kHatches600 = {
    Make({8, 32, 16, 20, -1, -1, false, false, 0}), Make({32, 8, -1, -1, 17, 21, false, false, 0}),
    Make({32, 32, -1, -1, -1, -1, true, false, 5}), Make({32, 32, -1, -1, -1, -1, false, true, 5}),
    Make({32, 32, 16, 20, 17, 21, false, false, 0}), Make({32, 32, -1, -1, -1, -1, true, true, 5}),
};

}  // namespace

BOOL CreateHatchSurfaces(PDEV* pdev, ULONG count, HSURF* surfaces) {
  for (HSURF& surface : pdev->HatchSurfaces) surface = nullptr;
  if (count == 0 || !surfaces) return TRUE;
  for (ULONG i = 0; i < count; ++i) surfaces[i] = nullptr;
  if (!HasModelFlag(pdev->DefinitionBlock, kModelHatchSurfaces)) return TRUE;
  const std::array<HatchPattern, kHatchCount>* hatches =
      pdev->Resolution == 300 ? &kHatches300 : pdev->Resolution == 600 ? &kHatches600 : nullptr;
  if (!hatches) return TRUE;

  const ULONG made = count < kHatchCount ? count : kHatchCount;
  for (ULONG i = 0; i < made; ++i) {
    const HatchPattern& hatch = (*hatches)[i];
    // The engine only reads hatch surfaces; their bits stay the driver's constants.
    auto* bits = const_cast<std::uint8_t*>(hatch.bits.data());
    HSURF surface = reinterpret_cast<HSURF>(
        EngCreateBitmap(hatch.size, kRowBytes, BMF_1BPP, BMF_TOPDOWN | BMF_NOZEROINIT, bits));
    if (!surface) {
      DeleteHatchSurfaces(pdev);
      for (ULONG j = 0; j < count; ++j) surfaces[j] = nullptr;
      return FALSE;
    }
    pdev->HatchSurfaces[i] = surface;
    surfaces[i] = surface;
  }
  return TRUE;
}

void DeleteHatchSurfaces(PDEV* pdev) {
  for (HSURF& surface : pdev->HatchSurfaces) {
    if (surface) EngDeleteSurface(surface);
    surface = nullptr;
  }
}
