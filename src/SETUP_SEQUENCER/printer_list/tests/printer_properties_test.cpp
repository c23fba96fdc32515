// Opening a printer's configuration through the driver's user-interface library: the stand-in library
// records the call with the printer, the mapped language code and the parent; an unknown printer, a missing
// library or a library without the export show nothing.

#include <memory>

#include "base/winplat.h"
#include "printer_list/printer_properties.h"
#include "printer_list/tests/stand_in/printer_ui_stand_in.h"
#include "testing/test_printers.h"
#include "ui/tests/ui_test_support.h"

namespace velnor_test {
namespace {

class PrinterPropertiesTest : public UiTest {
 protected:
  // Registers a driver whose three files all name the same library, and a printer "Hall" that uses
  // it, so the call under test can open the printer by name. The handle from add_test_printer is
  // closed at once because only the registration is needed.
  void SetUp() override {
    UiTest::SetUp();
    const std::u16string file = winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll");
    ASSERT_TRUE(winplat::testing::add_test_driver({u"Jiv TW 2100", file, file, file})) << GetLastError();
    const HANDLE printer = winplat::testing::add_test_printer(u"Hall", u"Jiv TW 2100");
    ASSERT_NE(printer, nullptr) << GetLastError();
    ClosePrinter(printer);
    standIn_ = std::make_unique<PrinterUiStandIn>();
    ASSERT_TRUE(standIn_->Loaded());
  }

  std::unique_ptr<PrinterUiStandIn> standIn_;
  // The parent is a fixed value that each test checks comes back unchanged in the recorded call.
  const HWND parent_ = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x4242));
};

TEST_F(PrinterPropertiesTest, TheLibraryIsCalledWithThePrinterTheMappedCodeAndTheParent) {
  struct Case {
    std::int32_t setupLanguage;
    unsigned code;
  };
  int calls = 0;
  // Each case pairs a setup language with the driver code the language table gives it. The count
  // rising by one per pass shows that each call reached the library exactly once.
  for (const Case& c : {Case{3, 3}, Case{1, 13}, Case{18, 0}, Case{20, 16}}) {
    SCOPED_TRACE(c.setupLanguage);
    ShowDriverPrinterProperties(u"Hall", c.setupLanguage, parent_, standIn_->Path().c_str());
    const ShowPrinterPropertiesCall& call = standIn_->LastCall();
    EXPECT_EQ(call.count, ++calls);
    EXPECT_EQ(std::u16string(call.printerName), u"Hall");
    EXPECT_EQ(call.language, c.code);
    EXPECT_EQ(call.parent, parent_);
  }
}

// None of these four calls may reach the export: an unknown printer, a library path that does not
// exist, a library without the export, and a null name. The count therefore stays at the 0 that
// the loader's reset left.
TEST_F(PrinterPropertiesTest, UnknownPrinterMissingLibraryOrExportShowNothing) {
  ShowDriverPrinterProperties(u"Nobody", 4, parent_, standIn_->Path().c_str());
  ShowDriverPrinterProperties(u"Hall", 4, parent_, u"C:\\nowhere\\Jivfykmui.dll");
  const std::u16string withoutExport =
      winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll");
  ShowDriverPrinterProperties(u"Hall", 4, parent_, withoutExport.c_str());
  ShowDriverPrinterProperties(nullptr, 4, parent_, standIn_->Path().c_str());
  EXPECT_EQ(standIn_->LastCall().count, 0);
}

}  // namespace
}  // namespace velnor_test
