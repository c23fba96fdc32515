#include "frame/module_paths.h"

#include <array>
#include <string_view>

#include "base/files.h"
#include "base/strings.h"
#include "frame/printer_driver_info.h"

namespace {

constexpr char16_t kModuleStem[] = u"jivfyk";
constexpr char16_t kUiModuleSuffix[] = u"mui.dll";
constexpr char16_t kUrlProviderSuffix[] = u"soap.dll";
constexpr char16_t kFallbackDriverFolder[] = u"\\spool\\drivers\\x64\\3\\";
constexpr std::u16string_view kDllExtension = u".dll";
// Of a path buffer of 300 characters, room for the driver path and what replaces its extension.
constexpr std::size_t kDriverPathLimit = 296;
constexpr UINT kSystemFolderCapacity = kDriverPathLimit + 1;

std::u16string Lowered(std::u16string text) {
  CharLowerW(text.data());
  return text;
}

std::u16string DriverPathOf(const DriverInfoBlock& info) { return info->pDriverPath ? info->pDriverPath : u""; }

// Where the first ".dll" of the path's file name begins; npos when the file name holds none. A folder whose
// name holds ".dll" never cuts the path.
std::size_t DllExtensionInFileName(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"\\/");
  const std::size_t name = separator == std::u16string_view::npos ? 0 : separator + 1;
  return path.find(kDllExtension, name);
}

// The fallback folder's module of the suffix; false when the system folder cannot be had.
bool FallbackModulePath(std::u16string_view suffix, std::u16string& path) {
  std::array<WCHAR, kSystemFolderCapacity> system{};
  const UINT length = GetSystemDirectoryW(system.data(), kSystemFolderCapacity);
  if (length == 0 || length > kDriverPathLimit) return false;
  path.assign(system.data(), length).append(kFallbackDriverFolder).append(kModuleStem).append(suffix);
  return true;
}

BOOL AnswerFallback(std::u16string_view suffix, std::u16string& path) {
  if (FallbackModulePath(suffix, path)) return TRUE;
  path.clear();
  return FALSE;
}

}  // namespace

BOOL GetMuiDllPath(HANDLE printer, std::u16string& path) {
  DriverInfoBlock info;
  // Without a driver path the module's bare name would be looked for along the search path.
  if (!printer || ReadPrinterDriverInfo(printer, info) != DriverInfoRead::Read || DriverPathOf(info).empty()) {
    return AnswerFallback(kUiModuleSuffix, path);
  }
  path = Lowered(DriverPathOf(info).substr(0, kDriverPathLimit));
  const std::size_t extension = DllExtensionInFileName(path);
  if (extension != std::u16string::npos) path.erase(extension, kDllExtension.size());
  path.append(kUiModuleSuffix);
  return TRUE;
}

BOOL DefineDllPathFull(HANDLE printer, std::u16string& path) {
  DriverInfoBlock info;
  const DriverInfoRead read = printer ? ReadPrinterDriverInfo(printer, info) : DriverInfoRead::SizeUnknown;
  if (read == DriverInfoRead::SizeUnknown) return AnswerFallback(kUrlProviderSuffix, path);
  path.clear();
  if (read != DriverInfoRead::Read) return FALSE;
  const std::u16string driverPath = Lowered(DriverPathOf(info).substr(0, kDriverPathLimit));
  const std::size_t extension = DllExtensionInFileName(driverPath);
  if (extension == std::u16string::npos) return FALSE;
  path = driverPath.substr(0, extension) + kUrlProviderSuffix;
  return TRUE;
}
