#pragma once
// The language a user works in with a printer.

#include "base/wintypes.h"

// The language index of the user's settings for the printer ("RegVal") when they can be read, else that
// of printer data "Language" when it can be read, else 0.
int UserLanguageIndex(HANDLE printer);
