#pragma once
// The heap parts of a printer description.

#include "settings/printer_description.h"

// Releases the media list, the standard-media list and the acquired media lists (LocalFree), sets their
// pointers to null and AcqMediaCount to 0. Must run before a description is discarded, reset or overwritten.
void FreeDescriptionLists(PrinterDescription& description);

// Releases only the three acquired media lists (and sets AcqMediaCount to 0).
void FreeAcquiredMediaLists(PrinterDescription& description);
