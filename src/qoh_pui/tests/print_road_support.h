#pragma once
// The whole print road for tests: a printer whose driver is the built jivfyk.dll behind the built
// jivfykpui.dll, jivfykmui.dll and jivfyksui.dll with the English language DLL (and, when a test asks,
// jivfykxml.dll), with the hand-off peer in the role of the job hand-off program "jivfykcom.exe"; one job of
// one page printed on it as an application prints it, and the job's spool data.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "entry/tests/outside_program_limit.h"
#include "gdi/wingdi.h"
#include "registry/registry.h"
#include "settings/driver_devmode.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/printed_job.h"
#include "testing/test_printers.h"

namespace print_road {

namespace fs = std::filesystem;

inline constexpr char16_t kDriver[] = u"Nimbel Road Plotter";
inline constexpr char16_t kPrinter[] = u"Nimbel Road Plotter 1";

inline std::u16string Built(const std::string& name) {
  return winplat::to_windows_path(winplat::testing::output_dir() / name);
}

class PrintRoadTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const fs::path staging = root() / "c" / "staging";
    fs::create_directories(staging);
    const std::vector<char> definition =
        definition_test::Scrambled(DefinitionWithJobInfoInDevMode(job_info_in_devmode_));
    std::ofstream(staging / "road.def", std::ios::binary)
        .write(definition.data(), static_cast<std::streamsize>(definition.size()));
    fs::copy_file(winplat::testing::test_bin_dir() / "jivfykcom_peer", staging / "jivfykcom.exe");
    winplat::testing::TestDriver driver{
        kDriver,   Built("jivfyk.dll"),
        u"C:\\staging\\road.def", Built("jivfykpui.dll"),
        u"",       {Built("jivfykmui.dll"), Built("jivfyksui.dll"), Built("jivfykcom.dll"), Built("jivfyknet.dll"),
                    Built("jivfykkmi.dll"), Built("jivfykulvo.dll"), Built("jivfykux1v6.dll"),
                    Built("jivfyklen.dll"),
                    u"C:\\staging\\jivfykcom.exe"}};
    if (with_accounting_module_) driver.dependent_files.push_back(Built("jivfykxml.dll"));
    // Each file from where it is named, not all from the driver file's folder.
    ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(kPrinter, kDriver, u"plotter1:9100");
    ASSERT_NE(printer_, nullptr) << GetLastError();

    // The printer as its user set it up: the host it prints to, accounting switched on.
    CRegistryOperations store(printer_);
    ASSERT_TRUE(store.DefinePrinterInReg());
    const std::u16string host = u"plotter1";
    ASSERT_TRUE(store.WritePrinterValue(u"DF5A4", host.c_str(), REG_SZ,
                                        static_cast<DWORD>((host.size() + 1) * sizeof(char16_t))));
    ASSERT_EQ(store.WriteAdvancedAccountingEnabled(1), 0);
    entry_test::SetOutsideProgramTimeout(60000);
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
  }

  // The colour model's definition, with the job's information passed in the DEVMODE (1) or in the job
  // parameters (0).
  static std::string DefinitionWithJobInfoInDevMode(int inDevMode) {
    std::string text = winplat::to_utf8(definition_test::FixtureText("colour_model.def"));
    const std::string open = "<JobInfInDM>";
    const std::size_t at = text.find(open);
    const std::size_t end = at == std::string::npos ? at : text.find("</JobInfInDM>", at);
    EXPECT_NE(end, std::string::npos);
    if (end != std::string::npos) text.replace(at + open.size(), end - at - open.size(), std::to_string(inDevMode));
    return text;
  }


  // The hand-off program's answer, in front of the block's own lines.
  void HandoffAnswer(const std::vector<std::string>& lines) const {
    const fs::path folder = root() / "jivfykcom_peer";
    fs::create_directories(folder);
    std::ofstream script(folder / "script.txt", std::ios::binary);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) script << "prepend " << *line << "\n";
  }

  // The printer's default DEVMODE from the user-interface DLL, with accounting selected.
  std::unique_ptr<DriverDevMode> AccountingDevMode() const {
    auto devmode = std::make_unique<DriverDevMode>();
    std::memset(static_cast<void*>(devmode.get()), 0, sizeof *devmode);
    HMODULE ui = LoadLibraryW(Built("jivfykmui.dll").c_str());
    EXPECT_NE(ui, nullptr);
    using GetDefaultDevModeFunction = int (*)(HANDLE, DEVMODEW*);
    auto defaults = ui ? reinterpret_cast<GetDefaultDevModeFunction>(GetProcAddress(ui, "GetDefaultDevMode")) : nullptr;
    EXPECT_TRUE(defaults && defaults(printer_, &devmode->dmPublic));
    if (ui) FreeLibrary(ui);
    devmode->AccountingChoiceCopy = 1;
    return devmode;
  }

  // One job of one page, spooled to the printer's port; the job's spool data.
  std::string PrintOneJob(const DriverDevMode& devmode) {
    return winplat::testing::print_rectangle_job(kPrinter, &devmode.dmPublic, u"Road drawing");
  }

  HANDLE printer_ = nullptr;
  // Set by a derived fixture's constructor, before SetUp installs the driver.
  bool with_accounting_module_ = false;
  int job_info_in_devmode_ = 0;
};

}  // namespace print_road
