#pragma once
// Coordinate arithmetic that wraps around like the printer's 32-bit numbers instead of overflowing:
// coordinates come from applications, and a wild one must not become undefined behaviour.

#include <cstdint>

inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t WrappingSubtract(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
