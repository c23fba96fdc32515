#pragma once
// The device-settings DLL's tests: a driver in the spooler stand-in whose configuration file is
// jivfyksui.dll, with the real user-interface DLL or a recording stand-in beside it, and the module loaded
// from the driver folder as the printer interface DLL loads it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "registry/registry.h"
#include "spooler/winspool.h"
#include "testing/test_printers.h"
#include "ui/compstui.h"
#include "ui_test_support.h"

namespace sui_test {

// A pointer as the recording stand-ins write it.
inline std::string Pointer(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

namespace fs = std::filesystem;

inline constexpr char16_t kDriverName[] = u"Nimbel Device Plotter";

enum class UiDll {
  Real,     // the built jivfykmui.dll
  Full,     // the recording stand-in with every export
  Lean,     // the recording stand-in without DrvUpgradePrinter and DoPrinterConnection
  Missing,  // no jivfykmui.dll beside the module
};

inline fs::path StandInUiDll(UiDll which) {
  return fs::path(SUI_FIXTURE_DIR) / (which == UiDll::Lean ? "lean" : "full") / "jivfykmui.dll";
}

inline std::u16string WindowsPath(const fs::path& path) { return winplat::to_windows_path(path); }

class SettingsDllTest : public UiTest {
 protected:
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    for (HANDLE printer : printers_) ClosePrinter(printer);
    UiTest::TearDown();
  }

  // Installs the driver ("colour_model.def" offers a printer query, "older_model.def" does not).
  void InstallDriver(UiDll ui, const std::string& definition = "colour_model.def") {
    const fs::path staging = root() / "c" / "staging";
    fs::create_directories(staging);
    std::ofstream(staging / "jivfyk.dll") << "graphics";
    std::ofstream(staging / "jivfyk.chm") << "help";
    std::vector<std::u16string> dependents;
    if (ui == UiDll::Real) {
      dependents.push_back(WindowsPath(winplat::testing::output_dir() / "jivfykmui.dll"));
      dependents.push_back(WindowsPath(winplat::testing::output_dir() / "jivfykid.dll"));
      // The English texts the driver ships: without them the user-interface DLL reports each missing language DLL.
      dependents.push_back(WindowsPath(winplat::testing::output_dir() / "jivfyklen.dll"));
    } else if (ui != UiDll::Missing) {
      dependents.push_back(WindowsPath(StandInUiDll(ui)));
    }
    const winplat::testing::TestDriver driver{
        kDriverName,
        u"C:\\staging\\jivfyk.dll",
        WindowsPath(winplat::testing::test_bin_dir() / "definition_fixtures" / definition),
        WindowsPath(winplat::testing::output_dir() / "jivfyksui.dll"),
        u"C:\\staging\\jivfyk.chm",
        dependents};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
  }

  // A printer of the driver, with its stored host when one is given.
  HANDLE AddPrinter(const std::u16string& name, const std::u16string& host = u"") {
    HANDLE printer = winplat::testing::add_test_printer(name, kDriverName, u"plotter:9100");
    EXPECT_NE(printer, nullptr) << GetLastError();
    if (!printer) return nullptr;
    printers_.push_back(printer);
    if (!host.empty()) SetText(printer, u"DF5A4", host);
    return printer;
  }

  static void SetText(HANDLE printer, const std::u16string& value, const std::u16string& text) {
    std::u16string name = value;
    EXPECT_EQ(SetPrinterDataW(printer, name.data(), REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char16_t*>(text.c_str())),
                              static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // The installed driver's folder, ending in a backslash.
  std::u16string DriverFolder() const {
    std::u16string folder = winplat::driver_folder();
    return folder + u"\\";
  }

  // jivfyksui.dll from the driver folder, as the printer interface DLL loads it.
  HMODULE LoadSettingsDll() {
    if (!module_) module_ = LoadLibraryW((DriverFolder() + u"jivfyksui.dll").c_str());
    EXPECT_NE(module_, nullptr) << GetLastError();
    return module_;
  }

  template <class Function>
  Function Export(const char* name) {
    const HMODULE module = LoadSettingsDll();
    auto function = module ? reinterpret_cast<Function>(GetProcAddress(module, name)) : nullptr;
    EXPECT_NE(function, nullptr) << name;
    return function;
  }

  // What the recording stand-in was asked, one line per call; forgets it.
  std::vector<std::string> TakeCalls() const {
    std::vector<std::string> lines;
    const fs::path log = root() / "suifixture-calls.log";
    {
      std::ifstream in(log);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    fs::remove(log);
    return lines;
  }

  // The lines that start with `call`.
  std::vector<std::string> TakeCalls(const std::string& call) const {
    std::vector<std::string> matching;
    for (const std::string& line : TakeCalls()) {
      if (line.rfind(call + " ", 0) == 0) matching.push_back(line);
    }
    return matching;
  }

  void ScriptConnection(const std::string& script) const {
    std::ofstream(root() / "suifixture-connect.txt") << script;
  }

  // Runs the device property sheet of the printer through the common property sheet UI; `script` drives it.
  LONG RunDeviceSheet(HANDLE printer, WORD flags, winplat::ui::DialogScript script) {
    const auto sheets = Export<PFNPROPSHEETUI>("DrvDevicePropertySheets");
    if (!sheets) return -100;
    driver().expect_dialog(std::move(script));
    DEVICEPROPERTYHEADER header{sizeof(DEVICEPROPERTYHEADER), flags, printer, nullptr};
    DWORD result = 0;
    return CommonPropertySheetUIW(nullptr, sheets, reinterpret_cast<LPARAM>(&header), &result);
  }

  HMODULE module_ = nullptr;
  std::vector<HANDLE> printers_;
};

}  // namespace sui_test
