// The escapes the HEIDI plot driver of the package asks: fixed numbers chosen by the printer definition and
// the job's quality, the largest plot width, and the host application's version and build texts.

#include <cstring>
#include <initializer_list>

#include "base/memory.h"
#include "escapes/escape_parts.h"

namespace {

// Quality groups of DevMode.Quality: 1 for 0, 3, 7, 8; 2 for 1, 4, 9, 10; 3 for everything else.
int QualityGroup(std::int32_t quality) {
  switch (quality) {
    case 0:
    case 3:
    case 7:
    case 8:
      return 1;
    case 1:
    case 4:
    case 9:
    case 10:
      return 2;
    default:
      return 3;
  }
}

// Escapes that answer fixed numbers.
struct FixedAnswer {
  ULONG escape;
  std::int32_t values[2];
  int count;
};
constexpr FixedAnswer kFixedAnswers[] = {
    {6006, {4, 6}, 2}, {6007, {5, 5}, 2}, {6008, {4, 5}, 2}, {6009, {3, 4}, 2}, {6010, {2, 3}, 2},
    {6011, {2, 2}, 2}, {6012, {1, 1}, 2}, {6013, {6, 0}, 1}, {6014, {5, 0}, 1}, {6015, {4, 0}, 1},
    {6016, {3, 0}, 1}, {6017, {2, 0}, 1}, {6018, {1, 0}, 1},
};

// Writes the numbers when the output holds them all; the escape's answer.
ULONG Answer(ULONG out_size, void* out, std::initializer_list<std::int32_t> numbers) {
  const std::size_t size = numbers.size() * sizeof(std::int32_t);
  if (!out || out_size < size) return 0;
  std::memcpy(out, numbers.begin(), size);
  return 1;
}

// 6002 and 6003: a copy of the input, ended at its first zero byte or after the input size.
ULONG KeepHostText(char** text, ULONG in_size, const void* in) {
  if (!in || in_size == 0) return 0;
  if (*text) LocalFree(*text);
  *text = static_cast<char*>(LocalAlloc(LPTR, in_size + 1));
  if (*text) {
    const auto* source = static_cast<const char*>(in);
    const void* end = std::memchr(source, 0, in_size);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - source) : in_size;
    std::memcpy(*text, source, length);
  }
  return 1;
}

}  // namespace

ULONG PrivateEscape(PDEV* pdev, ULONG escape, ULONG in_size, const void* in, ULONG out_size, void* out) {
  const bool numbered_qualities = pdev->Definition->MaxQualityNumber != 0;
  const int group = QualityGroup(pdev->DevMode.Quality);
  switch (escape) {
    case 6000: {
      if (!out || out_size < sizeof(std::int32_t)) return 0;
      if (!numbered_qualities) return 1;  // the caller's value stands
      constexpr std::int32_t kByGroup[] = {0, 2, 4, 5};
      return Answer(out_size, out, {kByGroup[group]});
    }
    case 6001:
      return Answer(out_size, out, {numbered_qualities ? 1 : 0});
    case 6002:
      return KeepHostText(&pdev->HostVersionText, in_size, in);
    case 6003:
      return KeepHostText(&pdev->HostBuildText, in_size, in);
    case 6004:
      if (group == 1) return Answer(out_size, out, {4, 5, 2});
      if (group == 2) return Answer(out_size, out, {2, 3, 1});
      return Answer(out_size, out, {2, 2, 1});
    case 6005:
      return Answer(out_size, out, {numbered_qualities ? 0 : 1});
    case 6019: {
      if (!out || out_size < 8) return 0;
      const std::int32_t width = pdev->DevMode.MaxPlotWidth;
      const std::uint16_t sizes[2] = {1024, 2048};
      std::memcpy(out, &width, sizeof(width));
      std::memcpy(static_cast<std::uint8_t*>(out) + sizeof(width), sizes, sizeof(sizes));
      return 1;
    }
    default:
      break;
  }
  for (const FixedAnswer& fixed : kFixedAnswers) {
    if (fixed.escape != escape) continue;
    if (fixed.count == 2) return Answer(out_size, out, {fixed.values[0], fixed.values[1]});
    return Answer(out_size, out, {fixed.values[0]});
  }
  return 0;
}
