#pragma once
// The one decoder of saved definition text (the accounting field definition as the XML parser saved it):
// a byte-order mark decides between UTF-8 and UTF-16LE; without one, text that is valid UTF-8 is UTF-8 and
// anything else is the ANSI code page (Windows-1252). The whole text goes through one decoder, so no
// character is split.

#include <string>
#include <string_view>

std::u16string DecodeDefinitionText(std::string_view bytes);
