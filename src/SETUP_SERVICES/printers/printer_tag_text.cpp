#include "printers/printer_tag_text.h"

#include <array>

namespace {

// The language bit of each setup language index, 1 to 20.
constexpr std::array<std::uint32_t, 20> kLanguageBits = {
    0x2000,   0x80, 0x8,   0x1,    0x200, 0x2,     0x800, 0x4000, 0x20,   0x20000,
    0x100000, 0x10, 0x400, 0x1000, 0x40,  0x80000, 0x100, 0x4,    0x8000, 0x10000,
};

std::uint32_t LanguageBit(std::int32_t index) {
  return index >= 1 && index <= static_cast<std::int32_t>(kLanguageBits.size()) ? kLanguageBits[index - 1] : 0;
}

// "%#lx": lower-case hexadecimal digits, with "0x" before a value that is not 0.
std::u16string AlternateHex(std::uint32_t value) {
  if (value == 0) return u"0";
  std::u16string digits;
  for (; value; value >>= 4) digits.insert(digits.begin(), u"0123456789abcdef"[value & 0xF]);
  return u"0x" + digits;
}

}  // namespace

std::u16string BuildDriverTagText(const WCHAR* host, std::int32_t languageIndex) {
  std::u16string text =
      u"<JIVFYK_LANGUAGE>LANGUAGE=" + AlternateHex(LanguageBit(languageIndex)) + u"</JIVFYK_LANGUAGE>";
  if (host && *host) text += u"<JIVFYK_HOSTNAME>HOSTNAME=" + std::u16string(host) + u"</JIVFYK_HOSTNAME>";
  return text;
}
