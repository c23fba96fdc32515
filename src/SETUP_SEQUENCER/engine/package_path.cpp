#include "engine/package_path.h"

#include <algorithm>
#include <cerrno>

std::int32_t CopyPackagePath(std::u16string_view path, WCHAR* buffer) {
  if (!buffer) return EINVAL;
  // A cut path would name another file, which the setup program would store for the removal.
  if (path.size() >= kPackagePathBufferLength) {
    buffer[0] = u'\0';
    return ERANGE;
  }
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = u'\0';
  return 0;
}
