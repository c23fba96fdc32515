#pragma once
// Reading and writing document files through the platform's file calls, so that Windows paths map into the
// machine root and sharing and refused folders hold as for any file.

#include <optional>
#include <string>
#include <string_view>

#include "base/wintypes.h"

namespace winplat::xml {

std::optional<std::string> read_document_file(std::u16string_view path);
// Replaces the file; ERROR_SUCCESS or the Win32 error of the failing call.
DWORD write_document_file(std::u16string_view path, std::string_view bytes);

}  // namespace winplat::xml
