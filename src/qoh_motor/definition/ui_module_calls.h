#pragma once
// Reading the printer definition and the few printer-data values the driver uses, the controller check, and
// the calls into the user-interface DLL that the driver makes.

#include <cstdint>

#include "definition/sibling_module.h"
#include "device/pdev.h"
#include "ui_def_record.h"

int ReadDefinitionRecord(UiDefRecord* record, HANDLE printer, const DEVMODEW* job_devmode);  // 1 read
int CompareVersionText(const char16_t* reference, const char16_t* actual);  // 1 when actual >= reference
inline constexpr int kFirmwareVersionChars = 32;
int ReadFirmwareVersion(HANDLE printer, char16_t* buffer);  // 32 characters; 1 when read
void CheckControllerFirmware(PDEV* pdev);
int HasColourAdjustments(const DriverDevMode& devmode);
int ReadBkdModeSwitch();  // 0 when BKD_FYKMODE is exactly "ON"

int ValidateDevModeInUi(HANDLE printer, const DEVMODEW* in, DriverDevMode* out, PageGeometry* geometry,
                        bool device_settings_module);
std::uint32_t ReadPrinterDataDword(HANDLE printer, const char16_t* value_name);  // 9999 when absent
std::uint32_t ReadStampPosition(HANDLE printer);
std::uint32_t ReadStampFont(HANDLE printer);
std::uint32_t ReadStampFontSize(HANDLE printer);
int GetStampText(HANDLE printer, char16_t* buffer);  // 2048 characters; nonzero when a stamp text exists
