#pragma once
// Reading an INF file from a Windows path into its document, as SetupOpenInfFileW and SetupCopyOEMInfW do.

#include <optional>
#include <string>
#include <string_view>

#include "setup/inf_document.h"

namespace winplat::inf {

// INF and catalog files are small; a larger file is refused rather than read whole into memory.
inline constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

// The file's bytes; nothing (with the Windows error in `error`) when it cannot be read. A file over
// kMaxFileBytes fails with ERROR_FILE_TOO_LARGE.
std::optional<std::string> read_file_bytes(std::u16string_view windows_path, DWORD& error);

// The document of an INF file of the Windows 4 style (a [Version] "Signature" of "$Windows NT$", "$Chicago$"
// or "$Windows 95$"). On failure `error` is the Windows error and `error_line` the line of a syntax error;
// memory running out is ERROR_NOT_ENOUGH_MEMORY, never an exception.
std::optional<Document> open_win4(std::u16string_view windows_path, DWORD& error, UINT& error_line);

}  // namespace winplat::inf
