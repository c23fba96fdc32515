// Leaving the Basic page: the page-size step of SaveToDevMode, which builds the printer's page-size list and
// writes the chosen entry into the DEVMODE, for a printer with 100 shared and 100 own custom sizes and a 60 KB
// definition (the colour fixture with option groups after it), beside one read and parse of that definition
// as the reference. The page is left on every tab change and at OK, so it should stay near that reference.

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "entry/devmode_exports.h"
#include "settings/definition_file.h"
#include "settings/description_lists.h"
#include "settings/description_parse.h"
#include "settings/driver_devmode.h"
#include "settings/model_defaults.h"
#include "settings/registry_operations.h"
#include "sheet/basic_page_rules.h"
#include "sheet/page_size.h"
#include "sheet/property_sheet_context.h"
#include "bench_printer.h"
#include "spooler/winspool.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDefinitionBytes = 60 * 1024;
constexpr int kCustomSizesEach = 100;

// The colour fixture, then option groups of keys the parser reads past, up to 60 KB.
std::string DefinitionText() {
  std::ifstream clear(COLOUR_FIXTURE, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(clear), std::istreambuf_iterator<char>()};
  for (int group = 0; text.size() < kDefinitionBytes; ++group) {
    const std::string name = "BenchOpt" + std::to_string(group);
    text += "<" + name + "Av>1</" + name + "Av>\r\n<" + name + "Num>2</" + name + "Num>\r\n";
  }
  text.resize(kDefinitionBytes);
  return text;
}

std::vector<CustomSizeEntry> CustomSizes(const std::u16string& prefix) {
  std::vector<CustomSizeEntry> sizes(kCustomSizesEach);
  for (int i = 0; i < kCustomSizesEach; ++i) {
    CustomSizeEntry& entry = sizes[static_cast<std::size_t>(i)];
    entry.name = prefix + winplat::from_utf8(std::to_string(i));
    entry.width = 2000 + i * 10;
    entry.length = 3000 + i * 20;
    entry.widthInch = entry.width * 100 / 254;
    entry.lengthInch = entry.length * 100 / 254;
  }
  return sizes;
}

// A machine root of its own with the printer, its custom sizes and a sheet context over its settings.
class LeaveFixture {
 public:
  LeaveFixture() {
    root_ = bench_printer::StartMachineRoot("basic_page_leave_bench");
    printer_ = bench_printer::AddPrinter(root_, DefinitionText());
    if (!printer_) return;
    CRegistryOperations store(printer_);
    store.DefinePrinterInReg();
    const std::vector<CustomSizeEntry> shared = CustomSizes(u"Shared ");
    const std::vector<CustomSizeEntry> own = CustomSizes(u"Own ");
    store.WriteSharedCustomSizes(shared.data(), kCustomSizesEach);
    store.WriteLocalCustomSizes(own.data(), kCustomSizesEach);

    std::memset(static_cast<void*>(devMode_.get()), 0, sizeof *devMode_);
    std::memset(static_cast<void*>(description_.get()), 0, sizeof *description_);
    GetDefaultDevMode(printer_, &devMode_->dmPublic);
    ReadFullDescription(&store, description_.get(), 0);
    context_.devMode = devMode_.get();
    context_.printer = printer_;
    context_.description = description_.get();
  }
  ~LeaveFixture() {
    FreeDescriptionLists(*description_);
    if (printer_) ClosePrinter(printer_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  LeaveFixture(const LeaveFixture&) = delete;
  LeaveFixture& operator=(const LeaveFixture&) = delete;

  HANDLE printer() const { return printer_; }
  PropertySheetContext& context() { return context_; }

 private:
  fs::path root_;
  HANDLE printer_ = nullptr;
  std::unique_ptr<DriverDevMode> devMode_ = std::make_unique<DriverDevMode>();
  std::unique_ptr<PrinterDescription> description_ = std::make_unique<PrinterDescription>();
  PropertySheetContext context_;
};

LeaveFixture& Fixture() {
  static LeaveFixture fixture;
  return fixture;
}

// The page-size step of leaving the page, with the last own custom size chosen.
void BM_LeaveBasicPageSizeStep(benchmark::State& state) {
  LeaveFixture& fixture = Fixture();
  if (!fixture.printer()) {
    state.SkipWithError("no printer");
    return;
  }
  PropertySheetContext& context = fixture.context();
  std::int64_t entries = 0;
  for (auto _ : state) {
    const CPageSize list(&context);
    entries = list.GetCount();
    benchmark::DoNotOptimize(SavePageSizeToDevMode(list, list.GetCount() - 1, *context.devMode));
  }
  state.counters["sizes"] = static_cast<double>(entries);
  state.SetItemsProcessed(state.iterations());
}

// The reference: one read, descrambling and parse of the same definition.
void BM_ReadAndParseDefinition(benchmark::State& state) {
  if (!Fixture().printer()) {
    state.SkipWithError("no printer");
    return;
  }
  auto description = std::make_unique<PrinterDescription>();
  std::memset(static_cast<void*>(description.get()), 0, sizeof *description);
  std::u16string text;
  for (auto _ : state) {
    text.clear();
    ReadDefinitionFileAt(bench_printer::kDefinitionPath, text);
    description->DrVer = 0;
    ApplyGeneralModelDefaults(*description);
    ParsePrinterDescription(*description, text, nullptr, TRUE);
    FreeDescriptionLists(*description);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LeaveBasicPageSizeStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndParseDefinition)->Unit(benchmark::kMicrosecond);

}  // namespace
