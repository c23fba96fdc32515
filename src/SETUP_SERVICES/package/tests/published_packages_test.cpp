// Publishing packages into the Windows folder's INF folder, removing them through the system's setupapi.dll,
// and listing the published packages of this setup's families, on the machine root's real INF folder.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "base/files.h"
#include "base/system_modules.h"
#include "package/package_errors.h"
#include "package_test_support.h"

namespace {

using package_tests::PackageTest;

// Paths are compared as Windows compares them.
std::u16string Lowered(std::u16string path) {
  for (char16_t& c : path) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return path;
}

class PublishedPackageTest : public PackageTest {
 protected:
  void TearDown() override {
    winplat::seams::remove_system_module(u"setupapi.dll", false);
    winplat::seams::remove_system_module_entry(u"setupapi.dll", "SetupUninstallOEMInfW", false);
    PackageTest::TearDown();
  }

  // As SetupCopyOEMInfW names it.
  std::u16string InfFolder() const { return winplat::windows_folder() + u"\\inf\\"; }

  // Installs the package; answers the published INF's path ("" when it failed).
  std::u16string Install(const std::u16string& inf) {
    IPackage* package = services_.InstallPackage(inf.c_str());
    if (!package) return u"";
    std::u16string path = package->GetInfPath();
    package->Release();
    return path;
  }
};

TEST_F(PublishedPackageTest, InstallAnswersThePublishedInfAlsoWhenItIsPublishedAlready) {
  const std::u16string x64 = CopyPackage("x64");
  const std::u16string published = Install(x64);
  EXPECT_EQ(services_.GetLastError(), 0);
  EXPECT_EQ(published, InfFolder() + u"oem0.inf");
  EXPECT_EQ(ReadInf(published), ReadInf(x64));
  EXPECT_TRUE(Exists(InfFolder() + u"oem0.jivfyk.cat"));

  // The same package again, also from another folder, is the one published.
  EXPECT_EQ(Install(x64), published);
  EXPECT_EQ(Install(CopyPackage("x64", u"copy of x64")), published);
  EXPECT_EQ(services_.GetLastError(), 0);
  EXPECT_EQ(Install(CopyPackage("multi")), InfFolder() + u"oem1.inf");
  EXPECT_FALSE(Exists(InfFolder() + u"oem2.inf"));
}

TEST_F(PublishedPackageTest, OnlyAnAdministratorPublishesOrRemoves) {
  const std::u16string inf = CopyPackage("x86");
  const std::u16string published = Install(inf);
  ASSERT_FALSE(published.empty());
  winplat::set_user_is_administrator(false);
  EXPECT_EQ(Install(CopyPackage("x64")), u"");
  EXPECT_EQ(services_.GetLastError(), kPackageNotAdministrator);
  EXPECT_FALSE(services_.RemovePackage(published.c_str()));
  EXPECT_EQ(services_.GetLastError(), kPackageNotAdministrator);
  EXPECT_TRUE(Exists(published));
  EXPECT_FALSE(Exists(InfFolder() + u"oem1.inf"));
}

TEST_F(PublishedPackageTest, APackageThatCannotBeReadIsNotPublished) {
  EXPECT_EQ(Install(CopyPackage("class_net")), u"");
  EXPECT_EQ(services_.GetLastError(), kPackageNotPrinterClass);
  EXPECT_EQ(Install(u"C:\\packages\\none\\oemsetup.inf"), u"");
  EXPECT_EQ(services_.GetLastError(), kPackageInfNotOpened);
  EXPECT_FALSE(Exists(InfFolder() + u"oem0.inf"));
}

TEST_F(PublishedPackageTest, RemovesAPublishedPackageByNameOrPath) {
  for (const bool byPath : {false, true}) {
    SCOPED_TRACE(byPath);
    const std::u16string published = Install(CopyPackage("x64", byPath ? u"by path" : u"by name"));
    ASSERT_EQ(published, InfFolder() + u"oem0.inf");
    EXPECT_TRUE(services_.RemovePackage(byPath ? published.c_str() : u"oem0.inf"));
    EXPECT_EQ(services_.GetLastError(), 0);
    EXPECT_FALSE(Exists(published));
    EXPECT_FALSE(Exists(InfFolder() + u"oem0.jivfyk.cat"));
    // Gone, it cannot be read to be removed again.
    EXPECT_FALSE(services_.RemovePackage(u"oem0.inf"));
    EXPECT_EQ(services_.GetLastError(), kPackageInfNotOpened);
  }
}

TEST_F(PublishedPackageTest, RemovesThroughTheSystemsSetupApi) {
  const std::u16string published = Install(CopyPackage("x64"));
  ASSERT_FALSE(published.empty());
  for (const bool wholeModule : {true, false}) {
    SCOPED_TRACE(wholeModule);
    if (wholeModule) {
      winplat::seams::remove_system_module(u"setupapi.dll", true);
    } else {
      winplat::seams::remove_system_module_entry(u"setupapi.dll", "SetupUninstallOEMInfW", true);
    }
    EXPECT_FALSE(services_.RemovePackage(published.c_str()));
    EXPECT_EQ(services_.GetLastError(), kPackageNoSetupApi);
    EXPECT_TRUE(Exists(published));
    winplat::seams::remove_system_module(u"setupapi.dll", false);
    winplat::seams::remove_system_module_entry(u"setupapi.dll", "SetupUninstallOEMInfW", false);
  }
  EXPECT_TRUE(services_.RemovePackage(published.c_str()));
  EXPECT_FALSE(Exists(published));
}

TEST_F(PublishedPackageTest, RemovesOnlyThePublishedInfAPathNames) {
  const std::u16string published = Install(CopyPackage("x64"));
  ASSERT_EQ(published, InfFolder() + u"oem0.inf");
  // A printer INF named like the published one elsewhere is not the package that would be removed.
  const std::u16string elsewhere = CopyPackage("x86", u"oem0");
  ASSERT_TRUE(MoveFileW(elsewhere.c_str(), u"C:\\packages\\oem0\\oem0.inf"));
  EXPECT_FALSE(services_.RemovePackage(u"C:\\packages\\oem0\\oem0.inf"));
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  EXPECT_TRUE(Exists(published));
  // An INF that is no printer package is not removed either; nor is one that was never published.
  EXPECT_FALSE(services_.RemovePackage(CopyPackage("class_net").c_str()));
  EXPECT_EQ(services_.GetLastError(), kPackageNotPrinterClass);
  EXPECT_FALSE(services_.RemovePackage(CopyPackage("x86").c_str()));
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  EXPECT_FALSE(services_.RemovePackage(nullptr));
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  EXPECT_TRUE(Exists(published));
}

TEST_F(PublishedPackageTest, ListsThePublishedPackagesOfThisSetupsFamilies) {
  std::set<std::pair<std::u16string, std::int32_t>> expected;
  for (const auto& [name, family] : std::vector<std::pair<const char*, std::int32_t>>{
           {"x86", 1}, {"second_generation", 3}, {"postscript", 2}, {"other_family", 0}}) {
    const std::u16string published = Install(CopyPackage(name));
    ASSERT_FALSE(published.empty()) << name;
    if (family != 0) expected.insert({Lowered(published), family});
  }
  // Published INF files that are no package of this setup, an empty one and a folder of such a name.
  char16_t foreign[MAX_PATH] = {};
  ASSERT_TRUE(SetupCopyOEMInfW(CopyPackage("class_net").c_str(), nullptr, SPOST_NONE, 0, foreign, MAX_PATH, nullptr,
                               nullptr));
  std::ofstream(HostPath(InfFolder() + u"oem20.inf"));
  std::filesystem::create_directories(HostPath(InfFolder() + u"oem21.inf"));

  IPackageList* list = services_.GetInstalledPackageList();
  ASSERT_NE(list, nullptr);
  // The foreign INF leaves its number, yet the listing succeeds.
  EXPECT_EQ(services_.GetLastError(), kPackageNotPrinterClass);
  std::set<std::pair<std::u16string, std::int32_t>> listed;
  list->MoveTo(0);
  for (IPackage* package = list->GetCurrent(); package; package = list->MoveNext()) {
    listed.insert({Lowered(package->GetInfPath()), package->GetFamily()});
  }
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_EQ(listed, expected);
  list->Release();
}

// A published INF that cannot be read now may hold a package of this setup: its number wins over those other
// unreadable INF files leave, so that the caller learns the list may lack one. Let go, it is listed.
TEST_F(PublishedPackageTest, AnInfHeldWithoutReadSharingLeavesTheNumberThatTellsTheListMayLackIt) {
  char16_t foreign[MAX_PATH] = {};
  ASSERT_TRUE(SetupCopyOEMInfW(CopyPackage("class_net").c_str(), nullptr, SPOST_NONE, 0, foreign, MAX_PATH, nullptr,
                               nullptr));
  const std::u16string published = Install(CopyPackage("x64"));
  ASSERT_EQ(published, InfFolder() + u"oem1.inf");
  // Bytes no INF reader reads, listed after the held INF.
  std::ofstream(HostPath(InfFolder() + u"oem2.inf"), std::ios::binary) << "[Version\r\n\x01\xfe";

  const HANDLE held =
      CreateFileW(published.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  const Owned<IPackageList> whileHeld(services_.GetInstalledPackageList());
  const std::int32_t errorWhileHeld = services_.GetLastError();
  CloseHandle(held);
  ASSERT_NE(whileHeld, nullptr);
  EXPECT_EQ(errorWhileHeld, kPackageInfUnreadableNow);
  EXPECT_EQ(whileHeld->GetCount(), 0);

  const Owned<IPackageList> released(services_.GetInstalledPackageList());
  ASSERT_NE(released, nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageInfNotOpened) << "the damaged INF's, listed last";
  ASSERT_EQ(released->GetCount(), 1);
  EXPECT_EQ(Lowered(released->GetAt(0)->GetInfPath()), Lowered(published));
}

TEST_F(PublishedPackageTest, AnEmptyInfFolderListsNothing) {
  IPackageList* list = services_.GetInstalledPackageList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(services_.GetLastError(), 0);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetCurrent(), nullptr);
  list->Release();
}

}  // namespace
