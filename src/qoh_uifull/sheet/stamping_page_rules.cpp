/*
 * Value-only rules for the Stamping page: control states, the job's stamp choice and the position
 * icon, computed without touching any window.
 */
#include "sheet/stamping_page_rules.h"

#include <iterator>

#include "sheet/stamping_page_ids.h"

StampingControlStates StampingControlStatesFor(bool writable, bool ticketOn, std::int32_t selection) {
  // The job choice leaves out `writable`, so a user who cannot write still picks the job's stamp
  // while the selection is optional.
  const bool selectionReachable = writable && ticketOn;
  return {selectionReachable, selectionReachable && selection != kNoStamp,
          ticketOn && selection == kStampOptional};
}

std::int32_t JobStampAfterSelection(std::int32_t selection, std::int32_t jobStamp) {
  switch (selection) {
    case kStampMandatory:
      return 1;
    case kNoStamp:
      return 0;
    default:
      return jobStamp;
  }
}

std::int32_t StampPositionIcon(std::int32_t jobStamp, std::int32_t selection, std::int32_t position) {
  // Checked before the range test, so with no stamp even a bad position yields IDI_STAMP_NONE;
  // position 2 with a stamp yields IDI_STAMP_BOTTOM_INSIDE.
  if (jobStamp == 0 || selection == kNoStamp) return IDI_STAMP_NONE;
  static constexpr std::int32_t kIconOfPosition[] = {IDI_STAMP_TOP_INSIDE, IDI_STAMP_TOP_OUTSIDE,
                                                     IDI_STAMP_BOTTOM_INSIDE, IDI_STAMP_BOTTOM_OUTSIDE};
  if (position < 0 || position >= static_cast<std::int32_t>(std::size(kIconOfPosition))) return 0;
  return kIconOfPosition[position];
}
