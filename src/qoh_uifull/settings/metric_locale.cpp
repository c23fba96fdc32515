#include "settings/metric_locale.h"

#include <array>

#include "base/locale.h"

BOOL IsMetricLocale() {
  std::array<WCHAR, 4> measure{};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure.data(), static_cast<int>(measure.size())) == 0) {
    return FALSE;
  }
  return measure[0] == u'0' ? TRUE : FALSE;
}
