// Words of the ticket that stand for numbers of the job's settings: paper sizes, media types, qualities.

#include <array>

#include "ticket/ticket_context.h"

namespace {

// Paper numbers 10 to 37 and, once more, 39 to 66.
constexpr std::array<std::u16string_view, 28> kSeriesWords = {
    u"A0", u"A1",    u"A2",    u"A3",     u"A4",    u"E",      u"D",      u"C",     u"B",     u"A",
    u"E+", u"D+",    u"C+",    u"B+",     u"A+",    u"B1",     u"B2",     u"700mm", u"500mm", u"30inch",
    u"B3", u"42inch", u"900mm", u"880mm", u"625mm", u"21inch", u"15inch", u"450mm",
};
// Paper numbers 67 to 69 and, once more, 70 to 72.
constexpr std::array<std::u16string_view, 3> kRollWidthWords = {u"800mm", u"660mm", u"440mm"};

struct MediaTypeRange {
  std::int32_t first;
  std::int32_t last;
  std::u16string_view text;
};

// Numbers without a range here have no text; 21 and 22 depend on the ticket style.
constexpr std::array<MediaTypeRange, 40> kMediaTypes = {{
    {0, 0, u"plain paper 75g"},
    {1, 1, u"plain paper 80g"},
    {2, 2, u"plain paper 90g"},
    {3, 3, u"recycled paper 80g"},
    {4, 4, u"tracing paper 90g"},
    {5, 5, u"tracing paper 112g"},
    {6, 6, u"vellum 90g"},
    {7, 7, u"vellum 110g"},
    {8, 8, u"coated paper 90g"},
    {9, 9, u"coated paper 130g"},
    {10, 10, u"heavy coated paper 180g"},
    {11, 12, u"photo paper glossy 200g"},
    {13, 14, u"photo paper satin 200g"},
    {15, 16, u"colour paper 80g"},
    {17, 18, u"matte film 100mic"},
    {19, 20, u"clear film 100mic"},
    {23, 26, u"backlit film 150mic"},
    {27, 30, u"banner vinyl 400g"},
    {31, 36, u"canvas 350g"},
    {40, 45, u"plain paper 80g"},
    {46, 51, u"coated paper 90g"},
    {53, 56, u"tracing paper 90g"},
    {59, 64, u"plain paper 90g"},
    {65, 70, u"coated paper 130g"},
    {71, 75, u"photo paper glossy 200g"},
    {78, 84, u"plain paper 75g"},
    {85, 90, u"recycled paper 80g"},
    {91, 96, u"vellum 90g"},
    {97, 102, u"matte film 100mic"},
    {103, 110, u"heavy coated paper 180g"},
    {119, 119, u"self-adhesive paper 120g"},
    {128, 133, u"plain paper 80g"},
    {134, 139, u"coated paper 90g"},
    {140, 145, u"tracing paper 112g"},
    {146, 151, u"photo paper satin 200g"},
    {152, 155, u"canvas 350g"},
    {156, 159, u"banner vinyl 400g"},
    {160, 161, u"clear film 100mic"},
    {162, 162, u"backlit film 150mic"},
    {163, 163, u"synthetic paper 120g"},
}};

}  // namespace

std::optional<std::u16string_view> PaperSizeWord(std::uint32_t paper) {
  if (paper <= 9 || paper == 38) return u"auto";
  if (paper <= 37) return kSeriesWords[paper - 10];
  if (paper <= 66) return kSeriesWords[paper - 39];
  if (paper <= 72) return kRollWidthWords[(paper - 67) % 3];
  if (paper == 73) return u"B0";
  if (paper == 74) return u"891mm";
  return std::nullopt;
}

std::optional<std::u16string_view> MediaTypeText(std::int32_t media_type, int style) {
  if (media_type == 21) return style == 1 ? u"polyester 75mic" : u"film 75mic";
  if (media_type == 22) return style == 1 ? u"polyester 100mic" : u"film 100mic";
  for (const MediaTypeRange& range : kMediaTypes) {
    if (media_type >= range.first && media_type <= range.last) return range.text;
  }
  return std::nullopt;
}

std::optional<std::u16string_view> QualityWord(std::int32_t quality) {
  switch (quality) {
    case 0: case 3: case 7: return u"draft";
    case 1: case 4: case 9: return u"normal";
    case 2: case 5: case 12: return u"enhanced";
    case 6: return u"auto";
    case 8: return u"draft+";
    case 10: return u"normal+";
    case 11: return u"enhanced-";
    default: return std::nullopt;
  }
}
