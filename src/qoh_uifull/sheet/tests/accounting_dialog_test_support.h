#pragma once
// What the accounting dialog's tests share: a printer of the colour model whose driver is the built package
// (graphics DLL, user-interface DLL and its English language DLL), and the dialog shown over a DEVMODE by a
// script, as the user preferences page shows it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "entry/loaded_description.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "sheet/accounting_dialog.h"
#include "sheet/property_sheet_context.h"
#include "spooler/winspool.h"
#include "testing/test_printers.h"
#include "ui_test_support.h"

namespace accounting_test {

inline constexpr char16_t kDriverName[] = u"Nimbel Accounting Plotter";
inline constexpr char16_t kPrinterName[] = u"Nimbel Accounting Plotter 1";
inline constexpr char16_t kUserName[] = u"logon.user";
inline constexpr char16_t kHelpFile[] = u"C:\\drv\\help\\plotter_en.chm";

inline std::u16string Built(const std::string& name) {
  return winplat::to_windows_path(winplat::testing::output_dir() / name);
}

class AccountingDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const std::filesystem::path staging = root() / "c" / "staging";
    std::filesystem::create_directories(staging);
    const std::vector<char> definition = definition_test::FixtureBytes("colour_model.def");
    ASSERT_FALSE(definition.empty()) << "the scrambled colour model is built beside the tests";
    std::ofstream(staging / "colour.def", std::ios::binary)
        .write(definition.data(), static_cast<std::streamsize>(definition.size()));
    const winplat::testing::TestDriver driver{kDriverName,           Built("jivfyk.dll"), u"C:\\staging\\colour.def",
                                              Built("jivfykmui.dll"), u"",                 {Built("jivfyklen.dll")}};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(kPrinterName, kDriverName);
    ASSERT_NE(printer_, nullptr) << GetLastError();
    ASSERT_EQ(CRegistryOperations(printer_).DefinePrinterInReg(), 1);
    winplat::seams::set_user_name(kUserName);
  }

  void TearDown() override {
    if (context_.languageModule) FreeLibrary(context_.languageModule);
    if (printer_) ClosePrinter(printer_);
    UiTest::TearDown();
  }

  // Runs the dialog over `devMode` for a description of the ticket kind; the script plays the user.
  INT_PTR ShowDialog(DriverDevMode& devMode, int tickType, winplat::ui::DialogScript script) {
    description_.get()->TickType = tickType;
    context_.devMode = &devMode;
    context_.printer = printer_;
    context_.description = description_.get();
    context_.helpPath = helpPath_.data();
    driver().expect_dialog(std::move(script));
    CAccountingDialog dialog(nullptr);
    dialog.m_context = &context_;
    return dialog.DoModal();
  }

  HANDLE printer_ = nullptr;
  LoadedDescription description_;
  PropertySheetContext context_;
  std::u16string helpPath_ = kHelpFile;
};

}  // namespace accounting_test
