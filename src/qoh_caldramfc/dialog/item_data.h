#pragma once
// The data of a field's tree item: the field id alone, or the id, "##" and the stored value, as a wide,
// zero-terminated text in a fixed block of local memory that the item owns. A field id never holds "##".

#include <string>
#include <string_view>

#include "base/memory.h"
#include "base/wintypes.h"

// The data text of a field: the id alone when the value is empty.
std::u16string ItemDataText(std::u16string_view fieldId, std::u16string_view value);

// Splits at the first "##": the id before it, the value after it; without one the whole text is the id.
void SplitItemData(std::u16string_view data, std::u16string& fieldId, std::u16string& value);

// A new block holding the text (sized for it and four more characters, zeroed past it); null when no
// memory can be had.
HLOCAL NewItemDataBlock(std::u16string_view text);

// The text of a block; empty for none.
std::u16string ItemDataOf(DWORD_PTR block);

// Frees a block that is a live local memory block (valid flags, size not 0); anything else stays.
void FreeItemDataBlock(HLOCAL block);
