// Upgrade, plain installation or downgrade on both architectures, and how far processes must stop so that
// driver files in use can be replaced without a restart.

#include "base/files.h"
#include "context_test_support.h"
#include "records/package.h"

namespace context_test {
namespace {

using velnor_test::kTw2100;
using velnor_test::kTw2100Name;

// One scenario row. The installed fields are null when nothing is installed, and only installedx86
// is tested. Each entry of lines must appear somewhere in the log. In the table, scenario 1 goes
// with the STANDARD INSTALLATION lines, 2 with UPGRADE, and 0 with DOWNGRADE together with error
// code 15.
struct UpgradeCase {
  const char* what;
  const char* installedx86;  // packages whose TW 2100 drivers are installed (the x64 one used by a printer)
  const char* installedx64;
  const char* inputx86;
  const char* inputx64;
  std::int32_t scenariox86;
  std::int32_t scenariox64;
  std::int32_t errorCode;
  std::vector<std::u16string> lines;
};

class UpgradeTest : public ContextTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeTest, BothArchitecturesAreChecked) {
  const UpgradeCase& c = GetParam();
  SetSystem(kx64);
  const auto context = MakeContext(PackageInf(c.inputx86), PackageInf(c.inputx64));
  // The x64 driver goes in before the x86 one, and then the printer "Plotter" is put on the TW
  // 2100 driver. Both input packages are then checked against these installed drivers.
  if (c.installedx86) {
    InstallDriver(PackageInf(c.installedx64), kTw2100, kx64);
    InstallDriver(PackageInf(c.installedx86), kTw2100, kx86);
    AddPrinter(u"Plotter", kTw2100Name);
  }
  // Only SetSystem precedes this call: no AcquireSystemInfo or AnalyseInputPackage runs first, so
  // the upgrade analysis works from the context's input INF paths alone.
  EXPECT_TRUE(context->AnalyseUpgradeScenario());
  EXPECT_EQ(context->m_eUpgradeScenariox86, c.scenariox86);
  EXPECT_EQ(context->m_eUpgradeScenariox64, c.scenariox64);
  EXPECT_EQ(context->m_nErrorCode, c.errorCode);
  // The missing line is streamed as UTF-8 because gtest failure messages are narrow strings.
  for (const std::u16string& line : c.lines) EXPECT_TRUE(Logged(line)) << winplat::to_utf8(line);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, UpgradeTest,
    ::testing::Values(UpgradeCase{"nothing installed",
                                  nullptr,
                                  nullptr,
                                  "x86",
                                  "x64",
                                  1,
                                  1,
                                  0,
                                  {u"CheckUpgradeScenario() returned STANDARD INSTALLATION [LOCAL] detected",
                                   u"CheckUpgradeScenario() returned STANDARD INSTALLATION [ADDITIONAL] detected"}},
                      UpgradeCase{"newer over older",
                                  "x86_older",
                                  "x64_older",
                                  "x86",
                                  "x64",
                                  2,
                                  2,
                                  0,
                                  {u"CheckUpgradeScenario() returned UPGRADE [LOCAL] detected",
                                   u"CheckUpgradeScenario() returned UPGRADE [ADDITIONAL] detected"}},
                      UpgradeCase{"older over newer",
                                  "x86",
                                  "x64",
                                  "x86_older",
                                  "x64_older",
                                  0,
                                  0,
                                  15,
                                  {u"CheckUpgradeScenario() returned DOWNGRADE[LOCAL] detected",
                                   u"CheckUpgradeScenario() returned DOWNGRADE[ADDITIONAL] detected"}}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) {
      // Parameterised test names must not contain spaces, so "older over newer" becomes
      // older_over_newer.
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// The x64 input names an INF that does not exist. The x86 check still finds a downgrade, so both
// scenarios are 0. The error code stays 15 from the downgrade rather than the x64 check's error 8,
// which is only logged.
TEST_F(ContextTest, ADowngradeIsHeardWhenTheOtherArchitecturesCheckFails) {
  SetSystem(kx64);
  const auto context = MakeContext(PackageInf("x86_older"), u"C:\\packages\\gone\\oemsetup.inf");
  InstallDriver(PackageInf("x86"), kTw2100, kx86);
  EXPECT_FALSE(context->AnalyseUpgradeScenario());
  EXPECT_EQ(context->m_eUpgradeScenariox86, 0);
  EXPECT_EQ(context->m_eUpgradeScenariox64, 0);
  EXPECT_EQ(context->m_nErrorCode, 15);
  EXPECT_TRUE(Logged(u"ISetupServices::CheckUpgradeScenario [ADDITIONAL] FAILED with error:8"));
}

TEST_F(ContextTest, AnalyseUpgradeScenarioNeedsBothInputPackages) {
  // One session at a time: each context is gone before the next is made.
  EXPECT_FALSE(MakeContext(u"", PackageInf(velnor_test::kPackagex64))->AnalyseUpgradeScenario());
  // The first context has no x86 input. The second has only the multi-platform package as x86
  // input and no x64 input, so each fails on a different missing reference.
  EXPECT_TRUE(Logged(u"AnalyseUpgradeScenario()::the reference x86 package is missing!"));
  EXPECT_FALSE(MakeContext(PackageInf(velnor_test::kPackageMulti))->AnalyseUpgradeScenario());
  EXPECT_TRUE(Logged(u"AnalyseUpgradeScenario()::the reference x64 package is missing!"));
}

// The installed driver file of the model in the environment, held open without delete sharing.
class HeldDriverFile {
 public:
  // EnumPrinterDriversW takes a mutable wide string, so the environment name is copied into a
  // buffer. Its 32 slots hold "Windows NT x86" with its terminator.
  explicit HeldDriverFile(std::int32_t architecture) {
    WCHAR environment[32];
    std::u16string name = architecture == kx86 ? u"Windows NT x86" : u"Windows x64";
    std::copy(name.c_str(), name.c_str() + name.size() + 1, environment);
    DWORD needed = 0;
    DWORD count = 0;
    // This is a sizing call with no buffer: it fails but fills needed, which sizes the buffer for
    // the second, level-2 call that yields DRIVER_INFO_2W records.
    EnumPrinterDriversW(nullptr, environment, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(EnumPrinterDriversW(nullptr, environment, 2, buffer.data(), needed, &needed, &count));
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      if (std::u16string(drivers[i].pName) != kTw2100Name) continue;
      // Only read sharing is granted, so while the handle is open the driver file cannot be
      // written or deleted. This is how the prevent-reboot analysis is made to see a file in use.
      file_ = CreateFileW(drivers[i].pDriverPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // If no installed driver carries the TW 2100 name, file_ stays invalid and this expectation
    // fails.
    EXPECT_NE(file_, INVALID_HANDLE_VALUE) << "the driver file is held";
  }
  ~HeldDriverFile() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  // Copying is deleted so the handle is closed once, by the single owner's destructor.
  HeldDriverFile(const HeldDriverFile&) = delete;
  HeldDriverFile& operator=(const HeldDriverFile&) = delete;

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

TEST_F(ContextTest, PreventRebootStrategyFollowsTheSystemsArchitecture) {
  struct Case {
    const char* what;
    std::int32_t architecture;
    bool held;
    std::int32_t strategy;
    const char16_t* line;
  };
  // The expected strategy depends on architecture: on x86 stopping reaches explorer.exe (3), on
  // x64 it reaches splwow64.exe (4), and with nothing held it is 1.
  const Case cases[] = {
      {"x86, in use", kx86, true, 3, u"CheckPreventRebootScenario() applies up to explorer.exe"},
      {"x64, in use", kx64, true, 4, u"CheckPreventRebootScenario() applies up to splwow64.exe"},
      {"nothing in use", kx64, false, 1, u"CheckPreventRebootScenario() returned REBOOT_NOT_NEEDED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSystem(c.architecture);
    // The log is cleared per case so Logged sees only this iteration's lines.
    ClearLog();
    const auto context = MakeContext(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
    ASSERT_TRUE(context->AcquireSystemInfo());
    context->m_eSetupMode = kInstallation;
    ASSERT_TRUE(context->AnalyseInputPackage());
    // The driver is installed from the local package's source INF, the package AnalyseInputPackage
    // chose for this architecture.
    InstallDriver(context->m_pLocalPackage->m_strSourceInfPath, kTw2100, c.architecture);
    // The optional ends with the iteration, releasing the file before the next case installs
    // again.
    std::optional<HeldDriverFile> held;
    if (c.held) held.emplace(c.architecture);
    EXPECT_TRUE(context->AnalysePreventRebootStrategy());
    EXPECT_EQ(context->m_ePreventRebootStrategy, c.strategy);
    EXPECT_TRUE(Logged(c.line));
  }
}

}  // namespace
}  // namespace context_test
