// Stand-in for the user-interface module's exports that the graphics DLL calls: each records its call and
// answers what the test set up in the stand-in folder; the DEVMODE exports forward to the built module.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "base/devmode.h"
#include "base/modules.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "page_geometry.h"
#include "testing/standins/standin_files.h"
#include "testing/standins/standin_text.h"
#include "ui_def_record.h"

namespace {

using namespace motor_testing::standins;

constexpr char kModule[] = "jivfykmui.dll";
constexpr std::size_t kStampTextChars = 2048;
constexpr std::size_t kTicketTextChars = 2048;
constexpr std::size_t kKavoChars = 42;

// One call of an export of the built user-interface module, loaded for the call only.
template <class Function, class Call>
int ForwardToBuiltModule(const char* export_name, Call&& call) {
  const std::u16string path = winplat::to_windows_path(std::filesystem::path(WINPLAT_OUTPUT_DIR) / "jivfykmui.dll");
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) return 0;
  auto function = reinterpret_cast<Function>(GetProcAddress(module, export_name));
  const int answer = function ? call(function) : 0;
  FreeLibrary(module);
  return answer;
}

}  // namespace

DLLEXPORT int ValidDevModeWithoutConnect(HANDLE printer, const DEVMODEW* in, DEVMODEW* out, PageGeometry* geometry) {
  RecordCall(kModule, "ValidDevModeWithoutConnect");
  using Function = decltype(&ValidDevModeWithoutConnect);  // a stand-in has the real export's signature
  const int answer = ForwardToBuiltModule<Function>(
      "ValidDevModeWithoutConnect", [&](Function validate) { return validate(printer, in, out, geometry); });
  const auto forced = ReadAnswer("ValidDevModeWithoutConnect");
  return forced ? std::atoi(forced->c_str()) : answer;
}

DLLEXPORT int GetDefaultDevMode(HANDLE printer, DEVMODEW* out) {
  RecordCall(kModule, "GetDefaultDevMode");
  using Function = decltype(&GetDefaultDevMode);
  return ForwardToBuiltModule<Function>("GetDefaultDevMode", [&](Function fill) { return fill(printer, out); });
}

DLLEXPORT int GetUIDefFile(HANDLE, UiDefRecord* out) {
  RecordCall(kModule, "GetUIDefFile");
  const auto record = ReadAnswer("GetUIDefFile");
  if (!out || !record || record->size() != sizeof(UiDefRecord)) return 0;
  std::memcpy(out, record->data(), sizeof(UiDefRecord));
  return 1;
}

DLLEXPORT void GetAdditBackChannelDefinedValues(HANDLE, LONG* value_a, LONG* value_b, LONG* flag) {
  RecordCall(kModule, "GetAdditBackChannelDefinedValues");
  if (value_b) *value_b = 3;
  const auto values = ReadAnswer("GetAdditBackChannelDefinedValues");
  if (!values) return;
  std::istringstream in(*values);
  LONG a = 0, b = 0, f = 0;
  if (!(in >> a >> b >> f)) return;
  if (value_a) *value_a = a;
  if (value_b) *value_b = b;
  if (flag) *flag = f;
}

DLLEXPORT int GetStampPPText(HANDLE, WCHAR* buffer) {
  RecordCall(kModule, "GetStampPPText");
  const auto text = ReadAnswer("GetStampPPText");
  if (!buffer) return 0;
  std::memset(buffer, 0, kStampTextChars * sizeof(WCHAR));
  if (!text) return 0;
  CopyText(winplat::from_utf8(*text), buffer, kStampTextChars);
  return 1;
}

DLLEXPORT BOOL ReadAndDestroyAccountingInformationByJobId(HANDLE, DWORD job_id, LPWSTR buffer, LPDWORD size) {
  RecordCall(kModule, "ReadAndDestroyAccountingInformationByJobId", std::to_string(job_id));
  const auto text = ReadAnswer("ReadAndDestroyAccountingInformationByJobId");
  if (!text || !size) return FALSE;
  const std::u16string parameters = winplat::from_utf8(*text);
  const DWORD needed = static_cast<DWORD>((parameters.size() + 1) * sizeof(char16_t));
  if (!buffer) {
    *size = needed;
    return TRUE;
  }
  if (*size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  CopyText(parameters, buffer, parameters.size() + 1);
  *size = needed;
  return TRUE;
}

// The same escaping as the module's own: a backslash before every double quote and backslash.
DLLEXPORT int PrepareKavoString(LPWSTR out, LPCWSTR text) {
  RecordCall(kModule, "PrepareKavoString");
  std::u16string escaped;
  for (char16_t c : TextOf(text)) {
    if (c == u'"' || c == u'\\') escaped += u'\\';
    escaped += c;
  }
  if (escaped.size() + 1 > kKavoChars) {
    out[0] = u'\0';
    return 1;
  }
  CopyText(escaped, out, kKavoChars);
  return 0;
}

DLLEXPORT void GetAccInfoReadyForTicket(HANDLE, int with_user, LPCWSTR values, LPWSTR out) {
  RecordCall(kModule, "GetAccInfoReadyForTicket", "user=" + std::to_string(with_user));
  SetReceived("GetAccInfoReadyForTicket", winplat::to_utf8(TextOf(values)));
  const auto text = ReadAnswer("GetAccInfoReadyForTicket");
  if (out) CopyText(text ? winplat::from_utf8(*text) : std::u16string(), out, kTicketTextChars);
}
