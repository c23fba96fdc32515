// The column turners against pixel-by-pixel expectations, in both directions and at every depth.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "base/memory.h"
#include "raster/colour_conversion.h"

namespace {

// A bitmap of bytes: rows of `stride` bytes.
struct Bitmap {
  std::int32_t stride, height;
  std::vector<std::uint8_t> bytes;
  Bitmap(std::int32_t stride_bytes, std::int32_t rows, unsigned seed)
      : stride(stride_bytes), height(rows), bytes(static_cast<std::size_t>(stride_bytes * rows)) {
    std::mt19937 random(seed);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  }
  std::uint8_t at(std::int32_t x, std::int32_t y) const { return bytes[static_cast<std::size_t>(y * stride + x)]; }
  const std::uint8_t* address(std::int32_t x, std::int32_t y) const { return &bytes[static_cast<std::size_t>(y * stride + x)]; }
};

TEST(ColumnTurners, WholeBytePixelsLeftwardsFromTheTopAndRightwardsFromTheBottom) {
  for (const std::int32_t bytes_per_pixel : {3, 1}) {
    const std::int32_t width = 5, height = 7;
    const Bitmap bitmap(width * bytes_per_pixel + 1, height, 3);
    const auto turn = bytes_per_pixel == 3 ? RotateRow24 : RotateRow8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(height * bytes_per_pixel));
    // Leftwards: from the last column, each read downwards.
    ColumnTurner left{nullptr, bitmap.address((width - 1) * bytes_per_pixel, 0), row.data(), bitmap.stride, 1, height, 0};
    for (std::int32_t column = width - 1; column >= 0; --column) {
      ASSERT_EQ(turn(&left), 1);
      for (std::int32_t i = 0; i < height; ++i) {
        for (std::int32_t k = 0; k < bytes_per_pixel; ++k) {
          ASSERT_EQ(row[static_cast<std::size_t>(i * bytes_per_pixel + k)], bitmap.at(column * bytes_per_pixel + k, i));
        }
      }
    }
    // Rightwards: from the first column, each read upwards.
    ColumnTurner right{nullptr, bitmap.address(0, height - 1), row.data(), -bitmap.stride, -1, height, 0};
    for (std::int32_t column = 0; column < width; ++column) {
      ASSERT_EQ(turn(&right), 1);
      for (std::int32_t i = 0; i < height; ++i) {
        for (std::int32_t k = 0; k < bytes_per_pixel; ++k) {
          ASSERT_EQ(row[static_cast<std::size_t>(i * bytes_per_pixel + k)],
                    bitmap.at(column * bytes_per_pixel + k, height - 1 - i));
        }
      }
    }
  }
}

TEST(ColumnTurners, FourBitColumnsGiveTwoRowsEach) {
  for (const std::int32_t count : {6, 7}) {
    const Bitmap bitmap(3, count, 5);
    std::vector<std::uint8_t> rows(16, 0xAA);
    // Positive pitch: the destination gets the right pixels (low nibbles), destination + pitch the left ones.
    ColumnTurner turner{nullptr, bitmap.address(2, 0), rows.data(), bitmap.stride, 8, count, 0};
    ASSERT_EQ(RotateRow4(&turner), 1);
    EXPECT_EQ(turner.Source, bitmap.address(1, 0));
    for (std::int32_t i = 0; i < count; ++i) {
      const auto nibble = [&](std::int32_t row) {
        const std::uint8_t byte = rows[static_cast<std::size_t>(row * 8 + i / 2)];
        return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
      };
      EXPECT_EQ(nibble(0), bitmap.at(2, i) & 0x0F) << count << " " << i;
      EXPECT_EQ(nibble(1), bitmap.at(2, i) >> 4) << count << " " << i;
    }
    if (count % 2) {
      // The half-filled last byte of each row.
      EXPECT_EQ(rows[static_cast<std::size_t>(count / 2)] & 0x0F, 0);
      EXPECT_EQ(rows[static_cast<std::size_t>(8 + count / 2)] & 0x0F, 0);
    }
    EXPECT_EQ(rows[static_cast<std::size_t>((count + 1) / 2)], 0xAA);  // nothing beyond the row
  }
  // Zero or negative pitch: the destination gets the left pixels, and the source moves right.
  const Bitmap bitmap(2, 2, 9);
  std::uint8_t rows[2] = {};
  ColumnTurner turner{nullptr, bitmap.address(0, 0), rows, bitmap.stride, -1, 2, 0};
  turner.Destination = rows + 1;  // the second row lies one byte before it
  ASSERT_EQ(RotateRow4(&turner), 1);
  EXPECT_EQ(rows[1], (bitmap.at(0, 0) & 0xF0) | bitmap.at(0, 1) >> 4);
  EXPECT_EQ(rows[0], (bitmap.at(0, 0) & 0x0F) << 4 | (bitmap.at(0, 1) & 0x0F));
  EXPECT_EQ(turner.Source, bitmap.address(1, 0));
}

struct OneBitCase {
  std::int32_t phase, count, pitch;
};

TEST(ColumnTurners, OneBitColumnsGiveEightRowsWithThePhase) {
  auto pdev = std::make_unique<PDEV>();
  const OneBitCase cases[] = {{3, 5, 4}, {0, 8, 4}, {0, 5, 4}, {3, 2, 4},  {7, 20, 5},
                              {3, 5, -4}, {0, 17, -5}, {5, 1, 4}, {11, 9, 4}};
  for (const OneBitCase& c : cases) {
    const Bitmap bitmap(2, c.count, static_cast<unsigned>(c.count * 31 + c.phase));
    std::vector<std::uint8_t> rows(64, 0);
    std::uint8_t* destination = c.pitch > 0 ? rows.data() : rows.data() + 7 * -c.pitch;
    ColumnTurner turner{pdev.get(), bitmap.address(1, 0), destination, bitmap.stride, c.pitch, c.count, c.phase};
    ASSERT_EQ(RotateRow1(&turner), 1);
    EXPECT_EQ(turner.Source, bitmap.address(c.pitch > 0 ? 0 : 2, 0));
    const std::int32_t phase = c.phase & 7;
    for (std::int32_t k = 0; k < 8; ++k) {
      const std::int32_t bit = c.pitch > 0 ? k : 7 - k;
      const std::uint8_t* out = destination + k * c.pitch;
      for (std::int32_t p = 0; p < c.count; ++p) {
        const std::int32_t position = phase + p;
        // The first output byte holds pixels from the phase on.
        const std::int32_t byte = position / 8;
        const std::int32_t shift = 7 - position % 8;
        const int got = (out[byte] >> shift) & 1;
        EXPECT_EQ(got, (bitmap.at(1, p) >> bit) & 1)
            << "phase " << c.phase << " count " << c.count << " row " << k << " pixel " << p;
      }
    }
  }
  // Phase 3 and five pixels: one byte per row, the pixels in its low five bits.
  std::vector<std::uint8_t> ones(5, 0xFF), rows(8, 0);
  ColumnTurner turner{pdev.get(), ones.data(), rows.data(), 1, 1, 5, 3};
  ASSERT_EQ(RotateRow1(&turner), 1);
  for (std::uint8_t byte : rows) EXPECT_EQ(byte, 0x1F);
  LocalFree(pdev->BitExpansionTable);
}

TEST(ColumnTurners, BitExpansionTableIsBuiltOnceAndKept) {
  auto pdev = std::make_unique<PDEV>();
  std::uint8_t source = 0x81, rows[8] = {};
  ColumnTurner turner{pdev.get(), &source, rows, 1, 1, 1, 0};
  ASSERT_EQ(RotateRow1(&turner), 1);
  std::uint8_t* table = pdev->BitExpansionTable;
  ASSERT_NE(table, nullptr);
  for (std::uint32_t v = 0; v < 256; ++v) {
    for (std::uint32_t k = 0; k < 8; ++k) ASSERT_EQ(table[8 * v + k], (v >> k) & 1);
  }
  turner.Source = &source;
  ASSERT_EQ(RotateRow1(&turner), 1);
  EXPECT_EQ(pdev->BitExpansionTable, table);
  LocalFree(pdev->BitExpansionTable);
}

}  // namespace
