/*
 * Turns short texts into MD5 hex strings. TextBytes lays the text out as bytes in the chosen mode,
 * a fresh CHashMD5 digests them, and HashToHex spells out the digest. MatchesHash builds on
 * HashText and compares without regard to case.
 */
#include "digest/text_hash.h"

#include <vector>

#include "base/strings.h"

namespace {

std::vector<BYTE> TextBytes(const std::u16string& text, BOOL byteMode) {
  std::vector<BYTE> bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    // For example U+0161 gives 0x61, followed by 0x01 outside byte mode.
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    if (!byteMode) bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return bytes;
}

}  // namespace

BOOL HashText(std::u16string text, std::u16string& hexDigest, BOOL byteMode) {
  // A text that is too long is refused before any bytes are built, and the output is left
  // untouched.
  if (text.size() > kLongestHashedText) return FALSE;
  const std::vector<BYTE> bytes = TextBytes(text, byteMode);
  Md5Digest digest{};
  if (!CHashMD5().Digest(bytes.data(), bytes.size(), digest)) return FALSE;
  HashToHex(digest, hexDigest);
  return TRUE;
}

void HashToHex(const Md5Digest& digest, std::u16string& hexDigest) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string hex;
  hex.reserve(digest.size() * 2);
  for (const BYTE byte : digest) {
    // High nibble first, so byte 0xA0 gives "a0".
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  hexDigest = std::move(hex);
}

BOOL MatchesHash(std::u16string text, std::u16string storedHash, BOOL byteMode) {
  std::u16string hexDigest;
  if (!HashText(std::move(text), hexDigest, byteMode)) return FALSE;
  // Equal lengths first: the comparison below stops at a terminator inside the stored text.
  return storedHash.size() == hexDigest.size() && _wcsicmp(hexDigest.c_str(), storedHash.c_str()) == 0;
}
