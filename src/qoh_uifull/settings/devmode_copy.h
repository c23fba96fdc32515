#pragma once
// Copying one DEVMODE into another of possibly different size and version.

#include "base/devmode.h"

// The DEVMODE's version by its size: 188 gives 0x320, 212 0x400, 220 0x401, any other size the record's
// own dmSpecVersion; 0 without a record.
WORD DevModeSpecVersion(const DEVMODEW* devMode);

// Copies the public part up to the smaller dmSize (the destination keeps its dmDriverVersion, dmSize and
// dmDriverExtra, and its dmSpecVersion follows that size), then the private part: the smaller of the
// two when their dmDriverExtra differ or wholePrivate is 1; otherwise the source's valid bytes
// (UseDevModeSize), never more than dmDriverExtra. Answers the bytes copied, or -1 when a record is
// missing or carries no usable version. Both records must hold dmSize + dmDriverExtra bytes.
int CopyDevModeParts(const DEVMODEW* source, DEVMODEW* destination, int wholePrivate);
