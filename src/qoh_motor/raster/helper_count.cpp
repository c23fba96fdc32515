// How many row helpers a device starts: as many as the process has processors to spare, within the
// machine's limit.

#include <algorithm>

#include "raster/row_workers.h"
#include "raster/usable_processors.h"
#include "registry/registry.h"

namespace {

unsigned MachineHelperLimit() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRowHelperLimitKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return kDefaultRowHelperLimit;
  }
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  const LSTATUS read =
      RegQueryValueExW(key, kRowHelperLimitValue, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_DWORD) return kDefaultRowHelperLimit;
  return std::min<unsigned>(value, kMaxRowHelpers);
}

}  // namespace

unsigned RowWorkers::SuitableHelpers() { return std::min(UsableProcessors() - 1, MachineHelperLimit()); }
