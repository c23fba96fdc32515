// The driver records' operations against the real driver services: a model's driver installed from a package
// and removed through the published package, the versions kept, records made from the installed drivers,
// and their description in the log.

#include <gtest/gtest.h>

#include <string>

#include "driver_services.h"
#include "records/service_access.h"
#include "records_test_support.h"
#include "registry/user_rights.h"

namespace velnor_test {
namespace {

// Publishes the x64 package in every SetUp and keeps its current model list, so driver records can
// point at models the package owns.
class DriverRecordTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    services_ = BindServices()->GetIDriverServices();
    ASSERT_NE(services_, nullptr);
    package_ = CPackage(PackageInf(kPackagex64));
    ASSERT_TRUE(package_.AcquirePackageInformation());
    ASSERT_TRUE(package_.InstallPackage());
    models_ = package_.m_pCurrentModelList;
    ASSERT_NE(models_, nullptr);
  }
  void TearDown() override {
    // Restores the administrator flag that a test may clear, so a later test never starts as a
    // non-administrator.
    winplat::set_user_is_administrator(true);
    RecordsTest::TearDown();
  }

  CDriverRecord ToInstall(std::int32_t modelId) {
    CDriverRecord driver;
    driver.m_eArchitecture = CDriverRecord::kx64;
    // Points at the CModel inside package_'s list, or null when the id is missing. The pointer
    // stays valid only while package_ holds that list.
    driver.m_pModel = models_->FindIf([&](const CModel& m) { return m.GetModelId() == modelId; });
    driver.m_bConfigMismatch = 1;
    driver.m_FileVersion = {1, 2, 3, 4};
    return driver;
  }

  IDriverServices* services_ = nullptr;
  CPackage package_;
  CModelList* models_ = nullptr;
};

TEST_F(DriverRecordTest, InstalledFromThePackageAndRemovedThroughItsPublishedInf) {
  CDriverRecord driver = ToInstall(kCw3600);
  // Streams the services' last error so a failed install explains itself in the test output.
  ASSERT_EQ(driver.InstallDriver(package_, 0), 1) << services_->GetLastError();
  EXPECT_EQ(driver.m_nOperation, CDriverRecord::kInstall);
  EXPECT_EQ(driver.m_nErrorCode, 0);
  EXPECT_EQ(driver.m_bInstalled, 1);
  EXPECT_EQ(driver.m_bConfigMismatch, 0);
  EXPECT_EQ(VersionText(driver.m_Version), u"7.0.3.2");

  // The installed driver's own record: the same model of the list, the file version the services read.
  const Released<IDriverList> installed(services_->GetInstalledDrivers(package_.m_strSourceInfPath.c_str(), 2));
  ASSERT_NE(installed, nullptr);
  ASSERT_EQ(installed->GetCount(), 1);
  // A record built from the services' installed-driver entry and the package's model list resolves
  // to the very same CModel object, not an equal copy.
  const CDriverRecord listed(installed->GetAt(0), models_);
  EXPECT_EQ(listed.m_pModel, driver.m_pModel);
  EXPECT_EQ(listed.m_eArchitecture, CDriverRecord::kx64);
  EXPECT_EQ(VersionText(driver.m_FileVersion), VersionText(listed.m_FileVersion));
  EXPECT_NE(VersionText(driver.m_FileVersion), u"1.2.3.4");
  // Without a model list, the listed record names no model.
  EXPECT_EQ(CDriverRecord(installed->GetAt(0), nullptr).m_pModel, nullptr);

  // Removal succeeds, clears m_bInstalled and writes no log line.
  EXPECT_EQ(driver.RemoveDriver(package_), 1) << services_->GetLastError();
  EXPECT_EQ(driver.m_nOperation, CDriverRecord::kRemove);
  EXPECT_EQ(driver.m_bInstalled, 0);
  EXPECT_EQ(TakeLog(), Lines{});

  // Nothing is left to remove: the services' 7 is told as a driver that stays.
  EXPECT_EQ(driver.RemoveDriver(package_), 0);
  // 22 is kSetupErrorDriverNotRemoved, the code the record reports for the services' 7.
  EXPECT_EQ(driver.m_nErrorCode, 22);
  EXPECT_EQ(TakeLog(), Lines{u"CDriverServices::RemoveDriver FAILED with error:7"});
}

// After the user loses administrator rights, both install and remove fail with services error 3,
// reported as the general 35. Each record keeps the flags it had before the call.
TEST_F(DriverRecordTest, FailuresOtherThanADriverThatStaysAreGeneral) {
  CDriverRecord driver = ToInstall(kTw2100);
  ASSERT_EQ(driver.InstallDriver(package_, 0), 1);
  winplat::set_user_is_administrator(false);
  CDriverRecord another = ToInstall(kCw3600);
  EXPECT_EQ(another.InstallDriver(package_, 0), 0);
  EXPECT_EQ(another.m_nErrorCode, 35);
  EXPECT_EQ(another.m_bInstalled, 0);
  EXPECT_EQ(another.m_bConfigMismatch, 1);
  EXPECT_EQ(driver.RemoveDriver(package_), 0);
  EXPECT_EQ(driver.m_nErrorCode, 35);
  EXPECT_EQ(driver.m_bInstalled, 1);
  EXPECT_EQ(TakeLog(), (Lines{u"CDriverServices::InstallDriver FAILED with error:3",
                              u"CDriverServices::RemoveDriver FAILED with error:3"}));
}

// At level 1, each record writes one line: model name, architecture (Unknown! for 0), driver
// version and file version. A blank record prints an empty name and zeros. At level 2 the same
// call writes nothing.
TEST_F(DriverRecordTest, TheDescriptionIsWrittenAtLevelOneOnly) {
  CDriverRecord driver = ToInstall(kTw2100);
  driver.m_Version = {7, 0, 3, 2};
  driver.m_FileVersion = {7, 0, 3, 5};
  CDriverRecord unknown;
  unknown.m_eArchitecture = 0;
  driver.LogDetails();
  unknown.LogDetails();
  EXPECT_EQ(TakeLog(), (Lines{u"\t * Jiv TW 2100 [x64] is of 7.0.3.2 version with build version:7.0.3.5",
                              u"\t *  [Unknown!] is of 0.0.0.0 version with build version:0.0.0.0"}));
  SetLogLevel(2);
  CDriverRecord::Binding().m_pLogger = LoggerBinding();
  driver.LogDetails();
  EXPECT_EQ(TakeLog(), Lines{});
}

}  // namespace
}  // namespace velnor_test
