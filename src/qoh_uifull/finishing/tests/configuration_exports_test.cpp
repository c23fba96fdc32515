// The printer configuration's exports as the other modules reach them: by name in the built DLL, which does
// not export the printer-name prompt; and ShowPrinterProperties, which opens the model's dialog.

#include <gtest/gtest.h>

#include "entry/tests/entry_test_support.h"
#include "finishing/configuration_dialogs.h"
#include "finishing/printer_configuration_ids.h"
#include "finishing/tests/configuration_test_support.h"

namespace {

using configuration_test::Languages;
using configuration_test::ModelDefinition;
using winplat::ui::DialogSession;

class ConfigurationExportsTest : public configuration_test::ConfigurationPrinterTest {};

// Loads the built DLL from the driver directory. The second loop checks names that must stay
// unexported, among them the name prompt and its getter.
TEST_F(ConfigurationExportsTest, TheThreeExportsAndNoPrompt) {
  entry_test::CopyTo(entry_test::Built("jivfykmui.dll"), u"C:\\drv\\3\\jivfykmui.dll");
  HMODULE module = LoadLibraryW(u"C:\\drv\\3\\jivfykmui.dll");
  ASSERT_NE(module, nullptr) << GetLastError();
  for (const char* name : {"GetFinisherDescr", "ModifyFinishers", "ShowPrinterProperties"}) {
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  }
  for (const char* name : {"AskNewPrinterName", "GetPrinterNameText", "ComposeFinisherDescription"}) {
    EXPECT_EQ(GetProcAddress(module, name), nullptr) << name;
  }
  FreeLibrary(module);
}

// Model 28 makes ShowPrinterProperties open the Marune dialog. The handler checks the decorated
// full-fold label and cancels; equal printer data before and after shows that cancel writes
// nothing.
TEST_F(ConfigurationExportsTest, ShowPrinterPropertiesOpensTheModelsDialog) {
  ModelDefinition model;
  model.modelCode = 28;
  model.colAv = 1;
  model.jobInfoInDevMode = 1;
  HANDLE printer = AddModelPrinter(model.Text(), Languages::English);
  ASSERT_NE(printer, nullptr);
  const auto before = PrinterDataOf(printer);
  driver().expect_dialog([](DialogSession& dialog) {
    EXPECT_EQ(utf8(dialog.text(IDC_VORN_FULL_FOLD)), "Vorn folder (Full fold capable)");
    dialog.cancel();
  });
  ShowPrinterProperties(printer, 0, nullptr);
  EXPECT_EQ(PrinterDataOf(printer), before);
}

}  // namespace
