#pragma once
// The switch of the dialogs' unit on the User preferences page: the lengths kept in the DEVMODE's unit cannot
// be carried over, so they go back to the printer's values in the new unit.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

// Sets `UnitsMM` to `unitsMm` (nonzero millimetres, 0 inches). When that changes it: edges and shifts become
// 0, a set cut length the printer's minimum, the binding edge the folder's or the puncher's default (by
// `FoldOption`), and the packet sizes the printer's unless they depend on the binding. The description's
// values are tenths of a millimetre, converted (rounded) in inch mode; with `UsePoint` the binding edge
// never is. Answers whether the unit changed.
bool SwitchSettingsUnit(DriverDevMode& devMode, const PrinterDescription& description, std::int32_t unitsMm);
