// ValidateSetPLOTDM: the printer's defaults, its own DEVMODE and the caller's, folded in that order.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "settings/plot_devmode.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

using devmode_test::ZeroedDevMode;

class ValidateSetTest : public devmode_test::FixturePrinterTest {
 protected:
  void SetUp() override {
    devmode_test::FixturePrinterTest::SetUp();
    printer_ = PrinterFor("colour_model.def");
  }

  // The driver's defaults for the printer, changed by `change`, become the printer's own DEVMODE.
  template <typename Change>
  void SetPrinterDevMode(Change change) {
    auto devMode = ZeroedDevMode();
    CPlotDevMode().FillDefaults(printer_, devMode.get(), FALSE, nullptr, 0);
    change(*devMode);
    PRINTER_INFO_8W info{&devMode->dmPublic};
    ASSERT_TRUE(SetPrinterW(printer_, 8, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
  }

  DWORD Validate(const DEVMODEW* input, DriverDevMode& output, PageGeometry* geometry = nullptr) {
    return CPlotDevMode().ValidateSetPLOTDM(printer_, input, &output, geometry, FALSE);
  }

  HANDLE printer_ = nullptr;
};

TEST_F(ValidateSetTest, WithoutInputTheDefaultsTakeThePrintersDevMode) {
  SetPrinterDevMode([](DriverDevMode& d) {
    d.dmPublic.dmCopies = 3;
    d.dmPublic.dmPaperSize = 2048 + 259;  // landscape, the second list entry
  });
  auto output = ZeroedDevMode();
  PageGeometry geometry{};
  EXPECT_EQ(Validate(nullptr, *output, &geometry), 0u);
  EXPECT_EQ(output->dmPublic.dmCopies, 3);
  EXPECT_EQ(output->dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(std::u16string(output->CpszName), u"Jiv A3 297x420 mm");
  EXPECT_EQ(geometry.PaperWidth, 297000);
  EXPECT_EQ(geometry.PaperLength, 420000);
  EXPECT_EQ(output->Signature, kDevModeSignature);
}

TEST_F(ValidateSetTest, InputEqualToTheResultIsNotMergedAgain) {
  SetPrinterDevMode([](DriverDevMode& d) { d.dmPublic.dmColor = 3; });  // refused by the printer merge
  auto first = ZeroedDevMode();
  ASSERT_EQ(Validate(nullptr, *first), static_cast<DWORD>(DM_COLOR));
  auto second = ZeroedDevMode();
  // Merged again, the valid input would answer 0; equal to the result it is skipped.
  EXPECT_EQ(Validate(&first->dmPublic, *second), static_cast<DWORD>(DM_COLOR));
  EXPECT_TRUE(SameStoredForm(*first, *second));
}

TEST_F(ValidateSetTest, TheCallersDevModeComesLastAndAnswers) {
  SetPrinterDevMode([](DriverDevMode& d) { d.dmPublic.dmCopies = 3; });
  auto input = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer_, input.get(), FALSE, nullptr, 0);
  input->dmPublic.dmCopies = 7;
  input->dmPublic.dmCollate = 5;
  input->dmPublic.dmPaperSize = 0;
  input->dmPublic.dmPaperWidth = 3000;
  input->dmPublic.dmPaperLength = 5000;
  auto output = ZeroedDevMode();
  PageGeometry geometry{};
  EXPECT_EQ(Validate(&input->dmPublic, *output, &geometry), static_cast<DWORD>(DM_COLLATE));
  EXPECT_EQ(output->dmPublic.dmCopies, 7);
  EXPECT_EQ(output->dmPublic.dmPaperSize, 0);
  EXPECT_EQ(geometry.PaperWidth, 300000);
  EXPECT_EQ(geometry.PaperLength, 500000);
  EXPECT_EQ(geometry.PrintRight, 300000 - output->RMar);
}

TEST_F(ValidateSetTest, ShortInputIsReadOnlyWithinItsOwnSize) {
  // An application's DEVMODE of the public part alone, in a buffer of exactly that size.
  auto defaults = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer_, defaults.get(), FALSE, nullptr, 0);
  std::vector<BYTE> buffer(kPublicDevModeSize);
  std::memcpy(buffer.data(), defaults.get(), buffer.size());
  auto* input = reinterpret_cast<DEVMODEW*>(buffer.data());
  input->dmDriverExtra = 0;
  input->dmCopies = 5;
  auto output = ZeroedDevMode();
  EXPECT_EQ(Validate(input, *output), 0u);
  EXPECT_EQ(output->dmPublic.dmCopies, 5);
  EXPECT_EQ(output->dmPublic.dmDriverExtra, kPrivateDevModeSize);
}

TEST_F(ValidateSetTest, PrinterQueryPathFillsTheSameDefaults) {
  auto queried = ZeroedDevMode();
  CPlotDevMode().ValidateSetPLOTDM(printer_, nullptr, queried.get(), nullptr, TRUE);
  EXPECT_EQ(queried->Signature, kDevModeSignature);
  EXPECT_EQ(queried->dmPublic.dmColor, DMCOLOR_COLOR);
}

TEST_F(ValidateSetTest, MissingPrinterOrOutputDoNothing) {
  auto output = ZeroedDevMode();
  output->dmPublic.dmCopies = 42;
  EXPECT_EQ(CPlotDevMode().ValidateSetPLOTDM(nullptr, nullptr, output.get(), nullptr, FALSE), 0u);
  EXPECT_EQ(output->dmPublic.dmCopies, 42);
  EXPECT_EQ(CPlotDevMode().ValidateSetPLOTDM(printer_, nullptr, nullptr, nullptr, FALSE), 0u);
}

}  // namespace
