// What Logger.dll offers other modules: the three flat entries and the class CLogCreator, nothing else.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testing/exported_symbols.h"
#include "testing/machine_root_fixture.h"

namespace {

TEST(LoggerExports, TheFlatEntriesAndTheClassMembersOnly) {
  std::set<std::string> exported =
      winplat::testing::exported_symbols(winplat::testing::output_dir() / "Logger.dll");
  // A compiler emits the constructor in one form or both (complete and base object): at least one.
  EXPECT_GT(exported.erase("_ZN11CLogCreatorC1Ev") + exported.erase("_ZN11CLogCreatorC2Ev"), 0u);
  EXPECT_EQ(exported, (std::set<std::string>{
                          "Log_LogObject",
                          "Log_Should_I_Log",
                          "Log_GetLogLevel",
                          "_ZN11CLogCreatoraSERKS_",                  // operator=
                          "_ZN11CLogCreator10SetProductEi",           // SetProduct
                          "_ZNK11CLogCreator15GetLastLogErrorEv",     // GetLastLogError
                          "_ZNK11CLogCreator12Should_I_LogEi",        // Should_I_Log
                          "_ZNK11CLogCreator11GetLogLevelEv",         // GetLogLevel
                          "_ZN11CLogCreator18LogObjectWithLevelEPKDsi",  // LogObjectWithLevel
                          "_ZN11CLogCreator9LogObjectEPKDs",          // LogObject
                          "_ZN11CLogCreator16GetSystemDateStrEv",     // GetSystemDateStr
                          "_ZN11CLogCreator22DecreaseFileSizeIfNeedEPv",  // DecreaseFileSizeIfNeed
                      }));
}

}  // namespace
