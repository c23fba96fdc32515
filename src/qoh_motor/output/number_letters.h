#pragma once
// What the formatter and the list writers share: the rule of each placeholder letter, and a small staging
// buffer that hands output to the spool layer in runs instead of a call per number.

#include <cstdint>

#include "output/output_stream.h"

// Result of a bad placeholder letter.
inline constexpr int kBadPlaceholder = -2;

// Whether the letter selects the encoded form (upper case) rather than decimal digits.
inline bool IsEncodedLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }

// The letters a placeholder or a list may name.
inline bool IsPlaceholderLetter(char letter) {
  switch (letter) {
    case 'd': case 'D': case 'f': case 'F': case 'l': case 'L': case 'p': case 'P':
      return true;
    default:
      return false;
  }
}

// The value by the rule of placeholder letter d, D, f, F, l, L, p or P into the buffer (at least
// kNumberBufferSize bytes, zero-terminated): its length, or kBadPlaceholder for any other letter.
int FormatByLetter(std::int32_t value, char letter, char* buffer);

// Output collected locally and written to the spool layer when the stage fills or on Finish. Counts what the
// spool layer took; after a refused write every further append answers false.
class SpoolStage {
 public:
  explicit SpoolStage(PDEV* pdev) : pdev_(pdev) {}
  SpoolStage(const SpoolStage&) = delete;
  SpoolStage& operator=(const SpoolStage&) = delete;

  bool Append(const char* bytes, int length);
  bool AppendByte(char byte) {
    if (failed_) return false;
    if (used_ == kSize && !Drain()) return false;
    bytes_[used_++] = byte;
    return true;
  }
  // A number by its letter, which the caller has checked with IsPlaceholderLetter; false when the spool
  // layer refused.
  bool AppendNumber(std::int32_t value, char letter);
  // Writes what is staged; the answer is the bytes written in all, or -1 after a refused write.
  int Finish();
  // Finish for a bad placeholder: what was staged still goes out; -2, or -1 after a refused write.
  int FinishBadLetter();

 private:
  static constexpr int kSize = 512;
  bool Drain();

  PDEV* pdev_;
  char bytes_[kSize];
  int used_ = 0;
  int written_ = 0;
  bool failed_ = false;
};
