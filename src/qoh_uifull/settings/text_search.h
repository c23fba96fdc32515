#pragma once
// Substring search over UTF-16 text, for lookups in large tagged texts.

#include <cstddef>
#include <string_view>

// The first position at or after `from` where `needle` occurs in `text`; npos when it does not.
// Same answers as std::u16string_view::find.
std::size_t FindText(std::u16string_view text, std::u16string_view needle, std::size_t from = 0);
