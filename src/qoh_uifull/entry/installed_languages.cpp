#include "entry/installed_languages.h"

#include "base/memory.h"
#include "base/strings.h"
#include "entry/driver_info3.h"
#include "entry/language_table.h"

namespace {

constexpr std::u16string_view kLanguageDllStem = u"jivfykl";
constexpr std::size_t kCodeLength = 2;

// The bits of the languages whose DLL the list of dependent files (texts ended by an empty one) names.
std::uint32_t InstalledLanguageMask(const WCHAR* dependentFiles) {
  std::uint32_t installed = 0;
  for (const WCHAR* entry = dependentFiles; entry != nullptr && *entry != u'\0';) {
    std::u16string name(entry);
    entry += name.size() + 1;
    CharLowerW(name.data());
    const std::size_t at = name.find(kLanguageDllStem);
    if (at != std::u16string::npos && at > 0) {
      AddLanguageBit(CString(std::u16string_view(name).substr(at + kLanguageDllStem.size(), kCodeLength)), &installed);
    }
  }
  return installed;
}

}  // namespace

void AddLanguageBit(const CString& code, std::uint32_t* mask) {
  if (mask == nullptr) return;
  const std::u16string_view text = code.str();
  for (const LanguageRow& row : LanguageTable) {
    if (text.starts_with(row.code)) {
      *mask |= row.bit;
      return;
    }
  }
}

void GetInstalledLanguages(HANDLE printer, int* languageIndex, std::uint32_t* languageMask, int defaultIndex) {
  if (languageIndex == nullptr || languageMask == nullptr) return;
  DRIVER_INFO_3W* info = GetPrinterDriverInfo3(printer);
  if (info == nullptr) return;
  *languageMask &= InstalledLanguageMask(info->pDependentFiles);
  LocalFree(info);
  if (*languageMask == 0 || !IsLanguageIndex(*languageIndex)) *languageIndex = defaultIndex;
}
