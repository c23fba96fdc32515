/*
 * Answers the kit's scan-line requests for a pattern image by computing every sample from the
 * pattern when asked, never holding the image's pixels. Record hands out an image record whose
 * callbacks are the static Answer and Release, with the image itself as their source. Answer steps
 * through the requested rectangle at the request's scale, reads Pixel at each sample point and
 * writes the result in the format asked. Each answer's rows stay in answers_ until Release drops
 * them, and palette lookups are cached in nearest_ across requests.
 */
#include "cad/host/pattern_image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace winplat::cad_host {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr std::uint8_t kMaskedSample = 4;

// Even-odd rule over the clip points taken as one polygon.
bool InsideClip(const HT_Scan_Line_Request& request, std::int32_t x, std::int32_t y) {
  // With no clip points, or fewer than three, there is no polygon, so every point counts as
  // inside.
  if (!request.clip_points || request.clip_point_count < 3) return true;
  bool inside = false;
  const POINT* p = request.clip_points;
  // Even-odd ray casting: j trails i, so each edge from p[j] to p[i] is tested once, including the
  // closing edge from the last point back to the first.
  for (int i = 0, j = request.clip_point_count - 1; i < request.clip_point_count; j = i++) {
    // An edge counts only when exactly one of its ends lies above y, which leaves out horizontal
    // edges, so the division below never divides by zero.
    if ((p[i].y > y) != (p[j].y > y) &&
        x < static_cast<double>(p[j].x - p[i].x) * (y - p[i].y) / static_cast<double>(p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  }
  return inside;
}

// The inclusive span divided by the scale, rounded up and at least 1. For example, first 0, last 9
// and scale 3 give 10 / 3 = 3.33, so 4 samples.
std::uint32_t SamplesOf(LONG first, LONG last, double scale) {
  return static_cast<std::uint32_t>(std::max(std::ceil(static_cast<double>(last - first + 1) / scale), 1.0));
}

}  // namespace

// Gradient channels keep only the low 8 bits, so x = 300 gives red 44. For the checker, with cell
// 8, the point (9, 3) gives 1 + 0, which is odd, so it takes the colour.
COLORREF Pattern::At(std::int32_t x, std::int32_t y) const {
  switch (kind) {
    case Kind::kGradient:
      return RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>((x + y) / 4));
    case Kind::kChecker:
      return ((x / cell + y / cell) % 2) != 0 ? color : kWhite;
    case Kind::kSolid: break;
  }
  return color;
}

PatternImage::PatternImage(const Pattern& pattern, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height, bool transparent)
    : pattern_(pattern), left_(left), top_(top), width_(width), height_(height), transparent_(transparent) {}

HT_Image_Record PatternImage::Record(int format, int kind) {
  HT_Image_Record record;
  record.format = format;
  record.width = width_;
  record.height = height_;
  record.transparent = transparent_;
  record.color_kind = kind;
  record.color = pattern_.color;
  // Bitonal records take 1 bit a sample; every other kind takes 8.
  record.bits_per_sample = kind == kImageBitonal ? 1 : 8;
  record.scan_lines = &Answer;
  record.release = &Release;
  record.source = this;
  return record;
}

// Finds the palette entry with the least squared RGB distance to the colour. Because the
// comparison is strict, the lowest index wins a tie. The result is cached by colour alone.
std::uint8_t PatternImage::PaletteIndex(const std::uint8_t* palette, COLORREF color) {
  const auto known = nearest_.find(color);
  if (known != nearest_.end()) return known->second;
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int i = 0; i < 256; ++i) {
    const int dr = palette[3 * i] - GetRValue(color);
    const int dg = palette[3 * i + 1] - GetGValue(color);
    const int db = palette[3 * i + 2] - GetBValue(color);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) best = i, best_distance = distance;
  }
  return nearest_[color] = static_cast<std::uint8_t>(best);
}

std::uint8_t PatternImage::Sample(const HT_Scan_Line_Request& request, COLORREF color, bool inside) {
  // A sample is masked when it lies outside the clip, or when the image is transparent and the
  // pixel is white.
  const bool masked = !inside || (transparent_ && color == kWhite);
  if (request.mask == kMaskOnly) return masked ? kMaskedSample : 0;
  if (masked && request.mask == kMaskSamples && request.transparent_index >= 0)
    return static_cast<std::uint8_t>(request.transparent_index);
  // With no palette in the request, every unmasked sample answers index 0.
  return request.palette ? PaletteIndex(request.palette, color) : 0;
}

HT_Scan_Line_Answer* PatternImage::Answer(void* source, const HT_Scan_Line_Request& request) {
  auto* image = static_cast<PatternImage*>(source);
  const RECT& r = request.rectangle;
  // A scale below 1, or a rectangle whose corners are the wrong way round, gets no answer (null).
  if (request.scale < 1 || r.right < r.left || r.top < r.bottom) return nullptr;
  auto held = std::make_unique<HeldAnswer>();
  const std::uint32_t width = SamplesOf(r.left, r.right, request.scale);
  const std::uint32_t height = SamplesOf(r.bottom, r.top, request.scale);
  // A mask-only answer is always 8 bits a sample, whatever bits_per_pixel asks.
  const int bits = request.mask == kMaskOnly ? 8 : request.bits_per_pixel;
  // Rows are padded to a multiple of 4 bytes. For example, 10 samples at 24 bits are 240 bits;
  // (240 + 31) / 32 * 4 gives 32 bytes.
  const std::uint32_t row_bytes = (width * static_cast<std::uint32_t>(bits) + 31) / 32 * 4;
  // The rows start zeroed, so a 1-bit row starts with every bit clear.
  held->rows.assign(std::size_t{row_bytes} * height, 0);
  for (std::uint32_t j = 0; j < height; ++j) {
    std::uint8_t* row = held->rows.data() + std::size_t{row_bytes} * j;
    // Rows run downwards from the rectangle's top, one sample row every `scale` kit pixels.
    const auto y = static_cast<std::int32_t>(r.top - static_cast<LONG>(std::floor(j * request.scale)));
    for (std::uint32_t i = 0; i < width; ++i) {
      const auto x = static_cast<std::int32_t>(r.left + static_cast<LONG>(std::floor(i * request.scale)));
      const COLORREF color = image->Pixel(x, y);
      // 24-bit samples are written blue, green, red. Only the last branch below consults the clip
      // and transparency.
      if (bits == 24 && request.mask != kMaskOnly) {
        row[3 * i] = GetBValue(color);
        row[3 * i + 1] = GetGValue(color);
        row[3 * i + 2] = GetRValue(color);
      } else if (bits == 1) {
        // Each non-white pixel sets its bit, most significant bit first within each byte.
        if (color != kWhite) row[i / 8] = static_cast<std::uint8_t>(row[i / 8] | (0x80u >> (i % 8)));
      } else {
        row[i] = image->Sample(request, color, InsideClip(request, x, y));
      }
    }
  }
  // The answer points into the held rows. They stay where they are when `held` moves into the map,
  // because the vector's buffer and the HeldAnswer itself are on the heap.
  held->answer = {HT_Scan_Line_Status::kDone, width, height, row_bytes, held->rows.data()};
  HT_Scan_Line_Answer* answer = &held->answer;
  image->answers_[answer] = std::move(held);
  return answer;
}

// Erasing the answer frees its rows; an answer this image does not hold is ignored.
void PatternImage::Release(void* source, HT_Scan_Line_Answer* answer) {
  static_cast<PatternImage*>(source)->answers_.erase(answer);
}

}  // namespace winplat::cad_host
