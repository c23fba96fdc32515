// The printer definition record: from printer data when the settings store wrote it there, else from the
// user-interface DLL, which reads the driver's definition file. The backchannel values always come from the
// user-interface DLL, which knows the printer's description.

#include <cstring>

#include "definition/ui_module_calls.h"
#include "spooler/winspool.h"

namespace {

using GetUIDefFileFunction = int (*)(HANDLE printer, UiDefRecord* record);
using GetAdditBackChannelDefinedValuesFunction = void (*)(HANDLE printer, LONG* value_a, LONG* value_b,
                                                          LONG* flag);

bool ReadStoredRecord(HANDLE printer, UiDefRecord* record) {
  UiDefRecord stored{};
  DWORD type = 0;
  DWORD needed = 0;
  const DWORD result = GetPrinterDataW(printer, const_cast<LPWSTR>(u"CE266"), &type,
                                       reinterpret_cast<LPBYTE>(&stored), sizeof(stored), &needed);
  // A value of another size is not a record of this driver.
  if (result != ERROR_SUCCESS || needed != sizeof(stored)) return false;
  *record = stored;
  return true;
}

// Only a DEVMODE that carries this driver's private part has a ThickLines word to look at.
bool CarriesDriverPrivatePart(const DEVMODEW& devmode) {
  if (devmode.dmSize != kPublicDevModeSize || devmode.dmDriverExtra < kStoredPrivateSize) return false;
  const auto& full = reinterpret_cast<const DriverDevMode&>(devmode);
  return full.Signature == kDevModeSignature && full.PrivateVersion == kDevModePrivateVersion;
}

}  // namespace

int ReadDefinitionRecord(UiDefRecord* record, HANDLE printer, const DEVMODEW* job_devmode) {
  int answer = ReadStoredRecord(printer, record) ? 1 : 0;
  if (!answer) {
    WithSiblingExport<GetUIDefFileFunction>(u"mui.dll", "GetUIDefFile",
                                            [&](GetUIDefFileFunction get) { answer = get(printer, record); });
  }
  if (job_devmode && CarriesDriverPrivatePart(*job_devmode) &&
      reinterpret_cast<const DriverDevMode*>(job_devmode)->ThickLines == 0)
    record->MotMinPenWidth = 0;
  // The second value has no use here; the first and the flag reach the definition.
  WithSiblingExport<GetAdditBackChannelDefinedValuesFunction>(
      u"mui.dll", "GetAdditBackChannelDefinedValues", [&](GetAdditBackChannelDefinedValuesFunction get) {
        get(printer, reinterpret_cast<LONG*>(&record->Reserved184[1]),
            reinterpret_cast<LONG*>(&record->Reserved184[0]), reinterpret_cast<LONG*>(&record->SupJFM));
      });
  return answer;
}
