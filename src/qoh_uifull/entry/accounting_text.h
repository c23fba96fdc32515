#pragma once
// The accounting text that takes the place of the hand-off answer in the job parameter string when the
// printer carries job information in the DEVMODE: "AccountInformation " and one element per stored
// accounting value, " accountKey \"key\" accountValue \"value\"" with key and value quoted for the ticket,
// joined by "\n+ " and ended by "\n".

#include <string>
#include <string_view>

#include "base/wintypes.h"

// The longest element kept in one piece, and the most the whole text may hold before its last line feed.
inline constexpr std::size_t kAccountingElementLimit = 255;
inline constexpr std::size_t kAccountingTextLimit = 9996;

// The text for the values the accounting DLL holds for the printer's user; empty when it holds none.
std::u16string BuildAccountingText(HANDLE printer);

// The same from the tagged values text (one item per value, the key as its tag).
std::u16string AccountingTextFromValues(std::u16string_view values);

// An element split into quoted pieces of at most 254 characters joined by "\"\n+ \"", never inside a
// backslash escape.
std::u16string SplitLongItem(std::u16string_view element);
