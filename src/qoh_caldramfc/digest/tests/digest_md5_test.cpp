/*
 * Tests CHashMD5 against the seven messages of the RFC test suite, against md5sum on random blocks
 * of awkward lengths, and with a null block, where only length zero yields a digest. Each test
 * reuses one object for all of its digests, so any state left over between calls would show up as
 * a wrong result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "digest/hash_md5.h"
#include "digest/tests/digest_md5sum.h"
#include "testing/machine_root_fixture.h"

namespace {

class DigestMd5Test : public winplat::testing::MachineRootTest {};

// Two lower-case hex digits per byte, in byte order, which is the form md5sum prints; for example
// byte 0x0a becomes "0a".
std::string Hex(const Md5Digest& digest) {
  std::string hex;
  for (const BYTE byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

std::string DigestOf(CHashMD5& md5, const std::string& bytes) {
  Md5Digest digest{};
  EXPECT_EQ(md5.Digest(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), digest), TRUE);
  return Hex(digest);
}

TEST_F(DigestMd5Test, OneContextGivesTheWholeTestSuiteOfTheRfc) {
  struct Case {
    std::string message;
    std::string digest;
  };
  const Case suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // One context for all, twice over: nothing of one block may linger into the next.
  CHashMD5 md5;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : suite) EXPECT_EQ(DigestOf(md5, c.message), c.digest) << '"' << c.message << '"';
  }
}

TEST_F(DigestMd5Test, RandomBlocksAgreeWithMd5sum) {
  // Lengths around the 64-byte block and the 56-byte padding limit, and large blocks.
  const std::size_t lengths[] = {0, 1, 2, 40, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4095, 65537, 1 << 20};
  // The fixed seed makes the blocks the same on every run.
  std::mt19937 random(1321);
  std::vector<digest_test::Block> blocks;
  for (const std::size_t length : lengths) {
    digest_test::Block block(length);
    // Each byte is the low eight bits of the next generator output.
    for (auto& byte : block) byte = static_cast<std::uint8_t>(random());
    blocks.push_back(std::move(block));
  }
  const std::vector<std::string> expected = digest_test::Md5sumOf(root(), blocks);
  // An empty result means md5sum did not run cleanly, and this check stops the test there.
  ASSERT_EQ(expected.size(), blocks.size());
  CHashMD5 md5;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    Md5Digest digest{};
    ASSERT_EQ(md5.Digest(blocks[i].data(), blocks[i].size(), digest), TRUE);
    EXPECT_EQ(Hex(digest), expected[i]) << blocks[i].size() << " bytes";
  }
}

TEST_F(DigestMd5Test, MissingBlockDigestsOnlyWhenEmpty) {
  CHashMD5 md5;
  Md5Digest digest{};
  // A null block with length zero digests as the empty message.
  ASSERT_EQ(md5.Digest(nullptr, 0, digest), TRUE);
  EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
  Md5Digest before{};
  before.fill(0x5A);
  Md5Digest after = before;
  // With a non-zero length the null block is refused, and the output keeps its earlier bytes of
  // 0x5A.
  EXPECT_EQ(md5.Digest(nullptr, 1, after), FALSE);
  EXPECT_EQ(after, before);
}

}  // namespace
