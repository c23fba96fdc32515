#pragma once
// The driver's realized brush: a head the engine allocates for us, followed by the pattern converted to the
// raster working format and, for drawable patterns, the pattern as packed 24-bit rows.

#include <cstddef>
#include <cstdint>

#include "gdi/winddi.h"

// HatchStyle values of 6 and above mean "not a hatch".
inline constexpr std::uint16_t kFirstNonHatchStyle = 6;
// PatternKind values.
inline constexpr std::uint16_t kPatternDrawable = 1;
inline constexpr std::uint16_t kPatternNotDrawable = 2;

struct RealizedBrush {
  SURFOBJ* MaskSurface;  // kept, not used
  std::uint16_t HatchStyle;
  std::uint16_t PatternId;
  std::int32_t HatchSpacing;  // device units
  std::uint32_t ForeColour;   // device colour of source index 1
  std::uint32_t BackColour;   // device colour of source index 0
  SIZEL ConvertedSize;
  std::int32_t ConvertedStride;
  std::uint16_t ConvertedFormat;
  std::uint16_t PatternKind;
  std::uint8_t* Pattern24;  // into this record, or null
  std::uint16_t PatternWidth;
  std::uint16_t PatternHeight;
  // The converted pattern's bits follow the head, then the 24-bit copy when present.
};
static_assert(offsetof(RealizedBrush, MaskSurface) == 0);
static_assert(offsetof(RealizedBrush, HatchStyle) == 8);
static_assert(offsetof(RealizedBrush, PatternId) == 10);
static_assert(offsetof(RealizedBrush, HatchSpacing) == 12);
static_assert(offsetof(RealizedBrush, ForeColour) == 16);
static_assert(offsetof(RealizedBrush, BackColour) == 20);
static_assert(offsetof(RealizedBrush, ConvertedSize) == 24);
static_assert(offsetof(RealizedBrush, ConvertedStride) == 32);
static_assert(offsetof(RealizedBrush, ConvertedFormat) == 36);
static_assert(offsetof(RealizedBrush, PatternKind) == 38);
static_assert(offsetof(RealizedBrush, Pattern24) == 40);
static_assert(offsetof(RealizedBrush, PatternWidth) == 48);
static_assert(offsetof(RealizedBrush, PatternHeight) == 50);
static_assert(sizeof(RealizedBrush) == 56);

// The converted pattern bits behind the head.
inline std::uint8_t* ConvertedBits(RealizedBrush* brush) { return reinterpret_cast<std::uint8_t*>(brush + 1); }
