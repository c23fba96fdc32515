#pragma once
// The functions of the URL provider jivfyksoap.dll, an outside DLL of the driver that lies beside it: the
// accounting DLL looks them up by name, and relies only on their results (1: failure), the definition stamp,
// the enabled and held flags and the texts they write (buffers of kProviderTextUnits units).

#include <cstdint>

#include "base/wintypes.h"

inline constexpr int kProviderTextUnits = 300;
inline constexpr std::int32_t kProviderFailed = 1;

// host; out enabled flag.
using PFN_IsSovAccountingEnabled = std::int32_t(WINAPI*)(LPCWSTR host, std::int32_t* enabled);
// host; out accounting URL; in the stored definition stamp, out the current one.
using PFN_GetAccountingURL = std::int32_t(WINAPI*)(LPCWSTR host, LPWSTR url, std::int32_t* stamp);
// two values passed through from the caller; out queue URL.
using PFN_GetQueueURL = std::int32_t(WINAPI*)(INT_PTR first, INT_PTR second, LPWSTR url);
// two values passed through from the caller; out held flag; out status name.
using PFN_GetRefreshedQueueStatus = std::int32_t(WINAPI*)(INT_PTR first, INT_PTR second, std::int32_t* held,
                                                         LPWSTR status);
