#pragma once
// Whether the media source the DEVMODE names is still one the printer offers, after a profile or a
// refreshed description may have changed the list.

#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

// True for no chosen source (`CurPaperSource` 0), or when an entry of the description's media list
// that is not the manual feed has the DEVMODE's `CurMediaName`. The DEVMODE holds at most 47
// characters of a name, so an entry's name is compared as far as the field can hold it.
bool MediaSourceStillOffered(const DriverDevMode& devMode, const PrinterDescription& description);
