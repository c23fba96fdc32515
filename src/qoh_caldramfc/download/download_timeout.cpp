/*
 * Reads the download time limit in milliseconds from the machine registry. It falls back to the
 * default when the key or value is missing, is not a DWORD, or is zero.
 */
#include "download/download_timeout.h"

#include "registry/registry.h"

DWORD AccountingDownloadTimeoutMs() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nimbel\\Jiv Fyk", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return kDefaultAccountingDownloadTimeoutMs;
  }
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  const LSTATUS read =
      RegQueryValueExW(key, u"AccountingDownloadTimeout", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_DWORD || value == 0) return kDefaultAccountingDownloadTimeoutMs;
  return value;
}
