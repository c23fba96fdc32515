/*
 * Turns the raw bytes of a saved definition into UTF-16 text. A leading byte-order mark picks the
 * decoding; without one, strict UTF-8 is tried first and the ANSI code page is the fallback.
 */
#include "store/definition_text.h"

#include <climits>

#include "base/strings.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// 0 characters for text that the code page does not take (with MB_ERR_INVALID_CHARS) or that is too long.
int DecodedLength(UINT codePage, DWORD flags, std::string_view bytes) {
  // MultiByteToWideChar takes an int length, so longer input is refused; empty input also gives 0.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return 0;
  return MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
}

std::u16string Decoded(UINT codePage, DWORD flags, std::string_view bytes, int length) {
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  // A length of 0 leaves an empty string without calling the converter.
  if (length > 0) {
    MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
  }
  return text;
}

std::u16string FromCodePage(UINT codePage, std::string_view bytes) {
  return Decoded(codePage, 0, bytes, DecodedLength(codePage, 0, bytes));
}

std::u16string FromUtf16Le(std::string_view bytes) {
  // An odd trailing byte is dropped. Each pair is low byte first, so bytes 0x41 0x00 give u'A'.
  std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return text;
}

}  // namespace

std::u16string DecodeDefinitionText(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return FromCodePage(CP_UTF8, bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LeMark)) return FromUtf16Le(bytes.substr(kUtf16LeMark.size()));
  // With the strict flag, invalid UTF-8 gives length 0, which sends the bytes to the ANSI code
  // page instead.
  const int utf8Length = DecodedLength(CP_UTF8, MB_ERR_INVALID_CHARS, bytes);
  if (utf8Length > 0) return Decoded(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, utf8Length);
  return FromCodePage(CP_ACP, bytes);
}
