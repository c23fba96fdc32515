#pragma once
// The kit's tests: a fresh machine root, a fresh modal driver, and a check that every script was used and
// nothing went unanswered.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "ui/modal_driver.h"
#include "ui/recording_dc.h"

class UiTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    driver().reset();
    winplat::ui::clear_drawn_calls();
  }
  void TearDown() override {
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
    MachineRootTest::TearDown();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }
};

// Texts of the kit as UTF-8, for comparisons and failure messages.
inline std::string utf8(std::u16string_view text) { return winplat::to_utf8(text); }

// A rectangle as "left,top,right,bottom", for comparisons and failure messages.
inline std::string text_of(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// How long a test waits for another thread before it fails.
inline constexpr auto kBound = std::chrono::seconds(20);

// Installs a driver whose printer interface DLL is `config_dll` from the build (its other files staged in
// C:\staging of the machine root) and adds a printer on it; answers the printer's handle, null on failure.
inline HANDLE install_fixture_printer(const std::filesystem::path& root, std::u16string driver_name,
                                      std::u16string printer_name, const std::string& config_dll) {
  const auto stage = [&root](const std::string& name) {
    std::filesystem::create_directories(root / "c" / "staging");
    std::ofstream(root / "c" / "staging" / name) << name;
    return u"C:\\staging\\" + winplat::from_utf8(name);
  };
  std::u16string driver_file = stage("fixturegfx.dll");
  std::u16string data_file = stage("fixture.def");
  std::u16string config_file = winplat::to_windows_path(winplat::testing::output_dir() / config_dll);
  DRIVER_INFO_3W driver{};
  driver.cVersion = 3;
  driver.pName = driver_name.data();
  driver.pDriverPath = driver_file.data();
  driver.pDataFile = data_file.data();
  driver.pConfigFile = config_file.data();
  const DWORD copy = APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY;
  if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver), copy)) return nullptr;
  std::u16string port = u"FILE:";
  PRINTER_INFO_2W printer{};
  printer.pPrinterName = printer_name.data();
  printer.pPortName = port.data();
  printer.pDriverName = driver_name.data();
  printer.Attributes = PRINTER_ATTRIBUTE_QUEUED;
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
}
