#pragma once
// Pictures drawn as text: the readable sources of the modules' icons and bitmaps, turned into .ico and .bmp
// files at build time. A source names its size, gives each colour a character and then draws the rows:
//
//   # a comment
//   size 4 2
//   colour . transparent
//   colour r C42B1C
//   pixels
//   .rr.
//   rrrr
//
// Each row holds exactly one character per column, top row first; a side is at most 4096 pixels. A line
// "depth 8" before the pixels makes a bitmap of 8 bits per pixel whose colour table is the colours in the
// order they are named.

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace picture {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;   // 0xAARRGGBB, rows from the top; alpha 0 or 255
  int depth = 24;                      // bits per pixel of a bitmap: 24, or 8 with a colour table
  std::vector<std::uint32_t> colours;  // as named, in order
};

// A fault of a source: "line N: what".
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Picture ParsePicture(std::string_view source);

// An icon file with one 32-bit image (colour with alpha, and the AND mask of its transparent pixels); at most
// 256 pixels on a side.
std::vector<std::uint8_t> IconFile(const Picture& picture);
// A bitmap file of the picture's depth; a picture with transparent pixels is refused.
std::vector<std::uint8_t> BitmapFile(const Picture& picture);

}  // namespace picture
