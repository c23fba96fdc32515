/*
 * Tests text hashing: the hex form of a digest, agreement of both byte modes with md5sum over the
 * same bytes, the 20-character limit, and case-blind matching of stored hashes. BytesOf builds the
 * bytes that HashText is documented to digest, and md5sum digests them as files. A difference in
 * byte order or in mode therefore shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "digest/tests/digest_md5sum.h"
#include "digest/text_hash.h"
#include "testing/machine_root_fixture.h"

namespace {

class DigestTextHashTest : public winplat::testing::MachineRootTest {};

// The bytes an independent hasher gets for the text: one per character (its low eight bits) in byte mode,
// else each UTF-16 unit low byte first.
digest_test::Block BytesOf(const std::u16string& text, bool byteMode) {
  digest_test::Block bytes;
  for (const char16_t unit : text) {
    // For example U+2061 gives 0x61 and, outside byte mode, then 0x20.
    bytes.push_back(static_cast<std::uint8_t>(unit % 256));
    if (!byteMode) bytes.push_back(static_cast<std::uint8_t>(unit / 256));
  }
  return bytes;
}

std::u16string Hashed(const std::u16string& text, BOOL byteMode) {
  std::u16string hex;
  EXPECT_EQ(HashText(text, hex, byteMode), TRUE);
  return hex;
}

TEST_F(DigestTextHashTest, HexDigitsAreLowerCasePairsInByteOrder) {
  Md5Digest digest{};
  // Byte i is i*17, which in hex repeats one digit (3 gives 0x33); bytes 0, 1, 2 and 15 are then
  // set by hand.
  for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<BYTE>(i * 17);
  digest[0] = 0x00;
  digest[1] = 0x0F;
  digest[2] = 0xA0;
  digest[15] = 0xFF;
  // The earlier content must be replaced, not appended to.
  std::u16string hex = u"left over";
  HashToHex(digest, hex);
  EXPECT_EQ(hex, u"000fa033445566778899aabbccddeeff");
}

TEST_F(DigestTextHashTest, BothModesAgreeWithMd5sumOfTheSameBytes) {
  // Texts of every length up to the limit, with characters of the whole UTF-16 range (above 255 too).
  std::mt19937 random(20);
  // The empty text and "abc" are added to the random texts; "abc" is checked again against the RFC
  // digest at the end.
  std::vector<std::u16string> texts{u"abc", u""};
  for (std::size_t length = 1; length <= kLongestHashedText; ++length) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(random() % 0x10000));
    texts.push_back(text);
  }
  for (const bool byteMode : {true, false}) {
    std::vector<digest_test::Block> blocks;
    for (const auto& text : texts) blocks.push_back(BytesOf(text, byteMode));
    const std::vector<std::string> expected = digest_test::Md5sumOf(root(), blocks);
    ASSERT_EQ(expected.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(Hashed(texts[i], byteMode ? TRUE : FALSE), digest_test::Wide(expected[i]))
          << "byte mode " << byteMode << ", text " << i;
    }
  }
  EXPECT_EQ(Hashed(u"abc", TRUE), u"900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(DigestTextHashTest, ByteModeTakesTheLowEightBitsOfACharacter) {
  // U+0161 and U+2061 both end in 0x61, the letter a; any non-zero mode is byte mode.
  EXPECT_EQ(Hashed(u"\u0161\u2061", TRUE), Hashed(u"aa", TRUE));
  EXPECT_EQ(Hashed(u"\u0161\u2061", -1), Hashed(u"aa", TRUE));
  // Outside byte mode the high bytes 0x01 and 0x20 enter the digest, so the two texts differ.
  EXPECT_NE(Hashed(u"\u0161\u2061", FALSE), Hashed(u"aa", FALSE));
}

TEST_F(DigestTextHashTest, TwentyCharactersHashAndTwentyOneLeaveTheOutputAlone) {
  const std::u16string twenty(kLongestHashedText, u'x');
  for (const BOOL byteMode : {TRUE, FALSE}) {
    std::u16string hex = u"untouched";
    EXPECT_EQ(HashText(twenty, hex, byteMode), TRUE);
    EXPECT_EQ(hex.size(), 32u);
    hex = u"untouched";
    // 21 characters exceed kLongestHashedText, so the call fails and the output keeps its text.
    EXPECT_EQ(HashText(twenty + u'x', hex, byteMode), FALSE);
    EXPECT_EQ(hex, u"untouched");
  }
}

TEST_F(DigestTextHashTest, StoredHashMatchesWithoutRegardToCaseAndNothingElse) {
  const std::u16string code = u"Pa55word";
  const std::u16string lower = Hashed(code, TRUE);
  std::u16string upper = lower;
  // Only the hex letters a to f change; the digits stay as they are.
  for (auto& c : upper) c = (c >= u'a' && c <= u'f') ? static_cast<char16_t>(c - u'a' + u'A') : c;
  std::u16string mixed = lower;
  for (std::size_t i = 0; i < mixed.size(); i += 2) mixed[i] = upper[i];
  std::u16string oneDigitOff = lower;
  oneDigitOff[31] = oneDigitOff[31] == u'0' ? u'1' : u'0';
  struct Case {
    std::u16string stored;
    BOOL matches;
  };
  const Case cases[] = {
      {lower, TRUE},
      {upper, TRUE},
      {mixed, TRUE},
      {oneDigitOff, FALSE},
      {lower.substr(0, 31), FALSE},
      {lower + u'0', FALSE},
      {lower + std::u16string(1, u'\0') + u"tail", FALSE},
      {u"", FALSE},
      {Hashed(code, FALSE), FALSE},
  };
  // A hash made in the other mode fails in byte mode. The NUL and tail make the stored text
  // longer, so the length check rejects it before the comparison could stop at the NUL.
  for (const Case& c : cases) EXPECT_EQ(MatchesHash(code, c.stored, TRUE), c.matches) << c.stored.size();
  EXPECT_EQ(MatchesHash(code, Hashed(code, FALSE), FALSE), TRUE);
}

TEST_F(DigestTextHashTest, ATextTooLongToHashNeverMatches) {
  const std::u16string tooLong(kLongestHashedText + 1, u'k');
  for (const BOOL byteMode : {TRUE, FALSE}) {
    EXPECT_EQ(MatchesHash(tooLong, u"", byteMode), FALSE);
    // Even the hash of its first 20 characters does not match, because the text is refused before
    // any comparison.
    EXPECT_EQ(MatchesHash(tooLong, Hashed(tooLong.substr(0, kLongestHashedText), byteMode), byteMode), FALSE);
  }
}

}  // namespace
