#pragma once
// Document texts as the parser takes them.

#include <optional>
#include <string>
#include <string_view>

namespace winplat::xml {

// A file's bytes in the encoding its byte order mark or declaration names: UTF-8 (also without either),
// UTF-16 with a byte order mark, ISO-8859-1, Windows-1252 or US-ASCII. Nothing for any other encoding, a
// declaration that contradicts the mark, or bytes that the encoding does not allow.
std::optional<std::string> file_text_as_utf8(std::string_view bytes);
// A document given as UTF-16 text, in UTF-8 and without its leading byte order mark; nothing for broken
// surrogate pairs.
std::optional<std::string> utf16_document_as_utf8(std::u16string_view text);

}  // namespace winplat::xml
