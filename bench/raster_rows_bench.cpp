// Raster rows of an A0 page at 600 dpi in colour (19866 pixels of 3 bytes): conversion to the printer's order
// plus the white test and the row encoder's choice of method, for rows of several kinds, and the column
// turners of turned pages; each beside a plain copy of the same bytes. All in bytes per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/memory.h"
#include "raster_bench_content.h"
#include "raster/colour_conversion.h"
#include "raster/raster_output.h"
#include "raster/row_encoder.h"

namespace {

constexpr std::int32_t kRowPixels = 19866;  // 841 mm at 600 dpi
constexpr std::size_t kRowBytes = 3 * kRowPixels;
constexpr std::int32_t kBandRows = 256;  // a band larger than the caches, as a real band is

using raster_bench::Kind;
using raster_bench::kGradient;
using raster_bench::kWhite;

// A band of engine rows of one kind.
std::vector<std::uint8_t> MakeBand(Kind kind) {
  std::vector<std::uint8_t> band(kRowBytes * kBandRows);
  raster_bench::FillRows(kind, band.data(), kRowPixels, 0, kBandRows, kRowBytes);
  return band;
}

void CopyBand(benchmark::State& state) {
  const std::vector<std::uint8_t> band = MakeBand(static_cast<Kind>(state.range(0)));
  std::vector<std::uint8_t> target(band.size());
  for (auto _ : state) {
    std::memcpy(target.data(), band.data(), band.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(band.size()));
}

// What the band output does with each row of a colour page: the white test, then red first in place and
// the encoder's choice of method (the spool buffer and spooler left out).
void ConvertAndEncodeBand(benchmark::State& state) {
  std::vector<std::uint8_t> band = MakeBand(static_cast<Kind>(state.range(0)));
  auto pdev = std::make_unique<PDEV>();
  std::vector<std::uint8_t> work(2 * kRowBytes);
  std::uint8_t* output = work.data();
  std::uint8_t* seed = output + kRowBytes;
  std::int64_t encoded = 0;
  for (auto _ : state) {
    std::uint8_t method = 0, seed_is_zero = 1;
    std::memset(seed, 0, kRowBytes);
    for (std::int32_t y = 0; y < kBandRows; ++y) {
      std::uint8_t* row = &band[kRowBytes * static_cast<std::size_t>(y)];
      if (IsWhiteRow(row, kRowPixels, 24)) continue;
      ConvertRasterRow(pdev.get(), row, kRowPixels, row, 0xFE, kConvertSwap);
      const std::int32_t length = ChooseRowEncoding(row, seed, output, kRowBytes, &method, &seed_is_zero);
      encoded += length < 0 ? -length : length;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(band.size()));
  state.counters["encoded_ratio"] =
      static_cast<double>(encoded) / static_cast<double>(state.iterations() * static_cast<double>(band.size()));
}

// A turned page: each column of a band (kBandRows wide, one A0 width tall) becomes one printer row.
void TurnColumns(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const std::int32_t column_bytes = bits == 24 ? 3 : 1;
  const std::int32_t stride = (kBandRows * column_bytes + 3) & ~3;
  std::vector<std::uint8_t> band(static_cast<std::size_t>(stride) * kRowPixels, 0x5A);
  std::vector<std::uint8_t> rows(8 * kRowBytes);
  auto pdev = std::make_unique<PDEV>();
  const auto turn = bits == 24 ? RotateRow24 : bits == 8 ? RotateRow8 : RotateRow1;
  const std::int32_t columns = bits == 1 ? kBandRows / 8 : kBandRows;  // 1 bit: eight pixels per byte column
  for (auto _ : state) {
    ColumnTurner turner{pdev.get(), band.data() + (columns - 1) * column_bytes, rows.data(), stride,
                        static_cast<std::int32_t>(kRowBytes), kRowPixels, 0};
    for (std::int32_t c = 0; c < columns; ++c) turn(&turner);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * columns * column_bytes * kRowPixels);
  if (pdev->BitExpansionTable) LocalFree(pdev->BitExpansionTable);
}

void CopyTurnBand(benchmark::State& state) {
  const std::int32_t column_bytes = state.range(0) == 24 ? 3 : 1;
  std::vector<std::uint8_t> band(static_cast<std::size_t>(kBandRows) * column_bytes * kRowPixels, 0x5A);
  std::vector<std::uint8_t> target(band.size());
  for (auto _ : state) {
    std::memcpy(target.data(), band.data(), band.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(band.size()));
}

}  // namespace

BENCHMARK(CopyBand)->ArgName("kind")->DenseRange(kWhite, kGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertAndEncodeBand)->ArgName("kind")->DenseRange(kWhite, kGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyTurnBand)->ArgName("bits")->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(TurnColumns)->ArgName("bits")->Arg(24)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);
