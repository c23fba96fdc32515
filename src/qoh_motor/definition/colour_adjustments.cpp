// Whether the job asks for colour adjustments: anything but the neutral gammas, contrast, brightness and
// colourfulness.

#include "definition/ui_module_calls.h"

int HasColourAdjustments(const DriverDevMode& devmode) {
  constexpr WORD kNeutralGamma = 10000;
  const COLORADJUSTMENT& adjustment = devmode.ColorAdjustment;
  const bool gamma_changed = adjustment.caRedGamma != kNeutralGamma || adjustment.caGreenGamma != kNeutralGamma ||
                             adjustment.caBlueGamma != kNeutralGamma;
  const bool tone_changed =
      adjustment.caContrast != 0 || adjustment.caBrightness != 0 || adjustment.caColorfulness != 0;
  return gamma_changed || tone_changed ? 1 : 0;
}
