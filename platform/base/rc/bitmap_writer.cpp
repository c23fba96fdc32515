// Bitmaps: a .bmp file is a BITMAPFILEHEADER followed by the packed DIB that RT_BITMAP holds.

#include <cstring>

#include "writers.h"

namespace rc {
namespace {

#pragma pack(push, 2)
struct BitmapFileHeader {
  std::uint16_t bfType;  // "BM"
  std::uint32_t bfSize;
  std::uint16_t bfReserved1;
  std::uint16_t bfReserved2;
  std::uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(offsetof(BitmapFileHeader, bfSize) == 2 && offsetof(BitmapFileHeader, bfOffBits) == 10);
static_assert(sizeof(BitmapFileHeader) == 14);

constexpr std::size_t kInfoHeaderSize = 40;

}  // namespace

std::vector<std::uint8_t> write_bitmap(const std::vector<std::uint8_t>& file, const Location& where) {
  BitmapFileHeader header{};
  std::uint32_t info_size = 0;
  if (file.size() >= sizeof header + kInfoHeaderSize) {
    std::memcpy(&header, file.data(), sizeof header);
    std::memcpy(&info_size, file.data() + sizeof header, sizeof info_size);
  }
  if (header.bfType != 0x4D42 || info_size < kInfoHeaderSize || sizeof header + info_size > file.size()) {
    throw CompileError(where, "not a BMP file with a BITMAPINFOHEADER");
  }
  return std::vector<std::uint8_t>(file.begin() + sizeof header, file.end());
}

}  // namespace rc
