#pragma once
// The published package paths as the setup program reads them: into its buffer of 260 characters.

#include <cstdint>
#include <string_view>

#include "base/wintypes.h"

inline constexpr std::size_t kPackagePathBufferLength = 260;

// Copies at most 259 characters of `path` and a terminating zero into `buffer` (260 characters); 0 on
// success, EINVAL without a buffer.
std::int32_t CopyPackagePath(std::u16string_view path, WCHAR* buffer);
