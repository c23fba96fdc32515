#pragma once
// The binding of a setup session (or of a record class) to the setup log writer, Logger.dll.

#include <cstdint>

#include "base/wintypes.h"

// The log writer's "Log_LogObject": writes `text` when `level` passes; `error` receives its own error code.
using LogObjectFunction = UINT(WINAPI*)(int product, LPCWSTR text, int level, int* error);

struct CLogBinding {
  LogObjectFunction m_pfnLogObject = nullptr;  // null when the logger or its export is missing: nothing is logged
  HMODULE m_hLogger = nullptr;
  std::int32_t m_nProductIndex = 0;  // whose log: 0 for product 1, 1 for product 2, 2 for product 3
  std::int32_t m_nLogLevel = 0;      // the level the logger was configured with; 0 when unknown
};
