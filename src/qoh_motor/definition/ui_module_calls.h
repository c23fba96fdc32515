#pragma once
// Reading the printer definition and the few printer-data values the driver uses, the controller check, and
// every call into the sibling user-interface DLL: each call loads the module by file name from the driver's
// own folder, looks the export up by name, calls it once and releases the module.

#include <cstdint>

#include "base/modules.h"
#include "device/pdev.h"
#include "ui_def_record.h"

int ReadDefinitionRecord(UiDefRecord* record, HANDLE printer, const DEVMODEW* job_devmode);  // 1 read
int CompareVersionText(const char16_t* reference, const char16_t* actual);  // 1 when actual >= reference
inline constexpr int kFirmwareVersionChars = 32;
int ReadFirmwareVersion(HANDLE printer, char16_t* buffer);  // 32 characters; 1 when read
void CheckControllerFirmware(PDEV* pdev);
int HasColourAdjustments(const DriverDevMode& devmode);
int ReadBkdModeSwitch();  // 0 when BKD_FYKMODE is exactly "ON"

// The path of a sibling module: the driver's folder, "jivfyk" and the suffix ("mui.dll", "xml.dll").
inline constexpr int kSiblingPathChars = 300;
int BuildSiblingPath(char16_t* path, const char16_t* suffix, bool device_settings_module);

int ValidateDevModeInUi(HANDLE printer, const DEVMODEW* in, DriverDevMode* out, PageGeometry* geometry,
                        bool device_settings_module);
std::uint32_t ReadPrinterDataDword(HANDLE printer, const char16_t* value_name);  // 9999 when absent
std::uint32_t ReadStampPosition(HANDLE printer);
std::uint32_t ReadStampFont(HANDLE printer);
std::uint32_t ReadStampFontSize(HANDLE printer);
int GetStampText(HANDLE printer, char16_t* buffer);  // 2048 characters; nonzero when a stamp text exists

// One call of an export of a sibling module ("mui.dll", "xml.dll"): the module is loaded for the call and
// released right after; `use` receives the function and must not keep it. False, with nothing called, when
// the path, the module or the export is missing. The sibling is looked for beside the graphics DLL, or beside
// the device-settings module when asked.
template <class Function, class Use>
bool WithSiblingExport(const char16_t* suffix, const char* export_name, Use&& use,
                       bool device_settings_module = false) {
  char16_t path[kSiblingPathChars];
  if (!BuildSiblingPath(path, suffix, device_settings_module)) return false;
  HMODULE module = LoadLibraryW(path);
  if (!module) return false;
  auto function = reinterpret_cast<Function>(GetProcAddress(module, export_name));
  if (function) use(function);
  FreeLibrary(module);
  return function != nullptr;
}
