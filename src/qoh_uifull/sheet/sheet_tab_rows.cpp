/*
 * Lower-cases the help file name by hand (A to Z only) and looks for "ru.chm" after its first
 * character. A single scrolling row results only when that Russian help meets a non-Russian system
 * and one of the listed model codes.
 */
#include "sheet/sheet_tab_rows.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr std::int32_t kSingleRowModels[] = {4, 5, 6, 8, 13, 21, 23, 24, 25};

}  // namespace

bool SheetTabsStacked(std::u16string_view helpFileName, LANGID systemLanguage, std::int32_t modelCode) {
  std::u16string lower(helpFileName);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
  const std::size_t at = lower.find(u"ru.chm");
  const bool russianHelp = at != std::u16string::npos && at > 0;
  const bool singleRowModel =
      std::find(std::begin(kSingleRowModels), std::end(kSingleRowModels), modelCode) != std::end(kSingleRowModels);
  return !(russianHelp && systemLanguage != kRussianLanguage && singleRowModel);
}
