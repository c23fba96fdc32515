/*
 * Joins folder and file name, adding a backslash only when the folder lacks one.
 */
#include "library_path.h"

std::u16string LibraryInFolder(std::u16string_view folder, std::u16string_view file) {
  std::u16string path(folder);
  if (path.empty() || path.back() != u'\\') path += u'\\';
  path += file;
  return path;
}
