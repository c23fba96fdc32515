#pragma once
// Whether the document property sheet stacks its tabs in rows or keeps them in one row that scrolls.

#include <cstdint>
#include <string_view>

#include "base/wintypes.h"

inline constexpr LANGID kRussianLanguage = 0x0419;

// One scrolling row only for the Russian help file (its name holds "ru.chm" after its first character) on a
// system whose language is not Russian, for the models whose Russian tab titles would not fit stacked.
bool SheetTabsStacked(std::u16string_view helpFileName, LANGID systemLanguage, std::int32_t modelCode);
