// The system's folders (system, Windows, temporary, current) and the free space of a volume.

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/environment.h"
#include "base/file_paths.h"
#include "base/files.h"
#include "base/seams.h"
#include "base/text_buffers.h"
#include "base/time.h"
#include "base/winplat.h"

namespace fs = std::filesystem;
namespace files = winplat::files;

namespace {

template <class T>
T fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

std::u16string variable(const char16_t* name) {
  std::u16string value(GetEnvironmentVariableW(name, nullptr, 0), u'\0');
  if (value.empty()) return value;
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

bool ends_with_separator(std::u16string_view path) { return path.ends_with(u"\\") || path.ends_with(u"/"); }

// The number GetTempFileNameW starts from when the caller leaves it to the system.
UINT first_unique_number() {
  const auto number = static_cast<UINT>(GetTickCount() & 0xFFFF);
  return number ? number : 1;
}

}  // namespace

WINBASEAPI UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT size) {
  return winplat::copy_or_size<WCHAR>(winplat::system_folder(), buffer, size);
}

WINBASEAPI UINT WINAPI GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
  return winplat::copy_or_size<WCHAR>(winplat::windows_folder(), buffer, size);
}

WINBASEAPI UINT WINAPI GetSystemWindowsDirectoryW(LPWSTR buffer, UINT size) {
  return winplat::copy_or_size<WCHAR>(winplat::windows_folder(), buffer, size);
}

// TMP, else TEMP (both always answer a Windows path here), with a trailing backslash.
WINBASEAPI DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer) {
  std::u16string path = variable(u"TMP");
  if (path.empty()) path = variable(u"TEMP");
  if (!ends_with_separator(path)) path += u'\\';
  return winplat::copy_or_size<WCHAR>(path, buffer, size);
}

WINBASEAPI UINT WINAPI GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR name) {
  if (!path || !name) return fail<UINT>(ERROR_INVALID_PARAMETER, 0);
  const auto folder = files::host_path(path);
  if (!folder) return 0;
  std::error_code ec;
  if (!fs::is_directory(*folder, ec)) return fail<UINT>(ERROR_DIRECTORY, 0);

  std::u16string stem = path;
  if (!ends_with_separator(stem)) stem += u'\\';
  stem += std::u16string_view(prefix ? prefix : u"").substr(0, 3);
  const auto name_for = [&](UINT number) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
    return stem + winplat::from_utf8(hex) + u".tmp";
  };
  const auto hand_out = [&](const std::u16string& text) {
    std::copy(text.c_str(), text.c_str() + text.size() + 1, name);
  };
  if (name_for(0xFFFF).size() >= MAX_PATH) return fail<UINT>(ERROR_BUFFER_OVERFLOW, 0);

  // A given number only names the file; without one, the first free name is taken and the file created.
  if (unique != 0) {
    hand_out(name_for(unique));
    return unique & 0xFFFF;
  }
  UINT number = first_unique_number();
  for (int tries = 0; tries < 0xFFFF; ++tries, number = number % 0xFFFF + 1) {
    const std::u16string candidate = name_for(number);
    const HANDLE file =
        CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      hand_out(candidate);
      return number;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  return fail<UINT>(ERROR_FILE_EXISTS, 0);
}

WINBASEAPI DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  return winplat::copy_or_size<WCHAR>(winplat::current_folder(), buffer, size);
}

WINBASEAPI BOOL WINAPI SetCurrentDirectoryW(LPCWSTR path) {
  const auto host = files::host_path(path);
  if (!host) return FALSE;
  std::error_code ec;
  const auto status = fs::status(*host, ec);
  if (!fs::exists(status)) return fail<BOOL>(files::missing_error(*host), FALSE);
  if (!fs::is_directory(status)) return fail<BOOL>(ERROR_DIRECTORY, FALSE);
  return winplat::set_current_folder(path) ? TRUE : fail<BOOL>(ERROR_PATH_NOT_FOUND, FALSE);
}

WINBASEAPI BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR folder, PULARGE_INTEGER available_to_caller, PULARGE_INTEGER total,
                                           PULARGE_INTEGER total_free) {
  const std::u16string where = folder ? std::u16string(folder) : winplat::current_folder();
  const auto host = files::host_path(where.c_str());
  if (!host) return FALSE;
  struct statvfs volume {};
  if (statvfs(host->c_str(), &volume) != 0) return fail<BOOL>(files::error_from_errno(errno, *host), FALSE);
  if (available_to_caller) available_to_caller->QuadPart = std::uint64_t{volume.f_bavail} * volume.f_frsize;
  if (total) total->QuadPart = std::uint64_t{volume.f_blocks} * volume.f_frsize;
  if (total_free) total_free->QuadPart = std::uint64_t{volume.f_bfree} * volume.f_frsize;
  if (const auto seam = winplat::seams::free_disk_space()) {
    if (available_to_caller) available_to_caller->QuadPart = *seam;
    if (total_free) total_free->QuadPart = *seam;
    if (total) total->QuadPart = std::max(total->QuadPart, *seam);
  }
  return TRUE;
}
