#include "parser/queue_document_text.h"

#include <cmath>
#include <limits>

#include "settings/number_text.h"

std::u16string SettingPattern(std::u16string_view settingId) {
  std::u16string pattern = u"Setting[@ID=\"";
  pattern += settingId;
  pattern += u"\"]";
  return pattern;
}

std::int32_t WholePartOf(std::u16string_view text) {
  const double value = std::trunc(TextToDouble(text));
  if (std::isnan(value)) return 0;
  // Converting a double outside the target's range is undefined; hold it to the range first.
  if (value <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (value >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}
