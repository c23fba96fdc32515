#include "settings/hyperlink.h"

#include <cstdint>
#include <string>

#include "base/strings.h"

namespace {

bool IsUnreserved(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
         c == u'_' || c == u'~';
}

}  // namespace

std::u16string UrlEncodeText(std::u16string_view text) {
  std::string utf8;
  if (!text.empty()) {
    const int length = static_cast<int>(text.size());
    utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr,
                                                             nullptr)));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                        nullptr);
  }
  constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string encoded;
  for (const char byte : utf8) {
    const auto unit = static_cast<std::uint8_t>(byte);
    if (IsUnreserved(unit)) {
      encoded += static_cast<char16_t>(unit);
    } else {
      encoded += u'%';
      encoded += kHex[unit >> 4];
      encoded += kHex[unit & 0xF];
    }
  }
  return encoded;
}
