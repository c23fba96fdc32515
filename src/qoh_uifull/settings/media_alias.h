#pragma once
// Display names of the media the printer reported.

#include <string>
#include <string_view>

#include "settings/printer_description.h"

// The display name of the first acquired medium whose key equals the text exactly (case-sensitive);
// empty without a description, without a match or when the matching name is missing.
std::u16string FindMediaAlias(const PrinterDescription* description, std::u16string_view text);
