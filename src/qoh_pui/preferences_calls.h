#pragma once
// The document sheet's calls into jivfykmui.dll and the per-process state of the sheet being opened or
// shown (one at a time: the state belongs to the sheet opened last).

#include "devmode_conversion_checks.h"
#include "sibling_modules.h"

inline constexpr int kTabNameChars = 300;

struct DocumentSheetState {
  HANDLE printer;
  DEVMODEW* working;  // inside the sheet's record
  bool shown;         // the driver's sheet has run
  int answer;         // of ShowRealPreferencies; 0 until it has run
  DWORD mode;         // the caller's fMode
  WCHAR tabName[kTabNameChars];
  DLGPAGE page;
};
DocumentSheetState& CurrentDocumentSheet();

// ValidDevModeWithoutConnect(printer, input, output, null) of jivfykmui.dll; 0 when it cannot be called.
int ValidateDevModeViaUi(HANDLE printer, const DEVMODEW* input, DEVMODEW* output);

// ShowRealPreferencies over the current sheet's working DEVMODE, leaving the sheet-opening lock; 1 (as for
// OK) when jivfykmui.dll or the export is missing.
int ShowPreferencesFromUi(LPCWSTR title, DWORD mode);
