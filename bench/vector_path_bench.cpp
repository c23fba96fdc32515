// Writing a vector page of 10^6 path segments as HP-GL/2 (encoded polylines, polygons for fills) into a
// real spooler job, as the graphics DLL does for a CAD drawing. Items are path segments.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "fills/fills.h"
#include "gdi/engine_objects.h"
#include "output/output_stream.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "vector/path_output.h"

namespace {

constexpr LONG kPageWidth = 19866, kPageHeight = 14043;  // A1 at 600 dpi
constexpr int kSegments = 1000000;
constexpr int kSegmentsPerFigure = 20;  // 50000 figures: within one polygon's sub-polygon count

// The same page every run: closed figures of short segments wandering over the sheet.
std::unique_ptr<winplat::gdi::Path> Drawing() {
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<LONG>((seed >> 8) % range);
  };
  winplat::gdi::PathBuilder builder;
  for (int figure = 0; figure < kSegments / kSegmentsPerFigure; ++figure) {
    LONG x = next(kPageWidth - 400) + 200, y = next(kPageHeight - 400) + 200;
    builder.move_to({x * 16, y * 16});
    for (int i = 0; i < kSegmentsPerFigure - 1; ++i) {
      x += next(301) - 150;
      y += next(301) - 150;
      builder.line_to({x * 16 + next(16), y * 16 + next(16)});
    }
    builder.close_figure();
  }
  return builder.finish();
}

void WritePage(benchmark::State& state, std::uint32_t path_mode) {
  winplat::testing::FreshMachineRoot root;
  motor_testing::DeviceOnJob device;
  PDEV* pdev = device.pdev();
  InitPenPalette(pdev);
  // Room for the whole page in one polygon.
  pdev->Definition->MaxSubPolygons = 0xFFFF;
  pdev->Definition->MaxPolygonPoints = 0xFFFFFFFF;
  const auto page = Drawing();
  winplat::gdi::Brush black;
  black.obj.iSolidColor = 0;
  LINEATTRS line{};
  line.elWidth.l = 1;
  const bool fill = (path_mode & kPathFill) != 0;
  for (auto _ : state) {
    if (OutputPath(pdev, nullptr, nullptr, &page->obj, nullptr, fill ? &black.obj : nullptr,
                   fill ? nullptr : &black.obj, 0xF0F0, &line, nullptr, path_mode) != 1) {
      state.SkipWithError("the page was declined");
      break;
    }
    EndEncodedPolyline(pdev);
  }
  FlushSpoolBuffer(pdev);
  if (IsJobFailed(*pdev)) state.SkipWithError("the spooler job failed");
  state.SetItemsProcessed(state.iterations() * kSegments);
}

void BM_StrokePage(benchmark::State& state) { WritePage(state, kPathStroke); }
void BM_FillPage(benchmark::State& state) { WritePage(state, kPathFill); }

BENCHMARK(BM_StrokePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPage)->Unit(benchmark::kMillisecond);

}  // namespace
