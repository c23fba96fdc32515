#pragma once
// The module whose resources the setup windows load.

#include "base/modules.h"

// The sequencer's library when it is loaded, else the program's own (the front end, or a program that links
// the sources).
HMODULE SetupResourceModule();
