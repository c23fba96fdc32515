// Whether a package folder holds every catalog and every copied file of its INF, with the missing paths
// listed once each.

#include <gtest/gtest.h>

#include "package/package_errors.h"
#include "package_test_support.h"

namespace {

using package_tests::PackageTest;
using package_tests::TextsOf;

// A pointer the check must overwrite.
IStringList* const kUntouched = reinterpret_cast<IStringList*>(static_cast<std::uintptr_t>(0x1234));

TEST_F(PackageTest, CompletePackagesAreSound) {
  for (const char* name : {"x86", "x64", "multi", "no_lptenum"}) {
    SCOPED_TRACE(name);
    const std::u16string inf = CopyPackage(name);
    IStringList* missing = kUntouched;
    EXPECT_TRUE(services_.CheckPackageIntegrity(inf.c_str(), &missing));
    EXPECT_EQ(services_.GetLastError(), 0);
    EXPECT_EQ(missing, nullptr);
  }
}

TEST_F(PackageTest, ListsEachMissingFileOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::u16string> deleted;  // below the package folder
    std::vector<std::u16string> missing;  // below the package folder
  };
  const Case cases[] = {
      // Both models copy the same files; each missing one is listed once per architecture's folder.
      {"PerArchitecture",
       {},
       {},
       {u"x86\\jivfykcom.dll", u"x86\\lang\\jivfyklen.dll", u"amd64\\jivfykcom.dll", u"amd64\\lang\\jivfyklen.dll"}},
      // Both architectures take their files from the x86 folders: a file missing for both is listed once.
      {"SharedByBothArchitectures", {{",,,amd64", ",,,x86"}}, {}, {u"x86\\jivfykcom.dll", u"x86\\lang\\jivfyklen.dll"}},
      // Catalogs first, then the files; a path differing only in case is the path listed first.
      {"CatalogsAndCase",
       {{",,,amd64", ",,,x86"}, {"JIVFYK_DRIVER]\r\njivfyk.dll", "JIVFYK_DRIVER]\r\njivfyk.dll\r\nJIVFYKCOM.DLL"}},
       {u"jivfyk64.cat"},
       {u"jivfyk64.cat", u"x86\\JIVFYKCOM.DLL", u"x86\\lang\\jivfyklen.dll"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string inf = CopyPackage("missing_files", winplat::from_utf8(c.name));
    const std::u16string folder = inf.substr(0, inf.rfind(u'\\') + 1);
    for (const auto& [from, to] : c.edits) EditInf(inf, from, to);
    for (const std::u16string& file : c.deleted) std::filesystem::remove(HostPath(folder + file));
    IStringList* missing = kUntouched;
    EXPECT_FALSE(services_.CheckPackageIntegrity(inf.c_str(), &missing));
    EXPECT_EQ(services_.GetLastError(), kPackageFilesMissing);
    ASSERT_NE(missing, nullptr);
    std::vector<std::u16string> expected;
    for (const std::u16string& file : c.missing) expected.push_back(folder + file);
    EXPECT_EQ(TextsOf(missing), expected);
    missing->Release();
  }
}

TEST_F(PackageTest, APackageWhoseListsCannotBeBuiltIsNotSound) {
  struct Case {
    const char* name;
    const char* package;
    std::string from;
    std::string to;
    std::int32_t error;
  };
  const Case cases[] = {
      {"UnreadablePackage", "class_net", "", "", kPackageLineMissing},
      {"CopiedFileNotListed", "unlisted_file", "", "", kPackageFileNotListed},
      // The x64 models of a multi-platform package cannot be found: the check cannot vouch for the package.
      {"NoX64Models", "multi", "[Jiv.NTamd64]", "[Jiv.NTia64]", kPackageLineMissing},
      {"NoFileListSection", "x64", "[JIVFYK_LANGUAGES]", "[OTHER_LANGUAGES]", kPackageLineMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string inf = CopyPackage(c.package, winplat::from_utf8(c.name));
    if (!c.from.empty()) EditInf(inf, c.from, c.to);
    IStringList* missing = kUntouched;
    EXPECT_FALSE(services_.CheckPackageIntegrity(inf.c_str(), &missing));
    EXPECT_EQ(services_.GetLastError(), c.error);
    EXPECT_EQ(missing, nullptr);
  }
}

TEST_F(PackageTest, TheCheckNeedsAnInfAndAnAnswerPlace) {
  const std::u16string inf = CopyPackage("x86");
  EXPECT_FALSE(services_.CheckPackageIntegrity(inf.c_str(), nullptr));
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  IStringList* missing = kUntouched;
  EXPECT_FALSE(services_.CheckPackageIntegrity(u"", &missing));
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  EXPECT_FALSE(services_.CheckPackageIntegrity(u"C:\\packages\\none.inf", &missing));
  EXPECT_EQ(services_.GetLastError(), kPackageInfNotOpened);
  EXPECT_EQ(missing, nullptr);
}

// File names and disk paths name one file inside the package folder: a pattern, a drive or root prefix or a
// ".." component makes the package unreadable, for the check and for the driver's description alike.
TEST_F(PackageTest, PathsThatLeaveThePackageOrNameSeveralFilesAreRefused) {
  struct EscapeCase {
    const char* name;
    std::string from;
    std::string to;
  };
  const std::string copyFiles = "CopyFiles = JIVFYK_DRIVER, JIVFYK_LANGUAGES, ";
  const std::string sourceFiles = "[SourceDisksFiles.amd64]\r\n";
  const EscapeCase cases[] = {
      {"Wildcard", copyFiles, copyFiles + "@*.dll, "},
      {"SingleCharacterWildcard", copyFiles, copyFiles + "@j?vfyk.dll, "},
      {"ParentFolder", copyFiles, copyFiles + "@..\\oemsetup.inf, "},
      {"ParentFolderWithDots", copyFiles, copyFiles + "@lang\\...\\..\\oemsetup.inf, "},
      {"DrivePrefix", copyFiles, copyFiles + "@C:\\Windows\\win.ini, "},
      {"RootPrefix", copyFiles, copyFiles + "@\\Windows\\win.ini, "},
      {"DiskPathLeaves", ",,,lang\r\n", ",,,lang\\..\\..\r\n"},
      {"DiskPathFromTheRoot", ",,,lang\r\n", ",,,\\lang\r\n"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string inf = CopyPackage("x64", winplat::from_utf8(c.name));
    EditInf(inf, c.from, c.to);
    // Every name is listed on the disks, so that only its form decides.
    EditInf(inf, sourceFiles,
            sourceFiles + "*.dll = 1\r\nj?vfyk.dll = 1\r\n..\\oemsetup.inf = 1\r\nlang\\...\\..\\oemsetup.inf = 1\r\n" +
                "C:\\Windows\\win.ini = 1\r\n\\Windows\\win.ini = 1\r\n");
    IStringList* missing = kUntouched;
    EXPECT_FALSE(services_.CheckPackageIntegrity(inf.c_str(), &missing));
    EXPECT_EQ(services_.GetLastError(), kPackageEntryMissing);
    EXPECT_EQ(missing, nullptr);
    const Owned<IModelList> models(services_.GetModelList(inf.c_str(), 0));
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(services_.BuildDriverInfo(inf.c_str(), models->GetAt(0)->GetModelId(), 2), nullptr);
    EXPECT_EQ(services_.GetLastError(), kPackageEntryMissing);
  }
}

}  // namespace
