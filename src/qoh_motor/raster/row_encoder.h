#pragma once
// The row encoder every PCL raster row passes: per row the shortest of unencoded (method 0), PackBits
// (method 2) and delta row (method 3); rows gathered into adaptive-compression blocks (method 5) when the
// printer takes them; one unencoded block (method 4) for very short rows or without working memory.
// The caller brackets an encoder with the raster start and end commands.

#include <cstdint>

#include "device/pdev.h"

// Row methods, as PCL numbers them.
inline constexpr std::uint8_t kRowUnencoded = 0;
inline constexpr std::uint8_t kRowPackBits = 2;
inline constexpr std::uint8_t kRowDelta = 3;
inline constexpr std::uint8_t kRowEmpty = 4;      // adaptive entry; also the one-block method
inline constexpr std::uint8_t kRowDuplicate = 5;  // adaptive entry; also the adaptive method

inline constexpr std::uint8_t kEncoderAcceptsRows = 0x1;
// Entries of one adaptive block: with its pending entry it always fits the spool buffer.
inline constexpr std::uint32_t kAdaptiveBlockLimit = 32751;

struct RowEncoder {
  std::uint8_t* WorkBuffer;  // owned: output area, then the seed row; none for method 4
  std::uint8_t* SeedRow;
  std::uint16_t PendingCount;      // adaptive: empty or duplicate rows not yet written
  std::uint8_t PendingKind;        // adaptive: their row method; 0xFF before the first row
  std::uint8_t AdaptiveHeaderSent; // "5m" was written
  std::uint32_t RowBytes;
  std::uint32_t RowsRemaining;
  std::uint8_t StateBits;  // kEncoderAcceptsRows
  std::uint8_t Method;     // 5 adaptive, 4 one block, else the method of the last row sent
  std::uint8_t SeedIsZero;
  std::uint8_t SeedIsLastRow;  // the seed holds the row sent before: a row measured against that one fits
  const std::uint8_t* SeedSource;  // the row sent before, not yet copied into the seed
};

// A row measured against the row before it, away from the encoder (on another thread): the delta length,
// the PackBits length and the bytes of the one that may win, in Output (row_bytes, the caller's).
struct RowCandidate {
  std::uint8_t* Output;
  std::int32_t Delta;
  std::int32_t Packed;         // measured only
  std::int32_t PackedWritten;  // as written into Output, when Packed > 0
};

void BeginRowCompression(PDEV* pdev, RowEncoder* encoder, std::uint32_t pixels, std::uint32_t rows,
                         std::uint32_t bits_per_pixel);
int WriteCompressedRow(PDEV* pdev, const std::uint8_t* row, RowEncoder* encoder);  // 1
// The same; candidate, when not null, is the row measured against the row given before it. A row given
// with a candidate stays as it is until the next row is given: it is copied into the seed only when needed.
int WriteCompressedRow(PDEV* pdev, const std::uint8_t* row, RowEncoder* encoder, const RowCandidate* candidate);
void EndRowCompression(PDEV* pdev, RowEncoder* encoder);

// The encoded length, 0 for an empty row, or -row_bytes when the row is to be sent unencoded.
std::int32_t ChooseRowEncoding(const std::uint8_t* row, std::uint8_t* seed, std::uint8_t* output,
                               std::uint32_t row_bytes, std::uint8_t* method, std::uint8_t* seed_is_zero);
void MeasureRowCandidate(const std::uint8_t* row, const std::uint8_t* previous, std::uint32_t row_bytes,
                         RowCandidate* candidate);
// ChooseRowEncoding of a row measured against the seed, apart from updating the seed (which is to hold the
// row afterwards): the encoding is in the candidate's Output.
std::int32_t ChooseMeasuredEncoding(const RowCandidate& candidate, std::uint32_t row_bytes, std::uint8_t* method,
                                    std::uint8_t* seed_is_zero);
// Encoded length, 0 when the row equals the seed, -row_bytes when it does not fit in row_bytes.
std::int32_t EncodeDeltaRow(const std::uint8_t* row, const std::uint8_t* seed, std::uint8_t* output,
                            std::uint32_t row_bytes);
// Encoded length, 0 for an all-zero row, -row_bytes when it does not fit the capacity.
std::int32_t EncodePackBits(const std::uint8_t* row, std::uint8_t* output, std::uint32_t row_bytes,
                            std::uint32_t capacity);
// The same, without writing anything.
std::int32_t MeasurePackBits(const std::uint8_t* row, std::uint32_t row_bytes, std::uint32_t capacity);

// 1 sent (or gathered), 0 when closing a full block failed, -1 when the row cannot go into a block.
int AddAdaptiveRow(PDEV* pdev, RowEncoder* encoder, const std::uint8_t* row, std::uint8_t* seed,
                   std::uint8_t* output, std::uint32_t row_bytes);
// The result of the spool flush; 1 when nothing was pending.
int FlushAdaptiveBlock(PDEV* pdev, RowEncoder* encoder, bool with_pending);
