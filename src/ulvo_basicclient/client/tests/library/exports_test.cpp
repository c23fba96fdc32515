// What jivfykux1v6.dll offers other modules: GetClass and the class UX, and the names through which the shared
// SOAP runtime calls its message layer back; nothing else.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testing/exported_symbols.h"
#include "testing/machine_root_fixture.h"

namespace {

TEST(ClientExports, GetClassTheClassUxAndTheRuntimeCallbacksOnly) {
  std::set<std::string> exported =
      winplat::testing::exported_symbols(winplat::testing::output_dir() / "jivfykux1v6.dll");
  // A compiler emits each constructor in one form or both (complete and base object): at least one each.
  const auto take_constructor = [&](const char* complete, const char* base) {
    const bool found = exported.erase(complete) + exported.erase(base) > 0;
    EXPECT_TRUE(found) << complete;
  };
  take_constructor("_ZN2UXC1Ev", "_ZN2UXC2Ev");
  take_constructor("_ZN2UXC1ERKS_", "_ZN2UXC2ERKS_");
  const std::set<std::string> rest{
      "GetClass",
      "_ZN2UXaSERKS_",  // UX::operator=(UX const&)
      "_ZTV2UX",        // UX's table of operations
      "namespaces",
      "soap_markelement",
      "soap_getelement",
      "soap_putelement",
      "soap_dupelement",
      "soap_delelement",
      "_Z13soap_getfaultP4soap",
      "_Z13soap_putfaultP4soap",
      "_Z14soap_faultcodeP4soap",
      "_Z14soap_getheaderP4soap",
      "_Z14soap_putheaderP4soap",
      "_Z16soap_faultdetailP4soap",
      "_Z16soap_faultstringP4soap",
      "_Z17soap_fault_detailP4soap",
      "_Z17soap_fault_stringP4soap",
      "_Z17soap_faultsubcodeP4soap",
      "_Z18soap_fault_subcodeP4soap",
      "_Z19soap_serializefaultP4soap",
      "_Z20soap_serializeheaderP4soap",
  };
  EXPECT_EQ(exported, rest);
}

}  // namespace
