#pragma once
// Which DEVMODE a new device works with: the user-interface DLL's validated copy when it is whole, else the
// application's own when that is whole; the other parts divide by its resolution and paper size.

#include "device/pdev.h"

// True when the record is this driver's full DEVMODE with a resolution and a paper size to work with.
bool IsUsableDevMode(const DriverDevMode& devmode);
// Takes the validated copy, or falls back to the caller's DEVMODE with the page geometry of its paper and
// margins; false when neither is usable. The record's device name is kept either way.
bool SettleDevMode(PDEV* pdev, const DEVMODEW* caller_devmode);
