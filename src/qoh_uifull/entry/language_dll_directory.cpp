#include "entry/language_dll_directory.h"

#include <algorithm>
#include <array>

#include "base/files.h"
#include "base/memory.h"
#include "base/strings.h"
#include "entry/own_module.h"
#include "settings/printer_driver_info.h"

namespace {

constexpr int kDriverInfoAttempts = 5;

}  // namespace

std::u16string GetDriverFileDirectory(HANDLE printer) {
  DRIVER_INFO_2W* info = nullptr;
  for (int attempt = 0; attempt < kDriverInfoAttempts && info == nullptr; ++attempt)
    info = GetPrinterDriverInfo2(printer);
  if (info == nullptr) return {};
  std::u16string path;
  if (info->pDriverPath != nullptr) {
    path = info->pDriverPath;
    path.resize(std::min<std::size_t>(path.size(), kLanguageDllDirectoryCapacity - 1));
  }
  LocalFree(info);
  CharLowerW(path.data());
  const std::size_t slash = path.rfind(u'\\');
  if (slash == std::u16string::npos) return {};
  path.resize(slash + 1);
  return path;
}

std::u16string GetSpoolDriverDirectory(std::u16string_view uiModulePath) {
  std::array<WCHAR, kLanguageDllDirectoryCapacity> system{};
  const UINT length = GetSystemDirectoryW(system.data(), static_cast<UINT>(system.size()));
  std::u16string folder(system.data(), std::min<std::size_t>(length, system.size() - 1));
  const std::size_t name = uiModulePath.find(kUiModuleName);
  const bool version2 = name != std::u16string_view::npos && name >= 2 && uiModulePath[name - 2] == u'2';
  return folder + u"\\spool\\drivers\\w32x86\\" + (version2 ? u"2" : u"3") + u"\\";
}

std::u16string GetLanguageDllDirectory(HANDLE printer) {
  if (printer != nullptr) {
    std::u16string folder = GetDriverFileDirectory(printer);
    if (!folder.empty()) return folder;
  }
  return GetSpoolDriverDirectory(UiModulePath());
}
