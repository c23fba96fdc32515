// ValidDevModeWithoutConnect as the graphics DLL calls it once per DrvEnablePDEV: calls per second for a
// printer whose definition is the colour fixture, with and without an application DEVMODE to fold in,
// beside one read of a printer-data value as the reference (a validation reads the store some tens of
// times, so on a busy machine the ratio says more than the time).

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "entry/devmode_exports.h"
#include "registry/registry.h"
#include "settings/driver_devmode.h"
#include "settings/plot_devmode.h"
#include "bench_printer.h"
#include "spooler/winspool.h"

namespace {

namespace fs = std::filesystem;

// A machine root of its own with one printer whose driver's data file is the scrambled fixture.
class PrinterFixture {
 public:
  PrinterFixture() {
    root_ = bench_printer::StartMachineRoot("valid_devmode_bench");
    std::ifstream clear(COLOUR_FIXTURE, std::ios::binary);
    printer_ = bench_printer::AddPrinter(
        root_, std::string(std::istreambuf_iterator<char>(clear), std::istreambuf_iterator<char>()));
  }
  ~PrinterFixture() {
    if (printer_) ClosePrinter(printer_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  PrinterFixture(const PrinterFixture&) = delete;
  PrinterFixture& operator=(const PrinterFixture&) = delete;

  HANDLE printer() const { return printer_; }

 private:
  fs::path root_;
  HANDLE printer_ = nullptr;
};

PrinterFixture& Fixture() {
  static PrinterFixture fixture;
  return fixture;
}

void Validate(benchmark::State& state, bool withInput) {
  HANDLE printer = Fixture().printer();
  if (!printer) {
    state.SkipWithError("no printer");
    return;
  }
  auto input = std::make_unique<DriverDevMode>();
  std::memset(static_cast<void*>(input.get()), 0, sizeof *input);
  CPlotDevMode().FillDefaults(printer, input.get(), FALSE, nullptr, 0);
  input->dmPublic.dmPaperSize = 2048 + 259;
  input->dmPublic.dmCopies = 2;
  std::vector<BYTE> copy(kStoredDevModeSize);
  PageGeometry geometry{};
  for (auto _ : state) {
    const int answer = ValidDevModeWithoutConnect(printer, withInput ? &input->dmPublic : nullptr,
                                                  reinterpret_cast<DEVMODEW*>(copy.data()), &geometry);
    benchmark::DoNotOptimize(answer);
    benchmark::DoNotOptimize(geometry);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ValidDevModeWithApplicationDevMode(benchmark::State& state) { Validate(state, true); }
void BM_ValidDevModeWithoutInput(benchmark::State& state) { Validate(state, false); }

void BM_ReadOnePrinterDataValue(benchmark::State& state) {
  HANDLE printer = Fixture().printer();
  std::u16string name = u"BenchValue";
  DWORD value = 7;
  if (!printer ||
      SetPrinterDataW(printer, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&value), sizeof value) != ERROR_SUCCESS) {
    state.SkipWithError("no printer data");
    return;
  }
  for (auto _ : state) {
    DWORD needed = 0;
    benchmark::DoNotOptimize(
        GetPrinterDataW(printer, name.data(), nullptr, reinterpret_cast<LPBYTE>(&value), sizeof value, &needed));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ValidDevModeWithApplicationDevMode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValidDevModeWithoutInput)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOnePrinterDataValue)->Unit(benchmark::kMicrosecond);

}  // namespace
