// The system's parameters: Windows version and product, processor architecture, the user interface's
// language as a setup language index, and the measurement system; and whether East Asian text can be shown.

#include <new>

#include "base/locale.h"
#include "base/modules.h"
#include "base/process.h"
#include "base/sysinfo.h"
#include "system_services.h"
#include "ui/winuser.h"

namespace {

constexpr WORD kSuiteTerminal = 0x0010;
constexpr WORD kSuitePersonal = 0x0200;
constexpr BYTE kWorkstation = 1;  // VER_NT_WORKSTATION

// The version code, or 0 for a version the setup does not support.
std::int32_t OsCode(const OSVERSIONINFOEXW& version) {
  const bool workstation = version.wProductType == kWorkstation;
  if (version.dwMajorVersion == 5) {
    switch (version.dwMinorVersion) {
      case 0: return 5000;
      case 1: return 5010;
      case 2:
        if (GetSystemMetrics(SM_SERVERR2) != 0) return 5021;
        return workstation ? 5010 : 5020;
      default: return 0;
    }
  }
  if (version.dwMajorVersion == 6) {
    switch (version.dwMinorVersion) {
      case 0: return workstation ? 6000 : 6001;
      case 1: return workstation ? 6010 : 6011;
      case 2: return workstation ? 6020 : 0;
      default: return 0;
    }
  }
  return 0;
}

std::int32_t ProductClass(const OSVERSIONINFOEXW& version) {
  if (version.wProductType == kWorkstation) return 1;
  if (version.wProductType == 2 || version.wProductType == 3) return version.wSuiteMask == kSuiteTerminal ? 3 : 2;
  return 0;
}

// The process runs under 64-bit Windows as a 32-bit program; IsWow64Process is looked up at run time, since
// older systems lack it. Missing or failing counts as no.
bool IsWow64() {
  using IsWow64Function = BOOL(WINAPI*)(HANDLE, PBOOL);
  const HMODULE kernel = GetModuleHandleW(u"kernel32");
  if (!kernel) return false;
  const auto isWow64 = reinterpret_cast<IsWow64Function>(GetProcAddress(kernel, "IsWow64Process"));
  BOOL wow64 = FALSE;
  return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

// The setup's language index of the user interface's language; 0 for a language the setup does not have.
std::int32_t UiLanguageIndex(LANGID language) {
  struct Row {
    WORD primary;
    std::int32_t index;
    std::int32_t indexForSubLanguage2;  // the index when the sub-language is 2
  };
  static constexpr Row kRows[] = {
      {0x04, 20, 19},  // Chinese: simplified for sub-language 2, else traditional
      {0x05, 1, 1},   {0x06, 2, 2},   {0x13, 12, 12},
      {0x09, 18, 4},  // English: United Kingdom for sub-language 2, else United States
      {0x0B, 7, 7},   {0x0C, 6, 6},   {0x07, 3, 3},   {0x0E, 8, 8},   {0x10, 9, 9},   {0x11, 10, 10},
      {0x12, 11, 11}, {0x14, 13, 13}, {0x15, 14, 14}, {0x16, 15, 15}, {0x19, 16, 16}, {0x0A, 5, 5},
      {0x1D, 17, 17},
  };
  for (const Row& row : kRows) {
    if (PRIMARYLANGID(language) == row.primary) {
      return SUBLANGID(language) == 2 ? row.indexForSubLanguage2 : row.index;
    }
  }
  return 0;
}

// 1 metric, 2 U.S.
std::int32_t MeasurementSystem() {
  WCHAR measure[4] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, 4);
  return measure[0] == u'1' ? 2 : 1;
}

// Called for each supported language group; collects the East Asian groups that are installed.
BOOL CALLBACK NoteInstalledEastAsianGroup(LGRPID group, LPWSTR, LPWSTR, DWORD flags, LONG_PTR found) {
  if ((flags & LGRPID_INSTALLED) && group >= LGRPID_JAPANESE && group <= LGRPID_SIMPLIFIED_CHINESE) {
    *reinterpret_cast<unsigned*>(found) |= 1u << (group - LGRPID_JAPANESE);
  }
  return TRUE;
}

}  // namespace

std::int32_t CSystemServices::ReadSystemParameters(SystemParameters& parameters) {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&version))) return kSystemMissingArgument;
  parameters.osVersion = OsCode(version);
  if (parameters.osVersion == 0) return kSystemVersionNotSupported;
  parameters.productClass = ProductClass(version);
  parameters.servicePack = version.wServicePackMajor <= 4 ? version.wServicePackMajor : -1;
  parameters.edition = version.wSuiteMask == kSuitePersonal ? 1 : 2;

  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  if (system.wProcessorArchitecture != PROCESSOR_ARCHITECTURE_INTEL &&
      system.wProcessorArchitecture != PROCESSOR_ARCHITECTURE_AMD64) {
    return kSystemProcessorNotSupported;
  }
  parameters.architecture = IsWow64() || system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? 2 : 1;
  parameters.uiLanguageIndex = UiLanguageIndex(GetUserDefaultUILanguage());
  parameters.measurementSystem = MeasurementSystem();
  return kSystemNoError;
}

ISystemInfo* CSystemServices::GetSystemParameters() {
  SystemParameters parameters;
  lastError_ = ReadSystemParameters(parameters);
  if (lastError_ != kSystemNoError) return nullptr;
  CSystemInfo* info = new (std::nothrow) CSystemInfo();
  if (!info) {
    lastError_ = kSystemNoMemory;
    return nullptr;
  }
  info->SetParameters(parameters);
  return info;
}

bool CSystemServices::GetAsianFontsAvailability() {
  SystemParameters parameters;
  if (ReadSystemParameters(parameters) == kSystemNoError && parameters.osVersion >= 6000) return true;
  unsigned found = 0;
  EnumSystemLanguageGroupsW(NoteInstalledEastAsianGroup, LGRPID_SUPPORTED, reinterpret_cast<LONG_PTR>(&found));
  return found == 0xF;
}
