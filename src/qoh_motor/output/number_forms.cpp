// Number forms of the print data: the encoded numbers of "PE" (base 64, least significant digit first, the
// low bit of a signed value carrying its sign), plain decimals, and the short decimals of fixed-point and
// float values that pen widths and scales use.

#include <cmath>
#include <cstdint>

#include "output/output_stream.h"

namespace {

// Digits of an encoded number: 63..126 while more follow, 191..254 for the last one. 64 bits so that the
// signed form of the most negative 32-bit value (2^32 + 1) is encoded whole.
int EncodeBase64(std::uint64_t value, char* buffer) {
  int length = 0;
  while (value > 63) {
    buffer[length++] = static_cast<char>(value % 64 + 63);
    value /= 64;
  }
  buffer[length++] = static_cast<char>(value + 191);
  buffer[length] = '\0';
  return length;
}

int WriteUnsignedDecimal(std::uint64_t value, char* buffer) {
  char reversed[24];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < count; ++i) buffer[i] = reversed[count - 1 - i];
  buffer[count] = '\0';
  return count;
}

// A sign and a magnitude, so that the most negative value needs no negation of a signed number.
int WriteSignedDecimal(bool negative, std::uint64_t magnitude, char* buffer) {
  int length = 0;
  if (negative) buffer[length++] = '-';
  return length + WriteUnsignedDecimal(magnitude, buffer + length);
}

// Thousandths 0..999 after a point: digits most significant first, stopping once the rest are all 0; at
// least one digit.
int WriteThousandths(std::uint32_t thousandths, char* buffer) {
  int length = 0;
  buffer[length++] = '.';
  std::uint32_t rest = thousandths;
  for (std::uint32_t unit = 100; unit > 0; unit /= 10) {
    buffer[length++] = static_cast<char>('0' + rest / unit);
    rest %= unit;
    if (rest == 0) break;
  }
  buffer[length] = '\0';
  return length;
}

std::uint64_t Magnitude(std::int32_t value) {
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                   : static_cast<std::uint64_t>(value);
}

}  // namespace

int EncodeUnsignedNumber(std::uint32_t value, char* buffer, char letter) {
  if (letter >= 'A' && letter <= 'Z') return EncodeBase64(value, buffer);
  return WriteUnsignedDecimal(value, buffer);
}

int EncodeSignedNumber(std::int32_t value, char* buffer, char letter) {
  if (letter >= 'A' && letter <= 'Z') {
    const std::uint64_t magnitude = Magnitude(value);
    return EncodeBase64(value < 0 ? 2 * magnitude + 1 : 2 * magnitude, buffer);
  }
  return WriteSignedDecimal(value < 0, Magnitude(value), buffer);
}

int FormatFixedPoint(std::int32_t value, char* buffer) {
  const std::uint64_t magnitude = Magnitude(value);
  int length = WriteSignedDecimal(value < 0, magnitude >> 8, buffer);
  const std::uint64_t fraction = magnitude & 0xFF;
  if (fraction != 0) {
    const auto thousandths = static_cast<std::uint32_t>((((fraction * 100000) >> 8) + 50) / 100);
    length += WriteThousandths(thousandths, buffer + length);
  }
  return length;
}

int FormatDecimal(float value, char* buffer) {
  // Beyond 2^31 a float has no fraction left; larger magnitudes are written as 2^31, NaN as 0.
  constexpr double kLargest = 2147483648.0;
  const bool negative = value < 0;
  double magnitude = std::fabs(static_cast<double>(value));
  if (!(magnitude <= kLargest)) magnitude = std::isnan(magnitude) ? 0.0 : kLargest;
  auto whole = static_cast<std::uint64_t>(magnitude);
  const auto scaled = static_cast<std::uint64_t>((magnitude - static_cast<double>(whole)) * 100000.0);
  const std::uint64_t thousandths = (scaled + 50) / 100;
  bool with_fraction = scaled != 0;
  if (thousandths >= 1000) {
    ++whole;
    with_fraction = false;
  }
  int length = WriteSignedDecimal(negative, whole, buffer);
  if (with_fraction) length += WriteThousandths(static_cast<std::uint32_t>(thousandths), buffer + length);
  return length;
}

int WriteFixedPoint(PDEV* pdev, std::int32_t value) {
  char buffer[kNumberBufferSize];
  return WriteSpoolBytes(pdev, buffer, FormatFixedPoint(value, buffer));
}

int WriteDecimal(PDEV* pdev, float value) {
  char buffer[kNumberBufferSize];
  return WriteSpoolBytes(pdev, buffer, FormatDecimal(value, buffer));
}

float MmToPixels(float millimetres, std::uint32_t resolution) {
  return millimetres * static_cast<float>(resolution) / 25.4f;
}

float PixelsToMm(float pixels, std::uint32_t resolution) {
  if (resolution == 0) return 0.0f;
  return pixels * 25.4f / static_cast<float>(resolution);
}

bool FloatGreater(float a, float b) { return a > b; }

bool FloatEqual(float a, float b) { return a == b; }
