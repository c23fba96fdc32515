// Rectangles of page and clip geometry: intersection, and the page turned or mirrored.

#include "output/output_stream.h"
#include "output/wrapping_math.h"

int IntersectRectangles(RECTL* a, const RECTL* b) {
  if (a != b) {
    if (b->left > a->left) a->left = b->left;
    if (b->top > a->top) a->top = b->top;
    if (b->right < a->right) a->right = b->right;
    if (b->bottom < a->bottom) a->bottom = b->bottom;
  }
  return a->left < a->right && a->top < a->bottom ? 1 : 0;
}

int RotateRectangle(SIZEL* size, RECTL* rectangle, int kind) {
  const std::int32_t width = size->cx;
  const std::int32_t height = size->cy;
  const RECTL r = *rectangle;
  switch (kind) {
    case 0:
      *size = SIZEL{height, width};
      *rectangle = RECTL{r.top, WrappingSubtract(width, r.right), r.bottom, WrappingSubtract(width, r.left)};
      return 1;
    case 1:
      *rectangle = RECTL{r.left, WrappingSubtract(height, r.bottom), r.right, WrappingSubtract(height, r.top)};
      return 1;
    case 2:
      *size = SIZEL{height, width};
      *rectangle = RECTL{WrappingSubtract(height, r.bottom), r.left, WrappingSubtract(height, r.top), r.right};
      return 1;
    default:
      return 0;
  }
}
