#pragma once
// Shared pieces of the entry tests: a printer whose driver ships chosen modules (language DLLs, help
// file), the built modules by Windows path, and dialogs that record what they were asked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "entry/dialog_requests.h"
#include "entry/held_language_dlls.h"
#include "entry/product_dialogs.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"
#include "ui/modal_driver.h"

namespace entry_test {

namespace fs = std::filesystem;

inline constexpr char16_t kDriverName[] = u"Nimbel Text Plotter";
inline constexpr char16_t kPrinterName[] = u"Nimbel Text Plotter 1";

// A built deliverable (driver folder of the build) by Windows path.
inline std::u16string Built(const std::string& name) {
  return winplat::to_windows_path(winplat::testing::output_dir() / name);
}

// A test module (language_fixture.dll, entry_fixtures/jivfykxml.dll) by Windows path.
inline std::u16string TestModule(const std::string& name) {
  return winplat::to_windows_path(winplat::testing::test_bin_dir() / name);
}

inline std::u16string LanguageDllName(std::u16string_view code) { return u"jivfykl" + std::u16string(code) + u".dll"; }

// The driver folder of the printer, as the spooler reports it, ending in a backslash.
inline std::u16string DriverFolderOf(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> block(needed);
  EXPECT_TRUE(GetPrinterDriverW(printer, nullptr, 2, block.data(), needed, &needed));
  const std::u16string path = reinterpret_cast<const DRIVER_INFO_2W*>(block.data())->pDriverPath;
  return path.substr(0, path.rfind(u'\\') + 1);
}

// Records every error dialog it is asked for and answers as the test says; other dialogs keep the stand-in.
class RecordingDialogs : public DialogRequests {
 public:
  RecordingDialogs() { previous_ = InstallDialogs(this); }
  ~RecordingDialogs() override { InstallDialogs(previous_); }
  RecordingDialogs(const RecordingDialogs&) = delete;
  RecordingDialogs& operator=(const RecordingDialogs&) = delete;

  DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request) override {
    errors.push_back(request);
    if (duringError) duringError();
    return {};
  }

  std::vector<ErrorDialogRequest> errors;
  std::function<void()> duringError;

 private:
  DialogRequests* previous_ = nullptr;
};

// The DLL's own dialogs in place while it lives, answered by the modal driver's scripts; at its end every
// script was used and no dialog went unanswered.
class ProductDialogsInPlace {
 public:
  ProductDialogsInPlace() : previous_(InstallDialogs(&ProductDialogRequests())) { driver().reset(); }
  ~ProductDialogsInPlace() {
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "dialogs expected but never shown";
    driver().reset();
    InstallDialogs(previous_);
  }
  ProductDialogsInPlace(const ProductDialogsInPlace&) = delete;
  ProductDialogsInPlace& operator=(const ProductDialogsInPlace&) = delete;

  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

 private:
  DialogRequests* previous_;
};

// Copies a file to a Windows path in the machine root (folders created).
inline void CopyTo(const std::u16string& source, const std::u16string& target) {
  const auto from = winplat::map_path(source);
  const auto to = winplat::map_path(target);
  ASSERT_TRUE(from && to);
  fs::create_directories(to->parent_path());
  fs::copy_file(*from, *to, fs::copy_options::overwrite_existing);
}

class DriverPrinterTest : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    // The language DLLs held for this test's lookups belong to its machine root.
    ReleaseHeldLanguageDlls();
    if (printer_) ClosePrinter(printer_);
  }

  // Installs the driver with the given dependent files and help file (Windows paths, copied into the
  // driver folder) and a printer that uses it.
  void InstallPrinter(const std::vector<std::u16string>& dependentFiles, const std::u16string& helpFile = u"") {
    const winplat::testing::TestDriver driver{kDriverName, Stage("textgfx.dll", "graphics"), Stage("text.def", "definition"),
                                              Stage("textui.dll", "not a module"), helpFile, dependentFiles};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(kPrinterName, kDriverName, u"plotter1:9100");
    ASSERT_NE(printer_, nullptr) << GetLastError();
  }

  // A file under C:\staging; answers its Windows path.
  std::u16string Stage(const std::string& name, const std::string& content) {
    const fs::path folder = root() / "c" / "staging";
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << content;
    return u"C:\\staging\\" + winplat::from_utf8(name);
  }

  std::u16string DriverFolder() const { return DriverFolderOf(printer_); }

  HANDLE printer_ = nullptr;
};

}  // namespace entry_test
