#pragma once
// The setup context on the sequencer tests' machine: a context over the setup folder, the machine's system
// as the services see it, drivers and printers put in place through the real services, and the log read
// back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/seams.h"
#include "base/sysinfo.h"
#include "base/winplat.h"
#include "context/setup_context.h"
#include "driver_services.h"
#include "registry/registry.h"
#include "spooler/winspool.h"
#include "testing/setup_machine.h"
#include "testing/test_printers.h"

namespace context_test {

inline constexpr std::int32_t kx86 = 1;
inline constexpr std::int32_t kx64 = 2;
inline constexpr std::int32_t kInstallation = 1;
inline constexpr std::int32_t kRemoval = 2;

// Printer connections as the print providers keep them: server, printer, and the driver in "DsSpooler".
inline void WriteConnection(const std::u16string& server, const std::u16string& printer,
                            const std::u16string& driver) {
  const std::u16string path =
      u"SOFTWARE\\MICROSOFT\\Windows NT\\CurrentVersion\\Print\\Providers\\LanMan Print Services\\Servers\\" + server +
      u"\\Printers\\" + printer + u"\\DsSpooler";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"driverName", 0, REG_SZ, reinterpret_cast<const BYTE*>(driver.c_str()),
                           static_cast<DWORD>((driver.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

class ContextTest : public velnor_test::SetupMachineTest {
 protected:
  ContextTest() { SetLogLevel(1); }

  // A context of product 1 over the setup folder.
  static std::unique_ptr<CSetupContext> MakeContext(const std::u16string& x86Inf = u"",
                                                    const std::u16string& x64Inf = u"",
                                                    const char16_t* folder = velnor_test::kSetupFolder) {
    return std::make_unique<CSetupContext>(folder, x86Inf.c_str(), x64Inf.c_str(), 1);
  }

  // Windows 7 SP1 workstation on the processor of the architecture.
  static void SetSystem(std::int32_t architecture) {
    winplat::seams::OsProfile profile;
    profile.processor_architecture = architecture == kx86 ? PROCESSOR_ARCHITECTURE_INTEL : PROCESSOR_ARCHITECTURE_AMD64;
    winplat::seams::set_os_profile(profile);
  }

  // A context of the input packages on an x64 system, analysed for an installation.
  static std::unique_ptr<CSetupContext> MakeAnalysedContext(const std::u16string& x86Inf,
                                                            const std::u16string& x64Inf = u"") {
    SetSystem(kx64);
    auto context = MakeContext(x86Inf, x64Inf);
    EXPECT_TRUE(context->AcquireSystemInfo());
    context->m_eSetupMode = kInstallation;
    EXPECT_TRUE(context->AnalyseInputPackage());
    return context;
  }

  // The driver of the model installed from the package through the services.
  static void InstallDriver(const std::u16string& inf, std::int32_t modelId, std::int32_t architecture) {
    IDriverServices* drivers = SetupServicesRoot()->GetIDriverServices();
    ASSERT_NE(drivers, nullptr);
    ASSERT_NE(drivers->InstallDriver(inf.c_str(), modelId, architecture, 0), 0) << drivers->GetLastError();
  }

  static void AddPrinter(const std::u16string& name, const std::u16string& driver) {
    const HANDLE printer = winplat::testing::add_test_printer(name, driver);
    ASSERT_NE(printer, nullptr);
    ClosePrinter(printer);
  }

  static bool Logged(const std::u16string& line) {
    const std::vector<std::u16string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

}  // namespace context_test
