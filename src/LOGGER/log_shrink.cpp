// When the volume has less room than the log takes, the log is cut to its last five lines before the next
// one is added.

#include <memory>
#include <new>

#include "base/files.h"
#include "logger.h"

namespace {

// Everything after the sixth line end from the end is kept: the last five lines.
constexpr int kLineEndsToKeepAfter = 6;

}  // namespace

void CLogCreator::DecreaseFileSizeIfNeed(HANDLE file) {
  const WCHAR volume[3] = {folder_[0], folder_[0] ? folder_[1] : u'\0', u'\0'};
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(volume, &available, nullptr, nullptr)) return;
  const DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE || available.QuadPart >= size) return;

  const std::unique_ptr<WCHAR[]> units(new (std::nothrow) WCHAR[size / sizeof(WCHAR) + 1]);
  if (!units) return;
  DWORD read = 0;
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0 || !ReadFile(file, units.get(), size, &read, nullptr) ||
      read != size) {
    return;
  }
  int line_ends = 0;
  std::size_t unit = size / sizeof(WCHAR);
  while (unit > 0 && line_ends < kLineEndsToKeepAfter) {
    if (units[--unit] == u'\n') ++line_ends;
  }
  // Fewer lines than that: the file already holds no more than it would keep.
  if (line_ends < kLineEndsToKeepAfter) return;

  const DWORD kept_from = static_cast<DWORD>((unit + 1) * sizeof(WCHAR));
  const auto* bytes = reinterpret_cast<const BYTE*>(units.get());
  DWORD written = 0;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  if (WriteFile(file, bytes + kept_from, size - kept_from, &written, nullptr)) SetEndOfFile(file);
}
