#include "entry/help_paths.h"

#include <algorithm>
#include <string>

#include "base/memory.h"
#include "entry/driver_info3.h"
#include "entry/language_table.h"
#include "entry/user_language.h"
#include "settings/debug_trace.h"
#include "ui/afxwin.h"

namespace {

// Folder and stem of a help file: the file name cut before its first "_", else before its extension.
std::u16string FolderAndStem(std::u16string_view path) {
  const std::size_t slash = path.rfind(u'\\');
  const std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
  const std::u16string_view name = path.substr(nameStart);
  std::size_t cut = name.find(u'_');
  if (cut == std::u16string_view::npos) cut = name.rfind(u'.');
  return std::u16string(path.substr(0, nameStart + std::min(cut, name.size())));
}

}  // namespace

std::u16string HelpFileForLanguage(std::u16string_view driverHelpFile, int languageIndex) {
  return FolderAndStem(driverHelpFile) + u"_" + std::u16string(LanguageCode(languageIndex)) + u".chm";
}

void GetHelpFileName(HANDLE printer, CString& helpFile, int languageIndex) {
  DRIVER_INFO_3W* info = GetPrinterDriverInfo3(printer);
  if (info == nullptr) return;
  if (info->pHelpFile != nullptr && info->pHelpFile[0] != u'\0') {
    helpFile = CString(HelpFileForLanguage(info->pHelpFile, languageIndex));
  }
  LocalFree(info);
}

void GetPrinterHelpPath(HANDLE printer, WCHAR helpFile[kHelpPathCapacity], int languageIndex) {
  if (helpFile == nullptr) return;
  helpFile[0] = u'\0';
  CString path;
  GetHelpFileName(printer, path, languageIndex);
  if (path.IsEmpty()) return;
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(path.GetLength()), kHelpPathCapacity - 1);
  std::copy_n(path.GetString(), length, helpFile);
  helpFile[length] = u'\0';
}

DLLEXPORT void GetHelpPath(HANDLE printer, WCHAR helpFile[kHelpPathCapacity]) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->GetHelpPath call");
  GetPrinterHelpPath(printer, helpFile, UserLanguageIndex(printer));
}
