// The dynamic symbol table of Tervo.dll: the factory and the five classes, nothing else.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testing/exported_symbols.h"
#include "testing/machine_root_fixture.h"

namespace {

TEST(TervoExports, TheFactoryAndTheClassesOnly) {
  std::set<std::string> exported = winplat::testing::exported_symbols(winplat::testing::output_dir() / "Tervo.dll");
  std::set<std::string> expected = {"GetClass"};
  for (const std::string name : {"20CJivPrinterDiscovery", "20IJivPrinterDiscovery", "11CController",
                                 "15CControllerList", "15IControllerList"}) {
    // A compiler emits each constructor in one form or both (complete and base object): at least one.
    for (const std::string constructor : {"C1Ev", "C1ERKS_"}) {
      const std::string complete = "_ZN" + name + constructor;
      std::string base = complete;
      base[base.find("C1E")] = 'C';
      base[base.find("C1E") + 1] = '2';
      EXPECT_GT(exported.erase(complete) + exported.erase(base), 0u) << complete;
    }
    expected.insert("_ZN" + name + "aSERKS_");  // operator=
    expected.insert("_ZTV" + name);             // the table
  }
  EXPECT_EQ(exported, expected);
}

}  // namespace
