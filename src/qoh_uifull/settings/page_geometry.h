#pragma once
// The paper and its printable area as the graphics DLL keeps them: six signed 32-bit values in
// micrometres; the printable rectangle lies on the paper, right and bottom exclusive.

#include <cstddef>
#include <cstdint>

struct PageGeometry {
  std::int32_t PaperWidth;
  std::int32_t PaperLength;
  std::int32_t PrintLeft;
  std::int32_t PrintTop;
  std::int32_t PrintRight;
  std::int32_t PrintBottom;
};

static_assert(offsetof(PageGeometry, PaperWidth) == 0);
static_assert(offsetof(PageGeometry, PaperLength) == 4);
static_assert(offsetof(PageGeometry, PrintLeft) == 8);
static_assert(offsetof(PageGeometry, PrintTop) == 12);
static_assert(offsetof(PageGeometry, PrintRight) == 16);
static_assert(offsetof(PageGeometry, PrintBottom) == 20);
static_assert(sizeof(PageGeometry) == 24);
