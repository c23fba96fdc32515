#pragma once
// A printer whose driver's configuration file is the built jivfykpui.dll, with sibling modules chosen by
// the test (the recording stand-ins, modules without exports, or none), and the calls they recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "spooler/spooler.h"
#include "spooler/winddiui.h"
#include "spooler/winspool.h"
#include "standin_record.h"
#include "standin_results.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"
#include "ui/modal_driver.h"

namespace pui_test {

namespace fs = std::filesystem;

inline constexpr char16_t kDriverName[] = u"Nimbel Front Plotter";
inline constexpr char16_t kPrinterName[] = u"Nimbel Front Plotter 1";

// Which sibling modules the driver ships.
enum class Siblings { kRecording, kWithoutExports, kNone };

inline std::vector<std::string> SplitLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class PuiPrinterTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { Modal().reset(); }
  void TearDown() override {
    if (pui_) FreeLibrary(pui_);
    if (printer_) ClosePrinter(printer_);
    for (const std::string& error : Modal().errors()) ADD_FAILURE() << error;
    Modal().reset();
  }

  static winplat::ui::ModalDriver& Modal() { return winplat::ui::ModalDriver::instance(); }

  static std::u16string FixtureModule(const char* folder, const char* name) {
    return winplat::to_windows_path(fs::path(PUI_FIXTURE_DIR) / folder / name);
  }

  // Installs the driver (the spooler copies the files into its driver folder) and one printer.
  void InstallPrinter(Siblings siblings) {
    std::vector<std::u16string> dependents;
    if (siblings != Siblings::kNone) {
      const char* folder = siblings == Siblings::kRecording ? "recording" : "bare";
      dependents = {FixtureModule(folder, "jivfykmui.dll"), FixtureModule(folder, "jivfyksui.dll")};
    }
    const winplat::testing::TestDriver driver{
        kDriverName, Stage("jivfyk.dll"), Stage("jivfyk.def"),
        winplat::to_windows_path(winplat::testing::output_dir() / "jivfykpui.dll"), u"", dependents};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(kPrinterName, kDriverName);
    ASSERT_NE(printer_, nullptr) << GetLastError();
  }

  // The driver folder's jivfykpui.dll, loaded as the spooler loads it.
  HMODULE Pui() {
    if (!pui_) {
      pui_ = LoadLibraryW(DriverFolder().append(u"jivfykpui.dll").c_str());
      EXPECT_NE(pui_, nullptr) << GetLastError();
    }
    return pui_;
  }

  template <class Function>
  Function Export(const char* name) {
    auto function = reinterpret_cast<Function>(GetProcAddress(Pui(), name));
    EXPECT_NE(function, nullptr) << name;
    return function;
  }

  std::u16string DriverFolder() const {
    const std::vector<BYTE> info = winplat::spooler::fetch_sized([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
      return GetPrinterDriverW(printer_, nullptr, 2, buffer, size, needed);
    });
    EXPECT_FALSE(info.empty());
    if (info.empty()) return u"";
    const std::u16string path = reinterpret_cast<const DRIVER_INFO_2W*>(info.data())->pConfigFile;
    return path.substr(0, path.rfind(u'\\') + 1);
  }

  // The recorded calls; the device-settings module's loads and unloads only when asked for.
  std::vector<std::string> Calls(bool with_lifetime = false) const {
    std::vector<std::string> calls;
    for (std::string& line : SplitLines(root() / "pui-calls.log")) {
      if (with_lifetime || line.rfind("jivfyksui ", 0) != 0) calls.push_back(std::move(line));
    }
    return calls;
  }
  void ForgetCalls() const { fs::remove(root() / "pui-calls.log"); }
  void SetStandin(const char* name, const std::string& value) const { std::ofstream(root() / name) << value << "\n"; }

  std::u16string Stage(const std::string& name) const {
    const fs::path folder = root() / "c" / "staging";
    fs::create_directories(folder);
    std::ofstream(folder / name) << name;
    return u"C:\\staging\\" + winplat::from_utf8(name);
  }

  HANDLE printer_ = nullptr;
  HMODULE pui_ = nullptr;
};

}  // namespace pui_test
