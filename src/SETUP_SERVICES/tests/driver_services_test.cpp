// The driver services against the spooler stand-in, with packages of the real driver files: the drivers of a
// package that are installed, orphaned or used, upgrade and downgrade, files in use, installation and removal
// on both environments, and a stopped spooler.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/seams.h"
#include "base/sync.h"
#include "base/sysinfo.h"
#include "base/winplat.h"
#include "drivers/driver_services.h"
#include "registry/registry.h"
#include "registry/user_rights.h"
#include "spooler/winspool.h"
#include "system/system_services.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"
#include "testing/test_printers.h"

namespace {

namespace fs = std::filesystem;

// Architecture codes passed to the services. VersionFolder picks w32x86 for kX86 and x64 for
// anything else.
constexpr std::int32_t kX86 = 1;
constexpr std::int32_t kX64 = 2;
// Catalogue ids of the two models in each package, used as the model argument of Install and
// RemoveDriver.
constexpr std::int32_t kTw2100 = 1;  // catalogue ids of the packages' two models
constexpr std::int32_t kCw3600 = 3;
// Driver names as the spooler lists them, compared against NamesOf.
constexpr char16_t kTw2100Name[] = u"Jiv TW 2100";
constexpr char16_t kCw3600Name[] = u"Jiv CW 3600";

std::u16string VersionText(const VersionRecord& v) {
  return winplat::from_utf8(std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build) +
                            "." + std::to_string(v.revision));
}

// A null list gives an empty vector, so a failed call makes the comparison fail instead of
// dereferencing null.
std::vector<std::u16string> NamesOf(IDriverList* list) {
  std::vector<std::u16string> names;
  for (std::int32_t i = 0; list && i < list->GetCount(); ++i) names.emplace_back(list->GetAt(i)->GetName());
  return names;
}

// Owns a list the services handed out.
struct HeldList {
  // Released by the destructor when the scope ends, including when an ASSERT returns early. Null
  // is tolerated, and copying is deleted so Release runs once.
  IDriverList* list;
  explicit HeldList(IDriverList* handed) : list(handed) {}
  ~HeldList() {
    if (list) list->Release();
  }
  HeldList(const HeldList&) = delete;
  HeldList& operator=(const HeldList&) = delete;
};

// Windows version and processor of the machine profile.
void SetProfile(DWORD major, DWORD minor, bool x86) {
  // Sets the Windows version and processor the code under test sees. TearDown restores the default
  // profile.
  winplat::seams::OsProfile profile;
  profile.major = major;
  profile.minor = minor;
  profile.processor_architecture = x86 ? PROCESSOR_ARCHITECTURE_INTEL : PROCESSOR_ARCHITECTURE_AMD64;
  winplat::seams::set_os_profile(profile);
}

// A second process that loads a module, until the holder ends.
class HeldInAnotherProcess {
 public:
  // Both events are manual-reset and named, so only one holder can exist at a time. The
  // constructor waits up to 30 s for the peer to signal held_, so a test acts only once the module
  // is loaded elsewhere.
  explicit HeldInAnotherProcess(const std::u16string& module)
      : held_(CreateEventW(nullptr, TRUE, FALSE, u"Local\\PellamPeerHeld")),
        release_(CreateEventW(nullptr, TRUE, FALSE, u"Local\\PellamPeerRelease")) {
    peer_ = winplat::testing::start_program(winplat::testing::test_bin_dir() / "pellam_peer_hold",
                                            {"module", winplat::to_utf8(module)});
    EXPECT_GT(peer_, 0);
    EXPECT_EQ(WaitForSingleObject(held_, 30000), WAIT_OBJECT_0) << "the peer holds the module";
  }
  ~HeldInAnotherProcess() {
    // Signals release before waiting for the peer's exit code, which must be 0.
    SetEvent(release_);
    EXPECT_EQ(winplat::testing::finish_peer(peer_), 0);
    CloseHandle(held_);
    CloseHandle(release_);
  }
  HeldInAnotherProcess(const HeldInAnotherProcess&) = delete;
  HeldInAnotherProcess& operator=(const HeldInAnotherProcess&) = delete;

 private:
  HANDLE held_;
  HANDLE release_;
  pid_t peer_ = 0;
};

class DriverServicesTest : public winplat::testing::MachineRootTest {
 protected:
  // Resets the profile and the administrator flag so a test that changed them does not affect the
  // next one.
  void TearDown() override {
    winplat::seams::set_os_profile({});
    winplat::set_user_is_administrator(true);
  }

  // Copies the built package "drivers_<name>" to C:\packages and answers its INF's Windows path.
  std::u16string Package(const char* name) {
    const std::u16string folder = u"C:\\packages\\" + winplat::from_utf8(name);
    const auto target = winplat::map_path(folder);
    if (fs::exists(*target)) return folder + u"\\oemsetup.inf";
    fs::create_directories(target->parent_path());
    fs::copy(fs::path(DRIVER_PACKAGES) / (std::string("drivers_") + name), *target, fs::copy_options::recursive);
    return folder + u"\\oemsetup.inf";
  }

  static std::u16string VersionFolder(std::int32_t architecture) {
    return architecture == kX86 ? u"C:\\windows\\system32\\spool\\drivers\\w32x86\\3"
                                : u"C:\\windows\\system32\\spool\\drivers\\x64\\3";
  }

  static std::u16string InstalledVersionDll(std::int32_t architecture = kX64) {
    return VersionFolder(architecture) + u"\\jivfykid.dll";
  }

  static std::u16string InstalledConfigFile(std::int32_t architecture = kX64) {
    return VersionFolder(architecture) + u"\\jivfykpui.dll";
  }

  // The number of numbered subfolders of a version folder: files that waited for their turn.
  static std::size_t WaitingFolders(std::int32_t architecture) {
    // Counts subdirectories only, not files. The tests expect 0 after plain installs, 1 after a
    // forced install while the file is held, and 2 after a removal while it is held.
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(*winplat::map_path(VersionFolder(architecture)))) {
      count += entry.is_directory();
    }
    return count;
  }

  std::int32_t Install(const std::u16string& inf, std::int32_t model, std::int32_t architecture, bool force = false) {
    // force becomes 1 or 0 for the service.
    return services_.InstallDriver(inf.c_str(), model, architecture, force ? 1 : 0);
  }

  static HANDLE AddPrinter(const char16_t* name, const char16_t* driver) {
    // Every test printer prints to the FILE: port.
    return winplat::testing::add_test_printer(name, driver, u"FILE:");
  }

  CDriverServices services_;
};

TEST_F(DriverServicesTest, InstalledDriversAreThoseOfThePackagesModelsWithTheirVersions) {
  const std::u16string inf = Package("x64_12571");
  {
    const HeldList none(services_.GetInstalledDrivers(inf.c_str(), kX64));
    // No driver installed gives an empty list, not null.
    ASSERT_NE(none.list, nullptr) << "no driver installed is an empty list";
    EXPECT_EQ(none.list->GetCount(), 0);
  }
  // Drivers of other names are not the package's, nor one whose name differs only in letter case (the spooler
  // keeps one driver of a name whatever its case).
  const auto addDriver = [&](const char16_t* name) {
    ASSERT_TRUE(winplat::testing::add_test_driver(
        {name, u"C:\\packages\\x64_12571\\jivfyk.dll", u"C:\\packages\\x64_12571\\colour_model.def",
         u"C:\\packages\\x64_12571\\jivfykpui.dll"}))
        << GetLastError();
  };
  // An upper-case variant of the package's name and an unrelated name are both left out of the
  // package's list.
  addDriver(u"JIV TW 2100");
  addDriver(u"Lorvik LX 940");
  {
    const HeldList none(services_.GetInstalledDrivers(inf.c_str(), kX64));
    ASSERT_NE(none.list, nullptr);
    EXPECT_EQ(none.list->GetCount(), 0);
  }
  std::u16string upperCase = u"JIV TW 2100";
  // Deletes the upper-case driver, so the install adds the package's own TW 2100 driver under its
  // exact name.
  ASSERT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, upperCase.data(), 0, 0));
  ASSERT_EQ(Install(inf, kTw2100, kX64), 1) << services_.GetLastError();

  const HeldList installed(services_.GetInstalledDrivers(inf.c_str(), kX64));
  ASSERT_NE(installed.list, nullptr) << services_.GetLastError();
  ASSERT_EQ(NamesOf(installed.list), std::vector<std::u16string>{kTw2100Name});
  IDriver* driver = installed.list->GetAt(0);
  EXPECT_EQ(driver->GetModelId(), kTw2100);
  EXPECT_EQ(driver->GetArchitecture(), kX64);
  // Package x64_12571 gives the same file version and driver version, 12.5.7.1.
  EXPECT_EQ(VersionText(driver->GetFileVersion()), u"12.5.7.1");
  EXPECT_EQ(VersionText(driver->GetVersion()), u"12.5.7.1");
  EXPECT_EQ(driver->IsConfigFileMismatch(), 0);
  EXPECT_EQ(services_.GetLastError(), 0);

  const HeldList x86(services_.GetInstalledDrivers(inf.c_str(), kX86));
  ASSERT_NE(x86.list, nullptr);
  EXPECT_EQ(x86.list->GetCount(), 0) << "the other environment holds none";

  // A package whose model names another configuration file than the installed driver's.
  const auto inf_file = winplat::map_path(inf);
  std::string text;
  {
    std::ifstream in(*inf_file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Rewrites the INF so the package names jivfyksui.dll while the installed driver keeps
  // jivfykpui.dll. The driver is still listed, now with the mismatch flag set to 1.
  const std::size_t at = text.find("ConfigFile = jivfykpui.dll");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::strlen("ConfigFile = jivfykpui.dll"), "ConfigFile = jivfyksui.dll");
  std::ofstream(*inf_file, std::ios::binary | std::ios::trunc) << text;
  const HeldList mismatched(services_.GetInstalledDrivers(inf.c_str(), kX64));
  ASSERT_EQ(NamesOf(mismatched.list), std::vector<std::u16string>{kTw2100Name});
  EXPECT_EQ(mismatched.list->GetAt(0)->IsConfigFileMismatch(), 1);

  // An empty path gives kDriverMissingArgument and an unreadable package gives
  // kDriverPackageFailed. Both return null.
  EXPECT_EQ(services_.GetInstalledDrivers(u"", kX64), nullptr);
  EXPECT_EQ(services_.GetLastError(), kDriverMissingArgument);
  EXPECT_EQ(services_.GetInstalledDrivers(u"C:\\packages\\none\\oemsetup.inf", kX64), nullptr);
  EXPECT_EQ(services_.GetLastError(), kDriverPackageFailed);
}

TEST_F(DriverServicesTest, DriversThatPrintersOrConnectionsUseAreRelevantTheOthersOrphans) {
  const std::u16string inf = Package("x64_12571");
  ASSERT_EQ(Install(inf, kTw2100, kX64), 1);
  ASSERT_EQ(Install(inf, kCw3600, kX64), 1);
  {
    // In the spooler's order.
    const HeldList orphans(services_.GetOrphanDrivers(inf.c_str()));
    // Both drivers are installed but nothing uses them, so both are orphans in the spooler's order
    // (CW 3600 first) and none is relevant.
    EXPECT_EQ(NamesOf(orphans.list), (std::vector<std::u16string>{kCw3600Name, kTw2100Name}));
    const HeldList relevant(services_.GetRelevantDrivers(inf.c_str()));
    ASSERT_NE(relevant.list, nullptr);
    EXPECT_EQ(relevant.list->GetCount(), 0);
  }
  const HANDLE printer = AddPrinter(u"Plotter", kTw2100Name);
  ASSERT_NE(printer, nullptr) << GetLastError();
  ClosePrinter(printer);
  {
    const HeldList orphans(services_.GetOrphanDrivers(inf.c_str()));
    EXPECT_EQ(NamesOf(orphans.list), std::vector<std::u16string>{kCw3600Name});
    const HeldList relevant(services_.GetRelevantDrivers(inf.c_str()));
    EXPECT_EQ(NamesOf(relevant.list), std::vector<std::u16string>{kTw2100Name});
  }
  // A printer connection of the other model, as the print provider records it.
  HKEY connection = nullptr;
  // A driverName value under a LanMan connection key counts as a use, just as a local printer
  // does. After it, neither driver is an orphan.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                            u"SOFTWARE\\MICROSOFT\\Windows NT\\CurrentVersion\\Print\\Providers\\LanMan Print "
                            u"Services\\Servers\\printhost\\Printers\\Shared Plotter\\DsSpooler",
                            0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &connection, nullptr),
            ERROR_SUCCESS);
  const std::u16string driverName = kCw3600Name;
  // The byte count includes the terminating null: (size + 1) * 2.
  ASSERT_EQ(RegSetValueExW(connection, u"driverName", 0, REG_SZ, reinterpret_cast<const BYTE*>(driverName.c_str()),
                           static_cast<DWORD>((driverName.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(connection);
  const HeldList orphans(services_.GetOrphanDrivers(inf.c_str()));
  ASSERT_NE(orphans.list, nullptr) << services_.GetLastError();
  EXPECT_EQ(orphans.list->GetCount(), 0);
  const HeldList relevant(services_.GetRelevantDrivers(inf.c_str()));
  EXPECT_EQ(NamesOf(relevant.list), (std::vector<std::u16string>{kCw3600Name, kTw2100Name}));
}

TEST_F(DriverServicesTest, UpgradeScenarioComparesThePackageWithTheDriversItReplaces) {
  struct Case {
    const char* what;
    const char* installed;  // the x64 package whose drivers a printer uses; none: nothing installed
    const char* newerInFolder;  // an x64 package whose unused driver brings its version DLL along
    const char* package;
    std::int32_t architecture;
    std::int32_t answer;
    std::int32_t error;
  };
  // Answer 1 means upgrade, 2 means plain install, and 0 means downgrade with kDriverDowngrade. In
  // the last row the installed x86 driver has the same version, yet the newer 12580 files from the
  // x64 install make the x86 check a downgrade.
  const Case cases[] = {
      {"a newer package upgrades", "x64_12571", nullptr, "x64_12580", kX64, 1, 0},
      {"an older package is a downgrade", "x64_12571", nullptr, "x64_12569", kX64, 0, kDriverDowngrade},
      {"the same version installs plainly", "x64_12571", nullptr, "x64_12571", kX64, 2, 0},
      {"nothing installed installs plainly", nullptr, nullptr, "x64_12571", kX64, 2, 0},
      {"the same version, a newer version DLL in the driver folder", nullptr, "x64_12580", "x86_12571", kX86, 0,
       kDriverDowngrade},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh root and a new CDriverServices for each case keep earlier drivers, printers and last
    // errors from counting.
    winplat::testing::FreshMachineRoot root;
    if (c.installed) {
      ASSERT_EQ(Install(Package(c.installed), kTw2100, kX64), 1);
      const HANDLE printer = AddPrinter(u"Plotter", kTw2100Name);
      ASSERT_NE(printer, nullptr);
      ClosePrinter(printer);
    }
    if (c.newerInFolder) {
      ASSERT_EQ(Install(Package(c.newerInFolder), kCw3600, kX64), 1);
    }
    const std::u16string inf = Package(c.package);
    if (c.architecture == kX86) {
      ASSERT_EQ(Install(inf, kTw2100, kX86), 1) << "the same version on the x86 side";
    }
    CDriverServices services;
    EXPECT_EQ(services.CheckUpgradeScenario(inf.c_str(), c.architecture), c.answer);
    EXPECT_EQ(services.GetLastError(), c.error);
  }
  // An unreadable package answers 0 with kDriverPackageFailed.
  EXPECT_EQ(services_.CheckUpgradeScenario(u"C:\\packages\\gone\\oemsetup.inf", kX64), 0);
  EXPECT_EQ(services_.GetLastError(), kDriverPackageFailed) << "an unreadable package, whatever was found before";
  EXPECT_EQ(services_.GetInstalledDrivers(nullptr, kX64), nullptr);
  EXPECT_EQ(services_.CheckUpgradeScenario(Package("x64_12580").c_str(), 0), 0);
  EXPECT_EQ(services_.GetLastError(), kDriverMissingArgument) << "architecture 0 leaves the last error as it was";
}

TEST_F(DriverServicesTest, ARunningSpoolerHoldsTheConfigurationFileOfAPrintersDriverUntilItStops) {
  const std::u16string inf = Package("x64_12571");
  // With argument 1 the answer is false both before the install and while nothing uses the driver.
  EXPECT_FALSE(services_.CheckPreventRebootScenario(inf.c_str(), 1)) << "nothing installed";
  EXPECT_EQ(services_.GetLastError(), 0);
  ASSERT_EQ(Install(inf, kTw2100, kX64), 1);
  EXPECT_FALSE(services_.CheckPreventRebootScenario(inf.c_str(), 1)) << "nothing in use";
  EXPECT_EQ(services_.GetLastError(), 0);

  const HANDLE printer = AddPrinter(u"Plotter", kTw2100Name);
  ASSERT_NE(printer, nullptr);
  ClosePrinter(printer);
  // Once a printer uses the driver, the spooler has loaded its configuration file, so argument 1
  // answers true. Argument 0 answers false for the same package version.
  EXPECT_TRUE(services_.CheckPreventRebootScenario(inf.c_str(), 1)) << "the spooler called the driver";
  EXPECT_FALSE(services_.CheckPreventRebootScenario(inf.c_str(), 0))
      << "an installation of the same version leaves the configuration file";

  // A stopped spooler gives false for the check and null rather than an empty list for
  // GetInstalledDrivers, both with kDriverSpoolerUnreadable. After a restart the check is false
  // with error 0, because the file was let go.
  EXPECT_TRUE(winplat::testing::set_spooler_running(false));
  EXPECT_FALSE(services_.CheckPreventRebootScenario(inf.c_str(), 1));
  EXPECT_EQ(services_.GetLastError(), kDriverSpoolerUnreadable) << "a stopped spooler lists nothing";
  EXPECT_EQ(services_.GetInstalledDrivers(inf.c_str(), kX64), nullptr) << "and is no empty spooler";
  EXPECT_EQ(services_.GetLastError(), kDriverSpoolerUnreadable);
  EXPECT_TRUE(winplat::testing::set_spooler_running(true));
  EXPECT_FALSE(services_.CheckPreventRebootScenario(inf.c_str(), 1)) << "stopping let go of it";
  EXPECT_EQ(services_.GetLastError(), 0);
}

TEST_F(DriverServicesTest, AConfigurationFileLoadedElsewhereIsInUseForARemovalAndANewerInstallation) {
  ASSERT_EQ(Install(Package("x64_12571"), kTw2100, kX64), 1);
  const std::u16string older = Package("x64_12569");
  const std::u16string newer = Package("x64_12580");
  // The peer keeps the installed configuration file loaded for the rest of the test.
  const HeldInAnotherProcess held(InstalledConfigFile());
  EXPECT_TRUE(services_.CheckPreventRebootScenario(older.c_str(), 1));
  EXPECT_EQ(services_.GetLastError(), 0);
  // The configuration files carry the build's own version in every package: no installation replaces it.
  EXPECT_FALSE(services_.CheckPreventRebootScenario(newer.c_str(), 0));
  EXPECT_EQ(services_.GetLastError(), 0);
}

// An installation's new file waits for a restart only before Vista; a removal's file in use is moved aside,
// to go at the restart, on every version.
TEST_F(DriverServicesTest, InstallBeforeVistaAndRemoveAlwaysAnswerARestartWhenAFileInUseWaits) {
  struct Case {
    const char* what;
    bool x86System;
    DWORD major;
    DWORD minor;
    std::int32_t architecture;
    std::int32_t installAnswerInUse;  // of the forced installation while the file is held
    std::int32_t removalAnswerInUse;  // of the removal while the file is held
  };
  // A forced install while the file is held answers 2 only on Windows XP in the system's own
  // environment, and 1 otherwise. A removal while it is held answers 2 in the own environment on
  // either version, and 1 in the other one. For example, an x64 system on XP removing x86 gives 1.
  const Case cases[] = {
      {"x64 system, Windows XP, own environment", false, 5, 2, kX64, 2, 2},
      {"x64 system, Windows 7, own environment", false, 6, 1, kX64, 1, 2},
      {"x64 system, Windows XP, other environment", false, 5, 2, kX86, 1, 1},
      {"x86 system, Windows XP, own environment", true, 5, 1, kX86, 2, 2},
      {"x86 system, Windows 7, own environment", true, 6, 1, kX86, 1, 2},
      {"x86 system, Windows XP, other environment", true, 5, 1, kX64, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    winplat::testing::FreshMachineRoot root;
    SetProfile(c.major, c.minor, c.x86System);
    CDriverServices services;
    const std::u16string inf = Package(c.architecture == kX86 ? "x86_12571" : "x64_12571");
    ASSERT_EQ(services.InstallDriver(inf.c_str(), kTw2100, c.architecture, 0), 1) << services.GetLastError();
    // A second unforced install copies nothing, so no waiting folder appears.
    EXPECT_EQ(services.InstallDriver(inf.c_str(), kTw2100, c.architecture, 0), 1) << "nothing newer to copy";
    EXPECT_EQ(WaitingFolders(c.architecture), 0u);
    {
      const HeldInAnotherProcess held(InstalledConfigFile(c.architecture));
      EXPECT_EQ(services.InstallDriver(inf.c_str(), kTw2100, c.architecture, 1), c.installAnswerInUse);
      EXPECT_EQ(WaitingFolders(c.architecture), 1u) << "the new file waits in a folder of its own";
    }
    // Removal succeeds once the holder has ended.
    EXPECT_EQ(services.RemoveDriver(inf.c_str(), kTw2100, c.architecture), 1) << "the waiting files were free";
    // Reinstalls, forced, so the second hold has a file to hold.
    ASSERT_EQ(services.InstallDriver(inf.c_str(), kTw2100, c.architecture, 1), 1);
    {
      const HeldInAnotherProcess held(InstalledConfigFile(c.architecture));
      EXPECT_EQ(services.RemoveDriver(inf.c_str(), kTw2100, c.architecture), c.removalAnswerInUse);
      EXPECT_EQ(services.GetLastError(), 0);
      // The removal moved the held file into a second numbered folder, so its installed path is
      // gone and the last error stays 0.
      EXPECT_EQ(WaitingFolders(c.architecture), 2u) << "the file in use moved aside";
      EXPECT_FALSE(fs::exists(*winplat::map_path(InstalledConfigFile(c.architecture))));
    }
    // Once the driver is removed, a second removal answers 0 with kDriverNotDeleted.
    EXPECT_EQ(services.RemoveDriver(inf.c_str(), kTw2100, c.architecture), 0) << "nothing left to remove";
    EXPECT_EQ(services.GetLastError(), kDriverNotDeleted);
  }
}

// A folder count that fails (a subfolder the spooler's folder search cannot enter, as one whose permissions
// shut it on Windows) compares with nothing: the folders already there are no rise.
TEST_F(DriverServicesTest, AFolderCountThatFailsAsksForNoRestart) {
  struct Case {
    const char* what;
    DWORD major;
    DWORD minor;
  };
  const Case cases[] = {{"Windows XP", 5, 2}, {"Windows 7", 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    winplat::testing::FreshMachineRoot root;
    SetProfile(c.major, c.minor, false);
    CDriverServices services;
    const std::u16string inf = Package("x64_12571");
    ASSERT_EQ(services.InstallDriver(inf.c_str(), kTw2100, kX64, 0), 1) << services.GetLastError();
    // This is the subfolder the count fails on. The forced install and the removal both still
    // answer 1, and only the removal's last error shows kDriverSpoolerUnreadable.
    ASSERT_TRUE(fs::create_directory(*winplat::map_path(VersionFolder(kX64)) / "held|shut"));
    EXPECT_EQ(services.InstallDriver(inf.c_str(), kTw2100, kX64, 1), 1);
    EXPECT_EQ(services.RemoveDriver(inf.c_str(), kTw2100, kX64), 1);
    EXPECT_EQ(services.GetLastError(), kDriverSpoolerUnreadable) << "the count that failed says so";
  }
}

TEST_F(DriverServicesTest, AnOlderPackageDoesNotReplaceNewerFilesWrittenEarlier) {
  ASSERT_EQ(Install(Package("x64_12580"), kTw2100, kX64), 1);
  // The older package's files are written later, but their version decides.
  ASSERT_EQ(Install(Package("x64_12569"), kTw2100, kX64), 1);
  CSystemServices system;
  std::u16string version;
  ASSERT_TRUE(system.ReadFileVersionString(InstalledVersionDll().c_str(), u"FileVersion", version));
  // The earlier 12580 file stays after the unforced install of 12569.
  EXPECT_EQ(version, u"12.5.8.0");
  ASSERT_EQ(Install(Package("x64_12569"), kTw2100, kX64, true), 1);
  ASSERT_TRUE(system.ReadFileVersionString(InstalledVersionDll().c_str(), u"FileVersion", version));
  EXPECT_EQ(version, u"12.5.6.9") << "forced, every file is copied";
}

TEST_F(DriverServicesTest, ADriverThatAPrinterUsesIsNotRemoved) {
  const std::u16string inf = Package("x64_12571");
  ASSERT_EQ(Install(inf, kTw2100, kX64), 1);
  const HANDLE printer = AddPrinter(u"Plotter", kTw2100Name);
  ASSERT_NE(printer, nullptr);
  ClosePrinter(printer);
  // A printer still uses the driver, so the removal answers 0 with kDriverNotDeleted and the
  // driver stays listed.
  EXPECT_EQ(services_.RemoveDriver(inf.c_str(), kTw2100, kX64), 0);
  EXPECT_EQ(services_.GetLastError(), kDriverNotDeleted);
  const HeldList installed(services_.GetInstalledDrivers(inf.c_str(), kX64));
  EXPECT_EQ(NamesOf(installed.list), std::vector<std::u16string>{kTw2100Name});
}

TEST_F(DriverServicesTest, OnlyAnAdministratorInstallsOrRemoves) {
  const std::u16string inf = Package("x64_12571");
  winplat::set_user_is_administrator(false);
  EXPECT_EQ(Install(inf, kTw2100, kX64), 0);
  EXPECT_EQ(services_.GetLastError(), kDriverNotAdministrator);
  EXPECT_EQ(services_.RemoveDriver(inf.c_str(), kTw2100, kX64), 0);
  EXPECT_EQ(services_.GetLastError(), kDriverNotAdministrator);
  // The user is still not an administrator, yet an unknown model reports kDriverPackageFailed, not
  // kDriverNotAdministrator. The package's models are therefore checked before administrator
  // rights.
  EXPECT_EQ(Install(inf, 99, kX64), 0) << "a model the package lacks";
  EXPECT_EQ(services_.GetLastError(), kDriverPackageFailed);
}

}  // namespace
