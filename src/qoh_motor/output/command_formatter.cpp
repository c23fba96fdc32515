// Command templates: literal text with "#" placeholders, each taking the next 32-bit number argument.

#include <cstdarg>
#include <cstring>

#include "output/number_letters.h"

int FormatCommand(PDEV* pdev, const char* format, ...) {
  SpoolStage stage(pdev);
  va_list numbers;
  va_start(numbers, format);
  int result = 0;
  const char* run = format;
  for (;;) {
    const char* mark = std::strchr(run, '#');
    const auto run_length = static_cast<int>(mark ? mark - run : static_cast<std::ptrdiff_t>(std::strlen(run)));
    if (!stage.Append(run, run_length)) {
      result = -1;
      break;
    }
    if (!mark) {
      result = stage.Finish();
      break;
    }
    // The argument is taken only for a valid letter: a bad template must not read past the arguments.
    const char letter = mark[1];
    if (!IsPlaceholderLetter(letter)) {
      result = stage.FinishBadLetter();
      break;
    }
    if (!stage.AppendNumber(va_arg(numbers, std::int32_t), letter)) {
      result = -1;
      break;
    }
    run = mark + 2;
  }
  va_end(numbers);
  return result;
}
