#pragma once
// The escapes plot programs send through ExtEscape: the driver's private ones and three standard ones.

#include "gdi/winddi.h"

ULONG DrvEscape(SURFOBJ* surface, ULONG escape, ULONG in_size, PVOID in, ULONG out_size, PVOID out);
