/*
 * Builds the help file's path from the Windows folder and the language code. With no Windows
 * folder, or one of 200 characters or more, only the bare file name is left.
 */
#include "frame/help_file_path.h"

#include <array>

#include "base/files.h"
#include "entry/language_table.h"

namespace {

constexpr UINT kWindowsFolderUnits = 200;

}  // namespace

std::u16string GetHelpFilePath(int languageIndex) {
  std::array<WCHAR, kWindowsFolderUnits> windows{};
  std::u16string path;
  const UINT length = GetWindowsDirectoryW(windows.data(), kWindowsFolderUnits);
  if (length > 0 && length < kWindowsFolderUnits) {
    path = std::u16string(windows.data(), length) + u"\\system32\\spool\\drivers\\x64\\3\\";
  }
  return path + u"jivfyk_" + std::u16string(LanguageCode(languageIndex)) + u".chm";
}
