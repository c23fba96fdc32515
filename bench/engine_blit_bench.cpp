// The engine's blits over one band as wide as an A1 sheet at 600 dpi: a 24-bit source copy and a
// pattern raster operation (pattern XOR destination with a hatch brush), in pixels per second.

#include <benchmark/benchmark.h>

#include "gdi/engine_objects.h"

namespace {

constexpr LONG kBandWidth = 14031;  // 594 mm at 600 dpi
constexpr LONG kBandHeight = 64;

class Band {
 public:
  Band() {
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{kBandWidth, kBandHeight}, 0, BMF_24BPP, BMF_TOPDOWN,
                                                      nullptr));
    so_ = EngLockSurface(handle_);
  }
  ~Band() {
    EngUnlockSurface(so_);
    EngDeleteSurface(handle_);
  }
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;
  SURFOBJ* so() const { return so_; }

 private:
  HSURF handle_ = nullptr;
  SURFOBJ* so_ = nullptr;
};

void SourceCopy24(benchmark::State& state) {
  Band source, target;
  RECTL rect{0, 0, kBandWidth, kBandHeight};
  POINTL origin{0, 0};
  for (auto _ : state) {
    EngBitBlt(target.so(), source.so(), nullptr, nullptr, nullptr, &rect, &origin, nullptr, nullptr, nullptr, 0xCCCC);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBandWidth * kBandHeight);
}
BENCHMARK(SourceCopy24);

void HatchPatternInvert24(benchmark::State& state) {
  Band target;
  winplat::gdi::Brush brush;
  brush.obj.iSolidColor = 0xFFFFFFFF;
  brush.rgb = 0x0000FF;
  brush.hatch = HS_DIAGCROSS;
  RECTL rect{0, 0, kBandWidth, kBandHeight};
  POINTL origin{3, 5};
  for (auto _ : state) {
    EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &brush.obj, &origin, 0x5A5A);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBandWidth * kBandHeight);
}
BENCHMARK(HatchPatternInvert24);

}  // namespace
