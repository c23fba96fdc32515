// A second installation over the first: packages of the same driver files stamped newer upgrade the driver
// and keep the printers; packages stamped older are refused.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "setup_session.h"

namespace setup_session {
namespace {

namespace fs = std::filesystem;

// Whether the published INF file a value of the product's state key names is of that driver version.
bool NamesPackageOfVersion(const std::optional<std::u16string>& inf, std::u16string_view version) {
  if (!inf) return false;
  const auto host = winplat::map_path(*inf);
  if (!host) return false;
  std::ifstream in(*host, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find(winplat::to_utf8(std::u16string(version))) != std::string::npos;
}

class UpgradeTest : public SetupSessionTest {
 protected:
  // The version of the distribution's driver packages, as built.
  static std::u16string BuiltVersion() { return FileVersion(u"C:\\Setup\\x64\\jivfykid.dll"); }
  // The driver's version in the x64 and the x86 driver folder.
  static std::vector<std::u16string> InstalledVersions() {
    return {FileVersion(std::u16string(kX64DriverFolder) + u"\\jivfykid.dll"),
            FileVersion(std::u16string(kX86DriverFolder) + u"\\jivfykid.dll")};
  }
};

TEST_F(UpgradeTest, NewerPackagesUpgradeTheDriverAndKeepThePrinters) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::vector<std::u16string> printers = Printers();
  const std::u16string built = BuiltVersion();
  ASSERT_EQ(InstalledVersions(), (std::vector<std::u16string>{built, built}));
  UsePackages(fs::path(SETUP_SESSION_PACKAGES) / "newer");
  ClearLog();

  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-i"), Script("upgrade.script")), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Installation session ended successfully - Registering Setup"));
  EXPECT_EQ(InstalledVersions(), (std::vector<std::u16string>{kNewerVersion, kNewerVersion}));
  EXPECT_EQ(Printers(), printers) << "the spooler runs again and the printers stay";
  EXPECT_EQ(PublishedInfs().size(), 2u) << "the older published INF files are gone";
  EXPECT_TRUE(NamesPackageOfVersion(RegistryText(ProductStateKey(), u"Px86"), kNewerVersion));
  EXPECT_TRUE(NamesPackageOfVersion(RegistryText(ProductStateKey(), u"Px64"), kNewerVersion));
}

TEST_F(UpgradeTest, OlderPackagesAreRefused) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  const std::vector<std::u16string> published = PublishedInfs();
  const std::u16string built = BuiltVersion();
  UsePackages(fs::path(SETUP_SESSION_PACKAGES) / "older");
  ClearLog();

  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-i"), Script("refused_package.script")),
            kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Installation session ended on error"));
  const std::vector<std::u16string> lines = LogLines();
  const auto downgrade = std::find(lines.begin(), lines.end(), u"Diagnosis step 6 \u2013 Downgrade detection");
  ASSERT_NE(downgrade, lines.end());
  ASSERT_NE(std::next(downgrade), lines.end());
  EXPECT_EQ(*std::next(downgrade), u"Diagnosis Step: FAILED") << "the downgrade check refused the packages";
  EXPECT_EQ(InstalledVersions(), (std::vector<std::u16string>{built, built}));
  EXPECT_EQ(PublishedInfs(), published);
  EXPECT_TRUE(NamesPackageOfVersion(RegistryText(ProductStateKey(), u"Px64"), built));
}

}  // namespace
}  // namespace setup_session
