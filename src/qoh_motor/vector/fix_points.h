#pragma once
// Engine path points (28.4 fixed point) through the output layer's point writer.

#include <cstdint>

#include "device/pdev.h"

// Writes `count` points relative to the pen position (the reference advancing every `group` points), each
// moved by `offset` (28.4, or null) and rounded to device units; `letter` 'F' encoded, 'f' decimal.
void WriteFixPoints(PDEV* pdev, const POINTFIX* points, ULONG count, const POINTL* offset, int group,
                    char letter);

inline POINTL RoundFixPoint(const POINTFIX& point) {
  return POINTL{((point.x >> 3) + 1) >> 1, ((point.y >> 3) + 1) >> 1};
}
