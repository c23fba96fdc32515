#pragma once
// The heap parts of a printer description.

#include <string_view>

#include "base/wintypes.h"
#include "settings/printer_description.h"

// Releases the media list, the standard-media list and the acquired media lists (LocalFree), sets their
// pointers to null and AcqMediaCount to 0. Must run before a description is discarded, reset or overwritten.
void FreeDescriptionLists(PrinterDescription& description);

// Releases only the three acquired media lists (and sets AcqMediaCount to 0).
void FreeAcquiredMediaLists(PrinterDescription& description);

// Each acquired key and name text is a block of this many code units, terminated within it.
inline constexpr std::size_t kAcquiredTextUnits = 128;

// Releases the acquired media lists and allocates them anew for count media (count + 1 zeroed entries
// each; AcqMediaCount = count). Answers FALSE, with no lists, for a count of 0 or below or short of memory.
BOOL AllocateAcquiredMediaLists(PrinterDescription& description, std::int32_t count);

// A new acquired text block holding at most kAcquiredTextUnits - 1 code units of the text; null when
// short of memory.
char16_t* NewAcquiredText(std::u16string_view text);
