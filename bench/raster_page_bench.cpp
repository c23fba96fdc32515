// A whole A0 colour page at 600 dpi in raster mode (about 19600 x 28000 pixels, 1.65 GB), band by band as the
// engine hands it over: each band's white rows skipped, the others converted and compressed (with the row
// helpers) into a real spooler job, the band left white for the next; beside a plain copy of the same bytes
// into the band surface. Bytes are the page's pixel bytes. Noise pages are left out: their output is as large as their
// pixels and would only measure the disk. For pages with a large output, SpoolPageOutput shows the spooler's share:
// the same number of bytes handed to the job in full spool buffers, as the page's output reaches it, and
// EncodePageOnly the same page sent into a job that keeps no bytes: its encoding alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "device/pdev.h"
#include "gdi/winddi_calls.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"
#include "raster_bench_content.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"

namespace {

using raster_bench::Kind;

constexpr std::uint32_t kBandMegabytes = 64;  // the plotters' band budget

motor_testing::DeviceOptions RasterColourA0() {
  motor_testing::DeviceOptions options;
  options.raster = true;
  options.colour = true;
  return options;
}

// A raster device on a job with its band surface; the same band of content is drawn into every band. A turned
// page is printed across: its bands are columns of the page, each column a printer row.
class RasterPage {
 public:
  RasterPage(Kind kind, bool turned) : device_(RasterColourA0()), turned_(turned) {
    pdev_ = device_.pdev();
    pdev_->DefinitionBlock.BandMemoryMegabytes = kBandMegabytes;
    pdev_->Layout.Turned = turned ? 1 : 0;
    pdev_->Layout.TurnMode = turned ? 1 : 0;
    if (!AllocateBandBuffer(pdev_)) return;
    const std::int32_t band = pdev_->BandingOn ? pdev_->BandHeight : 0;
    SIZEL size{turned && band ? band : pdev_->PageWidthPixels, !turned && band ? band : pdev_->PageHeightPixels};
    bitmap_ = reinterpret_cast<HSURF>(EngCreateBitmap(size, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    surface_ = bitmap_ ? EngLockSurface(bitmap_) : nullptr;
    if (!surface_) return;
    band_.resize(static_cast<std::size_t>(surface_->lDelta) * static_cast<std::size_t>(size.cy));
    raster_bench::FillRows(kind, band_.data(), size.cx, 0, size.cy, static_cast<std::size_t>(surface_->lDelta));
  }
  ~RasterPage() {
    if (surface_) EngUnlockSurface(surface_);
    if (bitmap_) EngDeleteSurface(bitmap_);
  }

  bool ready() const { return surface_ != nullptr; }
  PDEV* pdev() { return pdev_; }
  DWORD job_id() const { return device_.job_id(); }
  SURFOBJ* surface() { return surface_; }
  // Where each band of the page starts: down the page, or across it when turned.
  std::vector<POINTL> band_origins() const {
    std::vector<POINTL> origins;
    const std::int32_t extent = turned_ ? pdev_->PageWidthPixels : pdev_->PageHeightPixels;
    const std::int32_t band = turned_ ? surface_->sizlBitmap.cx : surface_->sizlBitmap.cy;
    for (std::int32_t at = 0; at < extent; at += band) origins.push_back(turned_ ? POINTL{at, 0} : POINTL{0, at});
    return origins;
  }
  std::int64_t page_bytes() const { return 3 * std::int64_t{pdev_->PageWidthPixels} * pdev_->PageHeightPixels; }

  // What the engine's drawing of one band leaves in the surface.
  void DrawBand() {
    std::memcpy(surface_->pvScan0, band_.data(), band_.size());
    ++surface_->iUniq;
  }

 private:
  winplat::testing::FreshMachineRoot root_;
  motor_testing::DeviceOnJob device_;
  bool turned_;
  PDEV* pdev_ = nullptr;
  HSURF bitmap_ = nullptr;
  SURFOBJ* surface_ = nullptr;
  std::vector<std::uint8_t> band_;
};

void CopyPage(benchmark::State& state) {
  RasterPage page(static_cast<Kind>(state.range(0)), false);
  if (!page.ready()) return state.SkipWithError("no band surface");
  const std::size_t bands = page.band_origins().size();
  for (auto _ : state) {
    for (std::size_t band = 0; band < bands; ++band) page.DrawBand();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * page.page_bytes());
}

// The page's bands drawn and flushed as the engine does, the page's end sent.
void SendWholePage(RasterPage& page, benchmark::State* timed) {
  PDEV* pdev = page.pdev();
  StartRasterPage(pdev, page.surface());
  for (const POINTL& origin : page.band_origins()) {
    if (timed) timed->PauseTiming();
    page.DrawBand();
    if (timed) timed->ResumeTiming();
    FlushBand(pdev, origin, page.surface());
  }
  EndRasterPage(pdev);
  FlushSpoolBuffer(pdev);
}

// Argument 1: with the job's colour adjustment, which converts each band in place before sending it;
// argument 2: turned, printed across.
void SendPage(benchmark::State& state) {
  RasterPage page(static_cast<Kind>(state.range(0)), state.range(2) != 0);
  if (!page.ready()) return state.SkipWithError("no band surface");
  PDEV* pdev = page.pdev();
  if (state.range(1)) {
    pdev->DevMode.ColorAdjustment.caBrightness = -20;
    pdev->HasColourAdjustment = 1;
  }
  for (auto _ : state) SendWholePage(page, &state);
  if (IsJobFailed(*pdev)) state.SkipWithError("the spooler job failed");
  state.SetBytesProcessed(state.iterations() * page.page_bytes());
}

// Bytes the job holds so far, 0 when they cannot be read.
std::uint64_t JobBytes(PDEV* pdev, DWORD job_id) {
  DWORD needed = 0;
  GetJobW(pdev->PrinterHandle, job_id, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed == 0 || !GetJobW(pdev->PrinterHandle, job_id, 2, info.data(), needed, &needed)) return 0;
  return reinterpret_cast<const JOB_INFO_2W*>(info.data())->Size;
}

// A second job on the device's printer whose spool file is /dev/null, written to for the object's lifetime:
// the spooler counts the bytes and keeps none. The spool file of the job after the device's is made a link
// to /dev/null before that job starts; ready() tells whether the job got that number.
class NullJob {
 public:
  NullJob(PDEV* pdev, DWORD device_job) : pdev_(pdev), previous_(pdev->PrinterHandle) {
    const std::vector<BYTE> info = winplat::spooler::fetch_sized(
        [&](LPBYTE buffer, DWORD size, LPDWORD needed) { return GetPrinterW(previous_, 2, buffer, size, needed); });
    std::u16string name = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPrinterName;
    std::error_code error;
    std::filesystem::create_symlink("/dev/null", winplat::spooler::spool_file_path(device_job + 1), error);
    if (error || !OpenPrinterW(name.data(), &printer_, nullptr)) return;
    std::u16string document = u"no bytes kept";
    DOC_INFO_1W doc{};
    doc.pDocName = document.data();
    job_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
    if (job_ == device_job + 1) pdev_->PrinterHandle = printer_;
  }
  ~NullJob() {
    pdev_->PrinterHandle = previous_;
    if (job_) EndDocPrinter(printer_);
    if (printer_) ClosePrinter(printer_);
  }
  NullJob(const NullJob&) = delete;
  NullJob& operator=(const NullJob&) = delete;

  bool ready() const { return pdev_->PrinterHandle == printer_; }

 private:
  PDEV* pdev_;
  HANDLE previous_;
  HANDLE printer_ = nullptr;
  DWORD job_ = 0;
};

void EncodePageOnly(benchmark::State& state) {
  RasterPage page(static_cast<Kind>(state.range(0)), false);
  if (!page.ready()) return state.SkipWithError("no band surface");
  PDEV* pdev = page.pdev();
  NullJob job(pdev, page.job_id());
  if (!job.ready()) return state.SkipWithError("no job without bytes");
  for (auto _ : state) SendWholePage(page, &state);
  if (IsJobFailed(*pdev)) state.SkipWithError("the spooler job failed");
  state.SetBytesProcessed(state.iterations() * page.page_bytes());
}

void SpoolPageOutput(benchmark::State& state) {
  RasterPage page(static_cast<Kind>(state.range(0)), false);
  if (!page.ready()) return state.SkipWithError("no band surface");
  PDEV* pdev = page.pdev();
  // One page sent beforehand tells how many bytes its output has.
  const std::uint64_t before = JobBytes(pdev, page.job_id());
  SendWholePage(page, nullptr);
  const std::uint64_t output = JobBytes(pdev, page.job_id()) - before;
  if (output == 0) return state.SkipWithError("the job's size cannot be read");
  std::vector<std::uint8_t> buffer(kSpoolBufferUsed, 0x5A);
  for (auto _ : state) {
    for (std::uint64_t left = output; left > 0;) {
      const auto piece = static_cast<DWORD>(std::min<std::uint64_t>(left, buffer.size()));
      DWORD written = 0;
      if (!WritePrinter(pdev->PrinterHandle, buffer.data(), piece, &written) || written != piece) {
        return state.SkipWithError("the spooler job failed");
      }
      left -= piece;
    }
  }
  state.SetBytesProcessed(state.iterations() * page.page_bytes());
  state.counters["output_bytes"] = static_cast<double>(output);
}

}  // namespace

BENCHMARK(CopyPage)->ArgName("kind")->Arg(raster_bench::kLineArt)->Arg(raster_bench::kGradient)->Unit(benchmark::kMillisecond);
// A few pages only: each one goes into the job.
BENCHMARK(SendPage)
    ->ArgNames({"kind", "adjusted", "turned"})
    ->Args({raster_bench::kWhite, 0, 0})
    ->Args({raster_bench::kLineArt, 0, 0})
    ->Args({raster_bench::kGradient, 0, 0})
    ->Args({raster_bench::kLineArt, 1, 0})
    ->Args({raster_bench::kLineArt, 0, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EncodePageOnly)->ArgName("kind")->Arg(raster_bench::kGradient)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(SpoolPageOutput)->ArgName("kind")->Arg(raster_bench::kGradient)->Iterations(2)->Unit(benchmark::kMillisecond);
