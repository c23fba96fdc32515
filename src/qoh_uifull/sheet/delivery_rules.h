#pragma once
// The rules that bring a job's delivery and folding choices back into line with the printer: a delivery
// unit the printer lacks, a medium that cannot be folded, a fold method the model does not know, fold
// options that need a punching or reinforcement unit, belts that are not there. Selecting a delivery
// option is SelectDeliveryOption of the DEVMODE record.

#include <cstdint>

#include "sheet/conflicts_prepare.h"
#include "sheet/property_sheet_context.h"

// Applies the rules to the context's DEVMODE with its description; with record nonzero and a list each
// correction is added to the list (and the fold method is checked too). Nothing without a context, a
// DEVMODE or a description.
void ResolveDeliveryConflicts(PropertySheetContext* context, std::int32_t record, CConflictsPrepare* list);

// The rules with recording, on a DEVMODE and description of their own; nothing unless both are given.
void CheckDeliveryConflicts(CConflictsPrepare* list, DriverDevMode* devMode, PrinterDescription* description);

// Clears the delivery flags but Tdt and Ext, and FinVal.
void ClearDeliveryOptions(PropertySheetContext* context);

// 1 when the finisher is among the description's delivery options; 0 otherwise and without a context.
std::int32_t IsFinisherInDescription(const PropertySheetContext* context, std::int32_t finisher);

// True when the DEVMODE's media-source name is (exactly) the name of an entry of the description's source
// list; then *constrained tells whether that entry's constraint is 1.
bool IsSelectedMediaFlagged(const PropertySheetContext* context, bool* constrained);

// Nonzero when the finishing option `mask` (a bit of the finishing masks: 1 folding, 4096 the top delivery
// tray ...) may be used for the selected medium; *present (when given) tells whether the finisher is one
// of the description's delivery options at all.
std::int32_t IsFinishingOptionAllowed(const PropertySheetContext* context, std::int32_t finisher, std::int32_t mask,
                                      std::int32_t* present);
