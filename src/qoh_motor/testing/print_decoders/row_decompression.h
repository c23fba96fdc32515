#pragma once
// The per-row PCL raster decompressions: unencoded, run-length, TIFF PackBits and delta row. Each gives the
// row as exactly `row_bytes` bytes (a short row is filled with zero bytes, as the printer does) and throws a
// DecodeError for data that would write past the row or stops inside a code; `offset` only names the place.

#include <cstddef>
#include <string>
#include <string_view>

namespace motor_testing {

// Method 0.
std::string DecodeUnencoded(std::string_view data, std::size_t row_bytes, std::size_t offset = 0);
// Method 1: pairs of (repeat count - 1, byte).
std::string DecodeRunLength(std::string_view data, std::size_t row_bytes, std::size_t offset = 0);
// Method 2: count byte 0..127 takes that many plus one literal bytes, 129..255 repeats the next byte 257 minus
// the count times, 128 is a no-op.
std::string DecodePackBits(std::string_view data, std::size_t row_bytes, std::size_t offset = 0);
// Method 3: command bytes (replacement count - 1 in the top three bits, offset in the low five, offset 31
// continued by bytes added up to the first below 255), each followed by its replacement bytes, applied to
// the seed row; offsets count from the byte after the last replaced one. No data repeats the seed.
std::string ApplyDeltaRow(std::string_view data, const std::string& seed, std::size_t offset = 0);

}  // namespace motor_testing
