// Which input package is local and which additional, for installations and removals on both architectures.

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "base/files.h"
#include "context_test_support.h"
#include "records/model.h"
#include "records/package.h"
#include "setup/setupapi.h"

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

// The file a Windows path names, with every `from` of its text replaced by `to`.
void EditFile(const std::u16string& path, const std::vector<std::pair<std::string, std::string>>& edits) {
  const std::filesystem::path host = *winplat::map_path(path);
  std::ifstream in(host, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  for (const auto& [from, to] : edits) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  std::ofstream(host, std::ios::binary | std::ios::trunc) << text;
}

// Copies the file a Windows path names over another's.
void CopyOver(const std::u16string& from, const std::u16string& to) {
  std::filesystem::copy_file(*winplat::map_path(from), *winplat::map_path(to),
                             std::filesystem::copy_options::overwrite_existing);
}

// What a removal's published INF path holds once the product's package has left it.
enum class AtPath {
  kNothing,
  kDamagedBytes,
  kNetworkClassInf,
  kOtherMakersPrinterPackage,
  kUnknownModels,
  kSecondGenerationPackage,
  kSecondGenerationModels,
  kHeld
};

struct AtPathCase {
  const char* what;
  AtPath holds;
  const char16_t* line;  // the analysis's finding, after the path
  bool answer = true;
  std::int32_t errorCode = 0;
};

void PrintTo(const AtPathCase& c, std::ostream* out) { *out << c.what; }

class PackagePathTest : public RemovalPackagesTest, public ::testing::WithParamInterface<AtPathCase> {};

// Windows gives a free published name to the next package it publishes: what the x64 package's path holds now
// decides. A file that is none of the product's packages is gone for the removal, which takes the x86 package
// alone; one that cannot be read now is not known, and the removal fails for a reason that passes.
TEST_P(PackagePathTest, TheProductsPackageIsKnownByWhatItsPathHolds) {
  const AtPathCase& c = GetParam();
  const std::array<std::u16string, 2> published = PublishPackagePair();
  const auto context = RemovalContext(published);
  const std::u16string& path = published[1];
  std::optional<velnor_test::HeldWithoutReadSharing> held;
  switch (c.holds) {
    case AtPath::kNothing:
      ASSERT_TRUE(std::filesystem::remove(*winplat::map_path(path)));
      break;
    case AtPath::kDamagedBytes:
      std::ofstream(*winplat::map_path(path), std::ios::binary | std::ios::trunc) << "[Version\r\n\x01\xfe";
      break;
    case AtPath::kNetworkClassInf:
      CopyOver(PackageInf(velnor_test::kPackageClassNet), path);
      break;
    case AtPath::kOtherMakersPrinterPackage:
      EditFile(path, {{"Jiv", "Acme"}, {"FYK_", "ACM_"}});
      break;
    case AtPath::kUnknownModels:
      EditFile(path, {{"Jiv TW 2100", "Acme Plot 10"}, {"Jiv CW 3600", "Acme Plot 20"}});
      break;
    case AtPath::kSecondGenerationPackage:
      CopyOver(PackageInf(velnor_test::kPackageSecondGenerationx64), path);
      break;
    case AtPath::kSecondGenerationModels:
      EditFile(path, {{"Jiv TW 2100", "Jiv MF 7200 - Vanta"}, {"Jiv CW 3600", "Jiv CW 7600 - Vanta"}});
      break;
    case AtPath::kHeld:
      held.emplace(path);
      break;
  }
  ClearLog();

  EXPECT_EQ(context->AnalyseInputPackage(), c.answer);
  EXPECT_EQ(context->m_nErrorCode, c.errorCode);
  EXPECT_TRUE(Logged(u"AnalyseInputPackage::" + path + c.line)) << winplat::to_utf8(c.line);
  if (c.answer) {
    EXPECT_EQ(context->m_bOnlyPackagesLeft, 1);
    EXPECT_EQ(context->m_pLocalPackage, context->m_pCurrentPackagex86);
    EXPECT_EQ(context->m_pAdditionalPackage, nullptr);
    EXPECT_EQ(context->m_pCurrentPackagex86->m_strPublishedInfPath, published[0]);
    // Nothing read of the other's file stands for the product's package, nor does the file for a published
    // package of the product, as the removal resolves them.
    EXPECT_EQ(context->m_pCurrentPackagex64->m_nFamily, 0);
    EXPECT_EQ(context->m_pCurrentPackagex64->m_pModelListx64, nullptr);
    ASSERT_TRUE(context->AcquireInstalledPackages());
    context->ResolvePublishedPackages();
    EXPECT_EQ(winplat::fold_case(context->m_pCurrentPackagex86->m_strPublishedInfPath),
              winplat::fold_case(published[0]));
    EXPECT_TRUE(context->m_pCurrentPackagex64->m_strPublishedInfPath.empty());
    return;
  }
  EXPECT_EQ(context->m_pLocalPackage, nullptr);
  EXPECT_EQ(context->m_bOnlyPackagesLeft, 0);
  EXPECT_EQ(context->m_bNothingLeft, 0);
  // Let go, the file is read: the next analysis decides.
  held.reset();
  EXPECT_TRUE(context->AnalyseInputPackage());
  EXPECT_EQ(context->m_pLocalPackage, context->m_pCurrentPackagex64);
}

const AtPathCase kAtPathCases[] = {
    {.what = "nothing", .holds = AtPath::kNothing, .line = u" is gone"},
    {.what = "bytes no INF reader reads",
     .holds = AtPath::kDamagedBytes,
     .line = u" cannot be read as a package: it is not the product's"},
    {.what = "the maker's network-class INF",
     .holds = AtPath::kNetworkClassInf,
     .line = u" cannot be read as a package: it is not the product's"},
    {.what = "another maker's printer package",
     .holds = AtPath::kOtherMakersPrinterPackage,
     .line = u" holds a package of no family of the product: it is not the product's"},
    {.what = "a package of the product's family without a model of its catalogue",
     .holds = AtPath::kUnknownModels,
     .line = u" holds a package without a model of the product: it is not the product's"},
    // The maker's second generation is another product: neither its package nor its models are the product's.
    {.what = "a package of the second generation",
     .holds = AtPath::kSecondGenerationPackage,
     .line = u" holds a package of another family than the product's: it is not the product's"},
    {.what = "a package of the product's family with the second generation's models only",
     .holds = AtPath::kSecondGenerationModels,
     .line = u" holds a package without a model of the product: it is not the product's"},
    {.what = "the product's package held without read sharing",
     .holds = AtPath::kHeld,
     .line = u" cannot be read now",
     .answer = false,
     .errorCode = 35},
};

INSTANTIATE_TEST_SUITE_P(Machines, PackagePathTest, ::testing::ValuesIn(kAtPathCases), [](const auto& info) {
  std::string name = info.param.what;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

// A removal none of whose packages is left looks for the product without them; it goes on, with nothing to
// list, only when nothing of the product is left.
class GonePackagesTest;

struct GonePackagesCase {
  const char* what;
  // What is left on the machine, with the session's context made; null: nothing.
  std::function<void(GonePackagesTest&)> leave{};
  bool answer = false;
  std::int32_t errorCode = 13;
  const char16_t* line = nullptr;  // the analysis's finding
};

void PrintTo(const GonePackagesCase& c, std::ostream* out) { *out << c.what; }

class GonePackagesTest : public RemovalPackagesTest, public ::testing::WithParamInterface<GonePackagesCase> {
 public:
  using ContextTest::AddPrinter;
  using ContextTest::InstallDriver;
  using SetupMachineTest::PackageInf;

  // Publishes the fixture's package; answers its published INF path.
  std::u16string Publish(const char* name) {
    IPackageServices* packages = SetupServicesRoot()->GetIPackageServices();
    EXPECT_NE(packages, nullptr);
    IPackage* package = packages ? packages->InstallPackage(PackageInf(name).c_str()) : nullptr;
    EXPECT_NE(package, nullptr) << (packages ? packages->GetLastError() : 0);
    if (!package) return u"";
    std::u16string path = package->GetInfPath();
    package->Release();
    return path;
  }

  // A file another program holds through the analysis.
  std::optional<velnor_test::HeldWithoutReadSharing> held;
};

TEST_P(GonePackagesTest, GoesOnOnlyWhenNothingOfTheProductIsLeft) {
  const GonePackagesCase& c = GetParam();
  const std::array<std::u16string, 2> published = PublishPackagePair();
  const auto context = RemovalContext(published);
  if (c.leave) c.leave(*this);
  // The packages go as Windows' own tools remove them, by their published names.
  for (const std::u16string& inf : published) {
    ASSERT_TRUE(SetupUninstallOEMInfW(inf.substr(inf.rfind(u'\\') + 1).c_str(), SUOI_FORCEDELETE, nullptr))
        << GetLastError();
  }
  ClearLog();

  EXPECT_EQ(context->AnalyseInputPackage(), c.answer);
  EXPECT_EQ(context->m_nErrorCode, c.errorCode);
  EXPECT_EQ(context->m_bNothingLeft, c.answer ? 1 : 0);
  EXPECT_EQ(context->m_pLocalPackage, nullptr);
  EXPECT_EQ(context->m_pAdditionalPackage, nullptr);
  EXPECT_EQ(context->m_pLocalModelList, nullptr);
  if (c.line) {
    const std::vector<std::u16string> lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::u16string& l) { return l.starts_with(c.line); }))
        << "not logged: " << winplat::to_utf8(c.line);
  }
}

const GonePackagesCase kGonePackagesCases[] = {
    {.what = "nothing left",
     .answer = true,
     .errorCode = 0,
     .line = u"AnalyseInputPackage::nothing of the product is left"},
    {.what = "an x86 driver left",
     .leave = [](GonePackagesTest& t) { t.InstallDriver(t.PackageInf(kPackagex86), velnor_test::kTw2100, kx86); },
     .line = u"AnalyseInputPackage::the driver Jiv TW 2100 (Windows NT x86) is left"},
    // The printer of a driver that went by hand, as a broken removal leaves one on Windows.
    {.what = "a printer left without its driver",
     .leave =
         [](GonePackagesTest& t) {
           t.InstallDriver(t.PackageInf(kPackagex64), velnor_test::kCw3600, kx64);
           t.AddPrinter(u"Plotter", velnor_test::kCw3600Name);
           ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                                    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\"
                                    u"Version-3\\Jiv CW 3600"),
                     ERROR_SUCCESS);
         },
     .line = u"AnalyseInputPackage::a printer on the driver Jiv CW 3600 is left"},
    {.what = "another package of the product published",
     .leave = [](GonePackagesTest& t) { t.Publish(kPackageMulti); },
     .line = u"AnalyseInputPackage::the package "},
    // Held, it may be the product's: the list lacks it, and nothing can be told until it is let go.
    {.what = "another package of the product published and held without read sharing",
     .leave = [](GonePackagesTest& t) { t.held.emplace(t.Publish(kPackageMulti)); },
     .errorCode = 35,
     .line = u"AnalyseInputPackage::a published package cannot be read now (error:18)"},
    // No model can be read of it: it is none of the product's packages.
    {.what = "a published package of the product's family without a readable model",
     .leave =
         [](GonePackagesTest& t) {
           const std::u16string published = t.Publish(kPackageMulti);
           EditFile(published, {{"[Jiv.NTamd64]", "[Gone.NTamd64]"}, {"[Jiv]", "[Gone]"}});
         },
     .answer = true,
     .errorCode = 0,
     .line = u"AnalyseInputPackage::the models of the package "},
    // The second generation installed beside the product is another product's: nothing of this one is left.
    {.what = "the second generation's package, driver and printer",
     .leave =
         [](GonePackagesTest& t) {
           t.Publish(velnor_test::kPackageSecondGenerationx64);
           t.InstallDriver(t.PackageInf(velnor_test::kPackageSecondGenerationx64), velnor_test::kMf7200, kx64);
           t.AddPrinter(u"Second generation plotter", velnor_test::kMf7200SecondGenerationName);
         },
     .answer = true,
     .errorCode = 0,
     .line = u"AnalyseInputPackage::nothing of the product is left"},
    {.what = "a spooler that cannot tell",
     .leave = [](GonePackagesTest&) { ASSERT_TRUE(winplat::testing::set_spooler_running(false)); },
     .errorCode = 12,
     .line = u"AnalyseInputPackage::what is left of the product cannot be told"},
};

INSTANTIATE_TEST_SUITE_P(Machines, GonePackagesTest, ::testing::ValuesIn(kGonePackagesCases),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// The package of a single-package removal is gone as well: the same search decides.
TEST_F(RemovalPackagesTest, ARemovalOfOneGonePackageGoesOnWhenNothingIsLeft) {
  SetSystem(kx64);
  std::u16string published;
  {
    const auto installer = MakeContext();
    IPackage* package = SetupServicesRoot()->GetIPackageServices()->InstallPackage(PackageInf(kPackageMulti).c_str());
    ASSERT_NE(package, nullptr);
    published = package->GetInfPath();
    package->Release();
  }
  const auto context = RemovalContext({published, u""});
  InstallDriver(PackageInf(kPackageMulti), velnor_test::kTw2100, kx64);
  ASSERT_TRUE(std::filesystem::remove(*winplat::map_path(published)));
  EXPECT_FALSE(context->AnalyseInputPackage()) << "its driver is left";
  EXPECT_EQ(context->m_nErrorCode, 13);

  std::u16string driver = velnor_test::kTw2100Name;
  std::u16string environment = u"Windows x64";
  ASSERT_TRUE(DeletePrinterDriverExW(nullptr, environment.data(), driver.data(), DPD_DELETE_UNUSED_FILES, 0));
  EXPECT_TRUE(context->AnalyseInputPackage());
  EXPECT_EQ(context->m_nErrorCode, 0);
  EXPECT_EQ(context->m_bNothingLeft, 1);
  EXPECT_EQ(context->m_pLocalPackage, nullptr);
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
