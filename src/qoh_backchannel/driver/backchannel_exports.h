#pragma once
// The component's exports: one time-boxed printer query, and the release of the heap parts it put into the
// result record.

#include "base/wintypes.h"
#include "profile/component_profile.h"

// `host`: the caller's 128-character host buffer, read and rewritten. Answers a BackchannelStatus.
DLLEXPORT int WINAPI BackchannelConnection(WCHAR* host, QueryIn* in, QueryOut* out);

// Frees the feeder entries with their media and the two lists, and leaves the blocks empty; null blocks are
// skipped, and blocks already empty free nothing.
DLLEXPORT void WINAPI DeleteDynamicLeftOvers(O_CFeedConfig* feeders, MediaEntryList* mediaTypes,
                                             RollSizeEntryList* rollSizes);
