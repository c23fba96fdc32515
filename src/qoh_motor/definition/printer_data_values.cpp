// The few printer-data values the driver reads itself: 32-bit numbers (stamp settings) and the controller's
// firmware version text.

#include <cstring>

#include "definition/ui_module_calls.h"
#include "spooler/winspool.h"

std::uint32_t ReadPrinterDataDword(HANDLE printer, const char16_t* value_name) {
  DWORD value = 0;
  DWORD type = 0;
  DWORD needed = 0;
  const DWORD result = GetPrinterDataW(printer, const_cast<LPWSTR>(value_name), &type,
                                       reinterpret_cast<LPBYTE>(&value), sizeof(value), &needed);
  if (result == ERROR_SUCCESS) return value;
  return result == ERROR_FILE_NOT_FOUND ? static_cast<std::uint32_t>(kNotSet) : 0;
}

std::uint32_t ReadStampPosition(HANDLE printer) { return ReadPrinterDataDword(printer, u"STPOS"); }
std::uint32_t ReadStampFont(HANDLE printer) { return ReadPrinterDataDword(printer, u"STFN"); }
std::uint32_t ReadStampFontSize(HANDLE printer) { return ReadPrinterDataDword(printer, u"STFS"); }

int ReadFirmwareVersion(HANDLE printer, char16_t* buffer) {
  std::memset(buffer, 0, kFirmwareVersionChars * sizeof(char16_t));
  DWORD type = 0;
  DWORD needed = 0;
  const DWORD result = GetPrinterDataW(printer, const_cast<LPWSTR>(u"F253A"), &type,
                                       reinterpret_cast<LPBYTE>(buffer), kFirmwareVersionChars * sizeof(char16_t),
                                       &needed);
  // Only the first 31 characters count, whatever the stored text holds.
  buffer[kFirmwareVersionChars - 1] = u'\0';
  return result == ERROR_SUCCESS ? 1 : 0;
}
