// The seam that makes printer-data reads through the spooler fail while the registry still serves them.

#include "registry/registry.h"
#include "spooler/spooler.h"
#include "spooler/tests/spooler_test_support.h"

namespace spooler_test {
namespace {

class PrinterDataReadSeamTest : public SpoolerTest {};

TEST_F(PrinterDataReadSeamTest, DeniedReadsFailThroughTheSpoolerOnly) {
  install_driver();
  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr);
  std::u16string name = u"Value";
  DWORD value = 5;
  ASSERT_EQ(SetPrinterDataW(printer, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4),
            static_cast<DWORD>(ERROR_SUCCESS));
  winplat::spooler::testing::deny_printer_data_reads(kPrinter, true);
  DWORD read = 0;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer, name.data(), nullptr, reinterpret_cast<LPBYTE>(&read), 4, &needed),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  const std::u16string key =
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + std::u16string(kPrinter) + u"\\PrinterDriverData";
  HKEY data = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &data), ERROR_SUCCESS);
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(data, name.c_str(), nullptr, nullptr, reinterpret_cast<LPBYTE>(&read), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(read, 5u);
  RegCloseKey(data);
  winplat::spooler::testing::deny_printer_data_reads(kPrinter, false);
  read = 0;
  EXPECT_EQ(GetPrinterDataW(printer, name.data(), nullptr, reinterpret_cast<LPBYTE>(&read), 4, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(read, 5u);
  ClosePrinter(printer);
}

}  // namespace
}  // namespace spooler_test
