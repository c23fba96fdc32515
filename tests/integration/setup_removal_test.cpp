// The removal the setup registered for itself: its uninstall entry starts the setup copy, which removes every
// printer (also one that has printed), driver and package of the product, its registration and its shortcuts,
// asks for the restart that deletes a driver file it found in use, and leaves a batch behind that deletes the
// copy once the program has ended. A removal that cannot find the product (a package gone, or held by another
// program, a spooler stopped) keeps the uninstaller; one that stopped between the packages is finished by the
// next, and one of a product removed by hand unregisters once nothing of it is left, whatever others put at its
// packages' names. The maker's second generation is another product: no removal of this one takes anything of it.
// An upgrade that found a driver file in use is completed by the restart, and the removal after it leaves nothing
// of the driver.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/files.h"
#include "base/handles.h"
#include "base/journal.h"
#include "setup/service_seams.h"
#include "setup/setupapi.h"
#include "setup_session.h"
#include "spooler/winspool.h"
#include "testing/peer_process.h"
#include "testing/test_printers.h"

namespace setup_session {
namespace {

class RemovalTest : public SetupSessionTest {
 protected:
  // Starts the uninstall entry's command as Windows starts it (the quoted program, then its arguments) with
  // the scripted-run file, the setup log started afresh; answers the exit code.
  std::optional<std::uint32_t> RunUninstallEntry(const char* script) {
    const std::optional<std::u16string> entry = RegistryText(UninstallKey(), u"UninstallString");
    EXPECT_TRUE(entry.has_value());
    if (!entry) return std::nullopt;
    const std::size_t close = entry->find(u'"', 1);
    EXPECT_TRUE(entry->starts_with(u'"') && close != std::u16string::npos && close + 2 <= entry->size());
    if (!entry->starts_with(u'"') || close == std::u16string::npos || close + 2 > entry->size()) return std::nullopt;
    const std::u16string program = entry->substr(1, close - 1);
    EXPECT_EQ(program, SetupCopyFolder() + u"\\Dorvan.exe");
    ClearLog();
    return RunProgram(program, entry->substr(close + 2), Script(script));
  }

  // The removal ended on error and kept the product: its printer, both drivers, the packages `published` and
  // the uninstaller.
  static void ExpectTheProductKept(const std::vector<std::u16string>& published) {
    EXPECT_TRUE(Logged(u"Un-installation session ended on error"));
    EXPECT_EQ(Printers().size(), 1u);
    EXPECT_EQ(Drivers(u"Windows x64").size(), 1u);
    EXPECT_EQ(Drivers(u"Windows NT x86").size(), 1u);
    EXPECT_EQ(PublishedInfs(), published);
    EXPECT_TRUE(RegistryKeyExists(UninstallKey()));
    EXPECT_TRUE(WindowsFileExists(SetupCopyFolder() + u"\\Dorvan.exe"));
  }

  // Takes the product away as a user does with Windows' own tools: its printers, its drivers of the
  // environments named, and, when asked, its published packages. The second generation's stay.
  static void RemoveByHand(const std::vector<std::u16string>& environments, bool packages) {
    for (std::u16string name : Printers()) {
      if (name == kSecondGenerationPrinter) continue;
      HANDLE printer = nullptr;
      PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
      ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &all)) << GetLastError();
      EXPECT_TRUE(DeletePrinter(printer)) << GetLastError();
      ClosePrinter(printer);
    }
    for (std::u16string environment : environments) {
      for (std::u16string driver : Drivers(environment.c_str())) {
        if (driver == velnor_test::kMf7200SecondGenerationName) continue;
        EXPECT_TRUE(DeletePrinterDriverExW(nullptr, environment.data(), driver.data(), DPD_DELETE_UNUSED_FILES, 0))
            << GetLastError();
      }
    }
    if (!packages) return;
    for (const char16_t* value : {u"Px86", u"Px64"}) {
      const std::optional<std::u16string> inf = RegistryText(ProductStateKey(), value);
      ASSERT_TRUE(inf.has_value());
      EXPECT_TRUE(SetupUninstallOEMInfW(InfName(*inf).c_str(), SUOI_FORCEDELETE, nullptr)) << GetLastError();
    }
  }

  // The file name of a path, in lower case as PublishedInfs lists it.
  static std::u16string InfName(const std::u16string& path) {
    std::u16string name = path.substr(path.rfind(u'\\') + 1);
    for (char16_t& c : name) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return name;
  }

  // Publishes a package of the sequencer tests' fixture as Windows' own tools do; answers its published name.
  static std::u16string PublishByHand(const char* fixturePackage) {
    char16_t published[MAX_PATH] = {};
    EXPECT_TRUE(SetupCopyOEMInfW(PackageInf(fixturePackage).c_str(), nullptr, SPOST_NONE, 0, published, MAX_PATH,
                                 nullptr, nullptr))
        << GetLastError();
    return InfName(published);
  }

  // Sets up the maker's second generation beside whatever is there, as its own setup does: both its packages
  // published, its driver in both environments, from files of its own, and a printer on it. Answers the
  // packages' published names, in PublishedInfs' order.
  static std::vector<std::u16string> InstallTheSecondGeneration() {
    std::vector<std::u16string> published = {PublishByHand(velnor_test::kPackageSecondGenerationx86),
                                             PublishByHand(velnor_test::kPackageSecondGenerationx64)};
    std::sort(published.begin(), published.end());
    for (const auto& [environment, folder] : {std::pair{u"Windows NT x86", u"C:\\generation2\\x86"},
                                              std::pair{u"Windows x64", u"C:\\generation2\\x64"}}) {
      const std::filesystem::path host = *winplat::map_path(folder);
      std::filesystem::create_directories(host);
      const char* files[] = {"jivfyk2.dll", "jivfyk2ui.dll", "jivfyk2.def"};
      for (const char* file : files) std::ofstream(host / file) << "second generation's " << file << "\n";
      const std::u16string in = std::u16string(folder) + u"\\";
      winplat::testing::TestDriver driver{.name = velnor_test::kMf7200SecondGenerationName,
                                          .driver_path = in + u"jivfyk2.dll",
                                          .data_file = in + u"jivfyk2.def",
                                          .config_file = in + u"jivfyk2ui.dll",
                                          .environment = environment};
      EXPECT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
    }
    const HANDLE printer =
        winplat::testing::add_test_printer(kSecondGenerationPrinter, velnor_test::kMf7200SecondGenerationName);
    EXPECT_NE(printer, nullptr) << GetLastError();
    if (printer) ClosePrinter(printer);
    return published;
  }

  // The removal ended well and unregistered the product, and the second generation is there whole: its
  // printer, its driver in both environments and its packages `published`.
  static void ExpectOnlyTheSecondGenerationLeft(const std::vector<std::u16string>& published) {
    EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup")) << LogText();
    EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
    EXPECT_FALSE(WindowsFileExists(ShortcutFolder()));
    EXPECT_EQ(Printers(), std::vector<std::u16string>{kSecondGenerationPrinter});
    for (const char16_t* environment : {u"Windows x64", u"Windows NT x86"}) {
      EXPECT_EQ(Drivers(environment), std::vector<std::u16string>{velnor_test::kMf7200SecondGenerationName})
          << winplat::to_utf8(environment);
    }
    EXPECT_EQ(PublishedInfs(), published);
  }

  static constexpr char16_t kSecondGenerationPrinter[] = u"Second generation plotter";

  // Every file below a Windows folder, its subfolders' included.
  static std::vector<std::filesystem::path> FilesBelow(const std::u16string& folder) {
    std::vector<std::filesystem::path> files;
    const auto host = winplat::map_path(folder);
    std::error_code ec;
    if (!host) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(*host, ec)) {
      if (entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    return files;
  }
};

TEST_F(RemovalTest, TheUninstallEntryRemovesTheProduct) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  // The printer has printed, as a user's printer has: its printed job waits for nothing.
  const std::vector<std::u16string> printers = Printers();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(PrintAPage(printers.front(), "C:\\plot.plt"), 0u) << "the printed job left the queue";
  EXPECT_TRUE(WindowsFileExists(u"C:\\plot.plt"));

  ASSERT_EQ(RunUninstallEntry("removal.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup"));
  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(Drivers(u"Windows x64").empty());
  EXPECT_TRUE(Drivers(u"Windows NT x86").empty());
  EXPECT_TRUE(PublishedInfs().empty());
  EXPECT_FALSE(RegistryKeyExists(ProductStateKey()));
  EXPECT_FALSE(RegistryKeyExists(u"SOFTWARE\\Jiv")) << "nothing else was in the maker's key";
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
  EXPECT_FALSE(WindowsFileExists(ShortcutFolder()));
  const std::u16string batch = SetupCopyFolder() + u"\\_SelfDestruct.bat";
  EXPECT_TRUE(WindowsFileExists(batch));
  bool started = false;
  bool restarted = false;
  for (const winplat::journal::Entry& effect : winplat::journal::entries()) {
    // Windows paths are compared case-blind: the program names its own folder as the file system spells it.
    started |= effect.call == "ShellExecuteW" &&
               winplat::fold_case(effect.details.at("file")) == winplat::fold_case(batch) &&
               effect.details.at("operation") == u"open";
    restarted |= effect.call == "ExitWindowsEx";
  }
  EXPECT_TRUE(started) << "the batch was started";
  // The printer's interface DLL was in use when its driver went: it waits aside for the restart.
  EXPECT_TRUE(restarted) << "the restart was asked for and chosen";
  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  EXPECT_EQ(FilesBelow(kX64DriverFolder), std::vector<std::filesystem::path>{}) << "nothing of the driver is left";
  EXPECT_EQ(FilesBelow(kX86DriverFolder), std::vector<std::filesystem::path>{});
}

TEST_F(RemovalTest, AnUpgradeCompletedByTheRestartIsRemovedWhole) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::vector<std::u16string> printers = Printers();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(PrintAPage(printers.front(), "C:\\plot.plt"), 0u);
  // An application has loaded the driver's version DLL: the upgrade's new one cannot replace it and waits aside.
  const std::u16string versionDll = std::u16string(kX64DriverFolder) + u"\\jivfykid.dll";
  const std::u16string installed = FileVersion(versionDll);
  const HANDLE held = CreateFileW(versionDll.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  UsePackages(std::filesystem::path(SETUP_SESSION_PACKAGES) / "newer");
  ClearLog();
  const std::optional<std::uint32_t> upgrade =
      RunProgram(kSetupProgram, SetupArguments(u"-i"), Script("upgrade.script"));
  CloseHandle(held);
  ASSERT_EQ(upgrade, kCommandLineAccepted);
  ASSERT_TRUE(Logged(u"Installation session ended successfully - Registering Setup")) << LogText();
  ASSERT_EQ(FileVersion(versionDll), installed) << "the file in use stays until the restart";

  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  EXPECT_EQ(FileVersion(versionDll), kNewerVersion) << "the restart put the new one in its place";

  ASSERT_EQ(RunUninstallEntry("removal.script"), kCommandLineAccepted);
  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup")) << LogText();
  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  EXPECT_EQ(FilesBelow(kX64DriverFolder), std::vector<std::filesystem::path>{}) << "nothing of the driver is left";
  EXPECT_EQ(FilesBelow(kX86DriverFolder), std::vector<std::filesystem::path>{});
}

// A program killed while it prints on the new printer leaves its job being spooled; the spooler deletes the
// job of a program that has ended, and the removal takes the printer.
TEST_F(RemovalTest, AJobOfAProgramKilledWhilePrintingDoesNotKeepThePrinter) {
  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-i"), Script("express_model_list.script")),
            kCommandLineAccepted);
  ASSERT_TRUE(Logged(u"Installation session ended successfully - Registering Setup")) << LogText();
  const std::vector<std::u16string> printers = Printers();
  ASSERT_EQ(printers.size(), 1u);
  // The printer is on the print-to-file port: the program names its file.
  const pid_t printing =
      winplat::testing::start_program(winplat::testing::test_bin_dir() / "spooler_peer_unfinished_job",
                                      {winplat::to_utf8(printers.front()), "4096", "C:\\plot.plt"});
  ASSERT_TRUE(winplat::testing::wait_until_stopped(printing));
  ASSERT_EQ(Jobs(printers.front()), 1u);
  winplat::testing::kill_peer(printing);

  ASSERT_EQ(RunUninstallEntry("removal.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup")) << LogText();
  EXPECT_TRUE(Printers().empty());
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
}

// Without the published x64 package the product's x64 printer and drivers cannot be found: the removal says so
// and keeps everything, the uninstaller included.
TEST_F(RemovalTest, ARemovalMissingAPublishedPackageEndsOnErrorAndKeepsTheUninstaller) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::optional<std::u16string> x64Package = RegistryText(ProductStateKey(), u"Px64");
  ASSERT_TRUE(x64Package.has_value());
  ASSERT_TRUE(DeleteFileW(x64Package->c_str())) << GetLastError();
  const std::vector<std::u16string> published = PublishedInfs();
  ASSERT_EQ(published.size(), 1u);

  ASSERT_EQ(RunUninstallEntry("removal_refused.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Diagnosis Step: FAILED")) << LogText();
  ExpectTheProductKept(published);
}

// A removal whose first package stays published (held open) has removed the other: it keeps the uninstaller,
// and the next removal takes the package left.
TEST_F(RemovalTest, ARemovalStoppedBetweenThePackagesIsFinishedByTheNext) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::optional<std::u16string> x86Package = RegistryText(ProductStateKey(), u"Px86");
  ASSERT_TRUE(x86Package.has_value());
  const HANDLE held = CreateFileW(x86Package->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  const std::optional<std::uint32_t> first = RunUninstallEntry("removal.script");
  CloseHandle(held);
  ASSERT_EQ(first, kCommandLineAccepted);
  ASSERT_TRUE(Logged(u"Un-installation session ended on error")) << LogText();
  ASSERT_TRUE(Printers().empty());
  ASSERT_EQ(PublishedInfs().size(), 1u);
  ASSERT_TRUE(RegistryKeyExists(UninstallKey()));

  ASSERT_EQ(RunUninstallEntry("removal_without_choice.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup")) << LogText();
  EXPECT_TRUE(PublishedInfs().empty());
  EXPECT_TRUE(Drivers(u"Windows x64").empty());
  EXPECT_TRUE(Drivers(u"Windows NT x86").empty());
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
}

// With the spooler stopped (and staying stopped) the removal cannot list the product's printers and drivers:
// it keeps everything, the uninstaller included, and the next removal, with the spooler running, finishes.
TEST_F(RemovalTest, ARemovalThatCannotListTheProductEndsOnErrorAndTheNextFinishesIt) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::vector<std::u16string> published = PublishedInfs();
  ASSERT_EQ(published.size(), 2u);
  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  ASSERT_TRUE(winplat::services::set_service_faults(u"Spooler", {.start_error = ERROR_ACCESS_DENIED}));

  const std::optional<std::uint32_t> first = RunUninstallEntry("removal_without_choice.script");
  // The machine is read through the spooler.
  ASSERT_TRUE(winplat::services::set_service_faults(u"Spooler", {}));
  ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  ASSERT_EQ(first, kCommandLineAccepted);
  EXPECT_TRUE(Logged(u"UnInstallation Step: FAILED")) << LogText();
  ExpectTheProductKept(published);

  ASSERT_EQ(RunUninstallEntry("removal.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup")) << LogText();
  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(Drivers(u"Windows x64").empty());
  EXPECT_TRUE(Drivers(u"Windows NT x86").empty());
  EXPECT_TRUE(PublishedInfs().empty());
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
}

// Removed by hand, the product leaves its uninstaller nothing to do but to go.
TEST_F(RemovalTest, TheUninstallerOfAProductRemovedByHandUnregisters) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  RemoveByHand({u"Windows x64", u"Windows NT x86"}, true);
  ASSERT_TRUE(Printers().empty());
  ASSERT_TRUE(PublishedInfs().empty());

  ASSERT_EQ(RunUninstallEntry("removal_without_choice.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup")) << LogText();
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
  EXPECT_FALSE(RegistryKeyExists(ProductStateKey()));
  EXPECT_FALSE(WindowsFileExists(ShortcutFolder()));
}

// Without its packages the uninstaller cannot remove what is left of the product: while a driver of it is
// there, it says so and stays.
TEST_F(RemovalTest, TheUninstallerWithoutItsPackagesStaysWhileADriverIsLeft) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  RemoveByHand({u"Windows x64"}, true);
  ASSERT_EQ(Drivers(u"Windows NT x86").size(), 1u);

  ASSERT_EQ(RunUninstallEntry("removal_refused.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Diagnosis Step: FAILED")) << LogText();
  EXPECT_TRUE(Logged(u"Un-installation session ended on error"));
  EXPECT_EQ(Drivers(u"Windows NT x86").size(), 1u);
  EXPECT_TRUE(RegistryKeyExists(UninstallKey()));
  EXPECT_TRUE(WindowsFileExists(SetupCopyFolder() + u"\\Dorvan.exe"));
}

// A published package that is there but cannot be read (held open without read sharing) has not gone: the
// removal keeps both packages and the uninstaller, and the next removal, with the package released, takes
// them.
TEST_F(RemovalTest, APackageHeldWithoutReadSharingKeepsTheUninstaller) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  RemoveByHand({u"Windows x64", u"Windows NT x86"}, false);
  const std::vector<std::u16string> published = PublishedInfs();
  ASSERT_EQ(published.size(), 2u);
  const std::optional<std::u16string> x64Package = RegistryText(ProductStateKey(), u"Px64");
  ASSERT_TRUE(x64Package.has_value());
  const HANDLE held =
      CreateFileW(x64Package->c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  const std::optional<std::uint32_t> first = RunUninstallEntry("removal_refused.script");
  CloseHandle(held);
  ASSERT_EQ(first, kCommandLineAccepted);
  EXPECT_TRUE(Logged(u"Diagnosis Step: FAILED")) << LogText();
  EXPECT_TRUE(Logged(u"Un-installation session ended on error"));
  EXPECT_EQ(PublishedInfs(), published);
  ASSERT_TRUE(RegistryKeyExists(UninstallKey()));

  ASSERT_EQ(RunUninstallEntry("removal_without_choice.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup")) << LogText();
  EXPECT_TRUE(PublishedInfs().empty());
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
}

// Windows gives a free published name to the next package it publishes: once the product was removed by hand,
// the names its uninstaller keeps may hold the maker's network-class INF or bytes no INF reader reads. Neither is
// the product's: nothing of it is left, so the uninstaller goes, and leaves both files as they are.
TEST_F(RemovalTest, TheUninstallerOfAProductRemovedByHandLeavesWhatOthersPutAtItsPackagesNames) {
  SetLogLevel(1);
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::optional<std::u16string> x86Package = RegistryText(ProductStateKey(), u"Px86");
  const std::optional<std::u16string> x64Package = RegistryText(ProductStateKey(), u"Px64");
  ASSERT_TRUE(x86Package && x64Package);
  RemoveByHand({u"Windows x64", u"Windows NT x86"}, true);
  const std::u16string networkClass = PublishByHand(velnor_test::kPackageClassNet);
  ASSERT_TRUE(networkClass == InfName(*x86Package) || networkClass == InfName(*x64Package))
      << winplat::to_utf8(networkClass);
  const std::u16string& damaged = networkClass == InfName(*x86Package) ? *x64Package : *x86Package;
  const std::string damagedBytes = "[Version\r\n\x01\xfe";
  std::ofstream(*winplat::map_path(damaged), std::ios::binary) << damagedBytes;

  const std::vector<std::u16string> published = PublishedInfs();
  ASSERT_EQ(published.size(), 2u);

  ASSERT_EQ(RunUninstallEntry("removal_without_choice.script"), kCommandLineAccepted);

  for (const std::u16string& path : {*x86Package, *x64Package}) {
    EXPECT_TRUE(Logged(u"AnalyseInputPackage::" + path + u" cannot be read as a package: it is not the product's"))
        << winplat::to_utf8(path) << "\n" << LogText();
  }
  EXPECT_TRUE(Logged(u"AnalyseInputPackage::nothing of the product is left"));
  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup"));
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
  EXPECT_FALSE(WindowsFileExists(ShortcutFolder()));
  EXPECT_EQ(PublishedInfs(), published);
  std::ifstream left(*winplat::map_path(damaged), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), damagedBytes);
}

// A package of the product that another program holds while the removal looks for what is left may be all that
// is left of it: the removal claims nothing and keeps the uninstaller. Let go, the next removal finds it.
TEST_F(RemovalTest, APackageOfTheProductHeldDuringTheSearchKeepsTheUninstallerUntilTheNextRunDecides) {
  SetLogLevel(1);
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  RemoveByHand({u"Windows x64", u"Windows NT x86"}, false);
  const std::u16string third = PublishByHand(velnor_test::kPackageMulti);
  for (const char16_t* value : {u"Px86", u"Px64"}) {
    const std::optional<std::u16string> package = RegistryText(ProductStateKey(), value);
    ASSERT_TRUE(package.has_value());
    EXPECT_TRUE(SetupUninstallOEMInfW(InfName(*package).c_str(), SUOI_FORCEDELETE, nullptr)) << GetLastError();
  }
  ASSERT_EQ(PublishedInfs(), std::vector<std::u16string>{third});
  const std::u16string thirdPath = winplat::windows_folder() + u"\\INF\\" + third;

  std::optional<std::uint32_t> first;
  {
    const velnor_test::HeldWithoutReadSharing held(thirdPath);
    first = RunUninstallEntry("removal_refused.script");
  }
  ASSERT_EQ(first, kCommandLineAccepted);
  EXPECT_TRUE(Logged(u"AnalyseInputPackage::a published package cannot be read now (error:18)")) << LogText();
  EXPECT_TRUE(Logged(u"Diagnosis Step: FAILED"));
  EXPECT_TRUE(Logged(u"Un-installation session ended on error"));
  EXPECT_EQ(PublishedInfs(), std::vector<std::u16string>{third});
  ASSERT_TRUE(RegistryKeyExists(UninstallKey()));

  ASSERT_EQ(RunUninstallEntry("removal_refused.script"), kCommandLineAccepted);

  const std::u16string found = winplat::fold_case(u"AnalyseInputPackage::the package " + thirdPath + u" is left");
  const std::vector<std::u16string> lines = LogLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::u16string& line) { return winplat::fold_case(line) == found; }))
      << LogText();
  EXPECT_TRUE(Logged(u"Un-installation session ended on error"));
  EXPECT_EQ(PublishedInfs(), std::vector<std::u16string>{third});
  EXPECT_TRUE(RegistryKeyExists(UninstallKey()));
}

// Installed beside the product, the maker's second generation is none of it: the product's removal takes the
// product and leaves the second generation's printer, driver and packages.
TEST_F(RemovalTest, TheProductsRemovalLeavesTheSecondGenerationBesideIt) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::vector<std::u16string> secondGeneration = InstallTheSecondGeneration();
  ASSERT_EQ(PublishedInfs().size(), 4u);

  ASSERT_EQ(RunUninstallEntry("removal.script"), kCommandLineAccepted);

  ExpectOnlyTheSecondGenerationLeft(secondGeneration);
}

// Removed by hand, the product freed its packages' names, and the second generation's packages took them: they
// are another product's. Nothing of this one is left, so its uninstaller goes and takes nothing of the other.
TEST_F(RemovalTest, TheUninstallerOfAProductRemovedByHandLeavesTheSecondGenerationAtItsPackagesNames) {
  SetLogLevel(1);
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::optional<std::u16string> x86Package = RegistryText(ProductStateKey(), u"Px86");
  const std::optional<std::u16string> x64Package = RegistryText(ProductStateKey(), u"Px64");
  ASSERT_TRUE(x86Package && x64Package);
  RemoveByHand({u"Windows x64", u"Windows NT x86"}, true);
  const std::vector<std::u16string> secondGeneration = InstallTheSecondGeneration();
  std::vector<std::u16string> productNames = {InfName(*x86Package), InfName(*x64Package)};
  std::sort(productNames.begin(), productNames.end());
  ASSERT_EQ(secondGeneration, productNames) << "the second generation took the product's freed names";

  ASSERT_EQ(RunUninstallEntry("removal_without_choice.script"), kCommandLineAccepted);

  for (const std::u16string& path : {*x86Package, *x64Package}) {
    EXPECT_TRUE(Logged(u"AnalyseInputPackage::" + path +
                       u" holds a package of another family than the product's: it is not the product's"))
        << winplat::to_utf8(path) << "\n" << LogText();
  }
  EXPECT_TRUE(Logged(u"AnalyseInputPackage::nothing of the product is left"));
  ExpectOnlyTheSecondGenerationLeft(secondGeneration);
}

// The product removed by hand beside the second generation: the second generation's driver, printer and
// packages are no remains of the product, and its uninstaller goes.
TEST_F(RemovalTest, TheUninstallerOfAProductRemovedByHandBesideTheSecondGenerationGoes) {
  SetLogLevel(1);
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::vector<std::u16string> secondGeneration = InstallTheSecondGeneration();
  RemoveByHand({u"Windows x64", u"Windows NT x86"}, true);
  ASSERT_EQ(PublishedInfs(), secondGeneration);

  ASSERT_EQ(RunUninstallEntry("removal_without_choice.script"), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"AnalyseInputPackage::nothing of the product is left")) << LogText();
  ExpectOnlyTheSecondGenerationLeft(secondGeneration);
}

}  // namespace
}  // namespace setup_session
