#pragma once
// Wide texts as DebugTrace's "%s" arguments, which it takes in the ANSI code page.

#include <string>
#include <string_view>

std::string TraceText(std::u16string_view text);
