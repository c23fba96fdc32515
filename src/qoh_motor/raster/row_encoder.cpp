// The row encoder of one raster block: method-4 block, adaptive blocks, or one command per row.

#include <cstring>

#include "base/memory.h"
#include "output/output_stream.h"
#include "raster/row_encoder.h"

namespace {

constexpr std::uint8_t kNoPendingKind = 0xFF;
constexpr std::uint16_t kMaxPendingCount = 65535;

// Zeroes the seed and marks it as such; clearing SeedIsLastRow stops a later candidate, measured
// against the row before, from being used against this zero seed, and any deferred copy from
// SeedSource is dropped.
void ClearSeed(RowEncoder* encoder) {
  std::memset(encoder->SeedRow, 0, encoder->RowBytes);
  encoder->SeedIsZero = 1;
  encoder->SeedIsLastRow = 0;
  encoder->SeedSource = nullptr;
}

// The choice for a row against the seed, taken from its candidate when that was measured against the same
// bytes (the seed, or SeedSource, holds the row sent before); then this row is the seed. *data: where the
// encoding is.
std::int32_t ChooseEncoding(const std::uint8_t* row, std::uint8_t* seed, std::uint8_t* output,
                            std::uint32_t row_bytes, std::uint8_t* method, RowEncoder* encoder,
                            const RowCandidate* candidate, const std::uint8_t** data) {
  // On the candidate path the seed bytes are left stale and the row is only recorded in
  // SeedSource, so the caller's row must stay valid until the next row is given.
  if (candidate && encoder->SeedIsLastRow) {
    *data = candidate->Output;
    encoder->SeedSource = row;
    return ChooseMeasuredEncoding(*candidate, row_bytes, method, &encoder->SeedIsZero);
  }
  // A row without a usable candidate is compared against the seed and overwrites it, so a deferred
  // copy has to land first.
  if (encoder->SeedSource) {
    std::memcpy(seed, encoder->SeedSource, row_bytes);
    encoder->SeedSource = nullptr;
  }
  encoder->SeedIsLastRow = 1;
  *data = output;
  return ChooseRowEncoding(row, seed, output, row_bytes, method, &encoder->SeedIsZero);
}

// An adaptive entry: the row method and a big-endian count (bytes of data, or rows).
void WriteAdaptiveEntry(PDEV* pdev, std::uint8_t kind, std::uint32_t count) {
  // Example: kind 2 with 300 bytes of data gives the bytes 02 01 2C.
  const std::uint8_t entry[3] = {kind, static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
  WriteSpoolBytes(pdev, entry, 3);
}

struct EncodedRow {
  std::uint8_t kind;
  const std::uint8_t* data;
  std::uint32_t length;
};

EncodedRow EncodeAdaptiveRow(const std::uint8_t* row, std::uint8_t* seed, std::uint8_t* output,
                             std::uint32_t row_bytes, RowEncoder* encoder, const RowCandidate* candidate) {
  // Starting from kRowUnencoded means an all-zero row, which ChooseMeasuredEncoding leaves
  // unmarked, maps to the empty kind below rather than to duplicate.
  std::uint8_t method = kRowUnencoded;
  const std::uint8_t* data = nullptr;
  const std::int32_t length = ChooseEncoding(row, seed, output, row_bytes, &method, encoder, candidate, &data);
  // A negative length means no encoding beat row_bytes, so the caller's row itself becomes the
  // entry's data.
  if (length < 0) return {kRowUnencoded, row, row_bytes};
  // Zero-length rows carry no data: after a delta choice they repeat the seed, otherwise they are
  // zero rows; AddRow counts them instead of writing them.
  if (length == 0) return {method == kRowDelta ? kRowDuplicate : kRowEmpty, nullptr, 0};
  return {method, data, static_cast<std::uint32_t>(length)};
}

int AddRow(PDEV* pdev, RowEncoder* encoder, const std::uint8_t* row, std::uint8_t* seed, std::uint8_t* output,
           std::uint32_t row_bytes, const RowCandidate* candidate);

void WritePerRowCommand(PDEV* pdev, const std::uint8_t* row, RowEncoder* encoder, const RowCandidate* candidate) {
  // Method persists across calls, so the m parameter goes out only on a change: a 40-byte delta
  // row after a PackBits row gives ESC*b3m40W, the next delta row just ESC*b40W.
  const std::uint8_t previous = encoder->Method;
  const std::uint8_t* encoded = nullptr;
  const std::int32_t length = ChooseEncoding(row, encoder->SeedRow, encoder->WorkBuffer, encoder->RowBytes,
                                             &encoder->Method, encoder, candidate, &encoded);
  const std::uint8_t* data = length < 0 ? row : encoded;
  // An unencoded row comes back as -row_bytes and is sent from the caller's buffer; a zero length
  // sends a command with no data.
  const std::int32_t count = length < 0 ? -length : length;
  if (encoder->Method != previous) {
    FormatCommand(pdev, "\033*b#dm#dW", static_cast<std::int32_t>(encoder->Method), count);
  } else {
    FormatCommand(pdev, "\033*b#dW", count);
  }
  WriteSpoolBytes(pdev, data, count);
}

}  // namespace

void BeginRowCompression(PDEV* pdev, RowEncoder* encoder, std::uint32_t pixels, std::uint32_t rows,
                         std::uint32_t bits_per_pixel) {
  *encoder = RowEncoder{};
  // Rounded up to whole bytes, computed in 64 bits so the product cannot overflow: 1001 pixels at
  // 1 bit give 126 bytes.
  encoder->RowBytes = static_cast<std::uint32_t>((static_cast<std::uint64_t>(pixels) * bits_per_pixel + 7) / 8);
  encoder->RowsRemaining = rows;
  encoder->StateBits = rows != 0 ? kEncoderAcceptsRows : 0;
  encoder->PendingKind = kNoPendingKind;
  encoder->SeedIsZero = 1;
  encoder->Method = kRowUnencoded;
  const bool adaptive = HasModelFlag(*pdev->Definition, kModelAdaptiveOnePlane);
  const std::uint32_t short_row = adaptive ? 4 : 8;
  // Rows no longer than short_row, or a failed allocation, fall back to a single method-4 block
  // below.
  if (encoder->RowBytes > short_row) {
    // Output area and seed row: one zero-filled block.
    encoder->WorkBuffer = static_cast<std::uint8_t*>(LocalAlloc(LPTR, 2 * static_cast<SIZE_T>(encoder->RowBytes)));
  }
  // LPTR zero-fills, so the seed half already agrees with SeedIsZero; the first RowBytes receive
  // each encoding.
  if (encoder->WorkBuffer) {
    encoder->SeedRow = encoder->WorkBuffer + encoder->RowBytes;
    if (adaptive) {
      encoder->Method = kRowDuplicate;
      // Each block is gathered from the start of the spool buffer.
      FlushSpoolBuffer(pdev);
    }
    return;
  }
  // The block's byte count covers every row plus the 4-byte big-endian pixel width written next,
  // e.g. 3-byte rows × 100 rows + 4 = 304; WriteCompressedRow then appends rows raw.
  encoder->Method = kRowEmpty;
  const std::int64_t block = static_cast<std::int64_t>(encoder->RowBytes) * rows + 4;
  FormatCommand(pdev, "\033*b4m#dW", static_cast<std::int32_t>(block));
  const std::uint8_t width[4] = {static_cast<std::uint8_t>(pixels >> 24), static_cast<std::uint8_t>(pixels >> 16),
                                 static_cast<std::uint8_t>(pixels >> 8), static_cast<std::uint8_t>(pixels)};
  WriteSpoolBytes(pdev, width, 4);
}

int WriteCompressedRow(PDEV* pdev, const std::uint8_t* row, RowEncoder* encoder) {
  return WriteCompressedRow(pdev, row, encoder, nullptr);
}

int WriteCompressedRow(PDEV* pdev, const std::uint8_t* row, RowEncoder* encoder, const RowCandidate* candidate) {
  // After a job failure rows are dropped but still reported as handled, and the encoder stops
  // accepting rows.
  if (IsJobFailed(*pdev)) {
    encoder->StateBits &= static_cast<std::uint8_t>(~kEncoderAcceptsRows);
    return 1;
  }
  if (encoder->RowsRemaining > 0) --encoder->RowsRemaining;
  // RowsRemaining stays at zero, so rows past the announced count are still encoded and written.
  if (encoder->RowsRemaining == 0) encoder->StateBits &= static_cast<std::uint8_t>(~kEncoderAcceptsRows);
  if (encoder->Method == kRowEmpty) {
    WriteSpoolBytes(pdev, row, static_cast<int>(encoder->RowBytes));
    return 1;
  }
  if (encoder->Method == kRowDuplicate) {
    // Only -1 leaves the adaptive path; a failed block flush (0) is still reported as 1.
    if (AddRow(pdev, encoder, row, encoder->SeedRow, encoder->WorkBuffer, encoder->RowBytes, candidate) != -1) {
      return 1;
    }
    // Too long for any block: this and every later row goes out in its own command.
    ClearSeed(encoder);
  }
  WritePerRowCommand(pdev, row, encoder, candidate);
  return 1;
}

void EndRowCompression(PDEV* pdev, RowEncoder* encoder) {
  // Only the adaptive method has gathered entries to close; a pending run of empty or duplicate
  // rows goes into the final block.
  if (encoder->Method == kRowDuplicate) FlushAdaptiveBlock(pdev, encoder, true);
  if (encoder->WorkBuffer) LocalFree(encoder->WorkBuffer);
  *encoder = RowEncoder{};
}

int AddAdaptiveRow(PDEV* pdev, RowEncoder* encoder, const std::uint8_t* row, std::uint8_t* seed,
                   std::uint8_t* output, std::uint32_t row_bytes) {
  return AddRow(pdev, encoder, row, seed, output, row_bytes, nullptr);
}

namespace {

int AddRow(PDEV* pdev, RowEncoder* encoder, const std::uint8_t* row, std::uint8_t* seed, std::uint8_t* output,
           std::uint32_t row_bytes, const RowCandidate* candidate) {
  EncodedRow encoded = EncodeAdaptiveRow(row, seed, output, row_bytes, encoder, candidate);
  // A row whose encoding alone exceeds a block cannot be gathered: the current block is closed,
  // its pending run included, and the caller sends the row on its own.
  if (encoded.length > kAdaptiveBlockLimit) {
    FlushAdaptiveBlock(pdev, encoder, true);
    return -1;
  }
  // A row that would push the block past the limit closes it first; a failed flush returns 0 with
  // the row unsent.
  if (pdev->SpoolCount + encoded.length > kAdaptiveBlockLimit) {
    if (!FlushAdaptiveBlock(pdev, encoder, true)) return 0;
    // The closed block left a zero seed: the row is encoded against it.
    encoded = EncodeAdaptiveRow(row, seed, output, row_bytes, encoder, nullptr);
  }
  // A run of empty or duplicate rows becomes one entry counting rows, ended by a change of kind or
  // a full 16-bit count; e.g. three duplicates then a PackBits row write 05 00 03 before the
  // PackBits entry.
  if (encoder->PendingCount == kMaxPendingCount || encoded.kind != encoder->PendingKind) {
    if (encoder->PendingCount != 0) {
      WriteAdaptiveEntry(pdev, encoder->PendingKind, encoder->PendingCount);
      encoder->PendingCount = 0;
    }
    encoder->PendingKind = encoded.kind;
  }
  if (encoded.length > 0) {
    WriteAdaptiveEntry(pdev, encoded.kind, encoded.length);
    WriteSpoolBytes(pdev, encoded.data, static_cast<int>(encoded.length));
  } else {
    ++encoder->PendingCount;
  }
  return 1;
}

}  // namespace

int FlushAdaptiveBlock(PDEV* pdev, RowEncoder* encoder, bool with_pending) {
  const bool pending = with_pending && encoder->PendingCount != 0;
  // Three more bytes for the pending entry appended after the header: 100 bytes of entries plus a
  // pending run give ESC*b5m103W for the first block.
  const std::uint32_t block = pdev->SpoolCount + (pending ? 3 : 0);
  if (block == 0) return 1;
  // The entries already sit at the start of the spool buffer; the header, which needs their length, is
  // formatted in front of them and sent on its own, then the entries are put back.
  constexpr std::uint32_t kSaved = 32;
  std::uint8_t saved[kSaved];
  // The header is formatted over the first entries at the buffer's start, so those bytes and the
  // fill count are restored once the header alone is sent.
  std::memcpy(saved, pdev->SpoolBuffer, kSaved);
  const std::uint32_t fill = pdev->SpoolCount;
  pdev->SpoolCount = 0;
  // Method 5 is selected with the first block only; later blocks send just their byte count.
  if (encoder->AdaptiveHeaderSent) {
    FormatCommand(pdev, "\033*b#dW", static_cast<std::int32_t>(block));
  } else {
    FormatCommand(pdev, "\033*b5m#dW", static_cast<std::int32_t>(block));
    encoder->AdaptiveHeaderSent = 1;
  }
  FlushSpoolBuffer(pdev);
  std::memcpy(pdev->SpoolBuffer, saved, kSaved);
  pdev->SpoolCount = fill;
  if (pending) {
    WriteAdaptiveEntry(pdev, encoder->PendingKind, encoder->PendingCount);
    encoder->PendingCount = 0;
  }
  const int flushed = FlushSpoolBuffer(pdev);
  // Every closed block leaves a zero seed, so the next block's first row is encoded against zeros.
  ClearSeed(encoder);
  return flushed;
}
