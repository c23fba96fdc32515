// The placeholder letters' rules and the staging of formatted output.

#include "output/number_letters.h"

#include <cstring>

int FormatByLetter(std::int32_t value, char letter, char* buffer) {
  switch (letter) {
    case 'd':
    case 'l':
    case 'D':
    case 'L':
      return EncodeSignedNumber(value, buffer, letter);
    case 'f':
    case 'F':
      return EncodeSignedNumber(RoundFix4(value), buffer, letter);
    case 'p':
    case 'P':
      if (value < 0) return EncodeSignedNumber(value, buffer, letter);
      buffer[0] = '+';
      return 1 + EncodeSignedNumber(value, buffer + 1, letter);
    default:
      return kBadPlaceholder;
  }
}

bool SpoolStage::Drain() {
  if (failed_) return false;
  if (used_ > 0) {
    const int taken = WriteSpoolBytes(pdev_, bytes_, used_);
    if (taken < 0) {
      failed_ = true;
      used_ = 0;
      return false;
    }
    written_ += taken;
    used_ = 0;
  }
  return true;
}

bool SpoolStage::Append(const char* bytes, int length) {
  while (length > 0) {
    if (used_ == kSize && !Drain()) return false;
    const int chunk = length < kSize - used_ ? length : kSize - used_;
    std::memcpy(bytes_ + used_, bytes, static_cast<std::size_t>(chunk));
    used_ += chunk;
    bytes += chunk;
    length -= chunk;
  }
  return !failed_;
}

bool SpoolStage::AppendNumber(std::int32_t value, char letter) {
  if (failed_) return false;
  if (kSize - used_ < kNumberBufferSize && !Drain()) return false;
  const int length = FormatByLetter(value, letter, bytes_ + used_);
  if (length < 0) return false;
  used_ += length;
  return true;
}

int SpoolStage::Finish() { return Drain() ? written_ : -1; }

int SpoolStage::FinishBadLetter() { return Drain() ? kBadPlaceholder : -1; }
