// The driver's other calls into the user-interface DLL: DEVMODE validation with the page geometry, and the
// stamp text with its fields filled in.

#include "definition/ui_module_calls.h"

namespace {

using ValidDevModeWithoutConnectFunction = int (*)(HANDLE printer, const DEVMODEW* in, DEVMODEW* out,
                                                   PageGeometry* geometry);
using GetStampPPTextFunction = int (*)(HANDLE printer, WCHAR* text);

inline constexpr int kStampTextChars = 2048;

}  // namespace

int ValidateDevModeInUi(HANDLE printer, const DEVMODEW* in, DriverDevMode* out, PageGeometry* geometry,
                        bool device_settings_module) {
  int answer = 0;
  WithSiblingExport<ValidDevModeWithoutConnectFunction>(
      u"mui.dll", "ValidDevModeWithoutConnect",
      [&](ValidDevModeWithoutConnectFunction validate) { answer = validate(printer, in, &out->dmPublic, geometry); },
      device_settings_module);
  return answer;
}

int GetStampText(HANDLE printer, char16_t* buffer) {
  // Callers measure the text, so it is empty unless the user-interface DLL delivers one.
  buffer[0] = u'\0';
  int answer = 0;
  WithSiblingExport<GetStampPPTextFunction>(u"mui.dll", "GetStampPPText",
                                            [&](GetStampPPTextFunction get) { answer = get(printer, buffer); });
  buffer[kStampTextChars - 1] = u'\0';
  return answer;
}
