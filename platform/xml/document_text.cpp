// Decoding document files and texts into UTF-8, the parser's encoding. The declared encoding is read from the declaration's bytes,
// which every supported encoding without a byte order mark writes in ASCII.

#include "xml/document_text.h"

#include <algorithm>
#include <array>

#include "base/winplat.h"

namespace winplat::xml {
namespace {

enum class Encoding { utf8, utf16_le, utf16_be, latin1, windows1252, ascii };

constexpr char16_t kByteOrderMark = 0xFEFF;

bool starts_with(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
  });
}

// The value of encoding="..." in a leading <?xml ...?>; empty when there is none.
std::string_view declared_encoding(std::string_view bytes) {
  // "<?xml-stylesheet" and the like are processing instructions, not the declaration.
  constexpr std::string_view kBlanks = " \t\r\n";
  if (!starts_with(bytes, "<?xml") || bytes.size() < 6 || kBlanks.find(bytes[5]) == std::string_view::npos) return {};
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const std::size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return {};
  std::size_t pos = declaration.find_first_not_of(kBlanks, name + 8);
  if (pos == std::string_view::npos || declaration[pos] != '=') return {};
  pos = declaration.find_first_not_of(kBlanks, pos + 1);
  if (pos == std::string_view::npos || (declaration[pos] != '"' && declaration[pos] != '\'')) return {};
  const std::size_t end = declaration.find(declaration[pos], pos + 1);
  if (end == std::string_view::npos) return {};
  return declaration.substr(pos + 1, end - pos - 1);
}

std::optional<Encoding> named_encoding(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, Encoding>, 5> kNames = {{
      {"UTF-8", Encoding::utf8},
      {"UTF-16", Encoding::utf16_le},  // only with a byte order mark, which then decides the byte order
      {"ISO-8859-1", Encoding::latin1},
      {"Windows-1252", Encoding::windows1252},
      {"US-ASCII", Encoding::ascii},
  }};
  for (const auto& [known, encoding] : kNames) {
    if (equal_ignoring_ascii_case(name, known)) return encoding;
  }
  return std::nullopt;
}

std::optional<std::string> utf16_as_utf8(std::string_view bytes, bool big_endian) {
  if (bytes.size() % 2) return std::nullopt;
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  }
  return to_utf8_strict(text);
}

std::string latin1_as_utf8(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  std::transform(bytes.begin(), bytes.end(), text.begin(), [](char c) { return static_cast<unsigned char>(c); });
  return to_utf8(text);
}

std::optional<std::string> decode(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::utf8:
      if (!from_utf8_strict(bytes)) return std::nullopt;
      return std::string(bytes);
    case Encoding::utf16_le:
    case Encoding::utf16_be:
      return utf16_as_utf8(bytes, encoding == Encoding::utf16_be);
    case Encoding::latin1:
      return latin1_as_utf8(bytes);
    case Encoding::windows1252:
      return to_utf8(from_cp1252(bytes));
    case Encoding::ascii:
      if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
        return std::nullopt;
      return std::string(bytes);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> file_text_as_utf8(std::string_view bytes) {
  if (starts_with(bytes, "\xEF\xBB\xBF")) {
    const std::string_view text = bytes.substr(3);
    const std::string_view name = declared_encoding(text);
    if (!name.empty() && named_encoding(name) != Encoding::utf8) return std::nullopt;
    return decode(text, Encoding::utf8);
  }
  if (starts_with(bytes, "\xFF\xFE") || starts_with(bytes, "\xFE\xFF")) {
    const bool big_endian = bytes[0] == '\xFE';
    auto text = utf16_as_utf8(bytes.substr(2), big_endian);
    // The declaration, read again from the decoded text, may only confirm the mark.
    if (text && !declared_encoding(*text).empty() && named_encoding(declared_encoding(*text)) != Encoding::utf16_le)
      return std::nullopt;
    return text;
  }
  const std::string_view name = declared_encoding(bytes);
  if (name.empty()) return decode(bytes, Encoding::utf8);
  const auto encoding = named_encoding(name);
  // UTF-16 without its mark cannot even have been read this far as ASCII.
  if (!encoding || *encoding == Encoding::utf16_le) return std::nullopt;
  return decode(bytes, *encoding);
}

std::optional<std::string> utf16_document_as_utf8(std::u16string_view text) {
  if (!text.empty() && text.front() == kByteOrderMark) text.remove_prefix(1);
  return to_utf8_strict(text);
}

}  // namespace winplat::xml
