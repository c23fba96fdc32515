// Which input package is local and which additional, for installations and removals on both architectures.

#include <array>
#include <filesystem>

#include "context_test_support.h"
#include "records/model.h"
#include "records/package.h"

namespace context_test {
namespace {

using velnor_test::kPackageMulti;
using velnor_test::kPackagex64;
using velnor_test::kPackagex86;

// Which package and model list a member ends on.
enum Pick { kNone, kInputx86, kInputx64 };
enum ListPick { kNoList, kListx86Of, kListx64Of, kCurrentOf };

TEST_F(ContextTest, AnalyseInputPackageChoosesLocalAndAdditionalPackages) {
  struct Case {
    const char* what;
    std::int32_t architecture;
    std::int32_t mode;
    const char* x86;  // package names of the fixture, or null
    const char* x64;
    bool answer;
    Pick local;
    Pick additional;
    ListPick localList;       // of the local package
    ListPick additionalList;  // of the additional package
    const char16_t* line;
  };
  const Case cases[] = {
      {"multi-platform on x64", kx64, kInstallation, kPackageMulti, nullptr, true, kInputx86, kInputx86, kListx64Of,
       kListx86Of, u"AnalyseInputPackage::input package is multi-platform"},
      {"multi-platform on x86", kx86, kInstallation, kPackageMulti, nullptr, true, kInputx86, kInputx86, kListx86Of,
       kListx64Of, u"AnalyseInputPackage::input package is multi-platform"},
      {"a pair on x64", kx64, kInstallation, kPackagex86, kPackagex64, true, kInputx64, kInputx86, kCurrentOf,
       kCurrentOf, u"AnalyseInputPackage::input package is uni-platform"},
      {"a pair on x86", kx86, kInstallation, kPackagex86, kPackagex64, true, kInputx86, kInputx64, kCurrentOf,
       kCurrentOf, u"AnalyseInputPackage::input package is uni-platform"},
      {"x86 only", kx64, kInstallation, kPackagex86, nullptr, false, kNone, kNone, kNoList, kNoList,
       u"CPackage::AcquirePackageInformation x64 FAILED: No x64 package provided"},
      {"x64 only", kx64, kInstallation, nullptr, kPackagex64, false, kNone, kNone, kNoList, kNoList,
       u"AnalyseInputPackage - m_pCurrentPackagex86 is not set"},
      {"removal of a multi-platform package", kx64, kRemoval, kPackageMulti, nullptr, true, kInputx86, kInputx86,
       kListx64Of, kListx86Of, u"AnalyseInputPackage::input package is multi-platform"},
      {"removal of an x86 package on x86", kx86, kRemoval, kPackagex86, nullptr, true, kInputx86, kNone, kCurrentOf,
       kNoList, nullptr},
      {"removal of an x64 package handed as x86 input on x86", kx86, kRemoval, kPackagex64, nullptr, false, kNone,
       kNone, kNoList, kNoList, u"CPackage::AcquirePackageInformation - Invalid reference package for uninstall"},
      {"removal of an x86 package on x64", kx64, kRemoval, kPackagex86, nullptr, false, kNone, kNone, kNoList, kNoList,
       u"CPackage::AcquirePackageInformation - Invalid reference package for uninstall"},
      {"removal with an x64 package only", kx64, kRemoval, nullptr, kPackagex64, false, kNone, kNone, kNoList, kNoList,
       u"AnalyseInputPackage - m_pCurrentPackagex86 is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSystem(c.architecture);
    ClearLog();
    const auto context = MakeContext(c.x86 ? PackageInf(c.x86) : u"", c.x64 ? PackageInf(c.x64) : u"");
    ASSERT_TRUE(context->AcquireSystemInfo());
    context->m_eSetupMode = c.mode;
    EXPECT_EQ(context->AnalyseInputPackage(), c.answer);
    if (c.line) {
      EXPECT_TRUE(Logged(c.line));
    }
    const auto package = [&](Pick pick) {
      return pick == kInputx86   ? context->m_pCurrentPackagex86
             : pick == kInputx64 ? context->m_pCurrentPackagex64
                                 : nullptr;
    };
    const auto list = [](const CPackage* of, ListPick pick) -> const CModelList* {
      if (!of || pick == kNoList) return nullptr;
      if (pick == kCurrentOf) return of->m_pCurrentModelList;
      return pick == kListx86Of ? of->m_pModelListx86.get() : of->m_pModelListx64.get();
    };
    EXPECT_EQ(context->m_pLocalPackage, package(c.local));
    EXPECT_EQ(context->m_pAdditionalPackage, package(c.additional));
    EXPECT_EQ(context->m_pLocalModelList, list(package(c.local), c.localList));
    EXPECT_EQ(context->m_pAdditionalModelList, list(package(c.additional), c.additionalList));
    if (c.answer) {
      ASSERT_NE(context->m_pLocalModelList, nullptr);
      EXPECT_EQ(context->m_pLocalModelList->GetCount(), 2) << "both models of the package";
    }
  }
}

class RemovalPackagesTest : public ContextTest {
 protected:
  // A removal session over the published packages, not yet analysed.
  static std::unique_ptr<CSetupContext> RemovalContext(const std::array<std::u16string, 2>& published) {
    auto context = MakeContext(published[0], published[1]);
    EXPECT_TRUE(context->AcquireSystemInfo());
    context->m_eSetupMode = kRemoval;
    return context;
  }

  // The x86 and the x64 package published as an installation on an x64 system publishes them: their published
  // INF paths.
  std::array<std::u16string, 2> PublishPackagePair() {
    SetSystem(kx64);
    std::array<std::u16string, 2> published;
    const auto installer = MakeContext();
    IPackageServices* packages = SetupServicesRoot()->GetIPackageServices();
    EXPECT_NE(packages, nullptr);
    if (!packages) return published;
    const char* names[] = {kPackagex86, kPackagex64};
    for (int i = 0; i < 2; ++i) {
      IPackage* package = packages->InstallPackage(PackageInf(names[i]).c_str());
      EXPECT_NE(package, nullptr) << packages->GetLastError();
      if (!package) return published;
      published[i] = package->GetInfPath();
      package->Release();
    }
    return published;
  }
};

TEST_F(RemovalPackagesTest, ARemovalTakesThePublishedInfPathsOfBothPackages) {
  const std::array<std::u16string, 2> published = PublishPackagePair();
  const auto context = RemovalContext(published);
  ASSERT_TRUE(context->AnalyseInputPackage());
  EXPECT_EQ(context->m_pCurrentPackagex86->m_strPublishedInfPath, published[0]);
  EXPECT_EQ(context->m_pCurrentPackagex64->m_strPublishedInfPath, published[1]);
  EXPECT_EQ(context->m_pLocalPackage, context->m_pCurrentPackagex64);
  EXPECT_EQ(context->m_pAdditionalPackage, context->m_pCurrentPackagex86);
}

// A removal stopped between its packages leaves one published: the retry takes it alone once no driver of
// the product is installed; with drivers left, the product cannot be found without the lost package.
TEST_F(RemovalPackagesTest, ARemovalWithOnePackageGoneTakesTheOtherAloneOnceNoDriverIsLeft) {
  const std::array<std::u16string, 2> published = PublishPackagePair();
  const auto context = RemovalContext(published);
  InstallDriver(PackageInf(kPackagex86), velnor_test::kTw2100, kx86);
  ASSERT_TRUE(std::filesystem::remove(*winplat::map_path(published[1])));

  EXPECT_FALSE(context->AnalyseInputPackage());
  EXPECT_EQ(context->m_nErrorCode, 13);
  EXPECT_EQ(context->m_pLocalPackage, nullptr);
  EXPECT_TRUE(Logged(u"CPackage::AcquirePackageInformation x64 FAILED with error:13"));
  EXPECT_TRUE(Logged(
      u"AnalyseInputPackage::a removal package cannot be read while drivers of the product are installed"));

  std::u16string driver = velnor_test::kTw2100Name;
  std::u16string environment = u"Windows NT x86";
  ASSERT_TRUE(DeletePrinterDriverExW(nullptr, environment.data(), driver.data(), DPD_DELETE_UNUSED_FILES, 0));
  EXPECT_TRUE(context->AnalyseInputPackage());
  EXPECT_EQ(context->m_nErrorCode, 0);
  EXPECT_EQ(context->m_bOnlyPackagesLeft, 1);
  EXPECT_EQ(context->m_pLocalPackage, context->m_pCurrentPackagex86);
  EXPECT_EQ(context->m_pAdditionalPackage, nullptr);
  EXPECT_EQ(context->m_pCurrentPackagex86->m_strPublishedInfPath, published[0]);
  EXPECT_TRUE(Logged(u"AnalyseInputPackage::only the package " + published[0] + u" is left of the product"));
}

TEST_F(ContextTest, AnInputPackageThatCannotBeReadGivesItsErrorCode) {
  std::filesystem::remove(SetupFile("Pellam.dll"));
  const auto context = MakeContext(PackageInf(kPackageMulti));
  context->m_eOsArchitecture = kx64;
  context->m_eSetupMode = kInstallation;
  context->m_nErrorCode = 0;
  EXPECT_FALSE(context->AnalyseInputPackage());
  EXPECT_EQ(context->m_nErrorCode, 35);
  EXPECT_EQ(context->m_pCurrentPackagex86->m_nErrorCode, 35);
  EXPECT_TRUE(Logged(u"CPackage::AcquirePackageInformation x86 FAILED with error:35"));
  EXPECT_EQ(context->m_pLocalPackage, nullptr);
}

TEST_F(ContextTest, AFailedAnalysisLeavesNoPackageOfAnEarlierOne) {
  const std::u16string inf = PackageInf(kPackageMulti);
  const auto context = MakeAnalysedContext(inf);
  ASSERT_NE(context->m_pLocalModelList, nullptr);
  // The package's model lists cannot be read again, so the second analysis drops the ones the first made.
  ASSERT_TRUE(std::filesystem::remove(*winplat::map_path(inf)));
  EXPECT_FALSE(context->AnalyseInputPackage());
  EXPECT_EQ(context->m_pLocalPackage, nullptr);
  EXPECT_EQ(context->m_pAdditionalPackage, nullptr);
  EXPECT_EQ(context->m_pLocalModelList, nullptr);
  EXPECT_EQ(context->m_pAdditionalModelList, nullptr);
}

TEST_F(ContextTest, AnalyseInputPackageNeedsArchitectureModeAndAPackage) {
  const auto withoutPackages = MakeContext();
  EXPECT_FALSE(withoutPackages->AnalyseInputPackage());
  EXPECT_TRUE(Logged(u"AnalyseInputPackage - CSystemInfo::ARCHITECTURE is unset"));
  ASSERT_TRUE(withoutPackages->AcquireSystemInfo());
  EXPECT_FALSE(withoutPackages->AnalyseInputPackage());
  EXPECT_TRUE(Logged(u"AnalyseInputPackage - CSetupContext::m_eSetupMode is unset"));
  withoutPackages->m_eSetupMode = kInstallation;
  EXPECT_FALSE(withoutPackages->AnalyseInputPackage());
  EXPECT_TRUE(Logged(u"AnalyseInputPackage - m_pCurrentPackagex86 nor m_pCurrentPackagex86 are set"));
}

}  // namespace
}  // namespace context_test
