/*
 * Opens a file for shared reading and reports whether it opened, the Windows error when it did
 * not, and whether it is empty. A size that cannot be read counts as empty.
 */
#include "dialog/file_probe.h"

#include "base/files.h"

FileProbe ProbeFile(const std::u16string& path) {
  FileProbe probe;
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    probe.error = GetLastError();
    return probe;
  }
  probe.opened = true;
  LARGE_INTEGER size{};
  probe.empty = !GetFileSizeEx(file, &size) || size.QuadPart == 0;
  CloseHandle(file);
  return probe;
}
