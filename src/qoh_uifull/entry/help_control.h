#pragma once
// The HTML Help control of the system, shared by the user-interface and device-settings DLLs: found through
// its class registration, else by its module name, and reached through its wide entry by ordinal.

#include "ui/htmlhelp.h"

// The control's wide entry, the control loaded on first use; null when it cannot be had, and null at once on
// every later call until the control is released.
HTMLHELPW_PROC HelpControlEntry();

// Lets go of the control (the module does at its unload), so that the next use looks for it again.
void ReleaseHelpControl();
