#pragma once
// The scrambled definition fixtures that the build puts beside the tests, their clear text, and a
// printer whose driver's data file is a given definition.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "settings/definition_file.h"
#include "settings/scramble_table.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace definition_test {

inline std::filesystem::path FixtureFile(const std::string& name) {
  return winplat::testing::test_bin_dir() / "definition_fixtures" / name;
}

// The descrambled text of a fixture, read the way the driver reads a definition file.
inline std::u16string FixtureText(const std::string& name) {
  std::u16string text;
  const std::u16string path = winplat::to_windows_path(FixtureFile(name));
  EXPECT_NE(ReadDefinitionFileAt(path.c_str(), text), 0u) << name;
  return text;
}

inline std::vector<char> FixtureBytes(const std::string& name) {
  std::ifstream file(FixtureFile(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<char> Scrambled(std::string clear) {
  ScrambleBlocks(reinterpret_cast<std::uint8_t*>(clear.data()), clear.size());
  return {clear.begin(), clear.end()};
}

// A fresh machine root with at most one printer, whose driver names a staged data file.
class DefinitionPrinterTest : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override { RemovePrinter(); }

  void RemovePrinter() {
    if (printer_ != nullptr) ClosePrinter(printer_);
    printer_ = nullptr;
  }

  // Installs a driver with `dataName` as its data file holding `bytes`; answers the printer handle.
  HANDLE PrinterWithDataFile(const std::string& dataName, const std::vector<char>& bytes) {
    const std::filesystem::path staging = root() / "c" / "staging";
    std::filesystem::create_directories(staging);
    std::ofstream(staging / dataName, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(staging / "plotgfx.dll", std::ios::binary) << "graphics";
    std::ofstream(staging / "plotui.dll", std::ios::binary) << "interface";
    const winplat::testing::TestDriver driver{u"Definition Plotter", u"C:\\staging\\plotgfx.dll",
                                              u"C:\\staging\\" + winplat::from_utf8(dataName),
                                              u"C:\\staging\\plotui.dll"};
    EXPECT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(u"Definition Plotter 1", driver.name);
    EXPECT_NE(printer_, nullptr) << GetLastError();
    return printer_;
  }

  HANDLE printer_ = nullptr;
};

}  // namespace definition_test
