// The Windows version and processor the machine reports (GetVersionExW/A, GetSystemInfo, IsWow64Process).

#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/seams.h"
#include "base/sysinfo.h"
#include "base/winplat.h"

namespace {

template <class Char>
std::basic_string<Char> service_pack_text(const std::u16string& text);
template <>
std::u16string service_pack_text<WCHAR>(const std::u16string& text) {
  return text;
}
template <>
std::string service_pack_text<CHAR>(const std::u16string& text) {
  return winplat::to_cp1252(text);
}

// Fills OSVERSIONINFO[EX]W or ...A; the caller's size field says which form it passed.
template <class Info, class InfoEx>
BOOL fill_version(Info* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD size = info->dwOSVersionInfoSize;
  if (size != sizeof(Info) && size != sizeof(InfoEx)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const winplat::seams::OsProfile profile = winplat::seams::os_profile();
  info->dwMajorVersion = profile.major;
  info->dwMinorVersion = profile.minor;
  info->dwBuildNumber = profile.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  using Char = std::remove_extent_t<decltype(info->szCSDVersion)>;
  const auto text = service_pack_text<Char>(profile.service_pack);
  const std::size_t length = std::min(text.size(), std::size(info->szCSDVersion) - 1);
  std::fill(std::begin(info->szCSDVersion), std::end(info->szCSDVersion), Char{});
  std::copy_n(text.begin(), length, info->szCSDVersion);
  if (size == sizeof(InfoEx)) {
    auto* ex = reinterpret_cast<InfoEx*>(info);
    ex->wServicePackMajor = profile.service_pack_major;
    ex->wServicePackMinor = profile.service_pack_minor;
    ex->wSuiteMask = profile.suite_mask;
    ex->wProductType = profile.product_type;
    ex->wReserved = 0;
  }
  return TRUE;
}

}  // namespace

WINBASEAPI BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
  return fill_version<OSVERSIONINFOW, OSVERSIONINFOEXW>(info);
}

WINBASEAPI BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) {
  return fill_version<OSVERSIONINFOA, OSVERSIONINFOEXA>(info);
}

// The processor of the machine profile: an x64 machine, or a 32-bit x86 one with its smaller address space.
WINBASEAPI void WINAPI GetSystemInfo(LPSYSTEM_INFO info) {
  if (!info) return;
  const WORD architecture = winplat::seams::os_profile().processor_architecture;
  const bool x86 = architecture == PROCESSOR_ARCHITECTURE_INTEL;
  const long processors = std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, x86 ? 32L : 64L);
  *info = SYSTEM_INFO{};
  info->wProcessorArchitecture = architecture;
  info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(x86 ? 0x7FFEFFFF : 0x7FFFFFFEFFFF);
  info->dwActiveProcessorMask = processors == 64 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << processors) - 1;
  info->dwNumberOfProcessors = static_cast<DWORD>(processors);
  info->dwProcessorType = x86 ? PROCESSOR_INTEL_PENTIUM : PROCESSOR_AMD_X8664;
  info->dwAllocationGranularity = 0x10000;
  info->wProcessorLevel = 6;
}

// A native process of the machine's own word size: never running under WOW64.
WINBASEAPI BOOL WINAPI IsWow64Process(HANDLE, PBOOL wow64) {
  if (!wow64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *wow64 = FALSE;
  return TRUE;
}
