#pragma once
// Small exports for the other driver modules and outside programs: job-information values written into a
// DEVMODE, and single facts of the printer description or the settings store.

#include <string>

#include "base/wintypes.h"
#include "settings/driver_devmode.h"
#include "settings/xml_managment.h"

inline constexpr std::size_t kMediaNameChars = 48;  // GetMediaID's output, terminator included

// Applies the items "<setting id>value</setting id>" of the text (stored form, every code unit raised by
// one; or a string id of this DLL's table in place of the pointer) to the DEVMODE. Answers 1.
DLLEXPORT int GetDevModeValueForJobInfo(LPCWSTR text, DriverDevMode* devmode);
// The name of media source entry `index` (from 1) of the description; 1 found, 0 (name untouched) not.
DLLEXPORT int GetMediaID(HANDLE printer, int index, LPWSTR name);
// The description's "FinisherDefault".
DLLEXPORT int GetFolderFromRegistry(HANDLE printer);
// Creates the printer's default profiles; the store's result.
DLLEXPORT int DefineTemplates(HANDLE printer);
// The end user's name (300 characters); 1 when one was obtained.
DLLEXPORT int GetEndUserName(HANDLE printer, LPWSTR name);
// "BackChAv", "FinisherAv", "ColAv" and "MaxNbOfFeeds" of the printer's description (0 each when it
// cannot be read). Null outputs are skipped.
DLLEXPORT void GetPrinterOptionsFromDefinition(HANDLE printer, int* backchannel, int* finishers, int* colour,
                                               int* feeds);

// Inner steps.
void DecodeParameterText(std::u16string& text);
int ApplyJobInfoValues(const std::u16string& text, DriverDevMode* devmode);
void SetJobInfoValue(DriverDevMode* devmode, int settingId, std::int32_t value);

// A displayed value as the dialogs keep it; the minimum and unit flags name what it is, and no conversion
// applies to either, so the value comes back unchanged.
int ConvertDisplayValue(int value, int minimumFlag, int unitFlag);
// The check the description loader makes of its update step's two texts before it lets go of them: 1.
int ReleaseTwoStrings(const WCHAR* first, const WCHAR* second);
