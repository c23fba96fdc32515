#pragma once
// The published package paths as the setup program reads them: into its buffer of 260 characters.

#include <cstdint>
#include <string_view>

#include "base/wintypes.h"

inline constexpr std::size_t kPackagePathBufferLength = 260;

// Copies `path` (at most 259 characters) and a terminating zero into `buffer` (260 characters); 0 on success.
// A longer path is not cut: the buffer holds an empty text and the answer is ERANGE, as the secure copy
// routines answer for a destination too small. EINVAL without a buffer.
std::int32_t CopyPackagePath(std::u16string_view path, WCHAR* buffer);
