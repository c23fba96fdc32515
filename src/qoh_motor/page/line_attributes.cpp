// The line attributes every page starts with: nothing written yet, widths that count as wide or thin at
// the device resolution, and the unit of cosmetic line styles.

#include <algorithm>

#include "page/page_setup.h"

void InitLineAttributes(LineAttributes* attributes, std::uint32_t resolution) {
  const auto dots = static_cast<float>(resolution);
  attributes->CurrentPenWidth = 0.0f;
  attributes->WideLineWidth = 0.35f * dots / 25.4f;
  attributes->ThinLineWidth = 0.26f * dots / 25.4f;
  attributes->LastJoin = -1;
  attributes->LastEndCap = -1;
  attributes->LastMiterLimit = 0.0f;
  attributes->StyleFlags = 0;
  attributes->StyleCount = 0;
  // Half a millimetre, at least one pixel.
  attributes->StyleUnit = std::max<std::int32_t>(1, static_cast<std::int32_t>((resolution * 5 + 127) / 254));
  attributes->LineTypeState = 256;
}
