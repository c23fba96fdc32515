// Filling and stroking a CAD-like A1 page (600 dpi, 19866 x 14043 pixels) of 10^5 segments, band by band
// into a 24 bpp band of the page's width, as the banding engine replays a page. Items are pixels written.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/coverage/coverage.h"

namespace {

using winplat::gdi::ClipArea;
using winplat::gdi::Path;
using winplat::gdi::PathBuilder;
using winplat::gdi::Span;

constexpr LONG kPageWidth = 19866, kPageHeight = 14043, kBandHeight = 512;
constexpr int kSegments = 100000;
constexpr int kSegmentsPerFigure = 10;

// The same page every run: figures of short segments wandering over the sheet, as drawings have them.
std::unique_ptr<Path> drawing(bool closed, LONG band_top) {
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<LONG>((seed >> 8) % range);
  };
  PathBuilder builder;
  for (int figure = 0; figure < kSegments / kSegmentsPerFigure; ++figure) {
    LONG x = next(kPageWidth - 400) + 200, y = next(kPageHeight - 400) + 200;
    builder.move_to({x * 16, (y - band_top) * 16});
    for (int i = 0; i < kSegmentsPerFigure - (closed ? 1 : 0); ++i) {
      x += next(301) - 150;
      y += next(301) - 150;
      builder.line_to({x * 16 + next(16), (y - band_top) * 16 + next(16)});
    }
    if (closed) builder.close_figure();
  }
  return builder.finish();
}

struct Band {
  Band() {
    const SIZEL size{kPageWidth, kBandHeight};
    handle = reinterpret_cast<HSURF>(EngCreateBitmap(size, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    so = EngLockSurface(handle);
    brush.obj.iSolidColor = 0x00336699;
    brush.target = so;
  }
  ~Band() {
    EngUnlockSurface(so);
    EngDeleteSurface(handle);
  }
  HSURF handle;
  SURFOBJ* so;
  winplat::gdi::Brush brush;
};

// Renders the page into the band once per band position; `cover` produces the spans of one band, which
// are painted unless only the coverage is measured.
template <class Cover>
void run_page(benchmark::State& state, bool closed, Cover cover, bool paint_pixels = true) {
  Band band;
  const ClipArea area = winplat::gdi::clip_area(*band.so, nullptr);
  std::vector<std::unique_ptr<Path>> bands;
  for (LONG top = 0; top < kPageHeight; top += kBandHeight) bands.push_back(drawing(closed, top));
  std::int64_t pixels = 0;
  const winplat::gdi::SpanSink paint = [&](const std::vector<Span>& spans) {
    for (const Span& s : spans) pixels += s.right - s.left;
    return !paint_pixels || winplat::gdi::paint_spans(band.so, spans, band.brush, nullptr, 0x0D0D) != 0;
  };
  for (auto _ : state)
    for (const auto& path : bands) cover(*path, area, paint);
  state.SetItemsProcessed(pixels);
}

void BM_FillPage(benchmark::State& state) {
  run_page(state, true, [](const Path& path, const ClipArea& area, const winplat::gdi::SpanSink& sink) {
    winplat::gdi::fill_coverage(path, FP_WINDINGMODE, area, sink);
  });
}

// The same without painting: what finding the pixels costs.
void BM_FillPageCoverageOnly(benchmark::State& state) {
  run_page(
      state, true,
      [](const Path& path, const ClipArea& area, const winplat::gdi::SpanSink& sink) {
        winplat::gdi::fill_coverage(path, FP_WINDINGMODE, area, sink);
      },
      false);
}

void BM_StrokeCosmeticPage(benchmark::State& state) {
  run_page(state, false, [](const Path& path, const ClipArea& area, const winplat::gdi::SpanSink& sink) {
    LINEATTRS line{};
    winplat::gdi::cosmetic_line_coverage(path, line, {}, area, sink);
  });
}

// 0.35 mm at 600 dpi, round joins and caps: the pen a plotter driver asks for most.
void BM_StrokeWidePage(benchmark::State& state) {
  run_page(state, false, [](const Path& path, const ClipArea& area, const winplat::gdi::SpanSink& sink) {
    LINEATTRS line{};
    line.fl = LA_GEOMETRIC;
    line.elWidth.e = 8.3f;
    line.iJoin = JOIN_ROUND;
    line.iEndCap = ENDCAP_ROUND;
    winplat::gdi::wide_line_coverage(path, nullptr, line, area, sink);
  });
}

BENCHMARK(BM_FillPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPageCoverageOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeCosmeticPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeWidePage)->Unit(benchmark::kMillisecond);

}  // namespace
