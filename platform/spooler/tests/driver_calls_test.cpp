// The calls the spooler makes into a driver's printer interface DLL, in order and with their arguments.

#include "spooler/spooler.h"
#include "spooler/tests/spooler_test_support.h"
#include "spooler/winddiui.h"

namespace spooler_test {
namespace {

using DriverCallsTest = SpoolerTest;
using Lines = std::vector<std::string>;

const std::string kConfig = "C:\\windows\\system32\\spool\\drivers\\x64\\3\\fixturepui.dll";

TEST_F(DriverCallsTest, InstallingAndAddingAPrinterCallTheDriverWhereWindowsDoes) {
  install_driver();
  EXPECT_EQ(driver_calls(), (Lines{"DrvDriverEvent 1 3 Fixture Plotter " + kConfig + " 0"}));
  forget_driver_calls();

  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr);
  // The driver's default DEVMODE (size query, then the call), then the printer event, during which the
  // driver reads the printer back and writes printer data.
  EXPECT_EQ(driver_calls(true), (Lines{
                                    "DrvConvertDevMode Fixture Plotter 1 4",
                                    "DrvConvertDevMode Fixture Plotter 1 4",
                                    "DrvPrinterEvent Fixture Plotter 1 3 0 0",
                                    "  comment <comment tag>",
                                    "  SetPrinterDataW 0",
                                }));
  std::u16string value = u"InitializedBy";
  WCHAR mark[32] = {};
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer, value.data(), nullptr, reinterpret_cast<LPBYTE>(mark), sizeof(mark), &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(mark), u"fixturepui");
  ClosePrinter(printer);
}

TEST_F(DriverCallsTest, StoredDevModesAreConvertedByTheDriver) {
  install_driver();
  HANDLE printer = add_printer();
  forget_driver_calls();
  DEVMODEW mine = public_devmode(8, 2);
  PRINTER_INFO_8W global{&mine};
  ASSERT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&global), 0));
  // The default tells the version to convert to; the conversion follows.
  EXPECT_EQ(driver_calls(), (Lines{"DrvConvertDevMode Fixture Plotter 1 4", "DrvConvertDevMode Fixture Plotter 1 4",
                                   "DrvConvertDevMode Fixture Plotter 1 1"}));
  const Buffer buffer = get_printer(printer, 8);
  const DEVMODEW* stored = reinterpret_cast<const PRINTER_INFO_8W*>(buffer.data())->pDevMode;
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->dmPaperSize, 8);
  EXPECT_EQ(stored->dmCopies, 2);
  EXPECT_EQ(stored->dmDriverVersion, 0x0102);  // the driver's version now, with its private part
  EXPECT_EQ(stored->dmDriverExtra, 8);
  ClosePrinter(printer);
}

TEST_F(DriverCallsTest, GivenDevModeIsConvertedInsteadOfTheDefault) {
  install_driver();
  forget_driver_calls();
  DEVMODEW mine = public_devmode(66, 3);
  HANDLE printer = add_printer(kPrinter, kDriver, &mine);
  const Lines calls = driver_calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[2], "DrvConvertDevMode Fixture Plotter 1 1");
  EXPECT_EQ(calls[3], "DrvPrinterEvent Fixture Plotter 1 3 0 0");
  const Buffer buffer = get_printer(printer, 2);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pDevMode->dmPaperSize, 66);
  ClosePrinter(printer);
}

TEST_F(DriverCallsTest, AddingTheDriverAgainUpgradesEachOfItsPrinters) {
  install_driver();
  ClosePrinter(add_printer(u"Plotter A"));
  ClosePrinter(add_printer(u"Plotter B"));
  forget_driver_calls();
  install_driver();
  EXPECT_EQ(driver_calls(), (Lines{
                                "DrvDriverEvent 1 3 Fixture Plotter " + kConfig + " 0",
                                "DrvUpgradePrinter 1 Plotter A C:\\windows\\system32\\spool\\drivers\\x64\\3",
                                "DrvUpgradePrinter 1 Plotter B C:\\windows\\system32\\spool\\drivers\\x64\\3",
                            }));
}

TEST_F(DriverCallsTest, DeletingPrinterAndDriverTellTheDriverFirst) {
  install_driver();
  HANDLE printer = add_printer();
  forget_driver_calls();
  ASSERT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  std::u16string name = kDriver;
  ASSERT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, name.data(), DPD_DELETE_UNUSED_FILES, 0));
  EXPECT_EQ(driver_calls(), (Lines{
                                "DrvPrinterEvent Fixture Plotter 1 4 0 0",
                                "DrvDriverEvent 2 3 Fixture Plotter " + kConfig + " 1",
                            }));
  EXPECT_FALSE(fs::exists(driver_folder_file("fixturepui.dll")));
}

TEST_F(DriverCallsTest, CapabilityAndJobAttributeQueriesReachTheDriver) {
  install_driver();
  HANDLE printer = add_printer();
  forget_driver_calls();
  constexpr WORD kCopies = 18;
  EXPECT_EQ(DeviceCapabilitiesW(kPrinter, u"FILE:", kCopies, nullptr, nullptr), 1018);
  EXPECT_EQ(winplat::spooler::spl_device_caps(printer, 2, nullptr, 0, nullptr), 2002u);
  DEVMODEW devmode = public_devmode(9, 6);
  ATTRIBUTE_INFO_1 attributes{};
  EXPECT_TRUE(winplat::spooler::query_job_attributes(printer, &devmode, 1, &attributes));
  EXPECT_EQ(attributes.dwJobNumberOfCopies, 6u);
  EXPECT_EQ(attributes.dwDrvNumberOfCopies, 99u);
  EXPECT_EQ(driver_calls(), (Lines{"DrvDeviceCapabilities Fixture Plotter 1 18 no-devmode",
                                   "DrvSplDeviceCaps Fixture Plotter 1 2 0", "DrvQueryJobAttributes 1"}));
  EXPECT_EQ(DeviceCapabilitiesW(u"Nobody", nullptr, kCopies, nullptr, nullptr), -1);
  ClosePrinter(printer);
}

TEST_F(DriverCallsTest, DriverWithoutEntryPointsIsSkippedEverywhere) {
  install_driver(u"Plain", "fixtureplain.dll");
  HANDLE printer = add_printer(u"Plain 1", u"Plain");
  ASSERT_NE(printer, nullptr) << GetLastError();
  const Buffer buffer = get_printer(printer, 2);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pDevMode, nullptr);
  DEVMODEW mine = public_devmode(8, 2);
  PRINTER_INFO_8W global{&mine};
  ASSERT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&global), 0));
  EXPECT_EQ(DeviceCapabilitiesW(u"Plain 1", nullptr, 18, nullptr, nullptr), -1);
  ATTRIBUTE_INFO_1 attributes{};
  EXPECT_FALSE(winplat::spooler::query_job_attributes(printer, &mine, 1, &attributes));
  ASSERT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  std::u16string name = u"Plain";
  EXPECT_TRUE(DeletePrinterDriverW(nullptr, nullptr, name.data()));
  EXPECT_TRUE(driver_calls().empty());
}

TEST_F(DriverCallsTest, DriverWhoseDllIsMissingIsSkippedToo) {
  install_driver();
  fs::remove(driver_folder_file("fixturepui.dll"));
  forget_driver_calls();
  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr) << GetLastError();
  EXPECT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  EXPECT_TRUE(driver_calls().empty());
}

}  // namespace
}  // namespace spooler_test
