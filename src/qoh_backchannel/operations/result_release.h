#pragma once
// The export that gives back what a query allocated inside the result record.

#include "base/wintypes.h"
#include "profile/component_profile.h"

// Frees the feeder entries with their media and the two lists, and leaves the blocks empty; null blocks are
// skipped, and blocks already empty free nothing.
DLLEXPORT void WINAPI DeleteDynamicLeftOvers(O_CFeedConfig* feeders, MediaEntryList* mediaTypes,
                                             RollSizeEntryList* rollSizes);
