// The plot-driver index IDSYSPRN for a drawing program: its "Drv" folder, the copy of the plot-driver
// file through the copier program (a test peer in the role of jivgdicp.exe), the warning when the folder
// cannot be written, and the name the plot driver gets. The drawing program is named by path, as the
// program of this process is the test program itself.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/modules.h"
#include "entry/device_capabilities.h"
#include "entry/language_dll_directory.h"
#include "entry/plot_driver_install.h"
#include "entry/tests/outside_program_limit.h"
#include "entry/version_string.h"
#include "entry_test_support.h"
#include "registry/registry.h"
#include "settings/registry_operations.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "testing/peer_process.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kHostProgram[] = u"C:\\Cad\\acad.exe";
constexpr char16_t kHostDriverFolder[] = u"C:\\Cad\\Drv";
constexpr char16_t kDriverFolder[] = u"C:\\drv\\3";
constexpr char kUntouched = '#';

using Output = std::array<char, 16>;

Output FreshOutput() {
  Output output;
  output.fill(kUntouched);
  return output;
}

std::string Named(const Output& output) { return std::string(output.data(), kPlotDriverAnswerBytes); }

// Dialogs that record the plot-driver warnings and answer them as the test says.
class WarningDialogs : public entry_test::RecordingDialogs {
 public:
  DialogAnswer ShowPlotDriverWarning(const PlotDriverWarningRequest& request) override {
    warnings.push_back(request);
    return answer;
  }
  std::vector<PlotDriverWarningRequest> warnings;
  DialogAnswer answer;
};

class PlotDriverInstallTest : public devmode_test::FixturePrinterTest {
 protected:
  void SetUp() override {
    if (GetModuleHandleW(u"jivfykmui.dll")) GTEST_SKIP() << "an earlier test of this process left jivfykmui.dll mapped";
    printer_ = PrinterFor("colour_model.def");
    CRegistryOperations(printer_).InitializePrinterStore(0, nullptr);
    entry_test::SetOutsideProgramTimeout(30000);
    // The driver folder: a copy of the user-interface DLL, loaded from there, with the copier beside it.
    CopyFile(winplat::testing::output_dir() / "jivfykmui.dll", std::u16string(kDriverFolder) + u"\\jivfykmui.dll");
    CopyFile(winplat::testing::test_bin_dir() / "plotcopier_peer", std::u16string(kDriverFolder) + u"\\jivgdicp.exe");
    ui_ = LoadLibraryW((std::u16string(kDriverFolder) + u"\\jivfykmui.dll").c_str());
    ASSERT_NE(ui_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (ui_) FreeLibrary(ui_);
    FixturePrinterTest::TearDown();
  }


  static fs::path Host(const std::u16string& windowsPath) {
    const auto path = winplat::map_path(windowsPath);
    EXPECT_TRUE(path.has_value());
    return path.value_or(fs::path());
  }

  static void CopyFile(const fs::path& from, const std::u16string& to) {
    const fs::path target = Host(to);
    fs::create_directories(target.parent_path());
    fs::copy_file(from, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::status(from).permissions());
  }

  // A stand-in plot-driver file of the given version into a folder, as "jivgdi7.hdi".
  static void PlacePlotDriver(const std::string& variant, const std::u16string& folder) {
    CopyFile(winplat::testing::test_bin_dir() / "plot_driver_fixtures" / ("plot_driver_" + variant + ".hdi"),
             folder + u"\\jivgdi7.hdi");
  }

  static std::u16string InstalledBuild() {
    return GetVersionString((std::u16string(kHostDriverFolder) + u"\\jivgdi7.hdi").c_str(), u"SpecialBuild");
  }

  // The command lines the copier was started with.
  static std::vector<std::string> CopierCalls() {
    std::ifstream log(Host(std::u16string(kDriverFolder) + u"\\plotcopier_calls.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

  // The host driver folder cannot be written: its test file is there and read-only.
  static void LockHostDriverFolder() {
    const std::u16string testFile = std::u16string(kHostDriverFolder) + u"\\jivgditestfile.tmp";
    fs::create_directories(Host(kHostDriverFolder));
    std::ofstream(Host(testFile)) << "locked";
    ASSERT_TRUE(SetFileAttributesW(testFile.c_str(), FILE_ATTRIBUTE_READONLY));
  }

  DWORD Ensure(Output& output, const DEVMODEW* devMode = nullptr, const std::u16string& program = kHostProgram) {
    return EnsureHostPlotDriver(program, printer_, output.data(), devMode);
  }

  HMODULE ui_ = nullptr;
  WarningDialogs dialogs_;
};

TEST_F(PlotDriverInstallTest, SpoolerHostGetsTheNameWithoutAnyFileAccess) {
  Output output = FreshOutput();
  EXPECT_EQ(Ensure(output, nullptr, u"C:\\Windows\\splwow64.exe"), 1u);
  EXPECT_EQ(Named(output), std::string("IPjivgdi7\0", 10));
  EXPECT_EQ(output[kPlotDriverAnswerBytes], kUntouched);
  EXPECT_TRUE(CopierCalls().empty());
  EXPECT_FALSE(fs::exists(Host(u"C:\\Windows\\Drv")));
}

TEST_F(PlotDriverInstallTest, ProgramWithoutDriverFolderGetsNothing) {
  Output output = FreshOutput();
  EXPECT_EQ(Ensure(output), 0u);
  EXPECT_EQ(output, FreshOutput());
  EXPECT_TRUE(CopierCalls().empty());
  EXPECT_FALSE(fs::exists(Host(kHostDriverFolder)));
  EXPECT_TRUE(dialogs_.warnings.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(PlotDriverInstallTest, NoOutputAsksForTheSize) {
  PlacePlotDriver("7020_0101", kDriverFolder);
  fs::create_directories(Host(kHostDriverFolder));
  EXPECT_EQ(EnsureHostPlotDriver(kHostProgram, printer_, nullptr, nullptr), kPlotDriverQueryAnswer);
  EXPECT_EQ(DrvDeviceCapabilitiesEx(printer_, nullptr, IDSYSPRN, nullptr, nullptr), 18u);
  EXPECT_TRUE(CopierCalls().empty());
}

// Whether the installed copy is current decides whether the copier runs.
TEST_F(PlotDriverInstallTest, CopierRunsOnlyForAMissingOrOlderCopy) {
  const struct {
    const char* name;
    const char* installed;  // nullptr: an empty "Drv" folder
    const char* shipped;
    bool copies;
    const char16_t* buildAfter;
  } cases[] = {
      {"same build", "7020_0100", "7020_0100", false, u"0100"},
      {"newer build of the same version", "7020_0100", "7020_0101", true, u"0101"},
      {"older build of the same version", "7020_0101", "7020_0100", false, u"0101"},
      {"other version only", "7020_0100", "7100_0200", false, u"0100"},
      {"installed copy without version", "plain", "7020_0101", false, u"Unavailable"},
      {"shipped copy without version", "7020_0100", "plain", false, u"0100"},
      {"no installed copy", nullptr, "7020_0101", true, u"0101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Host(kHostDriverFolder));
    fs::remove(Host(std::u16string(kDriverFolder) + u"\\plotcopier_calls.txt"));
    fs::create_directories(Host(kHostDriverFolder));
    if (c.installed) PlacePlotDriver(c.installed, kHostDriverFolder);
    PlacePlotDriver(c.shipped, kDriverFolder);
    Output output = FreshOutput();
    EXPECT_EQ(Ensure(output), 1u);
    EXPECT_EQ(Named(output), std::string("IPjivgdi7\0", 10));
    const std::vector<std::string> calls = CopierCalls();
    if (c.copies) {
      ASSERT_EQ(calls.size(), 1u);
      // "/p", a quote and the program's folder, with no closing quote.
      EXPECT_EQ(calls[0], "/p\"C:\\Cad");
    } else {
      EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(InstalledBuild(), c.buildAfter);
    EXPECT_FALSE(fs::exists(Host(std::u16string(kHostDriverFolder) + u"\\jivgditestfile.tmp")));
  }
  EXPECT_TRUE(dialogs_.warnings.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(PlotDriverInstallTest, UnwritableFolderWarnsUntilTheUserTicksTheBox) {
  PlacePlotDriver("7020_0100", kHostDriverFolder);
  PlacePlotDriver("7020_0101", kDriverFolder);
  LockHostDriverFolder();
  const std::int32_t user[3] = {7, 1, 0};
  ASSERT_EQ(CRegistryOperations(printer_).WriteUserSettings(user), ERROR_SUCCESS);
  // Cancel, or OK without the box: asked again next time; OK with the box ticked: never again.
  const DialogAnswer answers[] = {{IDCANCEL, 1}, {IDOK, 0}, {IDOK, 1}};
  for (const DialogAnswer& answer : answers) {
    dialogs_.answer = answer;
    Output output = FreshOutput();
    EXPECT_EQ(Ensure(output), 1u) << "the installed copy stays in use";
    EXPECT_EQ(Named(output), std::string("IPjivgdi7\0", 10));
  }
  ASSERT_EQ(dialogs_.warnings.size(), 3u);
  for (const PlotDriverWarningRequest& warning : dialogs_.warnings) {
    EXPECT_EQ(warning.printer, printer_);
    EXPECT_EQ(warning.languageIndex, 7);
    EXPECT_EQ(warning.parent, nullptr);
  }
  Output output = FreshOutput();
  EXPECT_EQ(Ensure(output), 1u);
  EXPECT_EQ(dialogs_.warnings.size(), 3u);
  EXPECT_TRUE(CopierCalls().empty());
  EXPECT_EQ(InstalledBuild(), u"0100");
}

// The DLL's warning dialog: its texts, and the tick that stops it.
TEST_F(PlotDriverInstallTest, RealWarningStoresItsBox) {
  PlacePlotDriver("7020_0100", kHostDriverFolder);
  PlacePlotDriver("7020_0101", kDriverFolder);
  LockHostDriverFolder();
  // The English texts, so that the warning is the only dialog.
  CopyFile(winplat::testing::output_dir() / "jivfyklen.dll", GetLanguageDllDirectory(printer_) + u"jivfyklen.dll");
  entry_test::ProductDialogsInPlace dialogs;
  dialogs.driver().expect_dialog([](winplat::ui::DialogSession& session) {
    EXPECT_EQ(session.caption(), u"Warning");
    EXPECT_EQ(winplat::to_utf8(session.text(1218)).substr(0, 50), "The printer driver needs to update or copy an opti");
    EXPECT_EQ(session.text(1219), u"");
    EXPECT_EQ(session.text(1217), u"Do not show this message again.");
    EXPECT_FALSE(session.checked(1217));
    session.ok();
  });
  dialogs.driver().expect_dialog([](winplat::ui::DialogSession& session) {
    session.click(1217);
    session.ok();
  });
  for (int asked = 0; asked < 3; ++asked) {
    Output output = FreshOutput();
    EXPECT_EQ(Ensure(output), 1u);
    EXPECT_EQ(CRegistryOperations(printer_).IsCadWarningSuppressed(), asked == 0 ? 0 : 1) << asked;
  }
  EXPECT_TRUE(dialogs_.warnings.empty()) << "the recorder was not asked";
}

TEST_F(PlotDriverInstallTest, UnwritableFolderWithoutACopyAnswersZero) {
  PlacePlotDriver("7020_0101", kDriverFolder);
  LockHostDriverFolder();
  Output output = FreshOutput();
  EXPECT_EQ(Ensure(output), 0u);
  EXPECT_EQ(output, FreshOutput());
  EXPECT_EQ(dialogs_.warnings.size(), 1u);
  EXPECT_TRUE(CopierCalls().empty());
}

TEST_F(PlotDriverInstallTest, MissingCopierIsReportedOnce) {
  PlacePlotDriver("7020_0100", kHostDriverFolder);
  PlacePlotDriver("7020_0101", kDriverFolder);
  fs::remove(Host(std::u16string(kDriverFolder) + u"\\jivgdicp.exe"));
  auto devMode = devmode_test::ZeroedDevMode();
  devMode->dmPublic.dmDriverExtra = kPrivateDevModeSize;
  devMode->Signature = kDevModeSignature;
  devMode->PrivateVersion = kDevModePrivateVersion;
  devMode->UseDevModeSize = kStoredPrivateSize;
  devMode->LanguageIndex = 3;
  Output output = FreshOutput();
  EXPECT_EQ(Ensure(output, &devMode->dmPublic), 1u);
  EXPECT_EQ(Named(output), std::string("IPjivgdi7\0", 10));
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  const ErrorDialogRequest& error = dialogs_.errors[0];
  EXPECT_EQ(error.parent, nullptr);
  EXPECT_EQ(error.printer, printer_);
  EXPECT_EQ(error.languageIndex, 3);
  EXPECT_EQ(error.errorCode, static_cast<int>(ERROR_FILE_NOT_FOUND << 16));
  EXPECT_EQ(error.firstInsert, u"");
  EXPECT_EQ(InstalledBuild(), u"0100");
  // Without a DEVMODE of this driver the report is in language 0.
  Ensure(output);
  ASSERT_EQ(dialogs_.errors.size(), 2u);
  EXPECT_EQ(dialogs_.errors[1].languageIndex, 0);
}

// The drawing program as a process of its own (a test peer copied under the program's name), which asks
// through the loaded user-interface DLL: the driver takes the program's own path.
TEST_F(PlotDriverInstallTest, DrawingProgramInItsOwnProcess) {
  PlacePlotDriver("7020_0101", kDriverFolder);
  const std::string named = "1 49 50 6a 69 76 67 64 69 37 00 23 23 23 23 23 23";  // "IPjivgdi7" and its zero
  const std::string untouched = "0 23 23 23 23 23 23 23 23 23 23 23 23 23 23 23 23";
  const auto run = [&](const std::u16string& folder, const std::u16string& program) {
    CopyFile(winplat::testing::test_bin_dir() / "plothost_peer", folder + u"\\" + program);
    const pid_t pid = winplat::testing::start_program(
        Host(folder + u"\\" + program), {winplat::to_utf8(kDriverFolder) + "\\jivfykmui.dll", "Definition Plotter 1"});
    EXPECT_EQ(winplat::testing::finish_peer(pid), 0);
    std::ifstream answer(Host(folder + u"\\plothost_answer.txt"));
    return std::string(std::istreambuf_iterator<char>(answer), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(run(u"C:\\Windows", u"splwow64.exe"), named);
  EXPECT_FALSE(fs::exists(Host(u"C:\\Windows\\Drv")));
  EXPECT_EQ(run(u"C:\\Cad", u"acad.exe"), untouched);
  EXPECT_TRUE(CopierCalls().empty());
  fs::create_directories(Host(kHostDriverFolder));
  EXPECT_EQ(run(u"C:\\Cad", u"acad.exe"), named);
  EXPECT_EQ(CopierCalls(), std::vector<std::string>{"/p\"C:\\Cad"});
  EXPECT_EQ(InstalledBuild(), u"0101");
}

}  // namespace
