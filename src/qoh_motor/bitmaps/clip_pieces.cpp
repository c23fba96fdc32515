// The rectangles of a clip object, as pieces of a bounding rectangle.

#include "bitmaps/bitmap_writer.h"

namespace {

bool CutTo(RECTL* piece, const RECTL& bounds) {
  if (piece->left < bounds.left) piece->left = bounds.left;
  if (piece->top < bounds.top) piece->top = bounds.top;
  if (piece->right > bounds.right) piece->right = bounds.right;
  if (piece->bottom > bounds.bottom) piece->bottom = bounds.bottom;
  return piece->left < piece->right && piece->top < piece->bottom;
}

}  // namespace

std::vector<RECTL> ClipPieces(CLIPOBJ* clip, const RECTL& bounds) {
  std::vector<RECTL> pieces;
  RECTL piece = bounds;
  if (clip == nullptr || clip->iDComplexity == DC_TRIVIAL) {
    if (CutTo(&piece, bounds)) pieces.push_back(piece);
    return pieces;
  }
  if (clip->iDComplexity == DC_RECT) {
    piece = clip->rclBounds;
    if (CutTo(&piece, bounds)) pieces.push_back(piece);
    return pieces;
  }
  // The engine hands the rectangles over eight at a time.
  struct {
    ULONG c;
    RECTL arcl[8];
  } batch;
  CLIPOBJ_cEnumStart(clip, FALSE, CT_RECTANGLES, CD_ANY, 0);
  BOOL more = TRUE;
  while (more) {
    batch.c = 0;
    more = CLIPOBJ_bEnum(clip, sizeof batch, reinterpret_cast<ULONG*>(&batch));
    for (ULONG i = 0; i < batch.c && i < 8; ++i) {
      piece = batch.arcl[i];
      if (CutTo(&piece, bounds)) pieces.push_back(piece);
    }
  }
  return pieces;
}
