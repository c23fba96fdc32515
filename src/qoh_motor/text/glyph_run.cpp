#include "text/glyph_run.h"

GlyphPlacement::GlyphPlacement(const STROBJ& text, bool bitmaps) {
  if (text.ulCharInc != 0) {
    stepping_ = true;
    const auto increment = static_cast<std::int32_t>(text.ulCharInc);
    step_ = POINTL{increment, increment};
  } else if (bitmaps && (text.flAccel & SO_CHAR_INC_EQUAL_BM_BASE) != 0) {
    stepping_ = true;
    bitmap_step_ = true;
  }
  const std::int32_t sign = (text.flAccel & SO_REVERSED) != 0 ? -1 : 1;
  direction_x_ = (text.flAccel & SO_HORIZONTAL) != 0 ? sign : 0;
  direction_y_ = (text.flAccel & SO_VERTICAL) != 0 ? sign : 0;
}

POINTL GlyphPlacement::Place(const GLYPHPOS& glyph) {
  if (!started_ || !stepping_) position_ = glyph.ptl;
  started_ = true;
  return position_;
}

void GlyphPlacement::Advance(const SIZEL& bitmap_size) {
  if (!stepping_) return;
  const POINTL step = bitmap_step_ ? POINTL{bitmap_size.cx, bitmap_size.cy} : step_;
  position_.x += step.x * direction_x_;
  position_.y += step.y * direction_y_;
}
