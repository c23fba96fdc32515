#pragma once
// Text on a device writing into a real spooler job: engine fonts and strings from the engine stand-in
// (FreeType behind them), and an independent FreeType face of the same font file to check the glyphs
// against.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/engine_objects.h"
#include "gdi/font_face.h"
#include "text/text_output.h"
#include "vector/tests/vector_device.h"

namespace text_testing {

using vector_testing::kBlack;
using vector_testing::kMixCopyPen;
using vector_testing::SolidBrush;
using winplat::gdi::Font;
using winplat::gdi::Text;

inline std::unique_ptr<Font> OpenFont(LONG pixel_height, LONG resolution = 600) {
  std::string error;
  auto font =
      winplat::gdi::open_font(winplat::gdi::FontRequest{u"DejaVu Sans", pixel_height, 400, false, resolution}, &error);
  EXPECT_NE(font, nullptr) << error;
  return font;
}

inline IFIMETRICS& Metrics(Font& font) { return *reinterpret_cast<IFIMETRICS*>(font.ifi.data()); }

// A clip region of the engine's.
struct ClipRegion {
  explicit ClipRegion(const std::vector<RECTL>& rectangles) { winplat::gdi::set_region(clip, rectangles); }
  CLIPOBJ* obj() { return &clip.obj; }
  winplat::gdi::Clip clip;
};

// The font file opened by FreeType on its own, at the same pixel size.
class FreeTypeReference {
 public:
  FreeTypeReference(const Font& font, LONG pixel_height) {
    if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, font.face->file.c_str(), 0, &face_) != 0 ||
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixel_height)) != 0) {
      ADD_FAILURE() << "FreeType cannot open " << font.face->file;
    }
  }
  ~FreeTypeReference() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FreeTypeReference(const FreeTypeReference&) = delete;
  FreeTypeReference& operator=(const FreeTypeReference&) = delete;
  FT_Face face() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

class TextDeviceTest : public vector_testing::VectorDeviceTest {
 protected:
  void SetUp() override {
    VectorDeviceTest::SetUp();
    pen_ = POINTL{pdev()->CurrentX, pdev()->CurrentY};
  }
  // What the job received since the last call, decoded from where the pen was left then (the driver moves
  // relative to it).
  motor_testing::PrintData TakeText() {
    const std::string start = "PU" + std::to_string(pen_.x) + "," + std::to_string(pen_.y) + ";";
    const std::string drawing = TakeClosedOutput();
    pen_ = POINTL{pdev()->CurrentX, pdev()->CurrentY};
    return motor_testing::DecodePrintData(start + drawing);
  }
  // The string drawn with a solid brush of the colour, no extra or opaque rectangles.
  BOOL Draw(Text& text, CLIPOBJ* clip, std::uint32_t colour, MIX mix = kMixCopyPen) {
    SolidBrush brush(colour);
    return DrvTextOut(surface(), &text.obj, &text.font->obj, clip, nullptr, nullptr, brush.obj(), nullptr, nullptr,
                      mix);
  }
  // Glyphs as bitmaps: the engine hands raster fonts over so.
  static void MakeRasterFont(Font& font) { font.obj.flFontType = FO_TYPE_RASTER; }
  void FillOutlines(bool fill) {
    pdev()->DevMode.MergeFlags = fill ? (pdev()->DevMode.MergeFlags | 0x1) : (pdev()->DevMode.MergeFlags & ~0x1u);
  }

 private:
  POINTL pen_{};
};

}  // namespace text_testing
