/*
 * Turns the DEVMODE's job ticket flag, the description's availability flags and the typed copies
 * count into one switch per Basic page control; the page then applies each switch through
 * ApplySwitch.
 */
#include "sheet/basic_page_control_states.h"

namespace {

ControlSwitch EnabledWhen(bool condition) { return condition ? ControlSwitch::kEnabled : ControlSwitch::kDisabled; }

constexpr std::int32_t kParkboxByName = 1;

}  // namespace

BasicPageControlStates DecideControlStates(const DriverDevMode& devMode, const PrinterDescription& description,
                                           std::int64_t copies) {
  const bool ticket = devMode.TicketAv != 0;
  const bool inboxByTicket = ticket && description.DirectPrintAv != 0;
  const bool parkbox = description.ParkSupp != 0;
  BasicPageControlStates states{};
  // Collate needs a ticket and a copies count other than 1: one copy disables it and two copies
  // enable it.
  states.collate = description.CollateAvail != 0 ? EnabledWhen(ticket && copies != 1) : ControlSwitch::kUnchanged;
  states.copies = EnabledWhen(ticket);
  states.mediaSource = EnabledWhen(ticket);
  states.mediaType = description.MTypeAv != 0 ? EnabledWhen(ticket) : ControlSwitch::kUnchanged;
  if (description.ToInboxAv != 0) {
    states.toInbox = EnabledWhen(inboxByTicket);
  } else {
    // Without inbox support, a Parkbox printer hides the box and any other printer shows it
    // unchecked and disabled.
    states.toInbox = parkbox ? ControlSwitch::kHidden : ControlSwitch::kUncheckedDisabled;
  }
  states.directPrint = parkbox ? EnabledWhen(inboxByTicket) : ControlSwitch::kUnchanged;
  states.parkName = description.ParkSupp == kParkboxByName ? EnabledWhen(ticket) : ControlSwitch::kUnchanged;
  states.cutSize = EnabledWhen(ticket);
  return states;
}
