#pragma once
// The error dialog of the template dialogs and their exchange files.

#include <string>

#include "sheet/property_sheet_context.h"

// Shows the error dialog over `parent` with `errorCode` (1000..1023, or a Windows error shifted left by 16
// bits) and `insert` as its first additional text, in the language `languageIndex` for `printer`, its
// resources from `resourceModule`.
void ShowProfileErrorDialog(HWND parent, int languageIndex, HANDLE printer, HMODULE resourceModule, int errorCode,
                            const std::u16string& insert = {});
// The same in the language of the sheet's settings, with the sheet's module.
void ShowProfileErrorDialog(HWND parent, const PropertySheetContext& context, int errorCode,
                            const std::u16string& insert = {});
