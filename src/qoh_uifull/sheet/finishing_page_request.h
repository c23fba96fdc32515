#pragma once
// What the sheet asks for its finishing page: the page's kind by the printer's folder, and for the
// integrated folder the stored folder word, which also goes into the settings, with the fold values of the
// settings set right.

#include "entry/dialog_requests.h"
#include "settings/registry_operations.h"
#include "sheet/property_sheet_context.h"

FinishingPageKind FinishingPageKindFor(const PrinterDescription& description);

// Fills the request from the context; for the integrated folder, reads the finisher options and prepares the
// context's settings (the folder word at FoldProgramFlags, the fold action and method normalised).
FinishingPageRequest MakeFinishingPageRequest(PropertySheetContext& context, CRegistryOperations& store);
