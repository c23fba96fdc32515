/*
 * Renders the decoded raster rows of one page and origin as an RGB image, starting from a white
 * canvas. Each row is converted with the format recorded for it: PixelBits extracts packed pixel
 * bits, and PixelColour turns them into a colour according to the format's encoding.
 */
#include <stdexcept>

#include "print_decoders/pcl_decoder.h"

namespace motor_testing {
namespace {

using Colour = std::array<std::uint8_t, 3>;

// The bits of pixel x in a plane of `bits` bits per pixel, most significant first.
unsigned PixelBits(const std::string& plane, int x, int bits) {
  // For x = 3 at 2 bits: bit 6, byte 0, shift 8 - 6 - 2 = 0. A pixel must not cross a byte
  // boundary.
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
  const std::size_t byte = bit / 8;
  // Pixels past the end of a short plane read as 0.
  if (byte >= plane.size()) return 0;
  const unsigned shift = 8u - static_cast<unsigned>(bit % 8) - static_cast<unsigned>(bits);
  return (static_cast<std::uint8_t>(plane[byte]) >> shift) & ((1u << bits) - 1u);
}

}  // namespace

std::array<std::uint8_t, 3> RgbImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("pixel outside the image");
  // Row-major order with three bytes per pixel.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

Colour PixelColour(const RasterRow& row, const RasterFormat& format, int x) {
  switch (format.encoding) {
    case 3: {
      if (format.bits_per_pixel != 24) throw DecodeError(0, "direct pixels of other than 24 bits");
      const std::string& plane = row.planes.at(0);
      const std::size_t at = static_cast<std::size_t>(x) * 3;
      // A pixel whose last byte lies past the plane is black.
      if (at + 2 >= plane.size()) return Colour{0, 0, 0};
      return Colour{static_cast<std::uint8_t>(plane[at]), static_cast<std::uint8_t>(plane[at + 1]),
                    static_cast<std::uint8_t>(plane[at + 2])};
    }
    case 1:
      // The bits per pixel must divide 8, so each index sits inside one byte; at 4 bits, pixel 1
      // is the low half of byte 0.
      if (format.bits_per_pixel > 8 || 8 % format.bits_per_pixel != 0)
        throw DecodeError(0, "indexed pixels of " + std::to_string(format.bits_per_pixel) + " bits");
      return format.palette[PixelBits(row.planes.at(0), x, format.bits_per_pixel)];
    case 0: {
      unsigned index = 0;
      // Plane p supplies bit p of the palette index, so planes 0 and 2 set give index 5.
      for (std::size_t p = 0; p < row.planes.size() && p < 8; ++p) index |= PixelBits(row.planes[p], x, 1) << p;
      return format.palette[index];
    }
    default: {
      // Encoding 2: the three planes switch red, green and blue fully on or off, without the
      // palette.
      Colour colour{};
      for (std::size_t p = 0; p < 3 && p < row.planes.size(); ++p)
        colour[p] = PixelBits(row.planes[p], x, 1) ? 255 : 0;
      return colour;
    }
  }
}

RgbImage RenderRaster(const RasterDecoder& raster, int width, int height, int page, int origin) {
  RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255);
  for (const RasterRow& row : raster.rows()) {
    // Rows of other pages or origins, and rows outside the image, are skipped. Pixels a row does
    // not cover stay white, and a later row on the same y overwrites an earlier one.
    if (row.page != page || row.origin != origin || row.y < 0 || row.y >= height) continue;
    const RasterFormat& format = raster.formats()[static_cast<std::size_t>(row.format)];
    for (int x = 0; x < width && x < row.width; ++x) {
      const Colour colour = PixelColour(row, format, x);
      const std::size_t at = (static_cast<std::size_t>(row.y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) * 3;
      image.pixels[at] = colour[0];
      image.pixels[at + 1] = colour[1];
      image.pixels[at + 2] = colour[2];
    }
  }
  return image;
}

}  // namespace motor_testing
