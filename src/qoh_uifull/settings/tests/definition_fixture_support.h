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
    std::u16string driverName = u"Definition Plotter";
    std::u16string environment = u"Windows x64";
    std::u16string driverFile = u"C:\\staging\\plotgfx.dll";
    std::u16string dataFile = u"C:\\staging\\" + winplat::from_utf8(dataName);
    std::u16string configFile = u"C:\\staging\\plotui.dll";
    DRIVER_INFO_2W driver{
        3, driverName.data(), environment.data(), driverFile.data(), dataFile.data(), configFile.data()};
    EXPECT_TRUE(AddPrinterDriverExW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver), APD_COPY_NEW_FILES))
        << GetLastError();
    std::u16string printerName = u"Definition Plotter 1";
    std::u16string port = u"FILE:";
    PRINTER_INFO_2W info{};
    info.pPrinterName = printerName.data();
    info.pPortName = port.data();
    info.pDriverName = driverName.data();
    info.Attributes = PRINTER_ATTRIBUTE_QUEUED;
    printer_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(printer_, nullptr) << GetLastError();
    return printer_;
  }

  HANDLE printer_ = nullptr;
};

}  // namespace definition_test
