#include "picture_art.h"

#include <map>
#include <string>

namespace picture {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr int kMaxSide = 4096;
constexpr int kMaxIconSide = 256;  // the largest icon a directory entry can name

[[noreturn]] void Fail(int line, const std::string& what) {
  throw PictureError("line " + std::to_string(line) + ": " + what);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (true) {
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) return words;
    const std::size_t end = std::min(text.find_first_of(" \t", pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
}

int Side(std::string_view word, int line) {
  int value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9' || value > kMaxSide) Fail(line, "a side is a number from 1 to 4096");
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxSide) Fail(line, "a side is a number from 1 to 4096");
  return value;
}

std::uint32_t Colour(std::string_view word, int line) {
  if (word == "transparent") return 0;
  if (word.size() != 6) Fail(line, "a colour is RRGGBB in hexadecimal or \"transparent\"");
  std::uint32_t value = 0;
  for (const char c : word) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) Fail(line, "a colour is RRGGBB in hexadecimal or \"transparent\"");
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return kOpaque | value;
}

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// BITMAPINFOHEADER of a bottom-up DIB; an icon's image states twice its height (colour and mask).
void PutInfoHeader(std::vector<std::uint8_t>& out, const Picture& picture, int statedHeight, int bitCount,
                   std::uint32_t imageBytes, std::uint32_t coloursUsed = 0) {
  PutWord(out, 40, 4);
  PutWord(out, static_cast<std::uint32_t>(picture.width), 4);
  PutWord(out, static_cast<std::uint32_t>(statedHeight), 4);
  PutWord(out, 1, 2);
  PutWord(out, static_cast<std::uint32_t>(bitCount), 2);
  PutWord(out, 0, 4);  // BI_RGB
  PutWord(out, imageBytes, 4);
  PutWord(out, 0, 4);  // resolution
  PutWord(out, 0, 4);
  PutWord(out, coloursUsed, 4);
  PutWord(out, 0, 4);  // all colours important
}

std::size_t Padded(std::size_t bytes) { return (bytes + 3) / 4 * 4; }

}  // namespace

Picture ParsePicture(std::string_view source) {
  Picture picture;
  std::map<char, std::uint32_t> colours;
  bool inPixels = false;
  int line = 0;
  int row = 0;
  while (!source.empty()) {
    ++line;
    const std::size_t end = source.find('\n');
    std::string_view text = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (inPixels) {
      if (row == picture.height) {
        if (!Words(text).empty()) Fail(line, "more rows than the size names");
        continue;
      }
      if (static_cast<int>(text.size()) != picture.width) {
        Fail(line, "a row holds " + std::to_string(picture.width) + " characters");
      }
      for (const char c : text) {
        const auto colour = colours.find(c);
        if (colour == colours.end()) Fail(line, std::string("no colour for '") + c + "'");
        picture.pixels.push_back(colour->second);
      }
      ++row;
      continue;
    }
    const std::vector<std::string_view> words = Words(text);
    if (words.empty() || words[0].front() == '#') continue;
    if (words[0] == "size" && words.size() == 3 && picture.width == 0) {
      picture.width = Side(words[1], line);
      picture.height = Side(words[2], line);
    } else if (words[0] == "depth" && words.size() == 2 && (words[1] == "8" || words[1] == "24")) {
      picture.depth = words[1] == "8" ? 8 : 24;
    } else if (words[0] == "colour" && words.size() == 3 && words[1].size() == 1) {
      const std::uint32_t colour = Colour(words[2], line);
      if (!colours.emplace(words[1][0], colour).second) Fail(line, "the character has a colour");
      picture.colours.push_back(colour);
    } else if (words[0] == "pixels" && words.size() == 1 && picture.width != 0) {
      inPixels = true;
    } else {
      Fail(line, "expected \"size W H\", \"colour C RRGGBB\" or \"pixels\" after the size");
    }
  }
  if (!inPixels || row != picture.height) Fail(line, "fewer rows than the size names");
  return picture;
}

std::vector<std::uint8_t> IconFile(const Picture& picture) {
  if (picture.width > kMaxIconSide || picture.height > kMaxIconSide) {
    throw PictureError("an icon is at most 256 pixels on a side");
  }
  const std::size_t colourBytes = static_cast<std::size_t>(picture.width) * 4 * picture.height;
  const std::size_t maskStride = Padded((static_cast<std::size_t>(picture.width) + 7) / 8);
  const std::size_t imageBytes = 40 + colourBytes + maskStride * picture.height;
  std::vector<std::uint8_t> out;
  PutWord(out, 0, 2);  // ICONDIR
  PutWord(out, 1, 2);
  PutWord(out, 1, 2);
  out.push_back(static_cast<std::uint8_t>(picture.width % 256));  // ICONDIRENTRY: 0 stands for 256
  out.push_back(static_cast<std::uint8_t>(picture.height % 256));
  out.push_back(0);
  out.push_back(0);
  PutWord(out, 1, 2);
  PutWord(out, 32, 2);
  PutWord(out, static_cast<std::uint32_t>(imageBytes), 4);
  PutWord(out, 6 + 16, 4);
  PutInfoHeader(out, picture, picture.height * 2, 32, static_cast<std::uint32_t>(imageBytes - 40));
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      PutWord(out, (pixel >> 24) == 0 ? 0 : pixel, 4);  // BGRA in little-endian order
    }
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> mask(maskStride, 0);
    for (int x = 0; x < picture.width; ++x) {
      if ((picture.pixels[static_cast<std::size_t>(y) * picture.width + x] >> 24) == 0) {
        mask[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), mask.begin(), mask.end());
  }
  return out;
}

std::vector<std::uint8_t> BitmapFile(const Picture& picture) {
  for (const std::uint32_t pixel : picture.pixels) {
    if ((pixel >> 24) == 0) throw PictureError("a bitmap has no transparent pixels");
  }
  const bool indexed = picture.depth == 8;
  const std::size_t pixelBytes = indexed ? 1 : 3;
  const std::size_t tableBytes = indexed ? picture.colours.size() * 4 : 0;
  const std::size_t stride = Padded(static_cast<std::size_t>(picture.width) * pixelBytes);
  const std::size_t imageBytes = stride * picture.height;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutWord(out, static_cast<std::uint32_t>(14 + 40 + tableBytes + imageBytes), 4);
  PutWord(out, 0, 4);
  PutWord(out, static_cast<std::uint32_t>(14 + 40 + tableBytes), 4);
  PutInfoHeader(out, picture, picture.height, picture.depth, static_cast<std::uint32_t>(imageBytes),
                static_cast<std::uint32_t>(tableBytes / 4));
  // Two characters may name one colour: the first entry serves both.
  std::map<std::uint32_t, std::uint8_t> indexes;
  for (std::size_t i = 0; i < tableBytes / 4; ++i) {
    PutWord(out, picture.colours[i] & 0xFFFFFFu, 4);
    indexes.emplace(picture.colours[i], static_cast<std::uint8_t>(i));
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      if (indexed) {
        out.push_back(indexes.at(pixel));
      } else {
        PutWord(out, pixel, 3);
      }
    }
    out.resize(out.size() + stride - static_cast<std::size_t>(picture.width) * pixelBytes, 0);
  }
  return out;
}

}  // namespace picture
