#pragma once
// Whether the sheet keeps its Finishing and Stamping pages: a printer with nothing to offer there loses them.

#include "settings/printer_description.h"
#include "settings/registry_operations.h"

// Kept while one of the five finisher-present flags is set or the description's FinisherAlwaysPresent has
// one of bits 5 to 8.
bool FinishingPageWanted(const PrinterDescription& description);

// Writes the stored stamp text back (so that it is readable in the stored form) and, for a printer whose
// stamps are reported by the printer, takes the stored availability into the description's StampExist.
// Kept while stamps exist, unless the stamp text could not be written back and there is no default stamp.
bool StampingPageWanted(PrinterDescription& description, CRegistryOperations& store);
