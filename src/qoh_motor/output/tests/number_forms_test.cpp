// Encoded numbers of "PE", decimal digits, fixed-point and float decimals, and the unit conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "output/output_stream.h"
#include "output_device.h"

namespace {

using output_testing::Bytes;
using output_testing::kMax;
using output_testing::kMin;

std::string Signed(std::int32_t value, char letter) {
  char buffer[kNumberBufferSize];
  const int length = EncodeSignedNumber(value, buffer, letter);
  EXPECT_EQ(length, static_cast<int>(std::string(buffer).size())) << "zero terminated at the length";
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string Unsigned(std::uint32_t value, char letter) {
  char buffer[kNumberBufferSize];
  const int length = EncodeUnsignedNumber(value, buffer, letter);
  EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
  return std::string(buffer, static_cast<std::size_t>(length));
}

TEST(EncodedNumbers, SignedValuesCarryTheSignInTheLowBit) {
  struct Case {
    std::int32_t value;
    std::string bytes;
  };
  const Case cases[] = {
      {0, Bytes({191})},
      {1, Bytes({193})},
      {-1, Bytes({194})},
      {31, Bytes({253})},
      {32, Bytes({63, 192})},
      {-32, Bytes({64, 192})},
      {kMax, Bytes({125, 126, 126, 126, 126, 194})},
      {kMin, Bytes({64, 63, 63, 63, 63, 195})},
  };
  for (const Case& c : cases) EXPECT_EQ(Signed(c.value, 'D'), c.bytes) << c.value;
}

TEST(EncodedNumbers, UnsignedValuesRunLeastSignificantDigitFirst) {
  struct Case {
    std::uint32_t value;
    std::string bytes;
  };
  const Case cases[] = {
      {0, Bytes({191})},
      {63, Bytes({254})},
      {64, Bytes({63, 192})},
      {64 * 64 + 5, Bytes({68, 63, 192})},
      {std::numeric_limits<std::uint32_t>::max(), Bytes({126, 126, 126, 126, 126, 194})},
  };
  for (const Case& c : cases) EXPECT_EQ(Unsigned(c.value, 'Z'), c.bytes) << c.value;
}

TEST(EncodedNumbers, AnyLetterButUpperCaseGivesDecimalDigits) {
  EXPECT_EQ(Signed(-5, 'd'), "-5");
  EXPECT_EQ(Signed(kMin, 'd'), "-2147483648");
  EXPECT_EQ(Signed(kMax, '#'), "2147483647");
  EXPECT_EQ(Signed(12, 'a'), "12");
  EXPECT_EQ(Unsigned(4294967295u, 'x'), "4294967295");
  EXPECT_EQ(Unsigned(0, 'd'), "0");
  EXPECT_EQ(Signed(1, 'A'), Bytes({193}));
}

TEST(FixedPoint, EightFractionBitsAsThousandths) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  const Case cases[] = {
      {384, "1.5"},  {-128, "-0.5"}, {256, "1"},      {0, "0"},           {1, "0.004"},
      {-1, "-0.004"}, {64, "0.25"},  {26, "0.102"},   {255, "0.996"},      {-2560, "-10"},
      {kMax, "8388607.996"},         {kMin, "-8388608"}, {kMin + 1, "-8388607.996"},
  };
  for (const Case& c : cases) {
    char buffer[kNumberBufferSize];
    const int length = FormatFixedPoint(c.value, buffer);
    EXPECT_STREQ(buffer, c.text) << c.value;
    EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
  }
}

TEST(FloatDecimal, ThousandthsRoundedAndTrailingZerosDropped) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.35f, "0.35"},     {2.0f, "2"},          {1.9996f, "2"},       {-1.9996f, "-2"},
      {0.0001f, "0.0"},    {-0.0001f, "-0.0"},   {-1.5f, "-1.5"},      {0.125f, "0.125"},
      {0.0f, "0"},         {12.05f, "12.05"},    {3.0005f, "3.0"},
      // The whole 32-bit range, and clamped beyond it.
      {-2147483648.0f, "-2147483648"},           {2147483648.0f, "2147483648"},
      {1e20f, "2147483648"},                     {-1e20f, "-2147483648"},
      {std::numeric_limits<float>::infinity(), "2147483648"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) {
    char buffer[kNumberBufferSize];
    const int length = FormatDecimal(c.value, buffer);
    EXPECT_STREQ(buffer, c.text) << c.value;
    EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
  }
}

TEST(UnitConversions, MillimetresAndPixels) {
  EXPECT_FLOAT_EQ(MmToPixels(25.4f, 600), 600.0f);
  EXPECT_FLOAT_EQ(MmToPixels(0.35f, 300), 0.35f * 300 / 25.4f);
  EXPECT_FLOAT_EQ(PixelsToMm(600.0f, 600), 25.4f);
  EXPECT_FLOAT_EQ(PixelsToMm(1.0f, 254), 0.1f);
  EXPECT_EQ(PixelsToMm(5.0f, 0), 0.0f);
  EXPECT_TRUE(FloatGreater(0.5f, 0.25f));
  EXPECT_FALSE(FloatGreater(0.25f, 0.25f));
  EXPECT_TRUE(FloatEqual(0.25f, 0.25f));
  EXPECT_FALSE(FloatEqual(0.25f, 0.5f));
}

class NumberWriters : public output_testing::OutputDeviceTest {};

TEST_F(NumberWriters, WriteTheFormattedNumberIntoTheJob) {
  EXPECT_EQ(WriteFixedPoint(pdev(), 384), 3);
  EXPECT_EQ(WriteDecimal(pdev(), -0.35f), 5);
  EXPECT_EQ(WriteFixedPoint(pdev(), kMin), 8);
  EXPECT_EQ(Output(), "1.5-0.35-8388608");
}

}  // namespace
