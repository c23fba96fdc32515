#pragma once
// Text conversions the resource compiler needs: UTF-8 source to UTF-16, UTF-16 to Windows-1252 (for narrow
// strings in raw data), and the upper-casing of resource names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rc {

// Decodes one UTF-8 sequence at text[pos] and advances pos; nothing for an invalid sequence.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos);
void append_utf16(std::u16string& out, char32_t code_point);
std::u16string utf16_from_ascii(std::string_view text);
std::string utf8_from_utf16(std::u16string_view text);
// Nothing when a character has no Windows-1252 byte.
std::optional<std::string> cp1252_from_utf16(std::u16string_view text);
// Names are stored upper-case (ASCII and Latin-1 letters), as resource names compare without case.
std::u16string upper_case(std::u16string_view text);

}  // namespace rc
