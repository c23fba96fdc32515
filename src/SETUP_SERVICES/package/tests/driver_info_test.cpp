// The files a model copies and the spooler's driver description built from them: main and dependent files,
// names, hardware id, provider, address, DriverVer date and version, and texts of any length.

#include <gtest/gtest.h>

#include "package/package_errors.h"
#include "package_test_support.h"

namespace {

using package_tests::PackageTest;

// The order is the copy order of the built packages' models. The tests compare whole vectors, so a
// reordered entry fails them.
constexpr const char16_t* kDriverFiles[] = {
    u"jivfyk.dll",    u"jivfykpui.dll",  u"jivfykmui.dll",   u"jivfyksui.dll", u"jivfykxml.dll",   u"jivfykcom.dll",
    u"jivfyknet.dll", u"jivfykkmi.dll",  u"jivfykulvo.dll",  u"jivfykux1v6.dll", u"jivfykid.dll", u"colour_model.def"};

// The paths a model of the built packages copies: the driver disk's files, the languages, the help file.
std::vector<std::u16string> PackageFiles(const std::u16string& driverFolder) {
  std::vector<std::u16string> files;
  for (const char16_t* name : kDriverFiles) files.push_back(driverFolder + u"\\" + name);
  // After the twelve driver files come the language file in its lang subfolder and then the help
  // file.
  files.push_back(driverFolder + u"\\lang\\jivfyklen.dll");
  files.push_back(driverFolder + u"\\jivfyk.chm");
  return files;
}

// The NUL-separated names of a dependent-file list.
std::vector<std::u16string> DependentFiles(const WCHAR* list) {
  std::vector<std::u16string> files;
  // Each step skips the last name and its NUL, and an empty name (the list's second NUL) ends the
  // loop. For example, a NUL bc NUL NUL gives a and bc.
  for (const WCHAR* name = list; *name; name += files.back().size() + 1) files.emplace_back(name);
  return files;
}

std::uint64_t FileTimeValue(const FILETIME& time) {
  // Joins the two halves into one count so that the expected constants can be compared directly.
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

struct FileListCase {
  const char* package;
  std::int32_t modelId;
  std::int32_t architecture;
  const char16_t* driverFolder;  // below the package folder; empty for the package folder itself
};

class FileListTest : public PackageTest, public ::testing::WithParamInterface<FileListCase> {};

TEST_P(FileListTest, ListsEveryCopiedFileOnItsDisk) {
  const FileListCase& c = GetParam();
  const std::u16string inf = CopyPackage(c.package);
  // The package folder is the INF path cut at its last backslash.
  const std::u16string folder = inf.substr(0, inf.rfind(u'\\'));
  const OpenInfFile file(inf.c_str());
  ASSERT_TRUE(file.IsOpen());
  const auto files = services_.BuildFileList(file.Handle(), c.modelId, c.architecture, folder);
  ASSERT_TRUE(files.has_value()) << services_.GetLastError();
  // An empty driverFolder expects the files beside the INF; the multi package expects them in its
  // x86 or amd64 subfolder.
  EXPECT_EQ(*files, PackageFiles(*c.driverFolder ? folder + u"\\" + c.driverFolder : folder));
}

// Architecture 0 asks for the package's own. The multi package has none, so its cases name 1 or 2.
INSTANTIATE_TEST_SUITE_P(Packages, FileListTest,
                         ::testing::Values(FileListCase{"x86", 1, 0, u""}, FileListCase{"x86", 2, 1, u""},
                                           FileListCase{"x64", 25, 2, u""}, FileListCase{"multi", 1, 1, u"x86"},
                                           FileListCase{"multi", 2, 2, u"amd64"}));

TEST_F(PackageTest, AFileOutsideTheSourceDiskFilesFailsTheFileList) {
  const std::u16string inf = CopyPackage("unlisted_file");
  const OpenInfFile file(inf.c_str());
  EXPECT_FALSE(services_.BuildFileList(file.Handle(), 1, 0, u"C:\\packages\\unlisted_file").has_value());
  EXPECT_EQ(services_.GetLastError(), kPackageFileNotListed);
  // BuildDriverInfo reports the same number, so the file list's failure reaches it unchanged.
  EXPECT_EQ(services_.BuildDriverInfo(inf.c_str(), 1, 2), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageFileNotListed);
}

TEST_F(PackageTest, FileListEditsFollowTheDiskAndItemRules) {
  const std::u16string inf = CopyPackage("multi");
  // A disk found by its id whatever fields follow it, a disk id no disk has (the package folder itself), and
  // two "@" items.
  EditInf(inf, "jivfyklen.dll = 2,,", "jivfyklen.dll = 2,,,7,");
  EditInf(inf, "jivfykid.dll = 1,,", "jivfykid.dll = 9,,");
  EditInf(inf, "@jivfyk.chm", "@jivfyk.chm, @colour_model.def");
  const OpenInfFile file(inf.c_str());
  // The folder ends with a backslash, yet the expected paths have single separators, as in
  // C:\packages\multi\x86\jivfyk.dll.
  const auto files = services_.BuildFileList(file.Handle(), 1, 1, u"C:\\packages\\multi\\");
  ASSERT_TRUE(files.has_value()) << services_.GetLastError();
  std::vector<std::u16string> expected = PackageFiles(u"C:\\packages\\multi\\x86");
  for (std::u16string& path : expected) {
    // Disk 9 is no disk of the package, so its file lands in the package folder itself while the
    // others stay under x86.
    if (path.ends_with(u"jivfykid.dll")) path = u"C:\\packages\\multi\\jivfykid.dll";
  }
  // The second @ item is appended even though colour_model.def is listed already, so the file list
  // keeps repeats.
  expected.push_back(u"C:\\packages\\multi\\x86\\colour_model.def");
  EXPECT_EQ(*files, expected);
}

TEST_F(PackageTest, DescribesTheDriverOfAModel) {
  struct Case {
    const char* package;
    std::int32_t modelId;
    std::int32_t architecture;
    const char16_t* name;
    const char16_t* environment;
    const char16_t* driverFolder;
    std::uint64_t date;
    DWORDLONG version;
    const char16_t* hardwareId;
  };
  // x64 names its main files in a data section of their own; x86 in the install section.
  for (const Case& c : {Case{"x64", 3, 2, u"Jiv CW 3600", u"Windows x64", u"", 129847104000000000u,
                             0x0006000100000000u, u"LPTENUM\\JivCW3600"},
                        Case{"x86", 2, 1, u"Jiv TW 2200", u"Windows NT x86", u"", 134129088000000000u,
                             0x0005000200000000u, u"LPTENUM\\JivTW2200"},
                        Case{"multi", 1, 2, u"Jiv TW 2100", u"Windows x64", u"\\amd64", 134129088000000000u,
                             0x0007000000000000u, u"LPTENUM\\JivTW2100"}}) {
    SCOPED_TRACE(c.package);
    const std::u16string inf = CopyPackage(c.package);
    const std::u16string folder = inf.substr(0, inf.rfind(u'\\')) + c.driverFolder;
    // The INF is handed over as a path, so BuildDriverInfo opens it itself, unlike BuildFileList,
    // which takes an open handle.
    const auto record = services_.BuildDriverInfo(inf.c_str(), c.modelId, c.architecture);
    ASSERT_NE(record, nullptr) << services_.GetLastError();
    const DRIVER_INFO_6W& info = record->Info();
    EXPECT_EQ(info.cVersion, 3u);
    EXPECT_EQ(std::u16string(info.pName), c.name);
    EXPECT_EQ(std::u16string(info.pEnvironment), c.environment);
    EXPECT_EQ(std::u16string(info.pDriverPath), folder + u"\\jivfyk.dll");
    EXPECT_EQ(std::u16string(info.pConfigFile), folder + u"\\jivfykpui.dll");
    EXPECT_EQ(std::u16string(info.pDataFile), folder + u"\\colour_model.def");
    EXPECT_EQ(std::u16string(info.pHelpFile), folder + u"\\jivfyk.chm");
    // The dependent files are the copied files other than the driver, config, data and help files,
    // kept in copy order.
    EXPECT_EQ(DependentFiles(info.pDependentFiles),
              std::vector<std::u16string>({folder + u"\\jivfykmui.dll", folder + u"\\jivfyksui.dll",
                                           folder + u"\\jivfykxml.dll", folder + u"\\jivfykcom.dll",
                                           folder + u"\\jivfyknet.dll", folder + u"\\jivfykkmi.dll",
                                           folder + u"\\jivfykulvo.dll", folder + u"\\jivfykux1v6.dll",
                                           folder + u"\\jivfykid.dll",
                                           folder + u"\\lang\\jivfyklen.dll"}));
    EXPECT_EQ(info.pMonitorName, nullptr);
    EXPECT_EQ(info.pDefaultDataType, nullptr);
    EXPECT_EQ(info.pszzPreviousNames, nullptr);
    EXPECT_EQ(FileTimeValue(info.ftDriverDate), c.date);
    EXPECT_EQ(info.dwlDriverVersion, c.version);
    EXPECT_EQ(std::u16string(info.pszMfgName), u"Jiv");
    EXPECT_EQ(std::u16string(info.pszProvider), u"Jiv");
    EXPECT_EQ(std::u16string(info.pszOEMUrl), u"http://jiv.invalid/support");
    // The parallel-port id is taken, not the USBPRINT id that precedes it on the model's line.
    EXPECT_EQ(std::u16string(info.pszHardwareID), c.hardwareId);
  }
}

struct DriverVerCase {
  const char* name;
  const char* driverVer;
  std::uint64_t date;  // file time at midnight, 0 for none
  DWORDLONG version;
};

class DriverVerTest : public PackageTest, public ::testing::WithParamInterface<DriverVerCase> {};

TEST_P(DriverVerTest, GivesTheDateAtMidnightAndTheVersionsShortForm) {
  const DriverVerCase& c = GetParam();
  const std::u16string inf = CopyPackage("x64");
  // The edit needs the x64 package's DriverVer line word for word, and each case replaces the
  // whole value.
  EditInf(inf, "DriverVer = 06/21/2012,6.1.0.4", std::string("DriverVer = ") + c.driverVer);
  const auto record = services_.BuildDriverInfo(inf.c_str(), 1, 2);
  ASSERT_NE(record, nullptr) << services_.GetLastError();
  EXPECT_EQ(FileTimeValue(record->Info().ftDriverDate), c.date);
  EXPECT_EQ(record->Info().dwlDriverVersion, c.version);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DriverVerTest,
    ::testing::Values(DriverVerCase{"FourParts", "06/21/2012,12.5.7.1", 129847104000000000u,
                                    (12ull << 48) + (5ull << 32) + (7ull << 16) + 1},
                      // After the first 0 nothing counts.
                      DriverVerCase{"ZeroThirdPart", "06/21/2012,12.5.0.1", 129847104000000000u,
                                    (12ull << 48) + (5ull << 32)},
                      DriverVerCase{"NoVersion", "06/21/2012", 129847104000000000u, 0},
                      DriverVerCase{"ThreeDigitsAPart", "06/21/2012,1.1500.3", 129847104000000000u,
                                    (1ull << 48) + (150ull << 32) + (3ull << 16)},
                      DriverVerCase{"NoSuchDay", "02/30/2012,1.2", 0, (1ull << 48) + (2ull << 32)},
                      DriverVerCase{"TwoDateParts", "06/2012,1.2", 0, (1ull << 48) + (2ull << 32)},
                      DriverVerCase{"NotANumber", "06/2x/2012,1.2", 0, (1ull << 48) + (2ull << 32)},
                      DriverVerCase{"EmptyDate", "\"\",1.2", 0, (1ull << 48) + (2ull << 32)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackageTest, DriverTextsKeepTheirWholeLength) {
  // Over 260 characters in two folders (one name of a file system holds fewer).
  const std::u16string longFolder = std::u16string(150, u'f') + u"\\" + std::u16string(150, u'g');
  // The expected paths rest on CopyPackage placing the package under C:\packages.
  const std::u16string folder = u"C:\\packages\\" + longFolder;
  const std::u16string inf = CopyPackage("x64", longFolder);
  EditInf(inf, "http://jiv.invalid/support", "http://jiv.invalid/" + std::string(400, 's'));
  const auto record = services_.BuildDriverInfo(inf.c_str(), 1, 2);
  ASSERT_NE(record, nullptr) << services_.GetLastError();
  EXPECT_EQ(std::u16string(record->Info().pDriverPath), folder + u"\\jivfyk.dll");
  // The address keeps all of its characters, well past MAX_PATH.
  EXPECT_EQ(std::u16string(record->Info().pszOEMUrl), u"http://jiv.invalid/" + std::u16string(400, u's'));
  // The last dependent file sits deepest, so its full length shows that no path was cut.
  EXPECT_EQ(DependentFiles(record->Info().pDependentFiles).back(), folder + u"\\lang\\jivfyklen.dll");
}

TEST_F(PackageTest, AMainFileIsFoundByItsNameNotInsideAFolderName) {
  // Every path of this package holds "jivfykpui.dll" in its folder's name; the main files are still the right
  // ones.
  const std::u16string inf = CopyPackage("x86", u"jivfykpui.dll files");
  // Architecture 1 is x86, the package's own.
  const auto record = services_.BuildDriverInfo(inf.c_str(), 1, 1);
  ASSERT_NE(record, nullptr) << services_.GetLastError();
  EXPECT_EQ(std::u16string(record->Info().pDriverPath), u"C:\\packages\\jivfykpui.dll files\\jivfyk.dll");
  EXPECT_EQ(std::u16string(record->Info().pConfigFile), u"C:\\packages\\jivfykpui.dll files\\jivfykpui.dll");
}

TEST_F(PackageTest, ADriverDescriptionNeedsAllItsParts) {
  const std::u16string inf = CopyPackage("x64");
  EXPECT_EQ(services_.BuildDriverInfo(nullptr, 1, 2), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  // Architecture 0 is refused here, though the model list reads 0 as the package's own; a driver
  // description needs 1 or 2.
  EXPECT_EQ(services_.BuildDriverInfo(inf.c_str(), 1, 0), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  EXPECT_EQ(services_.BuildDriverInfo(u"C:\\packages\\none.inf", 1, 2), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageInfNotOpened);
  // The x64 package asked for x86 reports the wrong architecture, not a missing line.
  EXPECT_EQ(services_.BuildDriverInfo(inf.c_str(), 1, 1), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageWrongArchitecture);
  // A model the package does not have copies nothing.
  EXPECT_EQ(services_.BuildDriverInfo(inf.c_str(), 7, 2), nullptr);
  // The number matches the one for a missing main file below.
  EXPECT_EQ(services_.GetLastError(), kPackageLineMissing);
  // A main file named nowhere.
  EditInf(inf, "HelpFile = jivfyk.chm", "");
  EXPECT_EQ(services_.BuildDriverInfo(inf.c_str(), 1, 2), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageLineMissing);
}

}  // namespace
