// Unattended sessions of the setup program: a silent installation publishes the driver packages and sets up
// nothing else; a silent removal takes the product's printers, drivers and packages (also those of a silent
// installation, named as the distribution holds them) and leaves the registration of the setup alone.

#include "setup_session.h"

namespace setup_session {
namespace {

using SilentSessionTest = SetupSessionTest;

TEST_F(SilentSessionTest, ASilentInstallationPublishesThePackagesAndNothingElse) {
  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-u"), ""), kCommandLineAccepted);

  EXPECT_EQ(PublishedInfs().size(), 2u) << "the x86 and the x64 package";
  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(Drivers(u"Windows x64").empty());
  EXPECT_TRUE(Drivers(u"Windows NT x86").empty());
  EXPECT_FALSE(RegistryKeyExists(UninstallKey())) << "a silent session never registers the setup";
  EXPECT_FALSE(RegistryKeyExists(ProductStateKey()));
  EXPECT_FALSE(WindowsFileExists(SetupCopyFolder()));
  EXPECT_TRUE(Logged(u"Silent mode activated"));
  EXPECT_TRUE(Logged(u"Input command line is :-u"));
  EXPECT_TRUE(Logged(u"Installation session ended successfully"));
  EXPECT_FALSE(Logged(u"Installation session ended on error"));
}

TEST_F(SilentSessionTest, ASilentRemovalTakesTheProductAwayAndKeepsTheUninstallEntry) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  // As the removal from the uninstall entry does, the session names the packages the installation published.
  const std::optional<std::u16string> x86 = RegistryText(ProductStateKey(), u"Px86");
  const std::optional<std::u16string> x64 = RegistryText(ProductStateKey(), u"Px64");
  ASSERT_TRUE(x86 && x64);
  ClearLog();

  const std::u16string arguments = u"/cmd \"-r\" /res \"C:\\Setup\" /x86 \"" + *x86 + u"\" /x64 \"" + *x64 + u"\"";
  ASSERT_EQ(RunProgram(kSetupProgram, arguments, ""), kCommandLineAccepted);

  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(Drivers(u"Windows x64").empty());
  EXPECT_TRUE(Drivers(u"Windows NT x86").empty());
  EXPECT_TRUE(PublishedInfs().empty()) << "nothing of the product is left, so its packages go too\n" << LogText();
  EXPECT_TRUE(RegistryKeyExists(UninstallKey())) << "a silent session never unregisters the setup";
  EXPECT_TRUE(WindowsFileExists(SetupCopyFolder() + u"\\Dorvan.exe"));
  EXPECT_TRUE(Logged(u"Un-installation session ended successfully"));
}

// The natural command line of a removal names the packages as the distribution holds them.
TEST_F(SilentSessionTest, ASilentRemovalUndoesASilentInstallation) {
  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-u"), ""), kCommandLineAccepted);
  ASSERT_EQ(PublishedInfs().size(), 2u);
  ClearLog();

  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-r"), ""), kCommandLineAccepted);

  EXPECT_TRUE(PublishedInfs().empty()) << LogText();
  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(Drivers(u"Windows x64").empty());
  EXPECT_TRUE(Drivers(u"Windows NT x86").empty());
  EXPECT_FALSE(RegistryKeyExists(ProductStateKey()));
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
  EXPECT_TRUE(Logged(u"Un-installation session ended successfully"));
  EXPECT_FALSE(Logged(u"Un-installation session ended on error"));
}

}  // namespace
}  // namespace setup_session
