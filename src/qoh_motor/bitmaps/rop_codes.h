#pragma once
// What a ternary raster operation reads: pattern, source, destination.

#include <cstdint>

inline bool RopUsesPattern(std::uint32_t rop3) { return ((rop3 >> 4) & 0xF) != (rop3 & 0xF); }
inline bool RopUsesSource(std::uint32_t rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }
inline bool RopUsesDestination(std::uint32_t rop3) { return ((rop3 >> 1) & 0x55) != (rop3 & 0x55); }
