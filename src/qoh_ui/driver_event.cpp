#include "driver_event.h"

#include <vector>

#include "base/modules.h"
#include "spooler/winspool.h"
#include "ui_dll_calls.h"

namespace {

constexpr DWORD kVersionTwo = 2;

// The folder of the driver's own path, when the record carries one: the path up to its last backslash.
std::optional<std::u16string> DriverPathFolder(DWORD level, const BYTE* driverInfo, DWORD& version) {
  version = 3;
  if ((level != 2 && level != 3) || !driverInfo) return std::nullopt;
  // DRIVER_INFO_3W begins with the fields of DRIVER_INFO_2W.
  const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(driverInfo);
  version = info->cVersion;
  if (!info->pDriverPath) return std::nullopt;
  const std::u16string path(info->pDriverPath);
  const std::size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// The local driver folder of the version: the spooler's driver directory followed by "\2" or "\3".
std::optional<std::u16string> LocalDriverFolder(DWORD version) {
  DWORD needed = 0;
  GetPrinterDriverDirectoryW(nullptr, nullptr, 1, nullptr, 0, &needed);
  if (needed == 0) return std::nullopt;
  std::vector<BYTE> buffer(needed + 10, 0);
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) {
    return std::nullopt;
  }
  std::u16string folder(reinterpret_cast<const WCHAR*>(buffer.data()));
  return folder + (version == kVersionTwo ? u"\\2" : u"\\3");
}

}  // namespace

std::optional<std::u16string> DriverEventModulePath(DWORD level, const BYTE* driverInfo) {
  DWORD version = 3;
  std::optional<std::u16string> folder = DriverPathFolder(level, driverInfo, version);
  if (!folder) folder = LocalDriverFolder(version);
  if (!folder) return std::nullopt;
  std::u16string path = *folder + u"\\jivfyk" + u"mui.dll";
  if (path.size() >= kDriverEventPathChars) return std::nullopt;
  return path;
}

DLLEXPORT BOOL DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  if (dwLevel == 1) return TRUE;
  const std::optional<std::u16string> path = DriverEventModulePath(dwLevel, pDriverInfo);
  if (!path) return TRUE;
  const HMODULE module = LoadLibraryW(path->c_str());
  if (!module) return FALSE;
  BOOL answer = FALSE;
  if (const auto call = reinterpret_cast<ui_dll::DriverEventFn>(GetProcAddress(module, "DrvDriverEvent"))) {
    answer = call(dwDriverEvent, dwLevel, pDriverInfo, lParam);
  }
  FreeLibrary(module);
  return answer;
}
