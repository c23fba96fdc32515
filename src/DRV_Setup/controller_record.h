#pragma once
// The texts of a controller record: zero-filled heap blocks of a fixed size, cut to fit.

#include <string_view>

#include "tervo.h"

// A new block holding `text`, cut to kControllerTextChars characters; null when no memory is left.
WCHAR* NewControllerText(std::u16string_view text);

// Frees the record's texts and leaves them missing.
void FreeControllerTexts(ControllerRecord& record);
