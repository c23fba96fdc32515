#pragma once
// The record of one open document property sheet: the caller's DEVMODEs, the working DEVMODE the driver's
// sheet edits, and the common UI's description of the sheet's one (hidden) page.

#include <cstddef>

#include "devmode_conversion_checks.h"
#include "ui/compstui.h"

// Flags: the sheet writes the working DEVMODE back into the caller's output DEVMODE.
inline constexpr BYTE kSheetWritesBack = 0x01;
inline constexpr BYTE kSheetFlagsBase = 0x02;

struct DocumentSheetRecord {
  HANDLE printer;
  POPTITEM optionItems;
  LPWSTR helpFile;  // never set; freed with the record when it is
  WORD itemCount;
  BYTE flags;
  alignas(8) BYTE workingDevMode[kDriverDevModeBytes];
  HANDLE sheetHandle;        // what the common UI answered for the added sheet
  COMPROPSHEETUI* commonUi;  // right behind the record, in the same block
  DEVMODEW* input;
  DEVMODEW* output;  // null when nothing is written back

  DEVMODEW* working() { return reinterpret_cast<DEVMODEW*>(workingDevMode); }
};
static_assert(offsetof(DocumentSheetRecord, workingDevMode) == 32);
static_assert(offsetof(DocumentSheetRecord, sheetHandle) == 32 + kDriverDevModeBytes);
static_assert(sizeof(DocumentSheetRecord) % alignof(COMPROPSHEETUI) == 0);

// True when the caller's mode asks for the settings back (DM_UPDATE or DM_COPY without DM_NOPERMISSION)
// and gives an output DEVMODE.
bool WantsWriteBack(DWORD mode, const DEVMODEW* output);

// The zero-filled record with its COMPROPSHEETUI, the printer, the input DEVMODE and the working DEVMODE
// validated from it; null when it cannot be allocated.
DocumentSheetRecord* CreateDocumentRecord(HANDLE printer, DEVMODEW* input);
void FreeDocumentRecord(DocumentSheetRecord* record);

// Gives the record its one option item (the orientation) unless it has items; 0 when the items cannot be
// allocated.
int BuildOptionItems(DocumentSheetRecord* record);
