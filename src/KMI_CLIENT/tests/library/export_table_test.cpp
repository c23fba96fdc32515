// What jivfykkmi.dll offers other modules: its Kmi functions and DllMain, read from its own export table.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testing/exported_symbols.h"
#include "testing/machine_root_fixture.h"

namespace {

TEST(KmiExportTable, TheKmiFunctionsAndDllMainOnly) {
  std::set<std::string> expected = {"DllMain"};
#define KMI_EXPORT(name) expected.insert(#name);
#include "kmi_export_list.h"
#undef KMI_EXPORT
  ASSERT_EQ(expected.size(), 140u) << "139 Kmi functions and DllMain";
  EXPECT_EQ(winplat::testing::exported_symbols(winplat::testing::output_dir() / "jivfykkmi.dll"), expected);
}

}  // namespace
