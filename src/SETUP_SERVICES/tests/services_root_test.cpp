// The library as the installer binds it: its one export, the root with its lazily made services, the module
// handle the caller hands in and takes back, and the services' last errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "base/modules.h"
#include "base/winplat.h"
#include "interfaces/driver_services.h"
#include "interfaces/port_services.h"
#include "interfaces/printer_services.h"
#include "setup_services.h"
#include "testing/exported_symbols.h"
#include "testing/loaded_export.h"
#include "testing/machine_root_fixture.h"

namespace {

// Loads the built library from a Windows path mapped into the fixture's machine root and reaches
// it only through its single GetClass export. Each GetClass call gives an independent root, which
// starts with a null module handle and afterwards holds whatever SetModule last stored. A root
// creates each service on its first request and returns the same pointer afterwards, and every
// fresh service reports last error 0. After Release the caller frees the library through the
// handle it takes back.
constexpr char16_t kLibraryPath[] = u"C:\\setup\\Pellam.dll";

class ServicesRootTest : public winplat::testing::MachineRootTest {
 protected:
  // The DLL has to sit at its mapped location before load_export runs, because loading goes
  // through kLibraryPath; parent folders are created since the machine root starts without them.
  void SetUp() override {
    const auto target = winplat::map_path(kLibraryPath);
    ASSERT_TRUE(target);
    std::filesystem::create_directories(target->parent_path());
    std::filesystem::copy_file(winplat::testing::output_dir() / "Pellam.dll", *target);
    winplat::testing::load_export(kLibraryPath, "GetClass", module_, getClass_);
  }

  // A test that takes the handle back nulls module_, so the library is never freed twice.
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  HMODULE module_ = nullptr;
  GetClassFunction getClass_ = nullptr;
};

// Compares the whole set of exported names, so an extra export fails this test as surely as a
// missing one.
TEST(PellamExportsTest, TheLibraryExportsGetClassOnly) {
  EXPECT_EQ(winplat::testing::exported_symbols(winplat::testing::output_dir() / "Pellam.dll"),
            std::set<std::string>{"GetClass"});
}

// The module handle belongs to each root: setting it on one root leaves the other null, and
// setting null clears it again.
TEST_F(ServicesRootTest, EachGetClassMakesANewRootWithoutModule) {
  ISetupServices* first = getClass_();
  ISetupServices* second = getClass_();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetModule(), nullptr);
  first->SetModule(module_);
  EXPECT_EQ(first->GetModule(), module_);
  EXPECT_EQ(second->GetModule(), nullptr);
  first->SetModule(nullptr);
  EXPECT_EQ(first->GetModule(), nullptr);
  first->Release();
  second->Release();
}

// Equal pointers across repeated getter calls show that each service is made once. The second root
// shows that the caching is per root and that making new services leaves the first root's pointers
// unchanged.
TEST_F(ServicesRootTest, ServicesAreMadeOnce) {
  ISetupServices* root = getClass_();
  ASSERT_NE(root, nullptr);
  ISystemServices* system = root->GetISystemServices();
  IPackageServices* package = root->GetIPackageServices();
  ASSERT_TRUE(system && package);
  EXPECT_EQ(root->GetISystemServices(), system);
  EXPECT_EQ(root->GetIPackageServices(), package);
  IDriverServices* drivers = root->GetIDriverServices();
  ASSERT_NE(drivers, nullptr);
  EXPECT_EQ(root->GetIDriverServices(), drivers);
  EXPECT_EQ(drivers->GetLastError(), 0);
  IPortServices* ports = root->GetIPortServices();
  IPrinterServices* printers = root->GetIPrinterServices();
  ASSERT_TRUE(ports && printers);
  EXPECT_EQ(root->GetIPortServices(), ports);
  EXPECT_EQ(root->GetIPrinterServices(), printers);
  EXPECT_EQ(ports->GetLastError(), 0);
  EXPECT_EQ(printers->GetLastError(), 0);
  EXPECT_EQ(system->GetLastError(), 0);
  EXPECT_EQ(package->GetLastError(), 0);

  // Another root makes services of its own.
  ISetupServices* other = getClass_();
  ASSERT_NE(other, nullptr);
  ISystemServices* otherSystem = other->GetISystemServices();
  EXPECT_NE(otherSystem, system);
  EXPECT_EQ(root->GetISystemServices(), system);
  other->Release();
  root->Release();
}

// A root released before any getter has made its services must not fail on Release.
TEST_F(ServicesRootTest, ReleaseOfARootWhoseGettersWereNeverCalledAndTheCallersOrder) {
  ISetupServices* untouched = getClass_();
  ASSERT_NE(untouched, nullptr);
  untouched->Release();

  // The caller's order: hand in the handle, use services, take the handle back, release, then unload.
  ISetupServices* root = getClass_();
  ASSERT_NE(root, nullptr);
  root->SetModule(module_);
  ASSERT_NE(root->GetIPackageServices(), nullptr);
  // The handle is read back after a service is in use and before Release, because the caller needs
  // it to unload the library once the root is gone.
  HMODULE handle = root->GetModule();
  root->Release();
  EXPECT_EQ(handle, module_);
  // The handle is still a loaded module after Release, so FreeLibrary succeeds on it; module_ is
  // then nulled so TearDown skips its own free.
  EXPECT_TRUE(FreeLibrary(handle));
  module_ = nullptr;
}

}  // namespace
