/*
 * Implements the four row decompressions declared in the header. Each one writes through a
 * RowWriter, which rejects output longer than the row before appending and pads short output with
 * zeros. The delta-row method instead edits a copy of the seed in place.
 */
#include "print_decoders/row_decompression.h"

#include <cstdint>
#include <utility>

#include "print_decoders/decode_error.h"

namespace motor_testing {
namespace {

// Reads bytes as unsigned, so counts from 128 to 255 do not turn negative.
std::uint8_t ByteAt(std::string_view data, std::size_t i) { return static_cast<std::uint8_t>(data[i]); }

// Appends to a row that must not grow beyond its length.
class RowWriter {
 public:
  // Only the pointer to the method name is kept, so the name must outlive the writer; here each
  // one is a string literal.
  RowWriter(std::size_t row_bytes, std::size_t offset, const char* method)
      : row_bytes_(row_bytes), offset_(offset), method_(method) {
    row_.reserve(row_bytes);
  }
  void Append(std::string_view bytes) {
    Check(bytes.size());
    row_.append(bytes);
  }
  void Repeat(std::size_t count, char byte) {
    Check(count);
    row_.append(count, byte);
  }
  std::string Finish() {
    // Moves the row out, so Finish is called once, at the end.
    row_.resize(row_bytes_, '\0');
    return std::move(row_);
  }

 private:
  void Check(std::size_t more) const {
    if (row_.size() + more > row_bytes_)
      throw DecodeError(offset_, std::string(method_) + " row decodes to more than " + std::to_string(row_bytes_) +
                                     " bytes");
  }
  std::string row_;
  std::size_t row_bytes_;
  std::size_t offset_;
  const char* method_;
};

}  // namespace

std::string DecodeUnencoded(std::string_view data, std::size_t row_bytes, std::size_t offset) {
  RowWriter row(row_bytes, offset, "unencoded");
  row.Append(data);
  return row.Finish();
}

std::string DecodeRunLength(std::string_view data, std::size_t row_bytes, std::size_t offset) {
  if (data.size() % 2 != 0) throw DecodeError(offset, "run-length row of odd length");
  RowWriter row(row_bytes, offset, "run-length");
  // A count byte of 0 means one copy, so the pair 2, 'A' gives "AAA".
  for (std::size_t i = 0; i < data.size(); i += 2) row.Repeat(ByteAt(data, i) + 1u, data[i + 1]);
  return row.Finish();
}

std::string DecodePackBits(std::string_view data, std::size_t row_bytes, std::size_t offset) {
  RowWriter row(row_bytes, offset, "PackBits");
  std::size_t i = 0;
  while (i < data.size()) {
    const std::uint8_t count = ByteAt(data, i++);
    // A count of exactly 128 matches neither branch and consumes only itself.
    if (count < 128) {
      const std::size_t literal = count + 1u;
      if (i + literal > data.size()) throw DecodeError(offset + i, "PackBits literal runs past the data");
      row.Append(data.substr(i, literal));
      i += literal;
    } else if (count > 128) {
      if (i >= data.size()) throw DecodeError(offset + i, "PackBits repeat without its byte");
      // A count of 255 gives 2 copies, and 129 gives 128.
      row.Repeat(257u - count, data[i++]);
    }
  }
  return row.Finish();
}

std::string ApplyDeltaRow(std::string_view data, const std::string& seed, std::size_t offset) {
  // Bytes that are not replaced keep their seed value, and the row has exactly the seed's length.
  std::string row = seed;
  std::size_t position = 0;  // the byte after the last replaced one
  std::size_t i = 0;
  while (i < data.size()) {
    const std::uint8_t command = ByteAt(data, i++);
    // Command byte 0x45 replaces (0x45 >> 5) + 1 = 3 bytes after skipping 5.
    const std::size_t count = (command >> 5) + 1u;
    std::size_t skip = command & 0x1Fu;
    if (skip == 31) {
      std::uint8_t more = 255;
      while (more == 255) {
        if (i >= data.size()) throw DecodeError(offset + i, "delta row offset runs past the data");
        more = ByteAt(data, i++);
        // An offset of 31 followed by the bytes 255 and 10 gives 31 + 255 + 10 = 296.
        skip += more;
      }
    }
    if (i + count > data.size()) throw DecodeError(offset + i, "delta row replacement runs past the data");
    position += skip;
    if (position + count > row.size())
      throw DecodeError(offset + i, "delta row replaces bytes beyond the row's " + std::to_string(row.size()));
    row.replace(position, count, data.substr(i, count));
    position += count;
    i += count;
  }
  return row;
}

}  // namespace motor_testing
