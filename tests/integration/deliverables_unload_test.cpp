// Every library of the output folder is really gone after its last FreeLibrary, so a module's static data
// never outlives its unload: the modules load each other per call and rely on starting afresh.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/modules.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace fs = std::filesystem;

namespace {

class DeliverablesUnload : public winplat::testing::MachineRootTest {};

TEST_F(DeliverablesUnload, EveryLibraryIsUnmappedByItsLastFree) {
  int libraries = 0;
  for (const auto& entry : fs::directory_iterator(winplat::testing::output_dir())) {
    if (entry.path().extension() != ".dll") continue;
    ++libraries;
    const std::string file = entry.path().string();
    HMODULE module = LoadLibraryW(winplat::to_windows_path(entry.path()).c_str());
    ASSERT_TRUE(module) << file << " error " << GetLastError();
    EXPECT_TRUE(FreeLibrary(module)) << file;
    void* still = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr) << file << " stays mapped after its last FreeLibrary";
    if (still) dlclose(still);
  }
  EXPECT_GT(libraries, 0);
}

}  // namespace
