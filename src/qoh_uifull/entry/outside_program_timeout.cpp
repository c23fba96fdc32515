/*
 * Reads the wait limit from a machine-wide registry value. It falls back to the default when the
 * key or value is missing, is not a DWORD, or is 0.
 */
#include "entry/outside_program_timeout.h"

#include "registry/registry.h"

DWORD OutsideProgramTimeoutMs() {
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nimbel\\Jiv Fyk", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return kDefaultOutsideProgramTimeoutMs;
  }
  const LSTATUS read = RegQueryValueExW(key, u"OutsideProgramTimeout", nullptr, &type, reinterpret_cast<LPBYTE>(&value),
                                        &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_DWORD || value == 0) return kDefaultOutsideProgramTimeoutMs;
  return value;
}
