// Runs of rows shared with row workers give the same bytes as the rows encoded one after another, on every
// path of the encoder: adaptive blocks that fill up and restart, rows too long for a block, per-row commands,
// rows converted as they are sent (the band's rows then white) and rows converted before.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "output/output_stream.h"
#include "raster/colour_conversion.h"
#include "raster/raster_output.h"
#include "raster/row_encoder.h"
#include "raster/row_workers.h"
#include "raster_device.h"
#include "testing/failing_job.h"

namespace {

using Band = std::vector<std::uint8_t>;

// Rows of every kind the methods tell apart, in a repeating order: zero, repeated, noise, a ramp, a few
// bytes changed, long runs, white.
Band MakeBand(std::int32_t rows, std::size_t row_bytes, std::size_t stride, std::uint32_t seed) {
  Band band(stride * static_cast<std::size_t>(rows), 0xA5);
  std::mt19937 random(seed);
  for (std::int32_t r = 0; r < rows; ++r) {
    std::uint8_t* row = band.data() + stride * static_cast<std::size_t>(r);
    const std::uint8_t* previous = r > 0 ? row - stride : nullptr;
    switch ((r * 5 + static_cast<std::int32_t>(seed)) % 7) {
      case 0:
        std::fill(row, row + row_bytes, 0);
        break;
      case 1:
        if (previous) std::copy(previous, previous + row_bytes, row);
        break;
      case 2:
        for (std::size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<std::uint8_t>(random());
        break;
      case 3:
        for (std::size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<std::uint8_t>(i / 3 + r);
        break;
      case 4:
        if (previous) std::copy(previous, previous + row_bytes, row);
        for (int k = 0; k < 20; ++k) row[random() % row_bytes] = static_cast<std::uint8_t>(random());
        break;
      case 5:
        for (std::size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<std::uint8_t>((i / 200) * 40);
        break;
      default:
        std::fill(row, row + row_bytes, 0xFF);
        break;
    }
  }
  return band;
}

struct Case {
  std::int32_t pixels;
  bool adaptive;
  bool late;  // converted as sent, the band's rows set white
};

class SharedRowsTest : public raster_testing::RasterDeviceTest {
 protected:
  void SetUp() override {
    motor_testing::DeviceOptions options;
    options.raster = true;
    options.colour = true;
    StartDevice(options);
  }

  std::string Send(const Case& c, Band* band, std::size_t stride, std::int32_t rows, RowWorkers* workers) {
    if (c.adaptive) {
      pdev()->Definition->MFlags |= kModelAdaptiveOnePlane;
    } else {
      pdev()->Definition->MFlags &= ~kModelAdaptiveOnePlane;
    }
    TakeOutput();
    WriteRasterRows(pdev(), rows, c.pixels, 24, band->data(), static_cast<std::int32_t>(stride), false, nullptr,
                    c.late ? kConvertSwap : 0, c.late ? stride : 0, workers);
    return TakeOutput();
  }
};

TEST_F(SharedRowsTest, WorkersGiveTheBytesOfRowsEncodedInOrder) {
  const Case cases[] = {
      {1000, true, true},   {1000, true, false},  {1000, false, true},
      {4000, true, true},   {4000, false, false},  // noise rows fill adaptive blocks in two or three
      {12000, true, true},  {12000, true, false},  // noise rows too long for any block
      {2, false, true},                             // short rows: one unencoded block
  };
  RowWorkers workers(3);
  ASSERT_GT(workers.helpers(), 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pixels << " pixels adaptive " << c.adaptive << " late " << c.late);
    const std::int32_t rows = 101;  // chunks of rows, the last one short
    const std::size_t row_bytes = 3 * static_cast<std::size_t>(c.pixels);
    const std::size_t stride = (row_bytes + 3) / 4 * 4;
    Band in_order = MakeBand(rows, row_bytes, stride, static_cast<std::uint32_t>(c.pixels));
    Band shared = in_order;
    const std::string expected = Send(c, &in_order, stride, rows, nullptr);
    const std::string sent = Send(c, &shared, stride, rows, &workers);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(sent == expected);
    EXPECT_EQ(shared, in_order);
    if (c.late) {
      EXPECT_EQ(shared, Band(shared.size(), 0xFF));
    }
  }
}

// The band's rows put red first, as a conversion of the whole band before sending does.
Band SwappedBand(const Band& band, std::int32_t height, std::size_t row_bytes, std::size_t stride) {
  Band swapped = band;
  for (std::int32_t r = 0; r < height; ++r) {
    std::uint8_t* row = swapped.data() + stride * static_cast<std::size_t>(r);
    ConvertRasterRow(nullptr, row, static_cast<std::int32_t>(row_bytes / 3), row, kBandBackground, kConvertSwap);
  }
  return swapped;
}

TEST_F(SharedRowsTest, TurnedRowsGiveTheBytesOfColumnsTurnedInOrder) {
  // The printer rows are the band's columns, taken leftwards (turn mode 2) or rightwards (turn mode 1). Blocks
  // of columns and tiles of band rows that come out short, runs of a few columns, and bands without padding,
  // whose last pixel ends the memory: nothing past it may be read. Colour columns put red first as they are
  // turned, and set white in the band, give the bytes of a band converted before and turned in order.
  struct TurnedCase {
    std::int32_t columns, height, padding, bits;
  };
  // Runs of more blocks than the helpers' ring has slots come round to the first slots again.
  const TurnedCase cases[] = {{75, 900, 3, 24}, {64, 37, 0, 24}, {33, 17, 0, 24}, {130, 40, 1, 24},
                              {400, 20, 0, 24}, {1, 50, 0, 24},  {5, 33, 2, 24},  {70, 300, 0, 8},
                              {330, 17, 1, 8},  {16, 16, 0, 8},  {3, 20, 0, 8}};
  // In order (no pool), in blocks by the calling thread alone (a pool without helpers), and with helpers.
  RowWorkers alone(0);
  RowWorkers workers(3);
  RowWorkers* const pools[] = {nullptr, &alone, &workers};
  for (const TurnedCase& c : cases) {
    const std::int32_t bytes_per_pixel = c.bits / 8;
    const std::size_t row_bytes = static_cast<std::size_t>(c.columns * bytes_per_pixel);
    const std::size_t stride = row_bytes + static_cast<std::size_t>(c.padding);
    const Band band = MakeBand(c.height, row_bytes, stride, 5);
    // Down the band or up it (as turn mode 1 takes it, from the bottom row).
    for (const bool upwards : {false, true}) {
      for (const std::uint8_t turn_mode : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << c.columns << " columns " << c.height << " high " << c.bits
                                          << " bits, turn mode " << int{turn_mode} << " upwards " << upwards);
        pdev()->Layout.TurnMode = turn_mode;
        std::uint8_t* first = const_cast<std::uint8_t*>(band.data()) +
                              (upwards ? stride * static_cast<std::size_t>(c.height - 1) : 0) +
                              (turn_mode == 2 ? bytes_per_pixel * (c.columns - 1) : 0);
        const auto row_step = static_cast<std::int32_t>(upwards ? -stride : stride);
        std::vector<std::uint8_t> turn_row(3 * static_cast<std::size_t>(c.height));
        std::string in_order;
        for (RowWorkers* pool : pools) {
          SCOPED_TRACE(::testing::Message() << "pool " << (pool == nullptr ? -1 : static_cast<int>(pool->helpers())));
          TakeOutput();
          WriteRasterRows(pdev(), c.columns, c.height, c.bits, first, row_step, true, turn_row.data(), 0, 0, pool);
          if (pool == nullptr) in_order = TakeOutput();
          ASSERT_FALSE(in_order.empty());
          if (pool != nullptr) {
            EXPECT_TRUE(TakeOutput() == in_order);
          }
        }
        if (c.bits != 24) continue;

        // The same columns as the engine draws them, blue first, turned late.
        const Band drawn = SwappedBand(band, c.height, row_bytes, stride);
        for (RowWorkers* pool : pools) {
          SCOPED_TRACE(::testing::Message() << "turned late, pool "
                                            << (pool == nullptr ? -1 : static_cast<int>(pool->helpers())));
          Band spent = drawn;
          TakeOutput();
          WriteRasterRows(pdev(), c.columns, c.height, c.bits, spent.data() + (first - band.data()), row_step, true,
                          turn_row.data(), kConvertSwap, 1, pool);
          EXPECT_TRUE(TakeOutput() == in_order);
          for (std::int32_t r = 0; r < c.height; ++r) {
            const auto at = static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(r));
            ASSERT_EQ(Band(spent.begin() + at, spent.begin() + at + static_cast<std::ptrdiff_t>(row_bytes)),
                      Band(row_bytes, 0xFF)) << "band row " << r;
            // The padding is not the rows' to touch.
            EXPECT_TRUE(std::equal(spent.begin() + at + static_cast<std::ptrdiff_t>(row_bytes),
                                   spent.begin() + at + static_cast<std::ptrdiff_t>(stride),
                                   drawn.begin() + at + static_cast<std::ptrdiff_t>(row_bytes)));
          }
        }
      }
    }
  }
}

TEST_F(SharedRowsTest, RowsWithAndWithoutCandidatesMixFreely) {
  // Every third row comes without its measure: the encoder takes the seed from the row given before.
  const std::uint32_t pixels = 500, row_bytes = 3 * pixels;
  const std::int32_t rows = 40;
  const Band band = MakeBand(rows, row_bytes, row_bytes, 3);
  std::string outputs[2];
  for (int measured = 0; measured < 2; ++measured) {
    TakeOutput();
    RowEncoder encoder;
    BeginRowCompression(pdev(), &encoder, pixels, rows, 24);
    std::vector<std::uint8_t> output(row_bytes);
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::uint8_t* row = band.data() + static_cast<std::size_t>(r) * row_bytes;
      RowCandidate candidate{output.data(), 0, 0, 0};
      const bool with_candidate = measured && r > 0 && r % 3 != 0;
      if (with_candidate) MeasureRowCandidate(row, row - row_bytes, row_bytes, &candidate);
      WriteCompressedRow(pdev(), row, &encoder, with_candidate ? &candidate : nullptr);
    }
    EndRowCompression(pdev(), &encoder);
    outputs[measured] = TakeOutput();
  }
  EXPECT_TRUE(outputs[1] == outputs[0]);
}

TEST_F(SharedRowsTest, AJobThatFailsPartWayEndsTheRunAfterTheSameBytes) {
  // Noise among the rows: the job's limit is reached within the first few blocks or part way through, in
  // adaptive blocks (each written by a flush of its own) or in per-row commands (full spool buffers, which the
  // writer thread takes while writes overlap).
  const Case cases[] = {{4000, true, true}, {4000, false, true}, {12000, true, true}};
  const std::int32_t rows = 300;
  RowWorkers workers(3);
  StartSpoolWriter(pdev());
  ASSERT_NE(pdev()->SpoolThread, nullptr);
  for (const Case& c : cases) {
    if (c.adaptive) {
      pdev()->Definition->MFlags |= kModelAdaptiveOnePlane;
    } else {
      pdev()->Definition->MFlags &= ~kModelAdaptiveOnePlane;
    }
    const std::size_t row_bytes = 3 * static_cast<std::size_t>(c.pixels);
    for (const std::uint64_t limit : {std::uint64_t{50000}, std::uint64_t{400000}}) {
      for (const int way : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << c.pixels << " pixels, limit " << limit << ", "
                                          << (way == 0 ? "in order" : way == 1 ? "shared" : "shared, overlapped"));
        Band band = MakeBand(rows, row_bytes, row_bytes, 11);
        motor_testing::FailingJob job(pdev(), limit);
        {
          std::optional<OverlappedSpoolWrites> overlapped;
          if (way == 2) overlapped.emplace(pdev());
          WriteRasterRows(pdev(), rows, c.pixels, 24, band.data(), static_cast<std::int32_t>(row_bytes), false,
                          nullptr, kConvertSwap, row_bytes, way > 0 ? &workers : nullptr);
        }
        EXPECT_TRUE(IsJobFailed(*pdev()));
        EXPECT_EQ(job.received(), limit);
        pdev()->Flags &= ~kJobFailed;
        pdev()->SpoolCount = 0;
      }
    }
  }
}

TEST(RowWorkersTest, EveryHelperRunsTheJobOnceBesideTheCaller) {
  RowWorkers workers(3);
  for (int round = 1; round <= 3; ++round) {
    std::atomic<int> jobs{0};
    bool own = false;
    workers.Run([&] { ++jobs; }, [&] { own = true; });
    EXPECT_EQ(jobs.load(), static_cast<int>(workers.helpers())) << round;
    EXPECT_TRUE(own);
  }
}

TEST(RowWorkersTest, TheWorkAreaIsKeptWhileItIsLargeEnough) {
  RowWorkers workers(0);
  std::uint8_t* area = workers.WorkArea(1000);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(workers.WorkArea(500), area);
  EXPECT_NE(workers.WorkArea(1 << 20), nullptr);
}

}  // namespace
