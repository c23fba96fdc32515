// Installing, reading, listing and deleting printer drivers, and the driver folder.

#include <fcntl.h>

#include "base/files.h"
#include "spooler/tests/spooler_test_support.h"

namespace spooler_test {
namespace {

using DriversTest = SpoolerTest;

const std::u16string kDriverFolder = u"C:\\windows\\system32\\spool\\drivers\\x64\\3";

TEST_F(DriversTest, InstallCopiesEveryFileIntoTheDriverFolder) {
  install_driver();
  EXPECT_EQ(read_file(driver_folder_file("fixturegfx.dll")), "graphics");
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition");
  EXPECT_EQ(read_file(driver_folder_file("fixture.hlp")), "help");
  EXPECT_EQ(read_file(driver_folder_file("fixture.ini")), "settings");
  EXPECT_EQ(read_file(driver_folder_file("fixturepui.dll")),
            read_file(winplat::testing::output_dir() / "fixturepui.dll"));
}

TEST_F(DriversTest, PrinterDriverAnswersTheInstalledPathsAtLevelsTwoAndThree) {
  install_driver();
  HANDLE printer = add_printer();
  Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, 2, data, size, needed);
  });
  const auto& info2 = *reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  EXPECT_EQ(info2.cVersion, 3u);
  EXPECT_EQ(text(info2.pName), kDriver);
  EXPECT_EQ(text(info2.pEnvironment), u"Windows x64");
  EXPECT_EQ(text(info2.pDriverPath), kDriverFolder + u"\\fixturegfx.dll");
  EXPECT_EQ(text(info2.pDataFile), kDriverFolder + u"\\fixture.def");
  EXPECT_EQ(text(info2.pConfigFile), kDriverFolder + u"\\fixturepui.dll");

  buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, 3, data, size, needed);
  });
  const auto& info3 = *reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  EXPECT_EQ(text(info3.pHelpFile), kDriverFolder + u"\\fixture.hlp");
  EXPECT_EQ(text(info3.pDependentFiles), kDriverFolder + u"\\fixture.ini");
  EXPECT_EQ(info3.pDependentFiles[winplat::wide_length(info3.pDependentFiles) + 1], u'\0');  // the list's end
  EXPECT_EQ(info3.pMonitorName, nullptr);

  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  std::u16string unknown = u"Windows 4.0";
  EXPECT_FALSE(GetPrinterDriverW(printer, unknown.data(), 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ENVIRONMENT));
  ClosePrinter(printer);
}

TEST_F(DriversTest, EnumerationListsDriversOfTheEnvironmentAskedFor) {
  install_driver(u"Second");
  install_driver();
  for (const DWORD level : {2u, 3u, 6u}) {
    DWORD returned = 0;
    const Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
      return EnumPrinterDriversW(nullptr, nullptr, level, data, size, needed, &returned);
    });
    ASSERT_EQ(returned, 2u) << level;
    // Every level starts with the level-2 fields.
    const std::size_t stride = level == 2   ? sizeof(DRIVER_INFO_2W)
                               : level == 3 ? sizeof(DRIVER_INFO_3W)
                                            : sizeof(DRIVER_INFO_6W);
    EXPECT_EQ(text(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pName), kDriver);
    EXPECT_EQ(text(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data() + stride)->pName), u"Second");
  }
  std::u16string x86 = u"Windows NT x86";
  DWORD needed = 1;
  DWORD returned = 1;
  EXPECT_TRUE(EnumPrinterDriversW(nullptr, x86.data(), 6, nullptr, 0, &needed, &returned));
  EXPECT_EQ(returned, 0u);
  EXPECT_EQ(needed, 0u);
}

TEST_F(DriversTest, LevelSixKeepsTheDriverDetails) {
  std::u16string driver_file = stage("gfx6.dll", "graphics");
  std::u16string data_file = stage("six.def", "definition");
  std::u16string config_file = built("fixtureplain.dll");
  std::u16string name = u"Six";
  std::u16string environment = u"Windows NT x86";
  std::u16string maker = u"Maker";
  std::u16string previous = std::u16string(u"Old Six\0Older Six\0", 18);
  DRIVER_INFO_6W info{};
  info.cVersion = 3;
  info.pName = name.data();
  info.pEnvironment = environment.data();
  info.pDriverPath = driver_file.data();
  info.pDataFile = data_file.data();
  info.pConfigFile = config_file.data();
  info.pszzPreviousNames = previous.data();
  info.dwlDriverVersion = 0x0001000200030004ull;
  info.pszMfgName = maker.data();
  ASSERT_TRUE(AddPrinterDriverExW(nullptr, 6, reinterpret_cast<LPBYTE>(&info), APD_COPY_ALL_FILES));
  EXPECT_TRUE(fs::exists(root() / "c/windows/system32/spool/drivers/w32x86/3/six.def"));

  DWORD returned = 0;
  const Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return EnumPrinterDriversW(nullptr, environment.data(), 6, data, size, needed, &returned);
  });
  ASSERT_EQ(returned, 1u);
  const auto& six = *reinterpret_cast<const DRIVER_INFO_6W*>(buffer.data());
  EXPECT_EQ(text(six.pEnvironment), u"Windows NT x86");
  EXPECT_EQ(text(six.pDataFile), u"C:\\windows\\system32\\spool\\drivers\\w32x86\\3\\six.def");
  EXPECT_EQ(std::u16string(six.pszzPreviousNames, previous.size()), previous);
  EXPECT_EQ(six.dwlDriverVersion, 0x0001000200030004ull);
  EXPECT_EQ(text(six.pszMfgName), u"Maker");
  EXPECT_EQ(six.pszProvider, nullptr);
}

TEST_F(DriversTest, DriverInUseCannotBeDeletedUntilItsPrinterIsGone) {
  install_driver();
  HANDLE printer = add_printer();
  std::u16string name = kDriver;
  EXPECT_FALSE(DeletePrinterDriverExW(nullptr, nullptr, name.data(), DPD_DELETE_UNUSED_FILES, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINTER_DRIVER_IN_USE));
  EXPECT_TRUE(fs::exists(driver_folder_file("fixture.def")));
  ASSERT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  EXPECT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, name.data(), DPD_DELETE_UNUSED_FILES, 0)) << GetLastError();
  EXPECT_FALSE(fs::exists(driver_folder_file("fixture.def")));
  EXPECT_FALSE(DeletePrinterDriverW(nullptr, nullptr, name.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTER_DRIVER));
}

TEST_F(DriversTest, FilesSharedWithAnotherDriverStayWhenOneIsDeleted) {
  install_driver(u"First");
  install_driver(u"Second");
  std::u16string first = u"First";
  EXPECT_FALSE(DeletePrinterDriverExW(nullptr, nullptr, first.data(), DPD_DELETE_ALL_FILES, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINTER_DRIVER_IN_USE));
  EXPECT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, first.data(), DPD_DELETE_UNUSED_FILES, 0));
  EXPECT_TRUE(fs::exists(driver_folder_file("fixture.def")));
}

TEST_F(DriversTest, ADriverThatCannotBeReadFailsTheListingAndTheDeletionOfAnother) {
  install_driver(u"First");
  install_driver(u"Second");
  std::u16string first = u"First";
  {
    DamagedRegistryKeys damaged("Second");
    DWORD needed = 0;
    DWORD returned = 0;
    EXPECT_FALSE(EnumPrinterDriversW(nullptr, nullptr, 2, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REGISTRY_CORRUPT));
    EXPECT_FALSE(DeletePrinterDriverExW(nullptr, nullptr, first.data(), DPD_DELETE_UNUSED_FILES, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REGISTRY_CORRUPT));
    EXPECT_TRUE(fs::exists(driver_folder_file("fixture.def"))) << "the driver not read names it too";
  }
  EXPECT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, first.data(), DPD_DELETE_UNUSED_FILES, 0)) << GetLastError();
  EXPECT_TRUE(fs::exists(driver_folder_file("fixture.def")));
}

TEST_F(DriversTest, NewerFilesReplaceInstalledOnesAndFilesInUseGoToANewSubfolder) {
  constexpr DWORD kCopyNew = APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY;
  install_driver();
  install_driver(kDriver, "fixturepui.dll", kCopyNew, "definition 2");
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition 2");
  // An older file does not replace a newer one.
  install_driver(kDriver, "fixturepui.dll", kCopyNew, "definition 0");
  fs::last_write_time(driver_folder_file("fixture.def"), fs::file_time_type::clock::now() + std::chrono::hours(1));
  install_driver(kDriver, "fixturepui.dll", kCopyNew, "definition 1");
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition 0");

  // The installed definition is held open without delete sharing: it cannot be replaced.
  const std::u16string installed = kDriverFolder + u"\\fixture.def";
  HANDLE held = CreateFileW(installed.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  install_driver(kDriver, "fixturepui.dll", APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY, "definition 3");
  CloseHandle(held);
  EXPECT_EQ(read_file(driver_folder_file("fixture.def")), "definition 0");
  EXPECT_EQ(read_file(driver_folder_file("1/fixture.def")), "definition 3");
  HANDLE printer = add_printer();
  const Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, 2, data, size, needed);
  });
  EXPECT_EQ(text(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile),
            kDriverFolder + u"\\1\\fixture.def");
  ClosePrinter(printer);
}

TEST_F(DriversTest, MissingFilesAndUnknownEnvironmentsAreRefused) {
  std::u16string name = u"Broken";
  std::u16string missing = u"C:\\staging\\missing.dll";
  std::u16string data = stage("broken.def", "definition");
  DRIVER_INFO_2W info{3, name.data(), nullptr, missing.data(), data.data(), data.data()};
  EXPECT_FALSE(AddPrinterDriverExW(nullptr, 2, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  std::u16string environment = u"Windows IA64";
  info.pDriverPath = data.data();
  info.pEnvironment = environment.data();
  EXPECT_FALSE(AddPrinterDriverExW(nullptr, 2, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ENVIRONMENT));
  EXPECT_FALSE(AddPrinterDriverExW(nullptr, 1, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

TEST_F(DriversTest, DriverDirectoryFollowsTheSizeRules) {
  const std::u16string expected = u"C:\\windows\\system32\\spool\\drivers\\x64";
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, (expected.size() + 1) * sizeof(WCHAR));
  std::vector<WCHAR> directory(needed / sizeof(WCHAR));
  EXPECT_FALSE(
      GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory.data()), needed - 2, &needed));
  EXPECT_TRUE(
      GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory.data()), needed, &needed));
  EXPECT_EQ(std::u16string(directory.data()), expected);
  std::u16string x86 = u"Windows NT x86";
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, x86.data(), 1, nullptr, 0, &needed));
  EXPECT_EQ(needed, sizeof(u"C:\\windows\\system32\\spool\\drivers\\w32x86"));
  EXPECT_TRUE(fs::is_directory(root() / "c/windows/system32/spool/drivers/w32x86"));
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

}  // namespace
}  // namespace spooler_test
