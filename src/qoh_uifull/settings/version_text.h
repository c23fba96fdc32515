#pragma once
// Comparisons of controller version texts ("11.6.2.0").

#include <string_view>

#include "base/wintypes.h"

// 1 when the first version is lower than or equal to the second, compared number by number (numbers
// missing from the second count as 0); always 1 for printers whose model code is 18, 26, 28, 29 or 30.
// A second text that continues with anything but a digit, "." or its end gives 0.
BOOL IsVersionAtLeast(std::u16string_view minimum, std::u16string_view version, HANDLE printer);

// The negation of IsVersionAtLeast with the same arguments: one comparison serves both.
BOOL IsVersionTextBelow(std::u16string_view first, std::u16string_view second, HANDLE printer);

// 1 when the text's major.minor is below the given major and minor: a given major above the text's
// gives 1, below it 0; on equal majors the text's minor must be below the given minor. 0 for an empty
// text or one without "." after its first character.
BOOL IsVersionBelow(std::u16string_view version, std::int32_t major, std::int32_t minor);
