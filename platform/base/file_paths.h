#pragma once
// How the file calls turn Windows paths into host paths and host failures into Win32 errors.

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/wintypes.h"

namespace winplat::files {

enum class Wildcards { refused, allowed_in_last_part };

// The host path of a Windows path given to a file call, mapped into the machine root. Nothing, with the last
// error set, for a path no file can have: ERROR_INVALID_NAME for forbidden characters (and wildcards where
// refused), ERROR_PATH_NOT_FOUND for a missing or empty path or one outside the machine.
std::optional<std::filesystem::path> host_path(LPCWSTR windows_path, Wildcards wildcards = Wildcards::refused);

// host_path's answer when the path is there in the case it is written, without looking at the disk;
// nothing (no last error set) where host_path is to be asked.
std::optional<std::filesystem::path> written_host_path(LPCWSTR windows_path);

// The error for a path that is not there: ERROR_FILE_NOT_FOUND when its folder exists, else
// ERROR_PATH_NOT_FOUND.
DWORD missing_error(const std::filesystem::path& host);

// The Win32 error for the errno of a host call on `host`.
DWORD error_from_errno(int error, const std::filesystem::path& host);

// The last component of a Windows path as written (case kept), for calls that name a new entry.
std::u16string_view last_component(std::u16string_view windows_path);

}  // namespace winplat::files
