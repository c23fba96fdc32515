#pragma once
// The media whose finishing masks a printer with a media catalogue folds by: those the printer reported,
// or, without a report, the media types of the definition file.

#include "backchannel_records.h"
#include "base/wintypes.h"
#include "settings/printer_description.h"

// Fills the description's acquired media lists (keys, names, finishing masks). From the printer: the
// reported media. Otherwise: the MTypeNum media types that the definition file lists ("MTypeVal" with
// its "MediaFold" mask), named in the user's language through the general media-type table, with their
// printer keys (empty for the general media kinds). Any lists held before are released first.
void ApplyMediaFoldDefinitions(PrinterDescription& description, HANDLE printer, const MediaEntryList& mediaTypes,
                               BOOL fromPrinter);
