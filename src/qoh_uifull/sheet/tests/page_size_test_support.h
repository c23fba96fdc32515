#pragma once
// A printer whose driver's data file is a small clear-text definition, scrambled the way the driver
// expects, with the printer's identity defined so that custom sizes can be stored.

#include <string>
#include <vector>

#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"

namespace page_size_test {

class DefinitionTextPrinterTest : public definition_test::DefinitionPrinterTest {
 protected:
  // Replaces the printer of an earlier call; each definition gets a data file of its own name.
  HANDLE PrinterWithDefinition(const std::string& clearText) {
    if (printer_ != nullptr) {
      EXPECT_TRUE(DeletePrinter(printer_)) << GetLastError();
      RemovePrinter();
    }
    const std::string dataName = "plotter" + std::to_string(++definitions_) + ".def";
    HANDLE printer = PrinterWithDataFile(dataName, definition_test::Scrambled(clearText));
    CRegistryOperations store(printer);
    EXPECT_EQ(store.DefinePrinterInReg(), 1);
    return printer;
  }

 private:
  int definitions_ = 0;
};

inline std::string PageNames(const std::vector<int>& keys) {
  std::string text = "<PaperNum>" + std::to_string(keys.size()) + "</PaperNum>\r\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string tag = i == 0 ? "PageName" : "PageName" + std::to_string(i);
    text += "<" + tag + ">" + std::to_string(keys[i]) + "</" + tag + ">\r\n";
  }
  return text;
}

inline CustomSizeEntry CustomSize(std::u16string name, std::int32_t widthTenths, std::int32_t lengthTenths) {
  CustomSizeEntry entry;
  entry.name = std::move(name);
  entry.width = widthTenths;
  entry.length = lengthTenths;
  entry.widthInch = widthTenths * 100 / 254;
  entry.lengthInch = lengthTenths * 100 / 254;
  return entry;
}

}  // namespace page_size_test
