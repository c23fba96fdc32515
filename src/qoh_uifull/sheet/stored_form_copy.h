#pragma once
// The option dialogs work on a private copy of the sheet's settings: the stored form of the DEVMODE (its
// first 3416 bytes, public part and the private settings), which is also what they hand back.

#include "settings/driver_devmode.h"

// Copies the stored form of `from` over that of `to`; the bytes after it stay as they are.
void CopyStoredForm(const DriverDevMode& from, DriverDevMode& to);
