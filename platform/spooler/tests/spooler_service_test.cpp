// The spooler as a service: a stopped spooler answers no call, a running one keeps the interface DLL of a
// printer's driver loaded until it stops, a driver file in use moves aside when its driver is deleted and goes
// when the spooler next starts, and the spooler's own environment follows the machine's processor.

#include <functional>

#include "base/files.h"
#include "base/modules.h"
#include "base/seams.h"
#include "base/sysinfo.h"
#include "spooler/tests/spooler_test_support.h"
#include "testing/test_printers.h"

namespace spooler_test {
namespace {

class SpoolerServiceTest : public SpoolerTest {
 protected:
  void TearDown() override { winplat::seams::set_os_profile({}); }

  // Whether the file can be deleted now; it stays either way.
  bool deletable(const std::u16string& file) {
    const HANDLE probe = CreateFileW(file.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    CloseHandle(probe);
    return true;
  }

  // Installs the driver, has a printer call its interface DLL and deletes the printer, then the driver: the
  // DLL, loaded, moves aside.
  void delete_driver_in_use() {
    install_driver();
    HANDLE printer = add_printer();
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(DeletePrinter(printer));
    ClosePrinter(printer);
    std::u16string name = kDriver;
    ASSERT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, name.data(), DPD_DELETE_UNUSED_FILES, 0)) << GetLastError();
  }

  const std::u16string config_file_ = u"C:\\windows\\system32\\spool\\drivers\\x64\\3\\fixturepui.dll";
};

TEST_F(SpoolerServiceTest, AStoppedSpoolerAnswersNoCallUntilItRunsAgain) {
  install_driver();
  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr);
  const auto calls = [&]() {
    DWORD needed = 0;
    DWORD returned = 0;
    std::vector<BYTE> storage(65536);
    BYTE* buffer = storage.data();
    const DWORD size = static_cast<DWORD>(storage.size());
    const std::pair<const char*, std::function<BOOL()>> list[] = {
        {"EnumPrintersW",
         [&] { return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, &needed, &returned); }},
        {"EnumPrinterDriversW",
         [&] { return EnumPrinterDriversW(nullptr, nullptr, 2, buffer, size, &needed, &returned); }},
        {"GetPrinterDriverDirectoryW",
         [&] { return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, buffer, size, &needed); }},
        {"EnumPortsW", [&] { return EnumPortsW(nullptr, 2, buffer, size, &needed, &returned); }},
        {"EnumMonitorsW", [&] { return EnumMonitorsW(nullptr, 2, buffer, size, &needed, &returned); }},
        {"GetPrinterW", [&] { return GetPrinterW(printer, 1, buffer, size, &needed); }},
        {"EnumJobsW", [&] { return EnumJobsW(printer, 0, 10, 1, buffer, size, &needed, &returned); }},
        {"EnumFormsW", [&] { return EnumFormsW(printer, 1, buffer, size, &needed, &returned); }},
        {"GetPrinterDataW", [&] {
           DWORD type = 0;
           std::u16string name = u"Missing";
           const DWORD error = GetPrinterDataW(printer, name.data(), &type, buffer, size, &needed);
           SetLastError(error);
           return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND;
         }},
        {"OpenPrinterW", [&] {
           std::u16string name = kPrinter;
           HANDLE opened = nullptr;
           const BOOL ok = OpenPrinterW(name.data(), &opened, nullptr);
           if (ok) ClosePrinter(opened);
           return ok;
         }},
        {"GetDefaultPrinterW", [&] {
           DWORD chars = size / sizeof(WCHAR);
           return GetDefaultPrinterW(reinterpret_cast<LPWSTR>(buffer), &chars);
         }},
        {"SetDefaultPrinterW", [&] { return SetDefaultPrinterW(kPrinter); }},
        {"DeletePrinterDriverExW", [&] {
           std::u16string name = u"Unknown Driver";
           return static_cast<BOOL>(!DeletePrinterDriverExW(nullptr, nullptr, name.data(), 0, 0) &&
                                    GetLastError() == ERROR_UNKNOWN_PRINTER_DRIVER);
         }},
    };
    std::vector<std::string> answered;
    for (const auto& [name, call] : list) {
      SetLastError(0);
      const BOOL ok = call();
      if (ok) answered.push_back(name);
      else EXPECT_EQ(GetLastError(), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE)) << name;
    }
    return answered.size();
  };
  EXPECT_EQ(calls(), 13u) << "a running spooler answers them all";
  EXPECT_TRUE(winplat::testing::set_spooler_running(false));
  EXPECT_EQ(calls(), 0u);
  EXPECT_TRUE(winplat::testing::set_spooler_running(true));
  EXPECT_EQ(calls(), 13u);
  ClosePrinter(printer);
}

TEST_F(SpoolerServiceTest, TheInterfaceDllOfAPrintersDriverStaysLoadedWhileTheSpoolerRuns) {
  install_driver();
  EXPECT_TRUE(deletable(config_file_)) << "installing alone loads nothing for good";
  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr);
  ClosePrinter(printer);
  EXPECT_FALSE(deletable(config_file_)) << "the spooler called it for a printer";
  EXPECT_TRUE(winplat::testing::set_spooler_running(false));
  EXPECT_TRUE(deletable(config_file_)) << "stopping lets go of it";
  EXPECT_TRUE(winplat::testing::set_spooler_running(true));
  EXPECT_TRUE(deletable(config_file_));
}

TEST_F(SpoolerServiceTest, ADeletedDriversFileInUseMovesIntoANewNumberedSubfolder) {
  install_driver();
  const HMODULE held = LoadLibraryW(config_file_.c_str());
  ASSERT_NE(held, nullptr);
  std::u16string name = kDriver;
  ASSERT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, name.data(), DPD_DELETE_UNUSED_FILES, 0)) << GetLastError();
  EXPECT_FALSE(fs::exists(driver_folder_file("fixturepui.dll")));
  EXPECT_FALSE(fs::exists(driver_folder_file("fixturegfx.dll")));
  EXPECT_TRUE(fs::exists(driver_folder_file("1/fixturepui.dll"))) << "the loaded file waits aside";
  FreeLibrary(held);
}

TEST_F(SpoolerServiceTest, WhatADeletionMovedAsideGoesWhenTheSpoolerNextStarts) {
  delete_driver_in_use();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(fs::exists(driver_folder_file("1/fixturepui.dll")));
  // Installed again, its definition is held while a new one is installed: the new one waits in a folder of its
  // own, where the driver names it, until a start.
  install_driver();
  const std::u16string definition = u"C:\\windows\\system32\\spool\\drivers\\x64\\3\\fixture.def";
  const HANDLE held =
      CreateFileW(definition.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  install_driver(kDriver, "fixturepui.dll", APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY, "definition 2");
  CloseHandle(held);
  ASSERT_TRUE(fs::exists(driver_folder_file("2/fixture.def")));

  EXPECT_TRUE(winplat::testing::set_spooler_running(false));
  EXPECT_TRUE(fs::exists(driver_folder_file("1/fixturepui.dll"))) << "stopping alone deletes nothing";
  EXPECT_TRUE(winplat::testing::set_spooler_running(true));
  EXPECT_FALSE(fs::exists(driver_folder_file("1"))) << "the moved file went, and its folder with it";
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition 2") << "the new one took its place";
  EXPECT_FALSE(fs::exists(driver_folder_file("2")));
  EXPECT_TRUE(fs::exists(driver_folder_file("fixturepui.dll")));
}

TEST_F(SpoolerServiceTest, AReinstalledFileAtTheMovedFilesPathIsHeldInItsTurn) {
  delete_driver_in_use();
  if (HasFatalFailure()) return;
  const std::u16string moved = u"C:\\windows\\system32\\spool\\drivers\\x64\\3\\1\\fixturepui.dll";
  EXPECT_FALSE(deletable(moved)) << "the moved file is still in use";
  install_driver();
  EXPECT_TRUE(deletable(config_file_)) << "installing alone loads nothing for good";
  const HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr);
  ClosePrinter(printer);
  EXPECT_FALSE(deletable(config_file_)) << "the spooler called the new file for a printer";
}

TEST_F(SpoolerServiceTest, AnX86MachinesSpoolerServesWindowsNtX86) {
  winplat::seams::OsProfile profile;
  profile.processor_architecture = PROCESSOR_ARCHITECTURE_INTEL;
  winplat::seams::set_os_profile(profile);
  install_driver();  // without an environment: the spooler's own
  Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, data, size, needed);
  });
  EXPECT_EQ(text(reinterpret_cast<const WCHAR*>(buffer.data())), u"C:\\windows\\system32\\spool\\drivers\\w32x86");
  std::u16string x86 = u"Windows NT x86";
  DWORD needed = 0;
  DWORD returned = 0;
  buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD need) {
    return EnumPrinterDriversW(nullptr, x86.data(), 2, data, size, need, &returned);
  });
  ASSERT_EQ(returned, 1u);
  const auto& info = *reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  EXPECT_EQ(text(info.pEnvironment), u"Windows NT x86");
  EXPECT_EQ(text(info.pConfigFile), u"C:\\windows\\system32\\spool\\drivers\\w32x86\\3\\fixturepui.dll");
  std::u16string x64 = u"Windows x64";
  EXPECT_TRUE(EnumPrinterDriversW(nullptr, x64.data(), 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(returned, 0u) << "nothing went to the other environment";
}

}  // namespace
}  // namespace spooler_test
