// ValidDevModeWithoutConnect as the graphics DLL calls it once per DrvEnablePDEV: calls per second for a
// printer whose definition is the colour fixture, with and without an application DEVMODE to fold in,
// beside one read of a printer-data value as the reference (a validation reads the store some tens of
// times, so on a busy machine the ratio says more than the time).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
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
#include "settings/scramble_table.h"
#include "spooler/winspool.h"

namespace {

namespace fs = std::filesystem;

// A machine root of its own with one printer whose driver's data file is the scrambled fixture.
class PrinterFixture {
 public:
  PrinterFixture() {
    root_ = fs::temp_directory_path() / ("valid_devmode_bench_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "c" / "staging");
    ::setenv("WINPLAT_ROOT", root_.c_str(), 1);
    std::ifstream clear(COLOUR_FIXTURE, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(clear), std::istreambuf_iterator<char>()};
    ScrambleBlocks(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    std::ofstream(root_ / "c" / "staging" / "plotter.def", std::ios::binary) << text;
    std::ofstream(root_ / "c" / "staging" / "plotgfx.dll", std::ios::binary) << "graphics";
    std::ofstream(root_ / "c" / "staging" / "plotui.dll", std::ios::binary) << "interface";
    std::u16string driverName = u"Bench Plotter";
    std::u16string environment = u"Windows x64";
    std::u16string driverFile = u"C:\\staging\\plotgfx.dll";
    std::u16string dataFile = u"C:\\staging\\plotter.def";
    std::u16string configFile = u"C:\\staging\\plotui.dll";
    DRIVER_INFO_2W driver{3, driverName.data(), environment.data(), driverFile.data(), dataFile.data(),
                          configFile.data()};
    AddPrinterDriverExW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver), APD_COPY_NEW_FILES);
    std::u16string printerName = u"Bench Plotter 1";
    std::u16string port = u"FILE:";
    PRINTER_INFO_2W info{};
    info.pPrinterName = printerName.data();
    info.pPortName = port.data();
    info.pDriverName = driverName.data();
    info.Attributes = PRINTER_ATTRIBUTE_QUEUED;
    printer_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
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
