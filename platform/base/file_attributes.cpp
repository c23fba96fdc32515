// File attributes by name: GetFileAttributesW, GetFileAttributesExW, SetFileAttributesW.

#include <cerrno>

#include "base/file_info.h"
#include "base/file_paths.h"
#include "base/files.h"
#include "base/seams.h"

namespace files = winplat::files;

WINBASEAPI DWORD WINAPI GetFileAttributesW(LPCWSTR name) {
  const auto host = files::host_path(name);
  if (!host) return INVALID_FILE_ATTRIBUTES;
  const auto info = files::file_info(*host);
  if (!info) {
    SetLastError(files::error_from_errno(errno, *host));
    return INVALID_FILE_ATTRIBUTES;
  }
  return info->attributes;
}

WINBASEAPI BOOL WINAPI GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  if (level != GetFileExInfoStandard || !information) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto host = files::host_path(name);
  if (!host) return FALSE;
  const auto info = files::file_info(*host);
  if (!info) {
    SetLastError(files::error_from_errno(errno, *host));
    return FALSE;
  }
  auto* out = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
  out->dwFileAttributes = info->attributes;
  out->ftCreationTime = info->creation;
  out->ftLastAccessTime = info->last_access;
  out->ftLastWriteTime = info->last_write;
  out->nFileSizeHigh = static_cast<DWORD>(info->size >> 32);
  out->nFileSizeLow = static_cast<DWORD>(info->size);
  return TRUE;
}

WINBASEAPI BOOL WINAPI SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  const auto host = files::host_path(name);
  if (!host) return FALSE;
  if (winplat::seams::refuses_writes(*host)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!files::store_attributes(*host, attributes)) {
    SetLastError(files::error_from_errno(errno, *host));
    return FALSE;
  }
  return TRUE;
}
