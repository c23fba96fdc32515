#pragma once
// The page-size families the regional settings dialog offers, in the order of the driver's six-value arrays:
// each with its check box, its caption and the balloon that lists its sizes (fixed English texts).

#include <array>
#include <string_view>

#include "regional_settings/regional_settings_api.h"

struct PageSizeFamily {
  int controlId;
  std::u16string_view caption;
  std::u16string_view balloon;  // one line per size, each ending in a line feed
};

const std::array<PageSizeFamily, kFamilyCount>& PageSizeFamilies();
