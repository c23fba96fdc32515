// What jivfykulvo.dll offers other modules: GetClass and the object model's classes, nothing else.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testing/exported_symbols.h"
#include "testing/machine_root_fixture.h"

namespace {

// Each listed class must export a default constructor, a copy constructor and a copy assignment.
// After all of these are erased, exactly the two names in the last comparison may be left over.
TEST(ApiExports, GetClassAndTheObjectModelsClassesOnly) {
  std::set<std::string> exported =
      winplat::testing::exported_symbols(winplat::testing::output_dir() / "jivfykulvo.dll");
  const char* const classes[] = {
      "CUlvoClient",       "CSessionManager", "CMediaManager",    "CPrinterInformationManager", "CFinisherManager",
      "IPrinterInformation", "CFeederList",   "CMediaTypeList",   "CRollSizeList",              "CFinisherList",
      "CMediaList",        "CMediaSizeList",  "CFeeder",          "CMedia",                     "CMediaSize",
      "CMediaType",        "CRollSize",       "CFinisher",        "IFeederList",                "IMediaTypeList",
      "IRollSizeList",     "IFinisherList",   "IMediaList",       "IMediaSizeList",             "CPrinterStatuses",
      "CQueueStatuses",    "CFinisherStatuses", "IPrinterStatuses", "IQueueStatuses",           "IFinisherStatuses",
      "CReason",           "CInk",            "IInk"};
  for (const std::string name : classes) {
    SCOPED_TRACE(name);
    // Names follow Itanium mangling: "_ZN", the length of the class name, then the name. For CInk
    // that gives "_ZN4CInk", and its default constructor is "_ZN4CInkC1Ev" or "_ZN4CInkC2Ev".
    const std::string prefix = "_ZN" + std::to_string(name.size()) + name;
    // A compiler emits each constructor in one form or both (complete and base object): at least one each.
    for (const char* signature : {"Ev", "ERKS_"}) {
      // "Ev" means no parameters and "ERKS_" means a const reference to the class itself. Each
      // erase returns how many names it removed. The removal is also what lets the final
      // comparison see only unexpected leftovers.
      const bool found = exported.erase(prefix + "C1" + signature) + exported.erase(prefix + "C2" + signature) > 0;
      EXPECT_TRUE(found) << signature;
    }
    // "aSERKS_" is operator= taking a const reference to the class.
    EXPECT_EQ(exported.erase(prefix + "aSERKS_"), 1u);
  }
  // Names that are not listed above fail here, and so does a missing GetClass.
  EXPECT_EQ(exported, (std::set<std::string>{"GetClass", "_ZN17CFinisherSettingsaSERKS_"}));
}

}  // namespace
