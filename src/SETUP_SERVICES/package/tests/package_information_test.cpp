// What the package services read from a package's INF file, over the packages the build makes: one per
// layout and family, the broken ones, and DriverVer and provider texts the builder does not write.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/files.h"
#include "package/package_errors.h"
#include "package_test_support.h"

namespace {

using package_tests::PackageTest;

// One built package and what reading its INF must yield. The two catalog fields differ only in the
// multi row, where GetCatalogFile(1) and GetCatalogFile(2) answer separate catalogs; the other
// rows expect the same catalog name for both.
struct PackageCase {
  const char* package;
  const char16_t* version;
  // The four version parts GetDriverVersion must answer, matching the version text field.
  VersionRecord record;
  const char16_t* date;
  std::int32_t family;
  bool multiPlatform;
  // The rows pair 1 with the x86 package, 0 with the multi-platform one and 2 with every other
  // package.
  std::int32_t architecture;
  const char16_t* catalogX86;  // GetCatalogFile(1)
  const char16_t* catalogX64;  // GetCatalogFile(2)
};

class PackageInformationTest : public PackageTest, public ::testing::WithParamInterface<PackageCase> {};

// A successful read must leave last error 0 and answer every row field. The provider and OEM URL
// are the same for every built package, so they are compared as literals.
TEST_P(PackageInformationTest, ReadsTheIdentityOfThePackage) {
  const PackageCase& c = GetParam();
  const std::u16string inf = CopyPackage(c.package);
  IPackage* package = services_.ExtractPackageInformation(inf.c_str());
  ASSERT_NE(package, nullptr) << services_.GetLastError();
  EXPECT_EQ(services_.GetLastError(), 0);
  // Only InstallPackage answers a package whose INF path is set; the published-package tests read
  // that path from its result.
  EXPECT_EQ(package->GetInfPath(), nullptr);  // the callers set it
  EXPECT_EQ(std::u16string(package->GetProvider()), u"Jiv");
  EXPECT_EQ(std::u16string(package->GetDriverVersionText()), c.version);
  const VersionRecord version = package->GetDriverVersion();
  // Comparing the parts as vectors makes a failure print all four parts at once, not only the
  // first that differs.
  EXPECT_EQ(std::vector<std::int32_t>({version.major, version.minor, version.build, version.revision}),
            std::vector<std::int32_t>({c.record.major, c.record.minor, c.record.build, c.record.revision}));
  EXPECT_EQ(std::u16string(package->GetDriverDate()), c.date);
  EXPECT_EQ(package->GetFamily(), c.family);
  // IsMultiPlatform answers an integer, so the row's bool becomes 1 or 0 before comparing.
  EXPECT_EQ(package->IsMultiPlatform(), c.multiPlatform ? 1 : 0);
  EXPECT_EQ(package->GetArchitecture(), c.architecture);
  EXPECT_EQ(std::u16string(package->GetCatalogFile(1)), c.catalogX86);
  EXPECT_EQ(std::u16string(package->GetCatalogFile(2)), c.catalogX64);
  EXPECT_EQ(std::u16string(package->GetOemUrl()), u"http://jiv.invalid/support");
  package->Release();
}

// The name generator uses the fixture folder name, so each case is reported as, e.g.,
// Packages/PackageInformationTest.ReadsTheIdentityOfThePackage/x64. gtest needs these names to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Packages, PackageInformationTest,
    ::testing::Values(
        PackageCase{"x86", u"5.2.0.18", {5, 2, 0, 18}, u"01/15/2026", 1, false, 1, u"jivfyk.cat", u"jivfyk.cat"},
        PackageCase{"x64", u"6.1.0.4", {6, 1, 0, 4}, u"06/21/2012", 1, false, 2, u"jivfyk.cat", u"jivfyk.cat"},
        PackageCase{"multi", u"7.0.3.2", {7, 0, 3, 2}, u"01/15/2026", 1, true, 0, u"jivfyk86.cat", u"jivfyk64.cat"},
        PackageCase{"second_generation", u"8.0.0.1", {8, 0, 0, 1}, u"01/15/2026", 3, false, 2, u"jivfyk.cat",
                    u"jivfyk.cat"},
        PackageCase{"postscript", u"3.0.0.1", {3, 0, 0, 1}, u"01/15/2026", 2, false, 2, u"jivfyk.cat", u"jivfyk.cat"},
        PackageCase{"other_family", u"1.0.0.0", {1, 0, 0, 0}, u"01/15/2026", 0, false, 2, u"jivfyk.cat",
                    u"jivfyk.cat"}),
    [](const auto& info) { return std::string(info.param.package); });

// A built package that must not be read, and the last error that failed read must leave.
struct BrokenCase {
  const char* package;
  std::int32_t error;
};

class BrokenPackageTest : public PackageTest, public ::testing::WithParamInterface<BrokenCase> {};

// A failed read answers null; the error number is the only result to check.
TEST_P(BrokenPackageTest, CannotBeRead) {
  const BrokenCase& c = GetParam();
  const std::u16string inf = CopyPackage(c.package);
  EXPECT_EQ(services_.ExtractPackageInformation(inf.c_str()), nullptr);
  EXPECT_EQ(services_.GetLastError(), c.error);
}

// Each row is named after its fixture folder, as in the identity cases.
INSTANTIATE_TEST_SUITE_P(Packages, BrokenPackageTest,
                         ::testing::Values(BrokenCase{"class_net", kPackageNotPrinterClass},
                                           // A missing line is reported as such, not as the entry's own number.
                                           BrokenCase{"no_provider", kPackageLineMissing},
                                           BrokenCase{"no_amd64_catalog", kPackageLineMissing},
                                           BrokenCase{"no_oem_urls", kPackageLineMissing}),
                         [](const auto& info) { return std::string(info.param.package); });

// Texts the builder does not write, as edits of a built package's INF.
struct EditCase {
  // The test name, needed because several edits share one package.
  const char* name;
  const char* package;
  // EditInf asserts that from occurs and then replaces every occurrence. An empty to removes a
  // line's text but keeps its line break, which is how the No... rows drop a line.
  std::string from;
  std::string to;
  std::int32_t error;          // 0: the package is read
  const char16_t* date;        // when read
  const char16_t* version;
  // Only compared when error is 0; the refused rows leave it zero-filled.
  VersionRecord record;
};

class EditedPackageTest : public PackageTest, public ::testing::WithParamInterface<EditCase> {};

// When an error is expected, the test checks the null result and returns. The null date and
// version of those rows are never turned into strings.
TEST_P(EditedPackageTest, ReadsOrRefusesTheEditedInf) {
  const EditCase& c = GetParam();
  const std::u16string inf = CopyPackage(c.package);
  // The edit is made before the read, so the services see the altered text.
  EditInf(inf, c.from, c.to);
  IPackage* package = services_.ExtractPackageInformation(inf.c_str());
  EXPECT_EQ(services_.GetLastError(), c.error);
  if (c.error != 0) {
    EXPECT_EQ(package, nullptr);
    return;
  }
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(std::u16string(package->GetDriverDate()), c.date);
  EXPECT_EQ(std::u16string(package->GetDriverVersionText()), c.version);
  const VersionRecord version = package->GetDriverVersion();
  EXPECT_EQ(std::vector<std::int32_t>({version.major, version.minor, version.build, version.revision}),
            std::vector<std::int32_t>({c.record.major, c.record.minor, c.record.build, c.record.revision}));
  package->Release();
}

// Class matches in any case. An empty quoted provider gives kPackageNoProvider. A removed Class
// line, a removed DriverVer line or a renamed [Manufacturer] section gives kPackageLineMissing. An
// empty catalog name gives kPackageEntryMissing.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditedPackageTest,
    ::testing::Values(
        // Without "," the whole DriverVer is date and version text, and the version stays 0.0.0.0.
        EditCase{"DriverVerWithoutComma", "x86", "DriverVer = 01/15/2026,5.2.0.18", "DriverVer = 5.2.0.18", 0,
                 u"5.2.0.18", u"5.2.0.18", {0, 0, 0, 0}},
        EditCase{"ClassInOtherCase", "x86", "Class = Printer", "Class = pRiNtEr", 0, u"01/15/2026", u"5.2.0.18",
                 {5, 2, 0, 18}},
        EditCase{"EmptyProvider", "x86", "Provider = \"Jiv\"", "Provider = \"\"", kPackageNoProvider, nullptr, nullptr, {}},
        EditCase{"NoClass", "x86", "Class = Printer", "", kPackageLineMissing, nullptr, nullptr, {}},
        EditCase{"NoDriverVer", "x86", "DriverVer = 01/15/2026,5.2.0.18", "", kPackageLineMissing, nullptr, nullptr,
                 {}},
        EditCase{"NoManufacturer", "x64", "[Manufacturer]", "[Makers]", kPackageLineMissing, nullptr, nullptr, {}},
        // x86 packages fall back to the plain source-disk names; x64 ones do not.
        EditCase{"PlainX86DiskNames", "x86", "[SourceDisksNames.x86]", "[SourceDisksNames]", 0, u"01/15/2026",
                 u"5.2.0.18", {5, 2, 0, 18}},
        EditCase{"PlainX64DiskNames", "x64", "[SourceDisksNames.amd64]", "[SourceDisksNames]", kPackageLineMissing,
                 nullptr, nullptr, {}},
        EditCase{"EmptyCatalogName", "x64", "CatalogFile = jivfyk.cat", "CatalogFile = \"\"", kPackageEntryMissing,
                 nullptr, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A null path and an empty path are refused alike, with kPackageMissingArgument.
TEST_F(PackageTest, AnInfThatIsNotNamedCannotBeRead) {
  EXPECT_EQ(services_.ExtractPackageInformation(nullptr), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  EXPECT_EQ(services_.ExtractPackageInformation(u""), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
}

// An INF that cannot be opened tells why: nothing there, or nothing an INF reader reads, is what the path holds
// (7); a package another program holds without read sharing tells nothing yet, as a later read may succeed
// (18). Every operation that opens the file says the same.
TEST_F(PackageTest, AnInfThatCannotBeOpenedSaysWhetherALaterReadMaySucceed) {
  // What sits at the INF path before the read: nothing, a folder of that name, a damaged file, or
  // a copied package opened here with no sharing.
  enum class Place { kNothing, kFolder, kDamagedBytes, kHeldPackage };
  struct Case {
    const char* what;
    Place place;
    std::int32_t error;
  };
  const Case cases[] = {
      {"nothing", Place::kNothing, kPackageInfNotOpened},
      {"a folder", Place::kFolder, kPackageInfNotOpened},
      {"bytes no INF reader reads", Place::kDamagedBytes, kPackageInfNotOpened},
      {"a package held without read sharing", Place::kHeldPackage, kPackageInfUnreadableNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder named after its description, e.g. C:\packages\a folder, so the
    // cases in this loop do not meet each other's files.
    const std::u16string folder = u"C:\\packages\\" + winplat::from_utf8(c.what);
    std::u16string inf = folder + u"\\oemsetup.inf";
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (c.place) {
      case Place::kNothing:
        break;
      case Place::kFolder:
        // create_directories is applied to the INF path itself, so oemsetup.inf is a folder, not a
        // file.
        std::filesystem::create_directories(HostPath(inf));
        break;
      case Place::kDamagedBytes:
        // Only the folder is made here; the next line writes the damaged file into it.
        std::filesystem::create_directories(HostPath(folder));
        std::ofstream(HostPath(inf), std::ios::binary) << "[Version\r\n\x01\xfe";
        break;
      case Place::kHeldPackage:
        // The folder's last component is handed to CopyPackage, so the copy lands in this case's
        // own folder. The inf it answers is the same folder plus oemsetup.inf.
        inf = CopyPackage("x64", folder.substr(folder.rfind(u'\\') + 1));
        // Share mode 0 refuses any other open, reads included, for as long as held stays open.
        held = CreateFileW(inf.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A failed ASSERT returns from the whole test body, so later cases would not run.
        ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
        break;
    }
    // All three operations that open the INF are checked in turn, and each must leave the same
    // error.
    EXPECT_EQ(services_.ExtractPackageInformation(inf.c_str()), nullptr);
    EXPECT_EQ(services_.GetLastError(), c.error);
    EXPECT_EQ(services_.GetModelList(inf.c_str(), 0), nullptr);
    EXPECT_EQ(services_.GetLastError(), c.error);
    IStringList* missing = nullptr;
    // missing starts null and must still be null after the refusal.
    EXPECT_FALSE(services_.CheckPackageIntegrity(inf.c_str(), &missing));
    EXPECT_EQ(services_.GetLastError(), c.error);
    EXPECT_EQ(missing, nullptr);
    // Only the held case enters here. After the handle closes, the same path reads, which shows
    // the earlier error named a passing condition. Owned releases the package when it leaves
    // scope.
    if (held != INVALID_HANDLE_VALUE) {
      CloseHandle(held);
      const Owned<IPackage> released(services_.ExtractPackageInformation(inf.c_str()));
      EXPECT_NE(released, nullptr) << "let go, it is read";
    }
  }
}

}  // namespace
