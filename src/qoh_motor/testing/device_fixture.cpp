/*
 * Builds a PDEV tied to an installed test printer and an open spooler job, so tests can drive the
 * driver's output code and read back the bytes it spooled. DeviceOnJob's constructor installs the
 * driver and printer, loads jivfyk.dll from the driver folder, starts a RAW document, then fills
 * the PDEV from the user-interface module's default DEVMODE with the test's options applied and
 * derives geometry, resolution, layout and page size in pixels from it. If any step throws,
 * Release undoes what was done and the exception reaches gtest. Output is read by flushing the
 * spool buffer and reading the job's spool file from an offset, which take_output advances so each
 * call returns only new bytes.
 */
#include "testing/device_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "base/modules.h"
#include "base/winplat.h"
#include "definition/plotter_definition.h"
#include "definition/ui_module_calls.h"
#include "device/device_entry.h"
#include "flow/document_flow.h"
#include "output/output_stream.h"
#include "page/page_setup.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace motor_testing {
namespace {

namespace fs = std::filesystem;

constexpr char16_t kDriverName[] = u"Motor Test Driver";
constexpr char16_t kPrinterName[] = u"Motor Test Plotter";

// A fixture that cannot be built fails the test at once: gtest reports the exception with the reason.
void Require(bool condition, const std::string& what) {
  // GetLastError is appended so the code of the Windows call that failed shows in the test report.
  if (!condition) throw std::runtime_error("device fixture: " + what + " (last error " +
                                           std::to_string(GetLastError()) + ")");
}

std::u16string OutputFile(const fs::path& relative) {
  return winplat::to_windows_path(winplat::testing::output_dir() / relative);
}

// The data file only has to exist; the driver reads its definition through the user-interface module.
std::u16string StageDataFile() {
  // The folder under machine_root's "c" is the one the returned path names as C:\motor-staging.
  const fs::path staging = winplat::machine_root() / "c" / "motor-staging";
  fs::create_directories(staging);
  std::ofstream(staging / "jivfyktest.dat") << "motor test data";
  return u"C:\\motor-staging\\jivfyktest.dat";
}

// A configuration file that is no module at all, so that nothing named jivfykmui.dll lands beside the driver.
std::u16string StageEmptyConfigFile() {
  const fs::path staging = winplat::machine_root() / "c" / "motor-staging";
  fs::create_directories(staging);
  std::ofstream(staging / "jivfykcfg.dll") << "no module";
  return u"C:\\motor-staging\\jivfykcfg.dll";
}

// kReal and kStandIn pick a built jivfykmui.dll from the output folder, the latter from its
// standins subfolder; kNone and any other value fall through to the file that is no module.
std::u16string ConfigFile(UiModule module) {
  switch (module) {
    case UiModule::kReal:
      return OutputFile("jivfykmui.dll");
    case UiModule::kStandIn:
      return OutputFile(fs::path("standins") / "jivfykmui.dll");
    case UiModule::kNone:
      break;
  }
  return StageEmptyConfigFile();
}

HANDLE InstallAndOpenPrinter(const DeviceOptions& options) {
  winplat::testing::TestDriver driver{kDriverName, OutputFile("jivfyk.dll"), StageDataFile(),
                                      ConfigFile(options.ui_module)};
  // The accounting module goes in only as a dependent file of the driver.
  if (options.accounting_module) driver.dependent_files.push_back(OutputFile("jivfykxml.dll"));
  Require(winplat::testing::add_test_driver(driver), "the driver cannot be installed");
  // On a device port: a document needs no output file there, and its finished job goes to the port's file.
  HANDLE added = winplat::testing::add_test_printer(kPrinterName, kDriverName, u"LPT1:");
  Require(added != nullptr, "the printer cannot be added");
  ClosePrinter(added);
  std::u16string name = kPrinterName;
  HANDLE printer = nullptr;
  // OpenPrinterW takes a non-const name, hence the mutable copy.
  Require(OpenPrinterW(name.data(), &printer, nullptr) && printer, "the printer cannot be opened");
  return printer;
}

DWORD StartJob(HANDLE printer) {
  std::u16string document = u"Motor test document";
  std::u16string datatype = u"RAW";
  DOC_INFO_1W info{};
  info.pDocName = document.data();
  info.pDatatype = datatype.data();
  // StartDocPrinterW returns 0 on failure, otherwise the job id that later locates the spool file.
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  Require(job != 0, "the document cannot be started");
  return job;
}

// The driver's defaults, from the built user-interface module whatever sits beside the driver.
void LoadDefaultDevMode(HANDLE printer, DriverDevMode* devmode) {
  HMODULE ui = LoadLibraryW(OutputFile("jivfykmui.dll").c_str());
  Require(ui != nullptr, "jivfykmui.dll cannot be loaded");
  using GetDefaultDevModeFunction = int (*)(HANDLE, DEVMODEW*);
  auto get_defaults = reinterpret_cast<GetDefaultDevModeFunction>(GetProcAddress(ui, "GetDefaultDevMode"));
  // Only kStoredDevModeSize bytes are copied out of this heap copy into the PDEV's DEVMODE.
  auto defaults = std::make_unique<DriverDevMode>();
  const int filled = get_defaults ? get_defaults(printer, &defaults->dmPublic) : 0;
  FreeLibrary(ui);
  Require(filled != 0, "GetDefaultDevMode gave no DEVMODE");
  std::memcpy(devmode, defaults.get(), kStoredDevModeSize);
}

void ApplyOptions(const DeviceOptions& options, DriverDevMode* devmode) {
  devmode->OutputMode = options.raster ? 1 : 0;
  devmode->dmPublic.dmColor = static_cast<short>(options.colour ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
  devmode->Resolution = static_cast<std::uint16_t>(options.resolution);
  // Paper sizes go in as DEVMODE tenths of a millimetre and, times 100, as micrometres: 2100 gives
  // 210000.
  devmode->dmPublic.dmPaperWidth = static_cast<short>(options.paper_width);
  devmode->dmPublic.dmPaperLength = static_cast<short>(options.paper_length);
  devmode->PaperWidthUm = options.paper_width * 100;
  devmode->PaperLengthUm = options.paper_length * 100;
  devmode->LMar = devmode->TMar = devmode->RMar = devmode->BMar = options.margin;
  const std::u16string name = kPrinterName;
  // Clearing the whole field first leaves the shorter printer name NUL-terminated.
  std::fill(std::begin(devmode->dmPublic.dmDeviceName), std::end(devmode->dmPublic.dmDeviceName), u'\0');
  std::copy(name.begin(), name.end(), devmode->dmPublic.dmDeviceName);
}

// As the user-interface module derives it from a validated DEVMODE.
PageGeometry GeometryOf(const DriverDevMode& devmode) {
  const std::int32_t width = devmode.dmPublic.dmPaperWidth * 100;
  const std::int32_t length = devmode.dmPublic.dmPaperLength * 100;
  // Right and bottom margins are taken off the paper size to give the print area's far edges.
  return {width, length, devmode.LMar, devmode.TMar, width - devmode.RMar, length - devmode.BMar};
}

// The output resolution the driver derives from the DEVMODE's and the model's.
std::uint32_t DeviceResolution(const DriverDevMode& devmode, const PlotterDefinition& definition) {
  // Up to 600 the request stands; above it, a model whose ResolutionClass is not 1 gets 600, and
  // class 1 gets 600 for qualities 2, 5, 11 and 12 or StrVerM 23, otherwise 300: a request of 1200
  // with quality 3 and StrVerM 0 gives 300.
  const std::uint32_t requested = devmode.Resolution;
  if (requested <= 600) return requested;
  if (definition.ResolutionClass != 1) return 600;
  const std::int32_t quality = devmode.Quality;
  if (quality == 2 || quality == 5 || quality == 11 || quality == 12) return 600;
  return devmode.StrVerM == 23 ? 600 : 300;
}

std::int32_t MicrometresToPixels(std::int32_t micrometres, std::uint32_t resolution) {
  // Micrometres become tenths of a millimetre (remainder dropped), then pixels at 254 tenths per
  // inch, rounded to nearest: 210000 at 600 gives (2100 × 600 + 127) / 254 = 4961.
  return static_cast<std::int32_t>((static_cast<std::int64_t>(micrometres) / 100 * resolution + 127) / 254);
}

// Scratch bitmaps of vector pages: four colours with a white index for colour, two for monochrome.
void SetVectorScratchFormat(RasterStateRecord* state, bool colour) {
  state->ScratchFlags = 0;
  state->ScratchColourCount = colour ? 8 : 2;
  state->ScratchFormat = colour ? BMF_4BPP : BMF_1BPP;
  state->ScratchWhite = colour ? 1 : 255;
}

}  // namespace

std::u16string DriverFolder() { return winplat::driver_folder(); }

// Runs when pdev_ is reset or destroyed, so the PDEV is released through FreePdev.
void DeviceOnJob::PdevDeleter::operator()(PDEV* pdev) const { FreePdev(pdev); }

DeviceOnJob::DeviceOnJob(const DeviceOptions& options) {
  try {
    SetUp(options);
  } catch (...) {
    Release();
    throw;
  }
}

void DeviceOnJob::SetUp(const DeviceOptions& options) {
  printer_ = InstallAndOpenPrinter(options);
  // The driver's code looks for its sibling modules beside the loaded jivfyk.dll.
  driver_module_ = LoadLibraryW((DriverFolder() + u"\\jivfyk.dll").c_str());
  Require(driver_module_ != nullptr, "jivfyk.dll cannot be loaded from the driver folder");
  job_id_ = StartJob(printer_);

  // RasterState and Definition point into this same PDEV, so a copy of it would still point back
  // into the original.
  pdev_.reset(new PDEV{});
  PDEV& pdev = *pdev_;
  pdev.Tag = kPdevTag;
  pdev.TagSize = kPdevTagSize;
  pdev.EndTag = kPdevEndTag;
  pdev.RasterState = &pdev.RasterStateRecord;
  pdev.Definition = &pdev.DefinitionBlock;
  LoadPlotterDefinition(nullptr, &pdev.DefinitionBlock);
  pdev.PrinterHandle = printer_;
  pdev.JobId = job_id_;

  // Order matters: options overwrite the defaults, geometry comes from the result, layout needs
  // the geometry, and pixel sizes need the resolution.
  LoadDefaultDevMode(printer_, &pdev.DevMode);
  ApplyOptions(options, &pdev.DevMode);
  pdev.Geometry = GeometryOf(pdev.DevMode);
  pdev.Resolution = DeviceResolution(pdev.DevMode, pdev.DefinitionBlock);
  ComputePageLayout(&pdev.Layout, pdev.Geometry, pdev.DevMode, UsesNoMarginLayout(pdev.DefinitionBlock));
  pdev.PageWidthPixels = MicrometresToPixels(pdev.Geometry.PrintRight - pdev.Geometry.PrintLeft, pdev.Resolution);
  pdev.PageHeightPixels = MicrometresToPixels(pdev.Geometry.PrintBottom - pdev.Geometry.PrintTop, pdev.Resolution);
  InitLineAttributes(&pdev.LineAttributes, pdev.Resolution);
  // Raster pages leave the scratch format as the zeroed PDEV has it.
  if (!options.raster) SetVectorScratchFormat(&pdev.RasterStateRecord, options.colour);
  pdev.HasColourAdjustment = HasColourAdjustments(pdev.DevMode);

  // The spool buffer must exist, with nothing counted, before ResetPageState and any output.
  pdev.SpoolBuffer = AllocateSpoolBuffer();
  pdev.SpoolCount = 0;
  ResetPageState(&pdev);
}

DeviceOnJob::~DeviceOnJob() { Release(); }

void DeviceOnJob::Release() {
  // Fields are cleared afterwards, so a second call frees nothing twice.
  pdev_.reset();
  if (printer_) {
    // The document is ended only when a job was started.
    if (job_id_) EndDocPrinter(printer_);
    ClosePrinter(printer_);
  }
  if (driver_module_) FreeLibrary(driver_module_);
  printer_ = nullptr;
  job_id_ = 0;
  driver_module_ = nullptr;
}

std::string DeviceOnJob::output(std::size_t from) {
  // Flushing first moves bytes still held in the PDEV's spool buffer into the spool file.
  FlushSpoolBuffer(pdev_.get());
  return spooled(from);
}

std::string DeviceOnJob::take_output() {
  std::string fresh = output(taken_);
  taken_ += fresh.size();
  return fresh;
}

std::string DeviceOnJob::spooled(std::size_t from) const {
  // Read in one piece from where the caller left off: tests take large jobs' output many times.
  std::ifstream in(winplat::spooler::spool_file_path(job_id_), std::ios::binary | std::ios::ate);
  // Opened at the end, tellg gives the size; a missing file counts as 0, and a `from` at or past
  // the end gives an empty string.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size <= static_cast<std::streamoff>(from)) return {};
  std::string bytes(static_cast<std::size_t>(size) - from, '\0');
  in.seekg(static_cast<std::streamoff>(from));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Trimmed to what was actually read, should the file yield fewer bytes than its size.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace motor_testing
