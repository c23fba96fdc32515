#pragma once
// The resets of a printer description to the defaults of its printer family. Neither frees the heap
// parts: run FreeDescriptionLists first when the record holds any.

#include "base/wintypes.h"
#include "settings/printer_description.h"

// The model code a general reset keeps: codes above 29, 12 and 14 become 18.
std::int32_t GeneralModelCode(std::int32_t modelCode);

// Clears the record, keeps the (mapped) model code and writes the family defaults; DefUnits follows
// the user's locale; then the delivery option list without default.
void ApplyGeneralModelDefaults(PrinterDescription& description);

// With clear, clears the record keeping the model code unmapped. Writes the defaults of the second
// family; the custom-cut limits, QueueDef, MedName, InkLevLow, VondaVerMaj, VondaVerMin and DefUnits are
// left as they are. Then the delivery option list with default.
void ApplyAlternateModelDefaults(PrinterDescription& description, BOOL clear);
