#pragma once
// The questions a query asks once its connection opened, in the component's fixed order.

#include <string>

#include "driver/backchannel_interface.h"

struct QueryContext;

// Runs the operations the caller flagged, each on its block of the result record; answers the last one's
// result (`result` when none runs).
int RunFlaggedOperations(BackchannelInterface& connection, const QueryContext& query, int result);
