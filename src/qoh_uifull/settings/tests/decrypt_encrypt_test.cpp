#include "settings/decrypt_encrypt.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

#include "base/files.h"
#include "base/winerror.h"
#include "settings/scramble_table.h"
#include "testing/machine_root_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<BYTE> Pattern(std::size_t size) {
  std::vector<BYTE> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 7 + 3);
  return bytes;
}

TEST(ScrambleTableTest, IsOurFixedTableWithoutZeroBytes) {
  // The table is part of the file format: these bytes must never change.
  const std::array<BYTE, 8> head{0xA6, 0x3F, 0x09, 0xF9, 0xCA, 0x51, 0x7C, 0xF4};
  const std::array<BYTE, 8> tail{0x4B, 0x42, 0x39, 0x7A, 0x7F, 0x4E, 0xA7, 0x18};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), kScrambleTable.begin()));
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), kScrambleTable.end() - 8));
  EXPECT_EQ(std::accumulate(kScrambleTable.begin(), kScrambleTable.end(), 0u), 125988u);
  EXPECT_EQ(std::count(kScrambleTable.begin(), kScrambleTable.end(), 0), 0);
}

TEST(DecryptEncryptTest, ScramblesAKnownTextToKnownBytes) {
  std::array<BYTE, 7> text{'<', 'D', 'r', 'V', 'e', 'r', '>'};
  CDecryptEncrypt().TransformBuffer(text.data(), static_cast<DWORD>(text.size()));
  const std::array<BYTE, 7> expected{0x9A, 0x7B, 0x7B, 0xAF, 0xAF, 0x23, 0x42};
  EXPECT_EQ(text, expected);
}

TEST(DecryptEncryptTest, TransformTwiceGivesTheBytesBackAtEverySize) {
  for (const std::size_t size : {0u, 1u, 999u, 1000u, 1001u, 2500u}) {
    const std::vector<BYTE> clear = Pattern(size);
    std::vector<BYTE> bytes = clear;
    CDecryptEncrypt scrambler;
    scrambler.TransformBuffer(bytes.data(), static_cast<DWORD>(size));
    if (size > 0) {
      EXPECT_NE(bytes, clear) << size;
    }
    scrambler.TransformBuffer(bytes.data(), static_cast<DWORD>(size));
    EXPECT_EQ(bytes, clear) << size;
  }
}

TEST(DecryptEncryptTest, TableIndexRestartsInEveryBlock) {
  std::vector<BYTE> zeros(1001, 0);
  CDecryptEncrypt().TransformBuffer(zeros.data(), 1001);
  EXPECT_EQ(zeros[0], kScrambleTable[0]);
  EXPECT_EQ(zeros[999], kScrambleTable[999]);
  EXPECT_EQ(zeros[1000], kScrambleTable[0]);
}

TEST(DecryptEncryptTest, XorBlockNeverReachesPastOneBlock) {
  std::vector<BYTE> zeros(1200, 0);
  CDecryptEncrypt().XorBlock(zeros.data(), 1200);
  EXPECT_EQ(zeros[999], kScrambleTable[999]);
  EXPECT_EQ(zeros[1000], 0);
}

class ScrambledFileTest : public winplat::testing::MachineRootTest {
 protected:
  const std::u16string name_ = u"C:\\data\\profile.bin";
  void SetUp() override { fs::create_directories(root() / "c" / "data"); }
  fs::path HostFile() const { return root() / "c" / "data" / "profile.bin"; }
};

TEST_F(ScrambledFileTest, FileRoundTripsAndIsScrambledOnDisk) {
  for (const std::size_t size : {1u, 1000u, 1001u, 3333u}) {
    const std::vector<BYTE> clear = Pattern(size);
    CDecryptEncrypt scrambler;
    ASSERT_TRUE(scrambler.WriteScrambledFile(name_.c_str(), clear.data(), static_cast<DWORD>(size)));
    std::ifstream disk(HostFile(), std::ios::binary);
    std::vector<BYTE> onDisk((std::istreambuf_iterator<char>(disk)), std::istreambuf_iterator<char>());
    std::vector<BYTE> expected = clear;
    ScrambleBlocks(expected.data(), size);
    EXPECT_EQ(onDisk, expected) << size;

    std::vector<BYTE> back(size);
    DWORD read = 0;
    ASSERT_TRUE(scrambler.ReadScrambledFile(name_.c_str(), back.data(), static_cast<DWORD>(size), read));
    EXPECT_EQ(read, size);
    EXPECT_EQ(back, clear) << size;
  }
}

TEST_F(ScrambledFileTest, ReadRefusesAFileLargerThanTheBuffer) {
  const std::vector<BYTE> clear = Pattern(1500);
  CDecryptEncrypt scrambler;
  ASSERT_TRUE(scrambler.WriteScrambledFile(name_.c_str(), clear.data(), 1500));
  std::vector<BYTE> buffer(1499 + 16, 0xEE);
  DWORD read = 7;
  EXPECT_FALSE(scrambler.ReadScrambledFile(name_.c_str(), buffer.data(), 1499, read));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xEE), static_cast<long>(buffer.size()));
  // The refused read closed the file: it can be replaced at once.
  EXPECT_TRUE(scrambler.WriteScrambledFile(name_.c_str(), clear.data(), 10));
}

TEST_F(ScrambledFileTest, ReadOfAMissingFileFails) {
  std::array<BYTE, 4> buffer{};
  DWORD read = 0;
  EXPECT_FALSE(CDecryptEncrypt().ReadScrambledFile(u"C:\\data\\none.bin", buffer.data(), 4, read));
}

TEST_F(ScrambledFileTest, ReadOnlyFileIsClearedAndRewritten) {
  const std::vector<BYTE> first = Pattern(20);
  CDecryptEncrypt scrambler;
  ASSERT_TRUE(scrambler.WriteScrambledFile(name_.c_str(), first.data(), 20));
  ASSERT_TRUE(SetFileAttributesW(name_.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::vector<BYTE> second(5, 0x41);
  EXPECT_TRUE(scrambler.WriteScrambledFile(name_.c_str(), second.data(), 5));
  std::array<BYTE, 5> back{};
  DWORD read = 0;
  ASSERT_TRUE(scrambler.ReadScrambledFile(name_.c_str(), back.data(), 5, read));
  EXPECT_TRUE(std::equal(back.begin(), back.end(), second.begin()));
}

}  // namespace
