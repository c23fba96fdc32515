#pragma once
// Copying one DEVMODE into another of possibly different size and version.

#include "base/devmode.h"

// Copies the public part up to the smaller dmSize (the destination keeps its dmDriverVersion, dmSize and
// dmDriverExtra; its dmSpecVersion follows the source's size), then the private part: the smaller of the
// two when their dmDriverExtra differ or wholePrivate is 1; otherwise the source's valid bytes
// (UseDevModeSize), never more than dmDriverExtra. Answers the bytes copied, or -1 when a record is
// missing or carries no usable version. Both records must hold dmSize + dmDriverExtra bytes.
int CopyDevModeParts(const DEVMODEW* source, DEVMODEW* destination, int wholePrivate);
