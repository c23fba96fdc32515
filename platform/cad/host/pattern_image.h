#pragma once
// The images of a host drawing: a pattern of device pixels that answers the kit's scan-line requests at any
// scale, in the band format asked (24-bit colour, palette indexes, 1 bit a pixel, or the 8-bit mask), so
// that plug-ins can ask for any rectangle of it as a real drawing's images are asked.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/ht_image.h"

namespace winplat::cad_host {

// The colours of an image by pixel, from its top-left corner.
struct Pattern {
  enum class Kind { kGradient, kChecker, kSolid };
  Kind kind = Kind::kSolid;
  int cell = 8;                   // checker: pixels a square
  COLORREF color = RGB(0, 0, 0);  // solid, and the checker's dark squares (the others are white)

  COLORREF At(std::int32_t x, std::int32_t y) const;
};

class PatternImage {
 public:
  // An image of `width` x `height` pixels whose top-left corner is the kit point (left, top); with
  // `transparent`, its white pixels are not drawn.
  PatternImage(const Pattern& pattern, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
               bool transparent);

  // A record of the image in `format` and colour kind `kind` answering through this image.
  HT_Image_Record Record(int format, int kind);

  static HT_Scan_Line_Answer* Answer(void* source, const HT_Scan_Line_Request& request);
  static void Release(void* source, HT_Scan_Line_Answer* answer);

  // The colour the page shows at a kit point of the image (white where nothing is drawn).
  COLORREF Pixel(std::int32_t x, std::int32_t y) const { return pattern_.At(x - left_, top_ - y); }

 private:
  struct HeldAnswer {
    HT_Scan_Line_Answer answer;
    std::vector<std::uint8_t> rows;
  };
  std::uint8_t Sample(const HT_Scan_Line_Request& request, COLORREF color, bool inside);
  std::uint8_t PaletteIndex(const std::uint8_t* palette, COLORREF color);

  Pattern pattern_;
  std::int32_t left_;
  std::int32_t top_;
  std::int32_t width_;
  std::int32_t height_;
  bool transparent_;
  std::unordered_map<COLORREF, std::uint8_t> nearest_;  // palette indexes found so far
  std::unordered_map<const HT_Scan_Line_Answer*, std::unique_ptr<HeldAnswer>> answers_;  // not yet released
};

}  // namespace winplat::cad_host
