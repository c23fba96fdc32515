/*
 * Size is checked first, so a short buffer learns 4000 even without DEVMODEs; only the
 * driver-default mode may omit the input.
 */
#include "devmode_conversion_checks.h"

#include "base/winerror.h"
#include "spooler/winddiui.h"

bool ConversionArgumentsValid(const DEVMODEW* in, const DEVMODEW* out, LONG* size, DWORD mode) {
  if (size && *size < kDriverDevModeBytes) {
    *size = kDriverDevModeBytes;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  if (!size || !out || (mode != CDM_DRIVER_DEFAULT && !in)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}
