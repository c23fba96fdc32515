#pragma once
// Which controls of the Basic page the user may change: most follow the job ticket of the DEVMODE, the
// Parkbox controls also the printer's inbox support. The page applies the decision to its controls.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

enum class ControlSwitch : std::uint8_t {
  kUnchanged,  // the rule does not touch the control
  kEnabled,
  kDisabled,
  kHidden,
  kUncheckedDisabled,  // shown, unchecked and disabled
};

struct BasicPageControlStates {
  ControlSwitch collate;
  ControlSwitch copies;  // the copies field and its spin
  ControlSwitch mediaSource;
  ControlSwitch mediaType;
  ControlSwitch toInbox;
  ControlSwitch directPrint;
  ControlSwitch parkName;
  ControlSwitch cutSize;  // before the media rules narrow it further
};

// `copies`: the number in the copies field.
BasicPageControlStates DecideControlStates(const DriverDevMode& devMode, const PrinterDescription& description,
                                           std::int64_t copies);
