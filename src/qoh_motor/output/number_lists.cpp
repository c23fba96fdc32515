// Point and number lists: polyline and Bezier coordinates, relative to a moving reference or absolute.

#include "output/number_letters.h"
#include "output/wrapping_math.h"

namespace {

bool IsFixedPointLetter(char letter) { return letter == 'f' || letter == 'F'; }

}  // namespace

int WritePointList(PDEV* pdev, const POINTL* points, const POINTL* offset, POINTL* reference, int count,
                   int group, char letter) {
  if (!IsPlaceholderLetter(letter)) return kBadPlaceholder;
  const bool encoded = IsEncodedLetter(letter);
  // 28.4 points are rounded to device units one by one and the differences taken between rounded points,
  // so that relative steps never drift from the absolute positions.
  const bool fixed_point = IsFixedPointLetter(letter);
  const char number_letter = fixed_point ? (encoded ? 'D' : 'd') : letter;
  const auto to_device = [fixed_point](std::int32_t v) { return fixed_point ? RoundFix4(v) : v; };
  const int group_size = group > 0 ? group : 1;
  const POINTL shift = offset ? *offset : POINTL{0, 0};

  SpoolStage stage(pdev);
  POINTL base = reference ? *reference : POINTL{0, 0};
  POINTL last = base;
  for (int i = 0; i < count; ++i) {
    last = POINTL{WrappingAdd(points[i].x, shift.x), WrappingAdd(points[i].y, shift.y)};
    std::int32_t x = to_device(last.x);
    std::int32_t y = to_device(last.y);
    if (reference) {
      x = WrappingSubtract(x, to_device(base.x));
      y = WrappingSubtract(y, to_device(base.y));
    } else if (encoded && !stage.AppendByte('=')) {
      return -1;
    }
    if (!stage.AppendNumber(x, number_letter) || (!encoded && !stage.AppendByte(',')) ||
        !stage.AppendNumber(y, number_letter) || (!encoded && i + 1 < count && !stage.AppendByte(','))) {
      return -1;
    }
    if (reference && (i + 1) % group_size == 0) base = last;
  }
  const int result = stage.Finish();
  if (count > 0) {
    if (reference) *reference = base;
    const POINTL& current = reference ? base : last;
    pdev->CurrentX = to_device(current.x);
    pdev->CurrentY = to_device(current.y);
  }
  return result;
}

int WriteNumberList(PDEV* pdev, const std::int32_t* numbers, int count, char letter) {
  if (!IsPlaceholderLetter(letter)) return kBadPlaceholder;
  const bool encoded = IsEncodedLetter(letter);
  SpoolStage stage(pdev);
  for (int i = 0; i < count; ++i) {
    if ((!encoded && i > 0 && !stage.AppendByte(',')) || !stage.AppendNumber(numbers[i], letter)) return -1;
  }
  return stage.Finish();
}
