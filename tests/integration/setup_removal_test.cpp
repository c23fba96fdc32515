// The removal the setup registered for itself: its uninstall entry starts the setup copy, which removes every
// printer (also one that has printed), driver and package of the product, its registration and its shortcuts,
// and leaves a batch behind that deletes the copy once the program has ended.

#include "base/journal.h"
#include "setup_session.h"

namespace setup_session {
namespace {

using RemovalTest = SetupSessionTest;

TEST_F(RemovalTest, TheUninstallEntryRemovesTheProduct) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;
  // The printer has printed, as a user's printer has: its printed job waits for nothing.
  const std::vector<std::u16string> printers = Printers();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_TRUE(PrintAPage(printers.front(), "C:\\plot.plt").empty()) << "the printed job left the queue";
  EXPECT_TRUE(WindowsFileExists(u"C:\\plot.plt"));
  // The entry is started as Windows starts it: the quoted program, then its arguments.
  const std::optional<std::u16string> entry = RegistryText(UninstallKey(), u"UninstallString");
  ASSERT_TRUE(entry.has_value());
  const std::size_t close = entry->find(u'"', 1);
  ASSERT_TRUE(entry->starts_with(u'"') && close != std::u16string::npos && close + 2 <= entry->size());
  const std::u16string program = entry->substr(1, close - 1);
  const std::u16string copy = SetupCopyFolder();
  ASSERT_EQ(program, copy + u"\\Dorvan.exe");
  ClearLog();

  ASSERT_EQ(RunProgram(program, entry->substr(close + 2), Script("removal.script")), kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Un-installation session ended successfully - Unregistering Setup"));
  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(Drivers(u"Windows x64").empty());
  EXPECT_TRUE(Drivers(u"Windows NT x86").empty());
  EXPECT_TRUE(PublishedInfs().empty());
  EXPECT_FALSE(RegistryKeyExists(ProductStateKey()));
  EXPECT_FALSE(RegistryKeyExists(u"SOFTWARE\\Jiv")) << "nothing else was in the maker's key";
  EXPECT_FALSE(RegistryKeyExists(UninstallKey()));
  EXPECT_FALSE(WindowsFileExists(ShortcutFolder()));
  const std::u16string batch = copy + u"\\_SelfDestruct.bat";
  EXPECT_TRUE(WindowsFileExists(batch));
  bool started = false;
  for (const winplat::journal::Entry& effect : winplat::journal::entries()) {
    // Windows paths are compared case-blind: the program names its own folder as the file system spells it.
    started |= effect.call == "ShellExecuteW" &&
               winplat::fold_case(effect.details.at("file")) == winplat::fold_case(batch) &&
               effect.details.at("operation") == u"open";
  }
  EXPECT_TRUE(started) << "the batch was started";
}

}  // namespace
}  // namespace setup_session
