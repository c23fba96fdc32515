// The device-level exports that hand their work to the user-interface DLL, the DEVMODE conversion checks,
// the spooler's print question and the printer information block.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/memory.h"
#include "spooler/winddiui.h"
#include "sui_test_support.h"

namespace {

using sui_test::Pointer;
using sui_test::UiDll;

// Taking the recorded calls after installing leaves each test's TakeCalls with only what its own
// exports caused.
class DeviceExportsTest : public sui_test::SettingsDllTest {
 protected:
  void Install(UiDll ui) {
    InstallDriver(ui);
    TakeCalls();
  }
};

// Each export forwards to a function of the full DLL, for example DrvDeviceCapabilities to
// DrvDeviceCapabilitiesEx and DrvConvertDevMode to QohConvertDevMode. The answers 4711 and 815
// come back unchanged.
TEST_F(DeviceExportsTest, ForwardersPassTheirArgumentsAndHandBackTheAnswer) {
  Install(UiDll::Full);
  const auto capabilities = Export<PFN_DrvDeviceCapabilities>("DrvDeviceCapabilities");
  const auto splCaps = Export<PFN_DrvSplDeviceCaps>("DrvSplDeviceCaps");
  const auto convert = Export<PFN_DrvConvertDevMode>("DrvConvertDevMode");
  const auto printerEvent = Export<PFN_DrvPrinterEvent>("DrvPrinterEvent");
  const auto upgrade = Export<PFN_DrvUpgradePrinter>("DrvUpgradePrinter");
  ASSERT_TRUE(capabilities && splCaps && convert && printerEvent && upgrade);

  // An arbitrary handle value, only compared as recorded text and never used as a printer.
  auto* printer = reinterpret_cast<HANDLE>(0x1234);
  std::u16string device = u"Plotter A";
  BYTE output[64] = {};
  std::vector<BYTE> in(4000), out(4000);
  auto* devIn = reinterpret_cast<DEVMODEW*>(in.data());
  auto* devOut = reinterpret_cast<DEVMODEW*>(out.data());
  LONG size = 4000;
  DRIVER_UPGRADE_INFO_1W upgradeInfo{device.data(), device.data()};

  EXPECT_EQ(capabilities(printer, device.data(), 16, output, devIn), 4711u);
  EXPECT_EQ(splCaps(printer, device.data(), 2, output, 64, devIn), 815u);
  EXPECT_TRUE(convert(device.data(), devIn, devOut, &size, CDM_CONVERT));
  EXPECT_TRUE(printerEvent(device.data(), PRINTER_EVENT_INITIALIZE, PRINTER_EVENT_FLAG_NO_UI, 99));
  EXPECT_TRUE(upgrade(1, reinterpret_cast<LPBYTE>(&upgradeInfo)));

  // Expected in call order; the printer event is recorded with lparam 0 although 99 was passed,
  // and the conversion receives the device name as its printer.
  const std::vector<std::string> expected = {
      "DrvDeviceCapabilitiesEx printer=" + Pointer(printer) + " device=Plotter A capability=16 output=" +
          Pointer(output) + " devmode=" + Pointer(devIn),
      "DrvSplDeviceCapsEx printer=" + Pointer(printer) + " device=Plotter A capability=2 output=" + Pointer(output) +
          " size=64 devmode=" + Pointer(devIn),
      "QohConvertDevMode printer=Plotter A in=" + Pointer(devIn) + " out=" + Pointer(devOut) + " size=4000 mode=1",
      "DrvPrtEvent printer=Plotter A event=3 flags=1 lparam=0",
      "DrvUpgradePrinter level=1 info=" + Pointer(&upgradeInfo)};
  EXPECT_EQ(TakeCalls(), expected);
}

TEST_F(DeviceExportsTest, ConversionChecksComeBeforeTheUserInterfaceDll) {
  Install(UiDll::Full);
  const auto convert = Export<PFN_DrvConvertDevMode>("DrvConvertDevMode");
  ASSERT_NE(convert, nullptr);
  std::vector<BYTE> in(4000), out(4000);
  auto* devIn = reinterpret_cast<DEVMODEW*>(in.data());
  auto* devOut = reinterpret_cast<DEVMODEW*>(out.data());
  std::u16string name = u"Plotter A";
  struct Case {
    const char* what;
    DEVMODEW* in;
    DEVMODEW* out;
    LONG size;
    DWORD mode;
    BOOL answer;
    DWORD error;
    LONG sizeAfter;
    bool forwarded;
  };
  // Size 3999 fails with ERROR_INSUFFICIENT_BUFFER and sets size to 4000 before either pointer is
  // checked. A missing output, or a missing input with CDM_CONVERT, gives ERROR_INVALID_PARAMETER.
  // CDM_DRIVER_DEFAULT needs no input, and a size of 4100 passes through unchanged.
  const Case cases[] = {
      {"3999 bytes, even without DEVMODEs", nullptr, nullptr, 3999, CDM_CONVERT, FALSE, ERROR_INSUFFICIENT_BUFFER, 4000,
       false},
      {"no output DEVMODE", devIn, nullptr, 4000, CDM_CONVERT, FALSE, ERROR_INVALID_PARAMETER, 4000, false},
      {"conversion without input", nullptr, devOut, 4000, CDM_CONVERT, FALSE, ERROR_INVALID_PARAMETER, 4000, false},
      {"driver default without input", nullptr, devOut, 4000, CDM_DRIVER_DEFAULT, TRUE, ERROR_SUCCESS, 4000, true},
      {"conversion", devIn, devOut, 4100, CDM_CONVERT, TRUE, ERROR_SUCCESS, 4100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that an earlier case's error cannot satisfy the check.
    SetLastError(ERROR_SUCCESS);
    LONG size = c.size;
    EXPECT_EQ(convert(name.data(), c.in, c.out, &size, c.mode), c.answer);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(size, c.sizeAfter);
    EXPECT_EQ(TakeCalls("QohConvertDevMode").size(), c.forwarded ? 1u : 0u);
  }
}

// With the lean DLL the upgrade export is absent; only this case yields ERROR_INVALID_DATA, and no
// call is recorded.
TEST_F(DeviceExportsTest, MissingUpgradeExportSaysInvalidData) {
  Install(UiDll::Lean);
  const auto upgrade = Export<PFN_DrvUpgradePrinter>("DrvUpgradePrinter");
  ASSERT_NE(upgrade, nullptr);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(upgrade(1, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(TakeCalls().empty());
}

// Without the DLL each forwarder answers 0 or FALSE, and the upgrade's last error differs from the
// missing-export case.
TEST_F(DeviceExportsTest, MissingUserInterfaceDllAnswersTheFailureValues) {
  Install(UiDll::Missing);
  std::u16string name = u"Plotter A";
  std::vector<BYTE> out(4000);
  LONG size = 4000;
  EXPECT_EQ(Export<PFN_DrvDeviceCapabilities>("DrvDeviceCapabilities")(nullptr, name.data(), 16, nullptr, nullptr), 0u);
  EXPECT_EQ(Export<PFN_DrvSplDeviceCaps>("DrvSplDeviceCaps")(nullptr, name.data(), 2, nullptr, 0, nullptr), 0u);
  EXPECT_FALSE(Export<PFN_DrvConvertDevMode>("DrvConvertDevMode")(
      name.data(), nullptr, reinterpret_cast<DEVMODEW*>(out.data()), &size, CDM_DRIVER_DEFAULT));
  EXPECT_FALSE(Export<PFN_DrvPrinterEvent>("DrvPrinterEvent")(name.data(), PRINTER_EVENT_INITIALIZE, 0, 0));
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(Export<PFN_DrvUpgradePrinter>("DrvUpgradePrinter")(1, nullptr));
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << "only a missing export says so";
}

// Answers TRUE even without the user-interface DLL, zeroes cchNeeded from 77 and accepts a null
// info.
TEST_F(DeviceExportsTest, PrintQuestionAlwaysSaysYesAndNeedsNoText) {
  Install(UiDll::Missing);
  const auto query = Export<BOOL (*)(PDEVQUERYPRINT_INFO)>("DevQueryPrintEx");
  ASSERT_NE(query, nullptr);
  DEVQUERYPRINT_INFO info{};
  info.cbSize = sizeof info;
  info.cchNeeded = 77;
  EXPECT_TRUE(query(&info));
  EXPECT_EQ(info.cchNeeded, 0u);
  EXPECT_TRUE(query(nullptr));
}

// Level 2 gives a PRINTER_INFO_2W whose name strings are read from the returned block.
TEST_F(DeviceExportsTest, PrinterInfoIsALocalBlockOfTheAskedLevel) {
  Install(UiDll::Missing);
  HANDLE printer = AddPrinter(u"Info Plotter 1");
  const auto info = Export<LPBYTE (*)(HANDLE, DWORD)>("GetPrinterInfo");
  ASSERT_TRUE(printer && info);
  LPBYTE block = info(printer, 2);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(winplat::to_utf8(reinterpret_cast<PRINTER_INFO_2W*>(block)->pPrinterName), "Info Plotter 1");
  EXPECT_EQ(winplat::to_utf8(reinterpret_cast<PRINTER_INFO_2W*>(block)->pDriverName),
            winplat::to_utf8(sui_test::kDriverName));
  // LocalFree answers null on success, which shows the block came from LocalAlloc.
  EXPECT_EQ(LocalFree(block), nullptr);
  EXPECT_EQ(info(nullptr, 2), nullptr);
  // A level the spooler rejects yields null, just as a null printer does.
  EXPECT_EQ(info(printer, 77), nullptr);
}

}  // namespace
