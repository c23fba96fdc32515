#pragma once
// The FreeType face behind an engine font, each with its own library instance so that fonts of
// different threads never share FreeType state.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "gdi/engine_objects.h"

namespace winplat::gdi {

class FontFace {
 public:
  ~FontFace();
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string file;
};

// Glyph loading flags of the two glyph forms.
constexpr FT_Int32 kBitmapLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
constexpr FT_Int32 kOutlineLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;

// A FreeType outline (26.6, y up, relative to the glyph origin) as a path in 28.4 device space (y down).
std::unique_ptr<Path> outline_path(const FT_Outline& outline);

}  // namespace winplat::gdi
