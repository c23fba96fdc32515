#include "preferences_calls.h"

#include "module_state.h"

namespace {

DocumentSheetState g_documentSheet{};

}  // namespace

DocumentSheetState& CurrentDocumentSheet() { return g_documentSheet; }

int ValidateDevModeViaUi(HANDLE printer, const DEVMODEW* input, DEVMODEW* output) {
  int result = 0;
  WithUiExport<PFN_ValidDevModeWithoutConnect>(
      "ValidDevModeWithoutConnect",
      [&](PFN_ValidDevModeWithoutConnect function) { result = function(printer, input, output, nullptr); },
      /*report=*/true);
  return result;
}

int ShowPreferencesFromUi(LPCWSTR title, DWORD mode) {
  const DocumentSheetState& sheet = CurrentDocumentSheet();
  int answer = 1;
  CRITICAL_SECTION* lock = SheetOpeningLock();
  const UiCall call = WithUiExport<PFN_ShowRealPreferencies>(
      "ShowRealPreferencies",
      [&](PFN_ShowRealPreferencies function) { answer = function(sheet.printer, sheet.working, title, lock, mode); },
      /*report=*/true);
  // Without the driver's sheet nobody else leaves the lock that the sheet's start entered.
  if (call != UiCall::kCalled) LeaveCriticalSection(lock);
  return answer;
}
