// Long runs of rows shared with the row helpers. The rows go in blocks round a ring of slots: a thread takes
// the next block once its slot is free, turns or converts the block's rows into the slot (setting the band's
// rows white after a conversion), then measures each row against the row before it (the first one against the
// last row of the block before, once that is made). The calling thread sends the blocks in order from their
// measures, so every choice that depends on earlier rows is made as without helpers; while its next block is
// not ready it takes blocks itself. Nobody waits for a whole step of the others: only for the one block it needs.

#include "raster/shared_rows.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "raster/colour_conversion.h"
#include "raster/raster_output.h"
#include "raster/row_workers.h"

void SentRows::Make(PDEV* pdev, std::int32_t i, std::uint8_t* target) const {
  if (pixel_step) {
    ColumnTurner turner{pdev, at(i), target, pixel_step, 1, pixels, 0};
    if (bytes_per_pixel == 3) {
      RotateRow24(&turner);
    } else {
      RotateRow8(&turner);
    }
    if (late_conversion) ConvertRasterRow(pdev, target, pixels, target, kBandBackground, late_conversion);
    if (spent_row_bytes) {
      // Only colour rows are turned late: three bytes a pixel.
      std::uint8_t* pixel = at(i);
      for (std::int32_t p = 0; p < pixels; ++p, pixel += pixel_step) std::memset(pixel, 0xFF, 3);
    }
    return;
  }
  ConvertRasterRow(pdev, at(i), pixels, target, kBandBackground, late_conversion);
  if (spent_row_bytes && target != at(i)) std::memset(at(i), 0xFF, spent_row_bytes);
}

namespace {

// Rows of a block: few, so that the sender never waits long for the block a helper is still on.
constexpr std::int32_t kBlockRows = 8;
// A turned page's block is a strip of the band's columns, turned a tile of band rows at a time: the strip is
// wide enough that most of the cache lines it reads in a band row are its own (a line read for two blocks is
// read twice), and a tile's bytes are all taken from the lines while they are in the cache, each output row
// written a run at a time.
constexpr std::int32_t kTurnedBlockRows = 64;
constexpr std::int32_t kTilePixels = 16;

std::int32_t BlockRowsOf(const SentRows& rows) { return rows.pixel_step ? kTurnedBlockRows : kBlockRows; }

// One column of a tile into its output row, red and blue exchanged when kSwap. Three-byte pixels move as four
// bytes where the fourth is readable (wide: a byte of another column of the block) and overwritten next (by the
// row's next pixel).
template <std::int32_t kBytesPerPixel, bool kSwap>
void TurnTileColumn(const std::uint8_t* source, std::int32_t pixel_step, std::uint8_t* target, std::int32_t pixels,
                    bool wide) {
  static_assert(!kSwap || kBytesPerPixel == 3);
  std::int32_t p = 0;
  if (kBytesPerPixel == 3 && wide) {
    for (; p + 1 < pixels; ++p, source += pixel_step, target += 3) {
      std::uint32_t pixel;
      std::memcpy(&pixel, source, 4);
      // Blue, green, red, x read as a little-endian number: byte-reversed and shifted, red, green, blue, 0.
      if (kSwap) pixel = __builtin_bswap32(pixel) >> 8;
      std::memcpy(target, &pixel, 4);
    }
  }
  for (; p < pixels; ++p, source += pixel_step, target += kBytesPerPixel) {
    if (kSwap) {
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
    } else {
      std::memcpy(target, source, kBytesPerPixel);
    }
  }
}

// A tile's band rows lie a row pitch apart, beyond the reach of the processor's own prefetching, which
// follows a run within a page: the lines of a tile further down are asked for while this one is turned.
// Asks for the `bytes` from `start` in the band rows first..end (counted along the printer rows), for writing
// when the band is set white as it is turned.
constexpr std::int32_t kPrefetchTiles = 2;
template <bool kForWriting>
inline void PrefetchRows(const std::uint8_t* start, std::int32_t pixel_step, std::int32_t first, std::int32_t end,
                         std::size_t bytes) {
  for (std::int32_t k = first; k < end; ++k) {
    const std::uint8_t* row = start + static_cast<std::int64_t>(k) * pixel_step;
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(row + offset, kForWriting);
    __builtin_prefetch(row + bytes - 1, kForWriting);
  }
}

// A block's bytes of one band row set white: a whole block's with a fill of known length, which the compiler
// makes a few stores (a call of the library's fill costs more than these stores themselves).
template <std::size_t kWholeBlock>
inline void SetWhite(std::uint8_t* bytes, std::size_t count) {
  if (count == kWholeBlock) {
    std::memset(bytes, 0xFF, kWholeBlock);
  } else {
    std::memset(bytes, 0xFF, count);
  }
}

// Until value is at least wanted; each of these values only grows.
void AwaitAtLeast(const std::atomic<std::int32_t>& value, std::int32_t wanted) {
  for (std::int32_t seen = value.load(std::memory_order_acquire); seen < wanted;
       seen = value.load(std::memory_order_acquire)) {
    value.wait(seen, std::memory_order_acquire);
  }
}

void Publish(std::atomic<std::int32_t>& value, std::int32_t reached) {
  value.store(reached, std::memory_order_release);
  value.notify_all();
}

struct Slot {
  std::atomic<std::int32_t> converted{-1};  // the last block whose rows were converted here
  std::atomic<std::int32_t> measured{-1};   // the last block whose rows were measured here
  RowCandidate candidates[kTurnedBlockRows];  // the first BlockRowsOf(rows)
};

class SharedRun {
 public:
  // area: an output row, and a row made apart when the rows are, for every row of every slot.
  SharedRun(PDEV* pdev, RowEncoder* encoder, const SentRows& rows, std::uint8_t* area, Slot* slots,
            std::int32_t slot_count)
      : pdev_(pdev),
        encoder_(encoder),
        rows_(rows),
        row_bytes_(encoder->RowBytes),
        block_rows_(BlockRowsOf(rows)),
        blocks_((rows.count + block_rows_ - 1) / block_rows_),
        slots_(slots),
        slot_count_(slot_count),
        outputs_(area),
        made_(rows.MadeApart() ? area + RowsInFlight() * row_bytes_ : nullptr) {}

  // A helper's part: blocks in turn until none is left.
  void Help() {
    for (;;) {
      const std::int32_t block = next_.fetch_add(1, std::memory_order_relaxed);
      if (block >= blocks_) return;
      AwaitAtLeast(sent_, SendsFreeingSlot(block));
      Prepare(block);
    }
  }

  // The calling thread's part: every block in order.
  void Send() {
    for (std::int32_t block = 0; block < blocks_; ++block) {
      Slot& slot = SlotOf(block);
      while (slot.measured.load(std::memory_order_acquire) < block) {
        if (!TakeFreeBlock()) AwaitAtLeast(slot.measured, block);
      }
      if (!stopped_.load(std::memory_order_relaxed)) SendBlock(block);
      Publish(sent_, block + 1);
    }
  }

  static std::size_t AreaRows(const SentRows& rows, std::int32_t slot_count) {
    return static_cast<std::size_t>(slot_count) * static_cast<std::size_t>(BlockRowsOf(rows)) *
           (rows.MadeApart() ? 2 : 1);
  }

 private:
  std::size_t RowsInFlight() const {
    return static_cast<std::size_t>(slot_count_) * static_cast<std::size_t>(block_rows_);
  }
  Slot& SlotOf(std::int32_t block) const { return slots_[block % slot_count_]; }
  // Place of row i in the ring.
  std::size_t RingIndex(std::int32_t i) const { return static_cast<std::size_t>(i) % RowsInFlight(); }
  std::uint8_t* Row(std::int32_t i) const {
    return made_ ? made_ + RingIndex(i) * row_bytes_ : rows_.at(i);
  }
  std::uint8_t* Output(std::int32_t i) const { return outputs_ + RingIndex(i) * row_bytes_; }

  // Sends after which the block's slot is free: the block that held it before is sent, and so is the one
  // after that, whose first row was measured against it and may still stand for the encoder's seed.
  std::int32_t SendsFreeingSlot(std::int32_t block) const { return block - slot_count_ + 2; }

  // Takes the next block when its slot is free; false when there is none to take.
  bool TakeFreeBlock() {
    std::int32_t block = next_.load(std::memory_order_relaxed);
    if (block >= blocks_ || SendsFreeingSlot(block) > sent_.load(std::memory_order_relaxed)) return false;
    if (next_.compare_exchange_strong(block, block + 1, std::memory_order_relaxed)) Prepare(block);
    return true;
  }

  void Prepare(std::int32_t block) {
    Slot& slot = SlotOf(block);
    const std::int32_t first = block * block_rows_;
    const std::int32_t count = std::min(block_rows_, rows_.count - first);
    // Once sending stopped, blocks are only passed on, so that nobody waits for them.
    const bool stopped = stopped_.load(std::memory_order_relaxed);
    if (!stopped && rows_.pixel_step) {
      if (rows_.bytes_per_pixel == 3 && rows_.late_conversion) {
        TurnColumns<3, true>(first, count);
      } else if (rows_.bytes_per_pixel == 3) {
        TurnColumns<3, false>(first, count);
      } else {
        TurnColumns<1, false>(first, count);
      }
    } else if (!stopped && made_) {
      for (std::int32_t j = 0; j < count; ++j) rows_.Make(pdev_, first + j, Row(first + j));
    }
    Publish(slot.converted, block);
    if (!stopped) {
      for (std::int32_t j = 0; j < count; ++j) {
        const std::int32_t i = first + j;
        if (i == 0) continue;  // no row before it: the encoder measures it
        if (j == 0) AwaitAtLeast(SlotOf(block - 1).converted, block - 1);
        RowCandidate& candidate = slot.candidates[j];
        candidate.Output = Output(i);
        MeasureRowCandidate(Row(i), Row(i - 1), row_bytes_, &candidate);
      }
    }
    Publish(slot.measured, block);
  }

  // The block's columns of a turned page, tile by tile down the band.
  template <std::int32_t kBytesPerPixel, bool kSwap>
  void TurnColumns(std::int32_t first, std::int32_t count) const {
    std::uint8_t* targets[kTurnedBlockRows];
    for (std::int32_t j = 0; j < count; ++j) targets[j] = Row(first + j);
    // The column at the block's high end has no byte of the block after its pixels.
    const std::int32_t highest = rows_.step > 0 ? count - 1 : 0;
    // The block's bytes in each band row: from its leftmost column on.
    const std::int32_t step = rows_.step;
    const std::int32_t pixel_step = rows_.pixel_step;
    const std::int64_t leftmost = step > 0 ? 0 : static_cast<std::int64_t>(count - 1) * step;
    const auto block_bytes = static_cast<std::size_t>(count * kBytesPerPixel);
    const bool spent = rows_.spent_row_bytes != 0;
    std::uint8_t* const block = rows_.at(first);
    for (std::int32_t p = 0; p < rows_.pixels; p += kTilePixels) {
      const std::int32_t pixels = std::min(kTilePixels, rows_.pixels - p);
      std::uint8_t* tile = block + static_cast<std::int64_t>(p) * pixel_step;
      const std::int32_t ahead = p + kPrefetchTiles * kTilePixels;
      const std::int32_t ahead_end = std::min(ahead + kTilePixels, rows_.pixels);
      if (spent) {
        PrefetchRows<true>(block + leftmost, pixel_step, ahead, ahead_end, block_bytes);
      } else {
        PrefetchRows<false>(block + leftmost, pixel_step, ahead, ahead_end, block_bytes);
      }
      for (std::int32_t j = 0; j < count; ++j) {
        TurnTileColumn<kBytesPerPixel, kSwap>(tile + static_cast<std::int64_t>(j) * step, pixel_step,
                                              targets[j] + static_cast<std::int64_t>(p) * kBytesPerPixel, pixels,
                                              j != highest);
      }
      // Spent while the tile's lines are in the cache: the band is left white without a pass of its own.
      if (spent) {
        std::uint8_t* row = tile + leftmost;
        for (std::int32_t k = 0; k < pixels; ++k, row += pixel_step) {
          SetWhite<kTurnedBlockRows * kBytesPerPixel>(row, block_bytes);
        }
      }
    }
  }

  void SendBlock(std::int32_t block) {
    const Slot& slot = SlotOf(block);
    const std::int32_t first = block * block_rows_;
    const std::int32_t count = std::min(block_rows_, rows_.count - first);
    for (std::int32_t j = 0; j < count; ++j) {
      if (!(encoder_->StateBits & kEncoderAcceptsRows)) break;
      const std::int32_t i = first + j;
      WriteCompressedRow(pdev_, Row(i), encoder_, i > 0 ? &slot.candidates[j] : nullptr);
    }
    if (!(encoder_->StateBits & kEncoderAcceptsRows)) stopped_.store(true, std::memory_order_relaxed);
  }

  PDEV* pdev_;
  RowEncoder* encoder_;
  const SentRows& rows_;
  const std::uint32_t row_bytes_;
  const std::int32_t block_rows_;
  const std::int32_t blocks_;
  Slot* slots_;
  const std::int32_t slot_count_;
  std::uint8_t* outputs_;
  std::uint8_t* made_;  // rows turned or converted apart from the band, or null
  std::atomic<std::int32_t> next_{0};  // the next block to take
  std::atomic<std::int32_t> sent_{0};  // blocks sent
  std::atomic<bool> stopped_{false};   // the encoder takes no more rows
};

}  // namespace

bool EncodeRowsShared(PDEV* pdev, RowEncoder* encoder, const SentRows& rows, RowWorkers* workers) {
  // Enough slots that every thread can hold one while the sender works through as many again; a turned page's
  // blocks are large, and one slot for each helper and two for the sender (the block it sends and the one
  // measured against it) keep them all busy.
  const std::size_t helpers = workers->helpers();
  const auto slot_count = static_cast<std::int32_t>(rows.pixel_step ? helpers + 2 : 2 * (helpers + 1) + 2);
  const std::size_t area_bytes = SharedRun::AreaRows(rows, slot_count) * encoder->RowBytes;
  std::uint8_t* area = workers->WorkArea(area_bytes);
  std::unique_ptr<Slot[]> slots(new (std::nothrow) Slot[static_cast<std::size_t>(slot_count)]);
  if (!area || !slots) return false;
  SharedRun run(pdev, encoder, rows, area, slots.get(), slot_count);
  // A run of one block (a few turned columns) is the caller's alone: waking the helpers would cost more.
  if (rows.count <= BlockRowsOf(rows)) {
    run.Send();
  } else {
    workers->Run([&run] { run.Help(); }, [&run] { run.Send(); });
  }
  return true;
}
