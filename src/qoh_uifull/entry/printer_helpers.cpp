#include "entry/printer_helpers.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "base/memory.h"
#include "base/sysinfo.h"
#include "base/winerror.h"
#include "settings/driver_devmode.h"
#include "settings/registry_operations.h"

namespace {

constexpr DWORD kSpareBytes = 10;
constexpr DWORD kUserNameChars = 256;
constexpr std::int32_t kFoundEntry = 0x1000000;

template <typename Info>
int ReadPrinterBlock(HANDLE printer, DWORD level, Info** info) {
  *info = nullptr;
  if (!printer) return 0;
  DWORD needed = 0;
  if (GetPrinterW(printer, level, nullptr, 0, &needed)) return 1;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return 0;
  auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, needed + kSpareBytes));
  if (!block) return 0;
  if (!GetPrinterW(printer, level, block, needed, &needed)) {
    LocalFree(block);
    return 0;
  }
  *info = reinterpret_cast<Info*>(block);
  return 1;
}

}  // namespace

int GetPrinterInfo2(HANDLE printer, PRINTER_INFO_2W** info) { return ReadPrinterBlock(printer, 2, info); }
int GetPrinterInfo4(HANDLE printer, PRINTER_INFO_4W** info) { return ReadPrinterBlock(printer, 4, info); }
int GetPrinterInfo8(HANDLE printer, PRINTER_INFO_8W** info) { return ReadPrinterBlock(printer, 8, info); }
int GetPrinterInfo9(HANDLE printer, PRINTER_INFO_9W** info) { return ReadPrinterBlock(printer, 9, info); }

bool IsDriverDefaultDevMode(const DEVMODEW* devMode) {
  if (!devMode || devMode->dmSize != kPublicDevModeSize || devMode->dmDriverExtra != kPrivateDevModeSize) return false;
  std::uint32_t signature = 0;
  std::memcpy(&signature, reinterpret_cast<const BYTE*>(devMode) + offsetof(DriverDevMode, Signature), sizeof signature);
  return signature == kDevModeSignature;
}

void SetUserDefaultDevMode(HANDLE printer, const DEVMODEW* devMode) {
  if (!IsDriverDefaultDevMode(devMode)) return;
  PRINTER_INFO_9W info{const_cast<DEVMODEW*>(devMode)};
  SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&info), 0);
}

void SetGlobalDefaultDevMode(HANDLE printer, const DEVMODEW* devMode) {
  if (!IsDriverDefaultDevMode(devMode)) return;
  PRINTER_INFO_8W info{const_cast<DEVMODEW*>(devMode)};
  SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&info), 0);
}

int IsPrintToFile(HANDLE printer) {
  PRINTER_INFO_2W* info = nullptr;
  if (!GetPrinterInfo2(printer, &info) || !info) return 0;
  const bool toFile = (info->Attributes & PRINTER_ATTRIBUTE_RAW_ONLY) != 0 ||
                      (info->pPortName && std::u16string_view(info->pPortName) == u"FILE:");
  LocalFree(info);
  return toFile ? 1 : 0;
}

void GetPrinterDriverNameText(CString& name, HANDLE printer) {
  name = u"Unknown";
  PRINTER_INFO_2W* info = nullptr;
  if (!GetPrinterInfo2(printer, &info) || !info) return;
  name = info->pDriverName ? info->pDriverName : u"";
  LocalFree(info);
}

void GetEndUserNameText(HANDLE printer, CString& name) {
  if (!printer) return;
  WCHAR buffer[kUserNameChars] = {};
  DWORD size = sizeof buffer;
  CRegistryOperations store(printer);
  if (store.ReadCredentialValue(0, buffer, &size) != ERROR_SUCCESS || buffer[0] == u'\0') {
    std::memset(buffer, 0, sizeof buffer);
    DWORD chars = kUserNameChars;
    if (!GetUserNameW(buffer, &chars)) buffer[0] = u'\0';
  }
  name = buffer;
}

int IsWindowsXp() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version) && !GetVersionExW(&version)) return 0;
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 5 &&
                 version.dwMinorVersion == 1
             ? 1
             : 0;
}

std::int32_t FindNamedEntry(const FeederEntry* entries, int count, CString name) {
  if (!entries) return 0;
  for (int i = 0; i < count; ++i) {
    const MediaEntry* media = entries[i].media.get();
    if (!media) continue;
    // The stored name is at most 128 characters and need not be terminated.
    const std::u16string_view field(media->mediaTypeName, std::size(media->mediaTypeName));
    const std::u16string_view stored = field.substr(0, field.find(u'\0'));
    if (stored == std::u16string_view(name.GetString())) return kFoundEntry;
  }
  return 0;
}
