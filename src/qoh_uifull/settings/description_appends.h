#pragma once
// The values a load adds to the lists read from the definition file.

#include "base/wintypes.h"
#include "settings/printer_description.h"

// The colour list plus the reserved bytes after it: room for this many values.
inline constexpr std::int32_t kColourModeRoom = 4;

// With flag set, appends rotation 8 while the rotation list has room.
void AppendShortEdgeRotation(PrinterDescription& description, BOOL flag);

// ColAvCopy = 1 when more than one colour mode was read; an empty list gets mode 1; then mode 2 is
// appended while the colour list and its reserved bytes have room (kColourModeRoom values).
void CompleteColourModes(PrinterDescription& description);

// Colour value i, read from the list or its reserved continuation (i below kColourModeRoom).
std::int32_t ColourModeAt(const PrinterDescription& description, std::int32_t index);
