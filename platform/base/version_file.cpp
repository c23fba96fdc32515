// GetFileVersionInfoSizeW / GetFileVersionInfoW: the RT_VERSION resource read from a module file's
// resource section, so that it works for files that are not loaded and for programs.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/module_elf.h"
#include "base/module_search.h"
#include "base/resource_directory.h"
#include "base/version.h"
#include "base/winplat.h"

namespace {

constexpr std::uint32_t kVersionType = 16;  // RT_VERSION

// The version resource of the file (a path, or a bare name found as LoadLibraryW finds it).
std::optional<std::vector<std::uint8_t>> version_resource(LPCWSTR file_name, DWORD& error) {
  if (!file_name) {
    error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  const auto file = winplat::find_module_file({file_name, winplat::wide_length(file_name)});
  if (!file) {
    error = ERROR_FILE_NOT_FOUND;
    return std::nullopt;
  }
  const auto section = winplat::read_resource_section(*file, error);
  if (!section) return std::nullopt;
  const auto directory = winplat::ResourceDirectory::open(section->data(), section->size);
  if (directory) {
    for (const auto& entry : directory->entries()) {
      if (entry.type != kVersionType) continue;
      const std::uint8_t* data = directory->data(entry);
      return std::vector<std::uint8_t>(data, data + entry.data_size);
    }
  }
  error = ERROR_RESOURCE_TYPE_NOT_FOUND;
  return std::nullopt;
}

}  // namespace

WINBASEAPI DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle) *lpdwHandle = 0;
  DWORD error = ERROR_SUCCESS;
  const auto resource = version_resource(lptstrFilename, error);
  if (!resource) {
    SetLastError(error);
    return 0;
  }
  return static_cast<DWORD>(resource->size());
}

WINBASEAPI BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  DWORD error = ERROR_SUCCESS;
  const auto resource = lpData ? version_resource(lptstrFilename, error) : std::nullopt;
  if (!resource) {
    SetLastError(lpData ? error : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A short buffer gets the beginning, with the root length cut to what was copied so that
  // VerQueryValueW stays inside it.
  const std::size_t count = std::min<std::size_t>(dwLen, resource->size());
  std::memcpy(lpData, resource->data(), count);
  if (count < resource->size() && count >= sizeof(WORD)) {
    const auto length = static_cast<WORD>(count);
    std::memcpy(lpData, &length, sizeof length);
  }
  return TRUE;
}
