#pragma once
// Raster-operation pairs of the path entries: foreground ternary operation in bits 0-7, background in 8-15.

#include <cstdint>

#include "gdi/winddi.h"

inline constexpr std::uint32_t kRopPatternCopy = 0xF0;
inline constexpr std::uint32_t kRopLeaveDestination = 0xAA;
inline constexpr std::uint32_t kRopSourceCopy = 0xCC;

inline std::uint32_t ForegroundRop(std::uint32_t rop) { return rop & 0xFF; }
inline std::uint32_t BackgroundRop(std::uint32_t rop) { return (rop >> 8) & 0xFF; }

// The pair for an engine MIX (two-operand codes 1..16 in its two low bytes).
std::uint32_t MixToRop4(MIX mix);

// Whether either operation's result depends on the destination: such drawing needs "PP1".
inline bool RopReadsDestination(std::uint32_t rop) { return ((rop ^ (rop >> 1)) & 0x5555) != 0; }
