/*
 * DeleteOldXMLFile deletes the printer's cached definition file only when it opens and holds at
 * least one byte; a missing path, an unopenable file or an unreadable size leaves it.
 */
#include "jivfykxml_exports.h"

#include <string>

#include "base/files.h"
#include "store/definition_cache.h"

DLLEXPORT void WINAPI DeleteOldXMLFile(HANDLE printer) {
  const std::u16string path = CacheFilePath(printer);
  if (path.empty()) return;
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size{};
  const bool empty = !GetFileSizeEx(file, &size) || size.QuadPart == 0;
  CloseHandle(file);
  // An empty file is left in place.
  if (!empty) DeleteFileW(path.c_str());
}
