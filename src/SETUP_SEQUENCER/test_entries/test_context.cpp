// The developer test entries' setup context.

#include "test_entries/test_context.h"

#include <new>

namespace {

constexpr std::int32_t kProduct = 1;
constexpr std::int32_t kInstallMode = 1;
constexpr std::int32_t kEnglishUnitedStates = 18;

}  // namespace

std::unique_ptr<CSetupContext> BuildTestContext() {
  std::unique_ptr<CSetupContext> context(new (std::nothrow)
                                             CSetupContext(kTestSetupFolder, kTestx86Inf, kTestx64Inf, kProduct));
  if (!context) return nullptr;
  context->m_eSetupMode = kInstallMode;
  context->m_nLanguage = kEnglishUnitedStates;
  // A developer looks at the pages whatever the machine offers: a failed acquisition only leaves its part empty.
  context->AcquireSystemInfo();
  context->AcquireOperatorCredentials();
  context->AnalyseInputPackage();
  context->AcquireInstalledPrinters();
  context->AcquireInstalledDrivers();
  return context;
}
