#pragma once
// The frame's tests: a printer whose driver folder holds the built jivfykmui.dll and the English and German
// language DLLs, on a fresh machine root with a fresh modal driver (the UI kit's fixture, which fails a test
// that leaves a dialog unanswered).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/strings.h"
#include "base/winplat.h"
#include "entry_test_support.h"
#include "registry/registry.h"
#include "spooler/winspool.h"
#include "testing/test_printers.h"
#include "ui_test_support.h"

namespace frame_test {

using entry_test::Built;
using entry_test::kDriverName;
using entry_test::kPrinterName;

constexpr int kEnglish = 0;
constexpr int kGerman = 3;

inline std::u16string Lower(std::u16string text) {
  CharLowerW(text.data());
  return text;
}

// Whether the process has the module loaded.
inline bool IsLoaded(const char16_t* module) { return GetModuleHandleW(module) != nullptr; }

class FramePrinterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The graphics DLL's and the interface DLL's places are taken by placeholders: the frame never loads them.
    const winplat::testing::TestDriver driver{
        kDriverName, Stage("jivfyk.dll"), Stage("frame.def"), Stage("frameui.dll"), u"",
        {Built("jivfykmui.dll"), Built("jivfyklen.dll"), Built("jivfyklde.dll")}};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(kPrinterName, kDriverName, u"plotter1:9100");
    ASSERT_NE(printer_, nullptr) << GetLastError();
    driverFolder_ = entry_test::DriverFolderOf(printer_);
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
    UiTest::TearDown();
  }

  // Makes the driver's file the one named (relative to the driver folder), as the spooler keeps it.
  void SetDriverFile(const std::u16string& file) const {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, DriverKey().c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    const auto bytes = static_cast<DWORD>((file.size() + 1) * sizeof(char16_t));
    EXPECT_EQ(RegSetValueExW(key, u"Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()), bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Takes the driver away under the printer, so that the spooler cannot answer for it.
  void RemoveDriverRecord() const {
    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, DriverKey().c_str()), ERROR_SUCCESS);
  }

  HANDLE printer_ = nullptr;
  std::u16string driverFolder_;  // as the spooler reports it, ending in a backslash

 private:
  std::u16string Stage(const std::string& name) const {
    const std::filesystem::path folder = root() / "c" / "staging";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << "placeholder";
    return u"C:\\staging\\" + winplat::from_utf8(name);
  }
  static std::u16string DriverKey() {
    return u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\" +
           std::u16string(kDriverName);
  }
};

}  // namespace frame_test
