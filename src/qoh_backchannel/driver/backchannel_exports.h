#pragma once
// The component's exports: one time-boxed printer query, and the release of the heap parts it put into the
// result record (operations/result_release.h, one per component).

#include "base/wintypes.h"
#include "operations/result_release.h"
#include "profile/component_profile.h"

// `host`: the caller's 128-character host buffer, read and rewritten. Answers a BackchannelStatus.
DLLEXPORT int WINAPI BackchannelConnection(WCHAR* host, QueryIn* in, QueryOut* out);
