// GetTextExtentPoint32W per call on a window's context with the dialog font, as a dialog measures its labels:
// the context keeps its realized font, so a call lays out glyphs and asks fontconfig nothing ("lookups" per
// call stays 0). Beside it, a fresh context per call, which realizes the font again but finds its face known.

#include <benchmark/benchmark.h>

#include <string_view>

#include "gdi/engine_objects.h"
#include "gdi/wingdi.h"
#include "testing/machine_root_fixture.h"
#include "ui/winuser.h"

namespace {

constexpr std::u16string_view kLabels[] = {u"OK", u"Media source:", u"Print quality and colour settings"};

HFONT dialog_font() {
  return CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg");
}

void count_lookups(benchmark::State& state, unsigned long before) {
  state.counters["lookups"] = benchmark::Counter(static_cast<double>(winplat::gdi::fontconfig_lookups() - before),
                                                 benchmark::Counter::kAvgIterations);
}

void ExtentOnOneContext(benchmark::State& state) {
  winplat::testing::FreshMachineRoot root;
  const std::u16string_view label = kLabels[state.range(0)];
  HDC dc = GetDC(nullptr);
  HFONT font = dialog_font();
  SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &size);  // realizes the font
  const unsigned long before = winplat::gdi::fontconfig_lookups();
  for (auto _ : state) {
    GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &size);
    benchmark::DoNotOptimize(size);
  }
  count_lookups(state, before);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
}
BENCHMARK(ExtentOnOneContext)->DenseRange(0, 2);

void ExtentOnAFreshContext(benchmark::State& state) {
  winplat::testing::FreshMachineRoot root;
  const std::u16string_view label = kLabels[state.range(0)];
  HFONT font = dialog_font();
  SIZE size{};
  const unsigned long before = winplat::gdi::fontconfig_lookups();
  for (auto _ : state) {
    HDC dc = GetDC(nullptr);
    SelectObject(dc, font);
    GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &size);
    ReleaseDC(nullptr, dc);
    benchmark::DoNotOptimize(size);
  }
  // At most the first call of the process asks for the face.
  count_lookups(state, before);
  DeleteObject(font);
}
BENCHMARK(ExtentOnAFreshContext)->DenseRange(0, 2);

}  // namespace
