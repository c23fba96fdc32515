#pragma once
// A printer of the package's own driver: the built graphics DLL jivfyk.dll behind the built printer
// interface DLLs, installed from the colour model's definition with the changes a test asks for (whether the
// model numbers its print qualities, which quality codes it offers, its largest plot width). The printer's
// default DEVMODE comes from the user-interface DLL.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "driver_devmode.h"
#include "scramble_table.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace jiv_gdi::testing {

struct ModelChanges {
  int max_quality_number = 3;  // 0: the model does not number its qualities
  int quality_codes = 3;       // the model offers the quality codes 0 to quality_codes - 1
  std::int32_t max_plot_width = 10670;  // tenths of a millimetre
};

// The definition text with `tag`'s value replaced (the tag must be there).
inline void SetDefinitionValue(std::string& text, const std::string& tag, const std::string& value) {
  const std::string open = "<" + tag + ">";
  const std::size_t at = text.find(open);
  const std::size_t end = at == std::string::npos ? at : text.find("</" + tag + ">", at);
  ASSERT_NE(end, std::string::npos) << tag;
  text.replace(at + open.size(), end - at - open.size(), value);
}

class RealDriverTest : public winplat::testing::MachineRootTest {
 protected:
  static constexpr char16_t kDriver[] = u"Jiv Plot Model";
  static constexpr char16_t kPrinter[] = u"Jiv Plot Model 1";

  void SetUp() override { Install(changes_); }

  // Installs the driver and the printer from the colour model changed as asked.
  void Install(const ModelChanges& changes) {
    const std::filesystem::path staging = root() / "c" / "staging";
    std::filesystem::create_directories(staging);
    const std::string definition = Scrambled(ChangedModel(changes));
    std::ofstream(staging / "plot.def", std::ios::binary)
        .write(definition.data(), static_cast<std::streamsize>(definition.size()));
    const winplat::testing::TestDriver driver{
        kDriver, Built("jivfyk.dll"), u"C:\\staging\\plot.def", Built("jivfykpui.dll"), u"",
        {Built("jivfykmui.dll"), Built("jivfyksui.dll"), Built("jivfyklen.dll")}};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    HANDLE printer = winplat::testing::add_test_printer(kPrinter, kDriver);
    ASSERT_NE(printer, nullptr) << GetLastError();
    ClosePrinter(printer);
  }

  // The printer's default DEVMODE, as the user-interface DLL gives it.
  static std::unique_ptr<DriverDevMode> DefaultDevMode() {
    auto devmode = std::make_unique<DriverDevMode>();
    std::memset(static_cast<void*>(devmode.get()), 0, sizeof *devmode);
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, nullptr)) << GetLastError();
    HMODULE ui = LoadLibraryW((winplat::driver_folder() + u"\\jivfykmui.dll").c_str());
    EXPECT_NE(ui, nullptr);
    using GetDefaultDevModeFunction = int (*)(HANDLE, DEVMODEW*);
    auto defaults = ui ? reinterpret_cast<GetDefaultDevModeFunction>(GetProcAddress(ui, "GetDefaultDevMode")) : nullptr;
    EXPECT_TRUE(defaults && printer && defaults(printer, &devmode->dmPublic));
    if (ui) FreeLibrary(ui);
    if (printer) ClosePrinter(printer);
    return devmode;
  }

  // Set by a derived fixture's constructor, before SetUp installs the printer.
  ModelChanges changes_;

 private:
  static std::u16string Built(const std::string& name) {
    return winplat::to_windows_path(winplat::testing::output_dir() / name);
  }

  static std::string Scrambled(std::string text) {
    ScrambleBlocks(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
  }

  static std::string ChangedModel(const ModelChanges& changes) {
    std::ifstream file(winplat::testing::test_bin_dir() / "definition_fixtures" / "colour_model.def", std::ios::binary);
    std::string text = Scrambled({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
    SetDefinitionValue(text, "MotMaxQualNum", std::to_string(changes.max_quality_number));
    SetDefinitionValue(text, "MaxPlotWidth", std::to_string(changes.max_plot_width));
    SetDefinitionValue(text, "QualListSize", std::to_string(changes.quality_codes));
    // The fixture lists the codes 0 to 2 as QualVal, QualVal1, QualVal2; the further ones follow them.
    std::string more;
    for (int code = 3; code < changes.quality_codes; ++code)
      more += "<QualVal" + std::to_string(code) + ">" + std::to_string(code) + "</QualVal" + std::to_string(code) +
              ">\n";
    const std::size_t after = text.find("</QualVal2>");
    EXPECT_NE(after, std::string::npos);
    if (after != std::string::npos) text.insert(text.find('\n', after) + 1, more);
    return text;
  }
};

}  // namespace jiv_gdi::testing
