#pragma once
// The Windows command-line rules, in one place: how CreateProcessW, CommandLineToArgvW and the program's own
// command line split and quote.

#include <string>
#include <string_view>
#include <vector>

#include "base/winapi.h"

namespace winplat::command_line {

// Splits a command line. The program name (first) runs to the closing quote when it starts with one, else to
// the first blank, and takes backslashes as they stand. In the arguments that follow, blanks (space, tab)
// separate outside quotes; 2n backslashes before a quote give n backslashes and the quote opens or closes a
// quoted part, 2n+1 give n and a literal quote; other backslashes stand as they are; inside a quoted part a
// doubled quote gives a literal quote and ends the part. An empty line gives nothing; a line starting with a
// blank gives an empty program name.
WINPLAT_VISIBLE std::vector<std::u16string> split(std::u16string_view line);

// The program name as split() reads it.
WINPLAT_VISIBLE std::u16string program_name(std::u16string_view line);

// Quotes an argument so that split() gives it back unchanged.
WINPLAT_VISIBLE std::u16string quote_argument(std::u16string_view argument);

// Puts a program name and arguments together into one command line.
WINPLAT_VISIBLE std::u16string join(std::u16string_view program, const std::vector<std::u16string>& arguments);

}  // namespace winplat::command_line
