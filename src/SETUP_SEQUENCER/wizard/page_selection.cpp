// Which page answers a step's request.

#include "wizard/wizard_link.h"

namespace {

// No context gives the express page. Outcome 0 picks by installation type (2 custom, 3 upgrade,
// anything else express), outcome 2 gives the cancelled page, and 1 or any unknown outcome gives
// the failed page.
std::int32_t FinishInstallPage(const CSetupContext* context) {
  if (!context) return kPageExpressCompleted;
  switch (context->m_eStepOutcome) {
    case 0:
      if (context->m_eInstallationType == 2) return kPageCustomCompleted;
      if (context->m_eInstallationType == 3) return kPageUpgradeCompleted;
      return kPageExpressCompleted;
    case 2:
      return kPageInstallationCancelled;
    default:
      return kPageInstallationFailed;
  }
}

// Source 1 asks for the discovered printers, and 2 and 3 ask for the manual address; 0, any other
// value or no context gives kPageSkipped.
std::int32_t AddressPage(const CSetupContext* context) {
  const std::int32_t source = context ? context->m_eAddressSource : 0;
  if (source == 1) return kPageDiscoveredPrinters;
  if (source == 2 || source == 3) return kPageManualAddress;
  return kPageSkipped;
}

// The model's own port recommendation belongs to a custom installation with a chosen model and an address.
bool RecommendsForModel(const CSetupContext* context) {
  // Source 3 is excluded, so a custom installation with a model but a port-only source gets the
  // general recommendation.
  return context && context->m_eAddressSource != 3 && context->m_eInstallationType == 2 &&
         context->m_pSelectedModel;
}

}  // namespace

std::int32_t SelectInstallPage(const CSetupContext* context, std::int32_t stepKind) {
  switch (stepKind) {
    case kStepLicence:
      return kPageLicence;
    case kStepInstallationMode:
      return kPageInstallationMode;
    case kStepPrinterAddress:
      return AddressPage(context);
    case kStepPortRecommendation:
      return RecommendsForModel(context) ? kPageModelPortRecommendation : kPagePortRecommendation;
    case kStepSharing:
      // Only a custom installation shares; every other type, and a missing context, go straight to
      // the ready-to-install page.
      return context && context->m_eInstallationType == 2 ? kPageSharing : kPageReadyToInstall;
    case kStepInstallation:
      return kPageInstallationProgress;
    case kStepFinish:
      return FinishInstallPage(context);
    default:
      // Unknown kinds, including the removal kinds, fall to the cancelled page.
      return kPageInstallationCancelled;
  }
}

std::int32_t SelectUninstallPage(const CSetupContext* context, std::int32_t stepKind) {
  switch (stepKind) {
    case kStepPrinterList:
      return kPagePrintersToRemove;
    case kStepDriverList:
      return kPageDriversToRemove;
    case kStepConfirmation:
      return kPageRemovalConfirmation;
    case kStepUninstallation:
      return kPageRemovalProgress;
    case kStepFinish:
      // No context counts as success. Outcome 2 gives the cancelled page, and 1 or any unknown
      // outcome gives the incomplete page.
      if (!context || context->m_eStepOutcome == 0) return kPageUninstallCompleted;
      return context->m_eStepOutcome == 2 ? kPageUninstallCancelled : kPageUninstallIncomplete;
    default:
      return kPageUninstallCancelled;
  }
}
