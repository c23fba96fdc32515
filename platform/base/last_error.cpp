#include "base/winerror.h"

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
}

WINBASEAPI DWORD WINAPI GetLastError(void) { return last_error; }

WINBASEAPI void WINAPI SetLastError(DWORD error) { last_error = error; }
