#include "engine/package_path.h"

#include <algorithm>
#include <cerrno>

std::int32_t CopyPackagePath(std::u16string_view path, WCHAR* buffer) {
  if (!buffer) return EINVAL;
  const std::size_t length = std::min(path.size(), kPackagePathBufferLength - 1);
  std::copy_n(path.begin(), length, buffer);
  buffer[length] = u'\0';
  return 0;
}
