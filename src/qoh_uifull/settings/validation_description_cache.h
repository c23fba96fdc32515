#pragma once
// The printer description that the DEVMODE validation loads from what is stored (the definition file,
// the printer's stored description, the user's copy, the acquired information), kept per printer between
// calls: loading and merging it is most of a validation's work. An entry serves while the printer's
// change identifier (printer data "ChangeID", which the spooler renews on every change of its store by
// any process) and the definition file's time stamp and size stay as they were when it was loaded, so
// a change anywhere is seen by the very next call. Entries live as long as the module.

#include <functional>
#include <memory>
#include <string>

#include "base/wintypes.h"
#include "settings/printer_description.h"

using SharedDescription = std::shared_ptr<const PrinterDescription>;

// The printer's description from the cache, or from `load` (which fills a zeroed record) when the
// entry is missing or stale; null only when memory ran out. `printerName` tells printers apart.
SharedDescription CachedStoredDescription(HANDLE printer, const std::u16string& printerName,
                                          const std::function<void(PrinterDescription*)>& load);

// A description loaded by `load` into a zeroed record, outside the cache; null only when memory ran out.
SharedDescription LoadSharedDescription(const std::function<void(PrinterDescription*)>& load);

// Drops every entry (the module's exit, and tests that change machine roots).
void ClearStoredDescriptionCache();
