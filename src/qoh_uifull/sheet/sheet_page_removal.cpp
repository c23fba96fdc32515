/*
 * Two tests that decide whether the sheet keeps its Finishing and Stamping pages. The stamping
 * test also writes the stored stamp text back and may update the description's StampExist from the
 * store.
 */
#include "sheet/sheet_page_removal.h"

#include "settings/driver_devmode.h"

namespace {

constexpr std::int32_t kOtherFinisherBits = 0x1E0;  // bits 5 to 8
constexpr int kDefaultStampValue = 0;               // "STDEF"

}  // namespace

bool FinishingPageWanted(const PrinterDescription& description) {
  const std::int32_t flags[] = {description.FinisherAlwaysPresentBit0, description.FinisherAlwaysPresentBit1,
                                description.FinisherAlwaysPresentBit2, description.FinisherAlwaysPresentBit3,
                                description.FinisherAlwaysPresentBit4};
  for (const std::int32_t flag : flags) {
    if (flag != 0) return true;
  }
  return (description.FinisherAlwaysPresent & kOtherFinisherBits) != 0;
}

bool StampingPageWanted(PrinterDescription& description, CRegistryOperations& store) {
  // Write-back success alone keeps the page whenever stamps exist.
  const bool refreshed = store.RefreshStampText() == 1;
  // The default stamp is read only when stamps already exist; otherwise it is 0, which keeps
  // nothing.
  const std::int32_t defaultStamp = description.StampExist != 0 ? store.ReadStampValue(kDefaultStampValue) : 0;
  if (description.DynStampSup != 0) {
    std::int32_t available = description.StampExist;
    store.ReadStampAvailability(&available, 0);
    description.StampExist = available;
  }
  if (description.StampExist == 0) return false;
  return refreshed || (defaultStamp != kNotSet && defaultStamp != 0);
}
