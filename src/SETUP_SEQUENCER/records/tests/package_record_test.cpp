// The package records' operations against the real package services: publishing and removing a package,
// its information and model lists, and its integrity.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "records/service_access.h"
#include "records_test_support.h"
#include "setup_services.h"

namespace velnor_test {
namespace {

// Renders each model as its name plus its id as a single character ('0' + id), so "Jiv TW 2100"
// with id 1 reads "Jiv TW 2100 1". Ids above 9 would print as non-digits. A missing list reads
// "(no list)".
std::vector<std::u16string> Models(const CModelList* list) {
  std::vector<std::u16string> models;
  if (!list) return {u"(no list)"};
  for (const CModel& model : *list) {
    models.push_back(model.GetName() + u" " + std::u16string(1, static_cast<char16_t>(u'0' + model.GetModelId())));
  }
  return models;
}

// Replaces the first %d with the number in decimal, e.g. error:%d with 5 gives error:5. The format
// must contain %d, because replace at npos throws out_of_range.
std::u16string Line(const char16_t* format, std::int32_t number) {
  const std::string digits = std::to_string(number);
  std::u16string line = format;
  // Widening the narrow characters one by one is enough because to_string yields only ASCII digits
  // and a sign.
  line.replace(line.find(u"%d"), 2, std::u16string(digits.begin(), digits.end()));
  return line;
}

// Which of its lists is the package's current one.
std::string CurrentList(const CPackage& package) {
  // Compares addresses, so a list equal in content but not owned by the package reads as foreign.
  if (!package.m_pCurrentModelList) return "none";
  if (package.m_pCurrentModelList == package.m_pModelListx86.get()) return "x86";
  if (package.m_pCurrentModelList == package.m_pModelListx64.get()) return "x64";
  return "a list it does not own";
}

// Both models, in list order, with their ids; every layout of the test package lists them the same
// way.
const std::vector<std::u16string> kBothModels = {u"Jiv TW 2100 1", u"Jiv CW 3600 3"};

class PackageRecordTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    services_ = BindServices()->GetIPackageServices();
    ASSERT_NE(services_, nullptr);
  }
  IPackageServices* services_ = nullptr;
};

// Installation publishes a copy of the INF under a different path that exists on disk. Removal
// deletes that file and clears both the path and the flag.
TEST_F(PackageRecordTest, APublishedPackageIsRemovedByItsPublishedPath) {
  CPackage package(PackageInf(kPackagex64));
  ASSERT_TRUE(package.InstallPackage()) << services_->GetLastError();
  EXPECT_EQ(package.m_nOperation, CPackage::kInstall);
  EXPECT_EQ(package.m_nErrorCode, 0);
  EXPECT_EQ(package.m_bPublished, 1);
  EXPECT_NE(package.m_strPublishedInfPath, package.m_strSourceInfPath);
  EXPECT_TRUE(std::filesystem::exists(*winplat::map_path(package.m_strPublishedInfPath)));

  const std::u16string published = package.m_strPublishedInfPath;
  ASSERT_TRUE(package.RemovePackage()) << services_->GetLastError();
  EXPECT_EQ(package.m_nOperation, CPackage::kRemove);
  EXPECT_EQ(package.m_bPublished, 0);
  EXPECT_TRUE(package.m_strPublishedInfPath.empty());
  EXPECT_FALSE(std::filesystem::exists(*winplat::map_path(published)));
  EXPECT_EQ(TakeLog(), Lines{});

  // With nothing published, a second removal fails and leaves error code 0.
  EXPECT_FALSE(package.RemovePackage()) << "nothing published is left";
  EXPECT_EQ(package.m_nErrorCode, 0);
}

// A non-printer-class INF is refused. The log line carries the services' last error, the record
// gets 35, and nothing is marked published.
TEST_F(PackageRecordTest, PackagesTheServicesRefuse) {
  CPackage notPrinters(PackageInf(kPackageClassNet));
  EXPECT_FALSE(notPrinters.InstallPackage());
  EXPECT_EQ(notPrinters.m_nErrorCode, 35);
  EXPECT_EQ(notPrinters.m_bPublished, 0);
  EXPECT_EQ(TakeLog(),
            Lines{Line(u"CPackageServices::InstallPackage FAILED with error:%d", services_->GetLastError())});

  // The record claims a publication the services never made, so removal fails with 35 and
  // m_bPublished stays 1.
  CPackage neverPublished(PackageInf(kPackagex64));
  neverPublished.m_strPublishedInfPath = u"C:\\windows\\inf\\oem77.inf";
  neverPublished.m_bPublished = 1;
  EXPECT_FALSE(neverPublished.RemovePackage());
  EXPECT_EQ(neverPublished.m_nErrorCode, 35);
  EXPECT_EQ(neverPublished.m_bPublished, 1);
  EXPECT_EQ(TakeLog(), Lines{Line(u"CPackageServices::RemovePackage FAILED with error:%d", services_->GetLastError())});
}

// For each layout, the flags name the architectures covered and each covered architecture gets
// both models. A single-architecture package makes its list current; the multi-platform one leaves
// none current.
TEST_F(PackageRecordTest, InformationAndModelListsOfEachLayout) {
  struct Case {
    const char* package;
    std::uint8_t multi, x86, x64;
    std::vector<std::u16string> x86Models, x64Models;
    const char* current;  // "x86", "x64" or "none"
  };
  const Case cases[] = {
      {kPackageMulti, 1, 1, 1, kBothModels, kBothModels, "none"},
      {kPackagex86, 0, 1, 0, kBothModels, {u"(no list)"}, "x86"},
      {kPackagex64, 0, 0, 1, {u"(no list)"}, kBothModels, "x64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    CPackage package(PackageInf(c.package));
    ASSERT_TRUE(package.AcquirePackageInformation()) << services_->GetLastError();
    EXPECT_EQ(package.m_nOperation, CPackage::kAcquireInformation);
    EXPECT_EQ(package.m_nErrorCode, 0);
    EXPECT_EQ(package.m_bMultiPlatform, c.multi);
    EXPECT_EQ(package.m_bCoversx86, c.x86);
    EXPECT_EQ(package.m_bCoversx64, c.x64);
    EXPECT_EQ(VersionText(package.m_DriverVersion), u"7.0.3.2");
    EXPECT_FALSE(package.m_strProvider.empty());
    EXPECT_FALSE(package.m_strDriverDate.empty());
    EXPECT_FALSE(package.m_strVendorAddress.empty());
    EXPECT_EQ(package.m_nFamily, 1);
    EXPECT_EQ(Models(package.m_pModelListx86.get()), c.x86Models);
    EXPECT_EQ(Models(package.m_pModelListx64.get()), c.x64Models);
    EXPECT_EQ(CurrentList(package), c.current);
    // Asked again, the lists are made anew and the current one follows.
    ASSERT_TRUE(package.AcquirePackageInformation());
    EXPECT_EQ(CurrentList(package), c.current);
  }
  EXPECT_EQ(TakeLog(), Lines{});
}

// After publication the source path points nowhere and the x86 list and current pointer are
// cleared. Acquisition still succeeds and rebuilds the current list with both models, so it reads
// the published INF.
TEST_F(PackageRecordTest, APublishedPackageListsItsModelsFromThePublishedInf) {
  CPackage package(PackageInf(kPackagex86));
  ASSERT_TRUE(package.AcquirePackageInformation());
  ASSERT_TRUE(package.InstallPackage());
  package.m_strSourceInfPath = u"C:\\packages\\gone\\oemsetup.inf";
  package.m_pModelListx86.reset();
  package.m_pCurrentModelList = nullptr;
  ASSERT_TRUE(package.AcquirePackageInformation()) << "no information is extracted from the source again";
  EXPECT_EQ(package.m_nErrorCode, 0);
  EXPECT_EQ(Models(package.m_pCurrentModelList), kBothModels);
}

// A package that cannot be read names no model: its acquisition fails, whether its INF is of another class or
// gone, and leaves no model list of an earlier reading.
TEST_F(PackageRecordTest, AnUnreadablePackageIsNotAcquired) {
  // A net-class INF fails extraction with 13 and leaves no x64 list.
  CPackage package(PackageInf(kPackageClassNet));
  EXPECT_FALSE(package.AcquirePackageInformation());
  EXPECT_EQ(package.m_nErrorCode, 13);
  EXPECT_EQ(package.m_pModelListx64, nullptr);
  EXPECT_EQ(TakeLog(), Lines{Line(u"CPackageServices::ExtractPackageInformation FAILED with error:%d",
                                  services_->GetLastError())});

  const std::u16string inf = PackageInf(kPackagex64);
  CPackage gone(inf);
  ASSERT_TRUE(gone.AcquirePackageInformation());
  ASSERT_NE(gone.m_pCurrentModelList, nullptr);
  // Deletes the INF after a good reading. The next reading must fail and drop the old lists rather
  // than keep them current.
  ASSERT_TRUE(std::filesystem::remove(*winplat::map_path(inf)));
  EXPECT_FALSE(gone.AcquirePackageInformation());
  EXPECT_EQ(gone.m_nErrorCode, 13);
  EXPECT_EQ(gone.m_pCurrentModelList, nullptr);
  EXPECT_EQ(gone.m_pModelListx64, nullptr);
  const Lines lines = TakeLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with(u"CPackageServices::ExtractPackageInformation FAILED with error:"));
}

// A complete package passes. One missing files fails with services error 15, a header line and one
// "  * " line per missing path.
TEST_F(PackageRecordTest, IntegrityNamesTheMissingFiles) {
  CPackage intact(PackageInf(kPackageMulti));
  EXPECT_TRUE(intact.CheckPackageIntegrity());
  EXPECT_EQ(intact.m_nErrorCode, 0);
  EXPECT_EQ(intact.m_nOperation, CPackage::kCheckIntegrity);

  CPackage broken(PackageInf(kPackageMissingFiles));
  EXPECT_FALSE(broken.CheckPackageIntegrity());
  EXPECT_EQ(broken.m_nErrorCode, 13);
  const Lines lines = TakeLog();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], u"CPackageServices::CheckPackageIntegrity FAILED with error:15");
  EXPECT_EQ(lines[1], u"The following file(s) is (are) missing from your package:");
  std::vector<std::string> missing;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].starts_with(u"  * ")) << winplat::to_utf8(lines[i]);
    // Keeps the file name after the last backslash. The same file can be listed more than once,
    // hence the sort and unique below.
    missing.push_back(winplat::to_utf8(lines[i].substr(lines[i].rfind(u'\\') + 1)));
  }
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  EXPECT_EQ(missing, (std::vector<std::string>{"jivfykcom.dll", "jivfyklen.dll"}));

  // An INF that does not exist also fails with 13 and logs only the services' last error.
  CPackage gone(u"C:\\packages\\gone\\oemsetup.inf");
  EXPECT_FALSE(gone.CheckPackageIntegrity());
  EXPECT_EQ(gone.m_nErrorCode, 13);
  EXPECT_EQ(TakeLog(),
            Lines{Line(u"CPackageServices::CheckPackageIntegrity FAILED with error:%d", services_->GetLastError())});
}

}  // namespace
}  // namespace velnor_test
