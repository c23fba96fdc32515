#pragma once
// The list of delivery option numbers that the description offers.

#include "base/wintypes.h"
#include "settings/printer_description.h"

// Fills FinisherVal (at most its capacity of 5) from the finisher availability and state words and sets
// FinisherListSize and FinisherValCount; with setDefault, DefFinisher follows FinisherKind.
void BuildDeliveryOptionList(PrinterDescription& description, BOOL setDefault);
