#include "settings/plot_devmode.h"

namespace {

constexpr WORD kMaxIlluminant = 8;
constexpr WORD kMinGamma = 1344;
constexpr WORD kMaxGamma = 65000;
constexpr WORD kMaxReferenceBlack = 4000;
constexpr WORD kMinReferenceWhite = 6000;
constexpr WORD kMaxReferenceWhite = 10000;
constexpr SHORT kMaxAdjustment = 100;

COLORADJUSTMENT DefaultColorAdjustment() {
  COLORADJUSTMENT ca{};
  ca.caSize = sizeof(COLORADJUSTMENT);
  ca.caRedGamma = ca.caGreenGamma = ca.caBlueGamma = 10000;
  ca.caReferenceWhite = kMaxReferenceWhite;
  return ca;
}

// Replaces the member by its default when the test fails; answers whether it was kept.
template <typename T, typename Test>
bool Keep(T& member, T fallback, Test isValid) {
  if (isValid(member)) return true;
  member = fallback;
  return false;
}

bool GammaValid(WORD gamma) { return gamma >= kMinGamma && gamma <= kMaxGamma; }
bool AdjustmentValid(SHORT value) { return value >= -kMaxAdjustment && value <= kMaxAdjustment; }

}  // namespace

BOOL CPlotDevMode::CheckColorAdjustment(COLORADJUSTMENT* adjustment) {
  if (!adjustment) return FALSE;
  COLORADJUSTMENT& ca = *adjustment;
  const COLORADJUSTMENT defaults = DefaultColorAdjustment();
  if (ca.caSize != sizeof(COLORADJUSTMENT)) {
    ca = defaults;
    return FALSE;
  }
  bool valid = true;
  valid &= Keep(ca.caIlluminantIndex, defaults.caIlluminantIndex, [](WORD v) { return v <= kMaxIlluminant; });
  valid &= Keep(ca.caRedGamma, defaults.caRedGamma, GammaValid);
  valid &= Keep(ca.caGreenGamma, defaults.caGreenGamma, GammaValid);
  valid &= Keep(ca.caBlueGamma, defaults.caBlueGamma, GammaValid);
  valid &= Keep(ca.caReferenceBlack, defaults.caReferenceBlack, [](WORD v) { return v <= kMaxReferenceBlack; });
  valid &= Keep(ca.caReferenceWhite, defaults.caReferenceWhite,
                [](WORD v) { return v >= kMinReferenceWhite && v <= kMaxReferenceWhite; });
  valid &= Keep(ca.caContrast, defaults.caContrast, AdjustmentValid);
  valid &= Keep(ca.caBrightness, defaults.caBrightness, AdjustmentValid);
  valid &= Keep(ca.caColorfulness, defaults.caColorfulness, AdjustmentValid);
  valid &= Keep(ca.caRedGreenTint, defaults.caRedGreenTint, AdjustmentValid);
  return valid ? TRUE : FALSE;
}
