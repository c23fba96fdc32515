#pragma once
// The model ids of the services' catalogue: by the driver model name of a driver or INF model (ignoring case),
// and by the model text a controller reports (exactly). 0 when the catalogue has no such model.

#include <cstdint>

#include "base/wintypes.h"

std::int32_t ModelIdOfDriverName(const WCHAR* name);
std::int32_t ModelIdOfShortId(const WCHAR* shortId);
