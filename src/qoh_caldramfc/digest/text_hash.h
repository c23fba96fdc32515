#pragma once
// Hashes of short typed texts (passwords and codes of the accounting fields) as 32 hexadecimal MD5 digits.

#include <string>

#include "base/wintypes.h"
#include "digest/hash_md5.h"

// The longest text that is hashed; a longer one never has a hash.
inline constexpr std::size_t kLongestHashedText = 20;

// 1 with the lower-case hexadecimal MD5 of the text; 0 for a text longer than kLongestHashedText (the
// output is then untouched). With byteMode non-zero the digest covers one byte per character, the
// character's low eight bits; otherwise the characters' UTF-16 code units, low byte first.
BOOL HashText(std::u16string text, std::u16string& hexDigest, BOOL byteMode);

// The 16 digest bytes as 32 lower-case hexadecimal digits, in byte order.
void HashToHex(const Md5Digest& digest, std::u16string& hexDigest);

// 1 when the text has a hash and it equals the stored one, letter case aside; a text without a hash
// (too long) matches nothing, not even an empty stored hash.
BOOL MatchesHash(std::u16string text, std::u16string storedHash, BOOL byteMode);
