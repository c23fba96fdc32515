// The express installation through the wizard of the setup program, run as its own process: the printer the
// discovery finds is set up on the port the setup recommends, the setup registers itself, and a page printed
// afterwards reaches the new printer's port; the finish page's test page starts the system's printing UI.

#include <algorithm>

#include "base/trace.h"
#include "setup_session.h"
#include "spooler/spooler.h"

namespace setup_session {
namespace {

namespace fs = std::filesystem;

using ExpressInstallationTest = SetupSessionTest;

bool Holds(const std::vector<std::u16string>& names, const std::u16string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A value of the product's state key naming one of the published INF files (file names are case-blind).
void ExpectPublishedInf(const std::optional<std::u16string>& path, const std::vector<std::u16string>& published) {
  ASSERT_TRUE(path.has_value());
  const std::size_t name = path->rfind(u'\\');
  ASSERT_NE(name, std::u16string::npos);
  const std::u16string file = winplat::fold_case(path->substr(name + 1));
  EXPECT_TRUE(std::any_of(published.begin(), published.end(),
                          [&](const std::u16string& inf) { return winplat::fold_case(inf) == file; }))
      << winplat::to_utf8(*path);
}

TEST_F(ExpressInstallationTest, TheDiscoveredPrinterIsSetUpAndTheSetupRegistered) {
  InstallWithTheWizard();
  if (HasFatalFailure()) return;

  const std::vector<std::u16string> published = PublishedInfs();
  EXPECT_EQ(published.size(), 2u) << "the x86 and the x64 package";
  for (const char16_t* environment : {u"Windows x64", u"Windows NT x86"}) {
    EXPECT_TRUE(Holds(Drivers(environment), kPrinterModel)) << winplat::to_utf8(environment);
  }
  for (const char16_t* folder : {kX64DriverFolder, kX86DriverFolder}) {
    for (const char16_t* file : {u"\\jivfyk.dll", u"\\jivfykpui.dll", u"\\jivfykmui.dll", u"\\jivfykid.dll"}) {
      EXPECT_TRUE(WindowsFileExists(std::u16string(folder) + file)) << winplat::to_utf8(std::u16string(folder) + file);
    }
  }

  const std::u16string printer = Printers().front();
  const std::optional<PrinterState> state = Printer(printer);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->driver, kPrinterModel);
  EXPECT_TRUE(Holds(Ports(), state->port)) << "the recommended port was created";
  EXPECT_NE(state->port, u"FILE:");
  EXPECT_EQ(state->comment, u"") << "the tags are cleared right after the printer was added";
  EXPECT_EQ(state->location, u"");
  EXPECT_TRUE(PrinterHasData(printer, u"Language")) << "the driver stored the language";
  EXPECT_EQ(PrinterDataText(printer, u"DF5A4"), winplat::from_utf8(kPrinterHost))
      << "the driver stored the host the setup named, which its first query reached";
  const std::vector<std::string> asked = ControllerOperations();
  EXPECT_EQ(asked.empty() ? std::string() : asked.front(), "login")
      << "the query logged in at the printer's controller";

  EXPECT_EQ(RegistryNumber(ProductStateKey(), u"LG"), 18u) << "the session's language, English (US)";
  ExpectPublishedInf(RegistryText(ProductStateKey(), u"Px86"), published);
  ExpectPublishedInf(RegistryText(ProductStateKey(), u"Px64"), published);
  EXPECT_NE(RegistryText(ProductStateKey(), u"Px86"), RegistryText(ProductStateKey(), u"Px64"));

  const std::u16string copy = SetupCopyFolder();
  EXPECT_EQ(RegistryText(UninstallKey(), u"UninstallString"), u"\"" + copy + u"\\Dorvan.exe\" /cmd \"-Gr\"");
  EXPECT_EQ(RegistryText(UninstallKey(), u"DisplayName"), u"Jiv FYK");
  for (const char16_t* file : {u"\\Dorvan.exe", u"\\Velnor.dll", u"\\Pellam.dll", u"\\x86\\oemsetup.inf",
                               u"\\x64\\oemsetup.inf"}) {
    EXPECT_TRUE(WindowsFileExists(copy + file)) << winplat::to_utf8(copy + file);
  }
  EXPECT_TRUE(WindowsFileExists(ShortcutFolder() + u"\\Un-install.lnk"));
  EXPECT_EQ(WindowsFileExists(ShortcutFolder() + u"\\user manual.pdf.lnk"), WindowsFileExists(copy + u"\\FYK.pdf"))
      << "a shortcut to the user manual only where the setup copy holds it";

  EXPECT_EQ(PrintAPage(printer), 0u) << "the printed job left the queue";
  std::error_code ec;
  EXPECT_GT(fs::file_size(winplat::spooler::port_file_path(state->port), ec), 0u)
      << "the page reached the new printer's port";
}

TEST_F(ExpressInstallationTest, APrinterOfTheModelListIsSetUpWhenNoneIsOnTheNetwork) {
  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-i"), Script("express_model_list.script")),
            kCommandLineAccepted);

  EXPECT_TRUE(Logged(u"Installation session ended successfully - Registering Setup"));
  const std::vector<std::u16string> printers = Printers();
  ASSERT_EQ(printers.size(), 1u);
  const std::optional<PrinterState> state = Printer(printers.front());
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(Holds(Ports(), state->port)) << "the recommended port exists";
  EXPECT_EQ(state->port, u"FILE:") << "no printer answered";
  EXPECT_EQ(PublishedInfs().size(), 2u);
  // The print-to-file port writes only to a file the document names: without one nothing is printed and no
  // job is left to hold up the printer's removal; with one the page goes there.
  EXPECT_EQ(PrintAPage(printers.front(), "", 1), 0u);
  EXPECT_EQ(PrintAPage(printers.front(), "C:\\page.plt"), 0u) << "the printed job left the queue";
  EXPECT_TRUE(WindowsFileExists(u"C:\\page.plt"));
}

// The finish page's test page on the printer of the model list, in a machine root that the setup program
// prepared first: its RUNDLL32.EXE is the one beside the setup's platform layer, which prints the page with the
// printing program beside it. The printer's port is the print-to-file port and the test page names no file,
// so nothing is printed, and the user is told so in a message box.
TEST_F(ExpressInstallationTest, TheTestPageOfThePrintToFilePortTellsTheUserWhyNothingWasPrinted) {
  // The test's own platform linked RUNDLL32.EXE when it made the root; the setup program links it afresh.
  const fs::path rundll32 = root() / "c/windows/system32/rundll32.exe";
  fs::remove(rundll32);
  SetLogLevel(1);
  winplat::trace::enable(true);
  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-i"), Script("express_test_page.script")),
            kCommandLineAccepted);
  ASSERT_TRUE(Logged(u"Installation session ended successfully - Registering Setup")) << LogText();
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(fs::read_symlink(rundll32, ec), SetupFile("winplat-rundll32"), ec))
      << "the setup's platform linked RUNDLL32.EXE to its own program";
  const std::vector<std::u16string> printers = Printers();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(Printer(printers.front())->port, u"FILE:");

  EXPECT_FALSE(Logged(u"CDriverServices::PrintTestPage FAILED with error:21")) << "the test page was started\n"
                                                                               << LogText();
  WaitForPrograms(u"rundll32.exe");
  // The script leaves the message box unanswered, so that the scripted run shows it, with its text, in the
  // root's trace.
  std::u16string traced;
  for (const std::u16string& line : winplat::trace::read_all()) traced += line + u"\n";
  const std::u16string message = u"scripted run: message box with no scripted answer: \"Print Test Page\": "
                                 u"The test page could not be printed on \"" + printers.front() + u"\".\n\n"
                                 u"Its port is FILE:, which prints only to a file that the document names, and a "
                                 u"test page names none.\n";
  EXPECT_NE(traced.find(message), std::u16string::npos) << winplat::to_utf8(traced);
}

}  // namespace
}  // namespace setup_session
