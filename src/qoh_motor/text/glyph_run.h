#pragma once
// The glyphs of a string in order with the place each one is drawn at: fixed-pitch strings step from the
// first glyph's position, others use each glyph's own position.

#include <cstdint>

#include "device/pdev.h"

enum class GlyphVisit {
  kNext,  // go on with the next glyph
  kEnd,   // stop here; the string counts as drawn
  kFail,  // stop here; the string counts as not drawn
};

// Where the glyphs of one string go.
class GlyphPlacement {
 public:
  GlyphPlacement(const STROBJ& text, bool bitmaps);
  // The place of this glyph; the first glyph's own position starts the run.
  POINTL Place(const GLYPHPOS& glyph);
  // Past the glyph just placed; `bitmap_size` is its bitmap's size (bitmaps only).
  void Advance(const SIZEL& bitmap_size);

 private:
  bool started_ = false;
  bool stepping_ = false;         // a fixed step, or the bitmap size as the step
  bool bitmap_step_ = false;      // the step is each glyph bitmap's size
  POINTL step_{};                 // the fixed step, before direction
  std::int32_t direction_x_ = 0;  // -1, 0 or 1 by the string's direction flags
  std::int32_t direction_y_ = 0;
  POINTL position_{};
};

// Hands every glyph of the string to `visit` (GlyphVisit (const GLYPHPOS&)), from the string's own position
// array when it carries one, else enumerated from the engine in batches. Stops when the job fails.
// 0 on an enumeration error or a visit that fails, else 1.
template <typename Visit>
int VisitGlyphs(PDEV* pdev, STROBJ* text, Visit visit) {
  const auto visit_batch = [&](const GLYPHPOS* glyphs, ULONG count) {
    for (ULONG i = 0; i < count; ++i) {
      if (IsJobFailed(*pdev)) return GlyphVisit::kEnd;
      const GlyphVisit result = visit(glyphs[i]);
      if (result != GlyphVisit::kNext) return result;
    }
    return GlyphVisit::kNext;
  };
  if (text->pgp != nullptr) return visit_batch(text->pgp, text->cGlyphs) == GlyphVisit::kFail ? 0 : 1;

  STROBJ_vEnumStart(text);
  BOOL more = TRUE;
  while (more) {
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    more = STROBJ_bEnum(text, &count, &glyphs);
    if (more == -1) return 0;
    if (glyphs == nullptr) count = 0;
    const GlyphVisit result = visit_batch(glyphs, count);
    if (result == GlyphVisit::kFail) return 0;
    if (result == GlyphVisit::kEnd) return 1;
  }
  return 1;
}
