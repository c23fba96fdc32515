// DrvUpgradePrinter and DrvSplDeviceCapsEx on a real printer of the spooler stand-in.

#include "entry/upgrade_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/memory.h"
#include "entry/device_capabilities.h"
#include "entry/printer_helpers.h"
#include "entry/spl_device_caps.h"
#include "printer_events_support.h"
#include "settings/driver_devmode.h"
#include "settings/plot_devmode.h"

namespace printer_events_test {
namespace {

// These are capability codes passed to DrvSplDeviceCapsEx. kNameChars is the width of one
// paper-name slot in the output buffer, and names sit back to back in slots of that many WCHARs.
constexpr WORD kPapers = 2;       // DC_PAPERS
constexpr WORD kPaperNames = 16;  // DC_PAPERNAMES
constexpr WORD kMediaReady = 29;  // DC_MEDIAREADY
constexpr std::size_t kNameChars = 64;

class UpgradePrinterTest : public PrinterEventsTest {
 protected:
  std::unique_ptr<DriverDevMode> DefaultDevMode() {
    // The whole DriverDevMode is zeroed and then CPlotDevMode fills in this printer's defaults;
    // tests change single fields of the result.
    auto devMode = std::make_unique<DriverDevMode>();
    std::memset(static_cast<void*>(devMode.get()), 0, sizeof(DriverDevMode));
    CPlotDevMode().FillDefaults(printer_, devMode.get(), FALSE, nullptr, 0);
    return devMode;
  }
  void StoreGlobalDefault(const DriverDevMode& devMode) {
    // Level 8 sets the printer's global default DEVMODE, passed by the address of dmPublic at the
    // start of DriverDevMode.
    PRINTER_INFO_8W info{const_cast<DEVMODEW*>(&devMode.dmPublic)};
    ASSERT_TRUE(SetPrinterW(printer_, 8, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
  }
  DriverDevMode GlobalDefault() {
    DriverDevMode copy{};
    PRINTER_INFO_8W* info = nullptr;
    // The block GetPrinterInfo8 returns is released here with LocalFree. When there is no block or
    // no DEVMODE, the copy stays all zeros.
    EXPECT_EQ(GetPrinterInfo8(printer_, &info), 1);
    if (info && info->pDevMode) std::memcpy(&copy, info->pDevMode, sizeof copy);
    LocalFree(info);
    return copy;
  }
  BOOL Upgrade() {
    std::u16string name = kPrinterName;
    std::u16string folder = u"C:\\old";
    // The name and folder are local copies because DRIVER_UPGRADE_INFO_1W holds non-const
    // pointers.
    DRIVER_UPGRADE_INFO_1W info{name.data(), folder.data()};
    return DrvUpgradePrinter(1, &info);
  }
};

// A five-entry filter is extended to seven by appending its first entry, the ISO flag, twice: {0,
// 1, 0, 1, 1} becomes {0, 1, 0, 1, 1, 0, 0}. A seven-entry filter is left as it is.
TEST_F(UpgradePrinterTest, OlderFilterGetsIsoAAndIsoBFromItsIsoFlag) {
  for (const std::int32_t iso : {0, 1}) {
    const std::int32_t older[5] = {iso, 1, 0, 1, 1};
    PutPrinterData(u"Filter", older, sizeof older);
    EXPECT_TRUE(Upgrade());
    EXPECT_EQ(Int32Values(u"Filter"), (std::vector<std::int32_t>{iso, 1, 0, 1, 1, iso, iso}));
  }
  const std::int32_t current[7] = {1, 0, 1, 0, 1, 0, 1};
  PutPrinterData(u"Filter", current, sizeof current);
  EXPECT_TRUE(Upgrade());
  EXPECT_EQ(Int32Values(u"Filter"), (std::vector<std::int32_t>(current, current + 7)));
}

// With no Filter stored, upgrade sets the global default's IsoA and IsoB from its Iso flag, 1
// here. It then writes a Filter from that DEVMODE with both appended entries set to 1.
TEST_F(UpgradePrinterTest, GlobalDefaultFollowsItsIsoFlagAndBuildsAMissingFilter) {
  auto devMode = DefaultDevMode();
  devMode->Iso = 1;
  devMode->Ansi = 0;
  devMode->Jis = 1;
  devMode->Archi = 0;
  devMode->Japan = 1;
  devMode->IsoA = 0;
  devMode->IsoB = 0;
  StoreGlobalDefault(*devMode);
  EXPECT_TRUE(Upgrade());
  const DriverDevMode upgraded = GlobalDefault();
  EXPECT_EQ(upgraded.IsoA, 1);
  EXPECT_EQ(upgraded.IsoB, 1);
  EXPECT_EQ(Int32Values(u"Filter"), (std::vector<std::int32_t>{1, 0, 1, 0, 1, 1, 1}));
}

TEST_F(UpgradePrinterTest, NeitherFilterNorDriverDevModeWritesNoFilter) {
  EXPECT_TRUE(Upgrade());
  EXPECT_FALSE(PrinterData(u"Filter"));
  EXPECT_TRUE(PrinterData(u"4650F"));  // the store is set up all the same
}

TEST_F(UpgradePrinterTest, RebuildsTheDefaultSettings) {
  // DefConfig is overwritten with 3416 filler bytes. After the upgrade it must hold
  // kDevModeSignature at byte offset 220, read only once the size check shows those four bytes
  // exist.
  const std::vector<BYTE> stale(3416, 0x5A);
  PutPrinterData(u"DefConfig", stale.data(), static_cast<DWORD>(stale.size()));
  EXPECT_TRUE(Upgrade());
  const auto rebuilt = PrinterData(u"DefConfig");
  ASSERT_TRUE(rebuilt);
  ASSERT_GE(rebuilt->size(), 224u);
  std::uint32_t signature = 0;
  std::memcpy(&signature, rebuilt->data() + 220, sizeof signature);
  EXPECT_EQ(signature, kDevModeSignature);
}

// An unknown name, a null info pointer and level 2 all return TRUE. Only the level-2 call names
// this printer, and its store stays unset, since 4650F is still absent.
TEST_F(UpgradePrinterTest, UnknownPrinterOrLevelDoesNothing) {
  std::u16string name = u"No Such Printer";
  DRIVER_UPGRADE_INFO_1W unknown{name.data(), nullptr};
  EXPECT_TRUE(DrvUpgradePrinter(1, &unknown));
  EXPECT_TRUE(DrvUpgradePrinter(1, nullptr));
  std::u16string ours = kPrinterName;
  DRIVER_UPGRADE_INFO_1W info{ours.data(), nullptr};
  EXPECT_TRUE(DrvUpgradePrinter(2, &info));
  EXPECT_FALSE(PrinterData(u"4650F"));
}

class SplDeviceCapsTest : public UpgradePrinterTest {
 protected:
  void SetUp() override {
    UpgradePrinterTest::SetUp();
    // Unlike the upgrade tests, which start without 4650F, these tests start from an initialised
    // printer store.
    CRegistryOperations(printer_).InitializePrinterStore(0, nullptr);
  }
  // GetPaperNames' own answer for a filter, as the export must give it.
  std::vector<WCHAR> Names(const int series[4], int japan, int media, int isoA, int isoB, int* count) {
    *count = GetPaperNames(nullptr, printer_, series, japan, media, isoA, isoB);
    std::vector<WCHAR> names(static_cast<std::size_t>(std::max(*count, 0)) * kNameChars + 1, u'#');
    GetPaperNames(names.data(), printer_, series, japan, media, isoA, isoB);
    return names;
  }
};

TEST_F(SplDeviceCapsTest, OnlyPaperNamesAndMediaReadyAreAnswered) {
  // Every capability other than DC_PAPERNAMES and DC_MEDIAREADY, including DC_PAPERS, returns -1
  // and writes nothing, so the first WCHAR keeps its '#'.
  std::vector<WCHAR> output(64 * 200, u'#');
  for (const WORD capability : {WORD{1}, kPapers, WORD{3}, WORD{15}, WORD{17}, WORD{28}, WORD{30}, WORD{20480}}) {
    EXPECT_EQ(DrvSplDeviceCapsEx(printer_, kPrinterName, capability, output.data(),
                                 static_cast<LONG>(output.size()), nullptr),
              -1)
        << capability;
  }
  EXPECT_EQ(output[0], u'#');
}

TEST_F(SplDeviceCapsTest, NamesOfTheDevModesSeriesElseOfThePrinters) {
  auto devMode = DefaultDevMode();
  devMode->Iso = 0;
  devMode->Ansi = 1;
  devMode->Archi = 0;
  devMode->Jis = 1;
  devMode->Japan = 0;
  devMode->Media = 0;
  devMode->IsoA = 0;
  devMode->IsoB = 1;
  // The series array follows the DEVMODE's flags with Ansi and Jis set. Both capabilities must
  // give the same count and names as GetPaperNames for that series, with IsoB on.
  const int devModeSeries[4] = {0, 1, 0, 1};
  int expectedCount = 0;
  const auto expected = Names(devModeSeries, 0, 0, 0, 1, &expectedCount);
  for (const WORD capability : {kPaperNames, kMediaReady}) {
    std::vector<WCHAR> output(expected.size(), u'#');
    // A null buffer with size 0 returns only the count.
    EXPECT_EQ(DrvSplDeviceCapsEx(printer_, kPrinterName, capability, nullptr, 0, &devMode->dmPublic), expectedCount);
    EXPECT_EQ(DrvSplDeviceCapsEx(printer_, kPrinterName, capability, output.data(),
                                 static_cast<LONG>(output.size()), &devMode->dmPublic),
              expectedCount);
    EXPECT_EQ(output, expected);
  }

  int series[4];
  int japan = 0, media = 0, isoA = 0, isoB = 0;
  // Without a DEVMODE, the printer's own filter from GetPaperFilter decides the names.
  GetPaperFilter(printer_, series, nullptr, &japan, &media, &isoA, &isoB);
  int printerCount = 0;
  const auto printerNames = Names(series, japan, media, isoA, isoB, &printerCount);
  std::vector<WCHAR> output(printerNames.size(), u'#');
  EXPECT_EQ(DrvSplDeviceCapsEx(printer_, kPrinterName, kPaperNames, output.data(), static_cast<LONG>(output.size()),
                               nullptr),
            printerCount);
  EXPECT_EQ(output, printerNames);
  // A DEVMODE of another driver counts as none.
  DEVMODEW foreign{};
  foreign.dmSize = sizeof foreign;
  std::fill(output.begin(), output.end(), u'#');
  EXPECT_EQ(DrvSplDeviceCapsEx(printer_, kPrinterName, kPaperNames, output.data(), static_cast<LONG>(output.size()),
                               &foreign),
            printerCount);
  EXPECT_EQ(output, printerNames);
}

TEST_F(SplDeviceCapsTest, ShortBufferTakesOnlyWholeNames) {
  int series[4];
  int japan = 0, media = 0, isoA = 0, isoB = 0;
  GetPaperFilter(printer_, series, nullptr, &japan, &media, &isoA, &isoB);
  int count = 0;
  const auto all = Names(series, japan, media, isoA, isoB, &count);
  // With fewer than two names, one slot and ten spare WCHARs would already hold every name, so the
  // test would show nothing.
  if (count < 2) GTEST_SKIP() << "the printer offers fewer than two papers";
  std::vector<WCHAR> output(kNameChars + 10, u'#');
  // The buffer fits one name and ten spare WCHARs. Only the first whole name is written, the rest
  // keeps its '#', and the full count is still returned.
  EXPECT_EQ(DrvSplDeviceCapsEx(printer_, kPrinterName, kPaperNames, output.data(), static_cast<LONG>(output.size()),
                               nullptr),
            count);
  EXPECT_TRUE(std::equal(output.begin(), output.begin() + kNameChars, all.begin()));
  EXPECT_TRUE(std::all_of(output.begin() + kNameChars, output.end(), [](WCHAR c) { return c == u'#'; }));
}

}  // namespace
}  // namespace printer_events_test
