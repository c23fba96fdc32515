/*
 * Builds each library's full path from the resource folder, a backslash where one is needed, and
 * the library's file name.
 */
#include "context/library_paths.h"

std::u16string SetupLoggerPath(const std::u16string& resourceDirectory) {
  std::u16string path = resourceDirectory;
  if (!path.empty()) path += u'\\';
  return path + u"Logger.dll";
}

std::u16string SetupServicesPath(const std::u16string& resourceDirectory) {
  std::u16string path = resourceDirectory;
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  return path + u"Pellam" + u".DLL";
}
