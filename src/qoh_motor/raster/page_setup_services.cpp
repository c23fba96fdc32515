// Two services of the HP-GL/2 page set-up: the plot-length extension for a stamp at the page's leading or
// trailing edge, and the command formatter for unsigned numbers.

#include <cstdarg>

#include "definition/ui_module_calls.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"

namespace {

constexpr std::uint32_t kSmallestStampPoints = 10;
constexpr std::uint32_t kLargestStampPoints = 18;
constexpr std::uint32_t kStampPositionOne = 1;
constexpr std::uint32_t kStampPositionThree = 3;

}  // namespace

void GetStampOffset(PDEV* pdev, std::int32_t* extra_length, std::int32_t* leading_edge) {
  *extra_length = 0;
  *leading_edge = 0;
  if (!pdev->DevMode.StampExist) return;
  const std::uint32_t position = ReadStampPosition(pdev->PrinterHandle);
  if (position != kStampPositionOne && position != kStampPositionThree) return;
  char16_t text[2048];
  if (!GetStampText(pdev->PrinterHandle, text)) return;
  const std::uint32_t points = ReadStampFontSize(pdev->PrinterHandle);
  if (points < kSmallestStampPoints || points > kLargestStampPoints) return;
  // Three times the font height, in micrometres.
  *extra_length = static_cast<std::int32_t>(points * 76200u / 72u);
  const std::int16_t orientation = pdev->DevMode.dmPublic.dmOrientation;
  *leading_edge = (orientation == DMORIENT_LANDSCAPE && position == kStampPositionOne) ||
                  (orientation == DMORIENT_PORTRAIT && position == kStampPositionThree);
}

int FormatCommandUnsigned(PDEV* pdev, const char* format, ...) {
  va_list numbers;
  va_start(numbers, format);
  int result = 0;
  const char* text = format;
  while (*text) {
    const char* mark = text;
    while (*mark && *mark != '#') ++mark;
    if (mark != text) {
      result = WriteSpoolBytes(pdev, text, static_cast<int>(mark - text));
      if (result < 0) break;
    }
    if (!*mark || !mark[1]) break;
    const char letter = mark[1];
    std::uint32_t value = va_arg(numbers, std::uint32_t);
    if (letter == 'F' || letter == 'f') value = (value / 8 + 1) / 2;  // 28.4 to the nearest integer
    char digits[kNumberBufferSize];
    const int length = EncodeUnsignedNumber(value, digits, letter);
    result = WriteSpoolBytes(pdev, digits, length);
    if (result < 0) break;
    text = mark + 2;
  }
  va_end(numbers);
  return result;
}
