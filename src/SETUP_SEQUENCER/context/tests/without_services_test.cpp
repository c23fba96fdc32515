// A session whose services library is missing: every acquisition and analysis says so in the log and fails,
// except the printers' acquisition, which lets the session go on.

#include <filesystem>
#include <functional>

#include "context_test_support.h"

namespace context_test {
namespace {

TEST_F(ContextTest, WithoutServicesEveryOperationLogsAndFails) {
  // Deleting Pellam.dll from the setup folder leaves the session without its services library
  // before the context is made.
  std::filesystem::remove(SetupFile("Pellam.dll"));
  const auto context = MakeContext(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  // Construction's error code is checked here so that the last check can show that no case in the
  // loop changed it.
  ASSERT_EQ(context->m_nErrorCode, 13);
  // The analyses that read them find their reference packages.
  context->m_eOsArchitecture = kx64;
  // The local package is the x64 one, matching the architecture set just above.
  context->m_pLocalPackage = context->m_pCurrentPackagex64;
  struct Case {
    const char16_t* line;
    std::function<bool()> operation;
    bool answer;
  };
  CSetupContext& c = *context;
  // Each case pairs a call with the one log line and the return value it should give. Tavrel's
  // value is whether it returned an object, and only AcquireInstalledPrinters is expected to
  // return true.
  const Case cases[] = {
      {u"AcquireSystemInfo::No services available", [&] { return c.AcquireSystemInfo(); }, false},
      {u"AcquireOperatorCredentials::No services available", [&] { return c.AcquireOperatorCredentials(); }, false},
      {u"AcquireInstalledPackages::No services available", [&] { return c.AcquireInstalledPackages(); }, false},
      {u"AcquireInstalledPrinters::No services available", [&] { return c.AcquireInstalledPrinters(); }, true},
      {u"AcquireConnectedPrinters::No services available", [&] { return c.AcquireConnectedPrinters(); }, false},
      {u"AcquireMonitors::No service available", [&] { return c.AcquireMonitors(); }, false},
      {u"AcquirePrintPorts::No services available", [&] { return c.AcquirePrintPorts(); }, false},
      {u"Tavrel::No services available", [&] { return c.Tavrel(0, u"plotter-a.test") != nullptr; }, false},
      {u"AnalyseUpgradeScenario::No services available", [&] { return c.AnalyseUpgradeScenario(); }, false},
      {u"AnalysePreventRebootStrategy()::No services available", [&] { return c.AnalysePreventRebootStrategy(); },
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(winplat::to_utf8(k.line));
    // The log is cleared before each call, so the check below sees only the line this call wrote.
    ClearLog();
    EXPECT_EQ(k.operation(), k.answer);
    EXPECT_EQ(LogLines(), std::vector<std::u16string>{k.line});
  }
  EXPECT_EQ(context->m_nErrorCode, 13) << "only the analyses of packages and upgrades change the error code";
}

}  // namespace
}  // namespace context_test
