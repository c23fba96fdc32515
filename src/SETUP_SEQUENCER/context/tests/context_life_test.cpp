// The setup context's life: where it finds its two libraries, what it logs at each level, the update between
// two printers and after a removal, and the release of services and logger at the end.

#include <filesystem>

#include "base/modules.h"
#include "context/library_paths.h"
#include "context_test_support.h"
#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/package.h"
#include "records/port_record.h"
#include "records/printer_record.h"

namespace context_test {
namespace {

// The logger path joins folder and file name with a backslash whatever the folder ends with, so a
// trailing backslash doubles; the services path does not double it, and an empty folder gives the
// bare file names.
TEST(LibraryPathsTest, TheLibrariesLieInTheResourceFolder) {
  struct Case {
    std::u16string folder;
    std::u16string logger;
    std::u16string services;
  };
  const Case cases[] = {
      {u"C:\\setup", u"C:\\setup\\Logger.dll", u"C:\\setup\\Pellam.DLL"},
      {u"C:\\setup\\", u"C:\\setup\\\\Logger.dll", u"C:\\setup\\Pellam.DLL"},
      {u"", u"Logger.dll", u"Pellam.DLL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetupLoggerPath(c.folder), c.logger);
    EXPECT_EQ(SetupServicesPath(c.folder), c.services);
  }
}

// Each case hides the libraries it lacks by renaming them to .keep before the context is built,
// then renames them back, so the next case and the next tests find both libraries.
TEST_F(ContextTest, ConstructionWithAndWithoutTheLoggerAndTheServices) {
  struct Case {
    const char* what;
    bool logger;
    bool services;
    std::int32_t errorCode;
    std::vector<std::u16string> lines;
  };
  // Without the services the error code is 13 and both critical lines follow; without the logger
  // no line is written at all, yet the context still has its log binding.
  const Case cases[] = {
      {"both", true, true, 0, {u"ADV-Initializing Setup context"}},
      {"no services",
       true,
       false,
       13,
       {u"ADV-Initializing Setup context", u"Critical: Setup Services component is missing from the setup distribution",
        u"The package is corrupted"}},
      {"no logger", false, true, 0, {}},
      {"neither", false, false, 13, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both libraries are moved aside first and only the wanted ones moved back, so every case
    // starts from the same files whatever the previous case left.
    std::filesystem::rename(SetupFile("Logger.dll"), SetupFile("Logger.keep"));
    std::filesystem::rename(SetupFile("Pellam.dll"), SetupFile("Pellam.keep"));
    if (c.logger) std::filesystem::rename(SetupFile("Logger.keep"), SetupFile("Logger.dll"));
    if (c.services) std::filesystem::rename(SetupFile("Pellam.keep"), SetupFile("Pellam.dll"));
    ClearLog();
    {
      // The context lives in this block, so its destructor releases the services and the logger
      // before the restore loop below runs.
      const auto context = MakeContext(u"C:\\packages\\x86\\oemsetup.inf");
      EXPECT_EQ(context->m_nErrorCode, c.errorCode);
      EXPECT_EQ(SetupServicesRoot() != nullptr, c.services);
      ASSERT_NE(context->m_pLogBinding, nullptr) << "a session without logger still has its binding";
      EXPECT_EQ(context->m_pLogBinding->m_pfnLogObject != nullptr, c.logger);
      EXPECT_EQ(context->m_pLogBinding->m_nProductIndex, 0);
      EXPECT_EQ(LogLines(), c.lines);
      ASSERT_NE(context->m_pCurrentPackagex86, nullptr);
      EXPECT_EQ(context->m_pCurrentPackagex86->m_strSourceInfPath, u"C:\\packages\\x86\\oemsetup.inf");
      EXPECT_EQ(context->m_pCurrentPackagex64, nullptr) << "an empty x64 path makes no package";
      EXPECT_EQ(context->m_bSessionIncomplete, 1);
      // These two start at 1 through their member initializers, unlike the other fields, which
      // start at 0.
      EXPECT_EQ(context->m_ePortChoice, 1);
    }
    // Restores whichever library the case left renamed; a library that is already back under its
    // .dll name has no .keep file and is skipped.
    for (const char* library : {"Logger", "Pellam"}) {
      const std::string kept = std::string(library) + ".keep";
      if (std::filesystem::exists(SetupFile(kept.c_str()))) {
        std::filesystem::rename(SetupFile(kept.c_str()), SetupFile((std::string(library) + ".dll").c_str()));
      }
    }
  }
}

// Both libraries load from a folder given with a trailing backslash: the services root is bound,
// no error is set, and the logger writes its first line.
TEST_F(ContextTest, AResourceFolderEndingInABackslashFindsBothLibraries) {
  const auto context = MakeContext(u"", u"", u"C:\\Setup\\");
  EXPECT_NE(SetupServicesRoot(), nullptr);
  EXPECT_EQ(context->m_nErrorCode, 0);
  EXPECT_TRUE(Logged(u"ADV-Initializing Setup context")) << "the doubled backslash reaches the logger";
}

// Products 1 to 3 choose index product minus one; 4 lies outside that range, so the index keeps
// its default 0 while m_eProduct still holds 4.
TEST_F(ContextTest, TheProductChoosesTheLog) {
  for (std::int32_t product : {1, 2, 3, 4}) {
    CSetupContext context(velnor_test::kSetupFolder, u"", u"", product);
    EXPECT_EQ(context.m_eProduct, product);
    EXPECT_EQ(context.m_pLogBinding->m_nProductIndex, product <= 3 ? product - 1 : 0);
  }
}

// A test port is added first so that AcquirePrintPorts has a Local port whose description line it
// can log.
TEST_F(ContextTest, EachLevelWritesItsLines) {
  ASSERT_TRUE(winplat::testing::add_test_port(u"PLOT1:"));
  struct Case {
    int level;
    bool advanced;  // threshold-1 lines
    bool details;   // the descriptions of ports, drivers and printers
  };
  // Level 0 writes only the always lines, level 1 also the advanced lines and the descriptions,
  // level 2 the advanced lines without the descriptions.
  for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
    SCOPED_TRACE(c.level);
    SetLogLevel(c.level);
    ClearLog();
    {
      // The context is destroyed at the end of the block, so its release line is the last line
      // logged.
      const auto context = MakeContext();
      EXPECT_EQ(context->m_pLogBinding->m_nLogLevel, c.level);
      ASSERT_TRUE(context->AcquireSystemInfo());
      ASSERT_TRUE(context->AcquirePrintPorts());
    }
    const std::vector<std::u16string> lines = LogLines();
    const auto has = [&](const std::u16string& line) {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_EQ(has(u"ADV-Initializing Setup context"), c.advanced);
    // The OS lines appear at every level because AcquireSystemInfo writes them as always lines.
    EXPECT_TRUE(has(u" * OS Architecture is: x64"));
    EXPECT_TRUE(has(u" * OS version is: Windows 7"));
    EXPECT_EQ(
        std::any_of(lines.begin(), lines.end(),
                    [](const std::u16string& line) { return line.starts_with(u"AcquirePrintPorts::Retrieved "); }),
        c.advanced);
    EXPECT_EQ(has(u"\t * PLOT1: is of Local type"), c.details);
    EXPECT_TRUE(has(u"Releasing Setup context"));
    EXPECT_EQ(lines.back(), u"Releasing Setup context");
  }
}

// After the block both libraries must be unloaded and every binding cleared: the services root,
// the record classes' bindings, and the operation binding, which makes GetSpoolerStatus fail with
// 0.
TEST_F(ContextTest, DestructionReleasesServicesAndLogger) {
  {
    // The session goes through system info, package analysis and port listing, so the release is
    // checked after real use of both libraries.
    const auto context = MakeContext(PackageInf(velnor_test::kPackageMulti));
    ASSERT_TRUE(context->AcquireSystemInfo());
    context->m_eSetupMode = kInstallation;
    ASSERT_TRUE(context->AnalyseInputPackage());
    ASSERT_TRUE(context->AcquirePrintPorts());
    EXPECT_NE(GetModuleHandleW(u"Pellam.DLL"), nullptr);
    EXPECT_NE(GetModuleHandleW(u"Logger.dll"), nullptr);
  }
  EXPECT_EQ(SetupServicesRoot(), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"Pellam.DLL"), nullptr) << "the services library is unloaded";
  EXPECT_EQ(GetModuleHandleW(u"Logger.dll"), nullptr) << "the log writer is unloaded";
  EXPECT_EQ(CPackage::Binding().m_pServices, nullptr);
  EXPECT_EQ(CPortRecord::Binding().m_pLogger, nullptr);
  EXPECT_EQ(GetSpoolerStatus(), 0) << "the print-system operations are unbound again";
  EXPECT_EQ(LogLines().back(), u"Releasing Setup context");
}

// Update runs twice: the first lists what was installed and deletes the records to install, the
// second finds nothing new, so each list keeps a single entry.
TEST_F(ContextTest, UpdateBetweenTwoPrintersListsWhatWasInstalled) {
  const auto context = MakeContext(u"C:\\packages\\x86\\oemsetup.inf", u"C:\\packages\\x64\\oemsetup.inf");
  context->m_eSetupMode = kInstallation;
  context->m_pCurrentPackagex86->m_bPublished = 1;  // the x64 one was not published
  auto* port = new CPortRecord;
  port->m_strPortName = u"JIV_PLOTTER-A";
  port->m_bCreated = 1;
  // The chosen port is also the recommended one, so Update must null m_pRecommendedPort when it
  // deletes the port; otherwise that member would point at a deleted record.
  context->m_pRecommendedPort = port;
  context->m_pChosenPort = port;
  context->m_pPrinterToInstall = new CPrinterRecord;
  context->m_pPrinterToInstall->m_strPrinterName = u"Plotter";
  context->m_pPrinterToInstall->m_bInstalled = 1;
  context->m_pDriverToInstallx64 = new CDriverRecord;
  context->m_pDriverToInstallx64->m_bInstalled = 1;
  context->m_pDriverToInstallx86 = new CDriverRecord;  // its installation failed
  // An owned connection is deleted by Update and the member nulled.
  context->m_pPrinterConnection = new CConnectedPrinter;
  context->m_pPrinterConnection->m_bOwned = 1;
  // These installation-mode fields hold non-default values so that Update's reset to 1, 1, 1, 0,
  // 0, 0 and 0 is visible.
  context->m_ePreventRebootStrategy = 4;
  context->m_eUpgradeScenariox86 = 2;
  context->m_eUpgradeScenariox64 = 0;
  context->m_eAddressSource = 2;
  context->m_ePortChoice = 3;
  context->m_nCurrentAction = 7;
  context->m_nProgress = 100;

  for (int update = 0; update < 2; ++update) {
    SCOPED_TRACE(update);
    context->Update();
    ASSERT_NE(context->m_pInstalledPackages, nullptr);
    ASSERT_EQ(context->m_pInstalledPackages->GetCount(), 1) << "listed once";
    EXPECT_EQ(context->m_pInstalledPackages->MoveFirst()->m_strSourceInfPath, u"C:\\packages\\x86\\oemsetup.inf");
    EXPECT_EQ(context->m_pCurrentPackagex86->m_bListed, 1);
    EXPECT_EQ(context->m_pCurrentPackagex64->m_bListed, 0);
    ASSERT_NE(context->m_pPrintPorts, nullptr);
    ASSERT_EQ(context->m_pPrintPorts->GetCount(), 1);
    EXPECT_EQ(context->m_pPrintPorts->MoveFirst()->m_strPortName, u"JIV_PLOTTER-A");
    EXPECT_EQ(context->m_pPrintPorts->MoveFirst()->m_bListed, 1);
    ASSERT_NE(context->m_pInstalledPrinters, nullptr);
    ASSERT_EQ(context->m_pInstalledPrinters->GetCount(), 1);
    EXPECT_EQ(context->m_pInstalledPrinters->MoveFirst()->m_strPrinterName, u"Plotter");
    ASSERT_NE(context->m_pDriversx64, nullptr);
    EXPECT_EQ(context->m_pDriversx64->GetCount(), 1);
    // The x86 list may stay null, because ListRecord creates a list only when it appends to it.
    EXPECT_TRUE(context->m_pDriversx86 == nullptr || context->m_pDriversx86->IsEmpty());
    EXPECT_EQ(context->m_pChosenPort, nullptr);
    EXPECT_EQ(context->m_pRecommendedPort, nullptr) << "the recommended port was the one listed";
    EXPECT_EQ(context->m_pPrinterToInstall, nullptr);
    EXPECT_EQ(context->m_pDriverToInstallx86, nullptr);
    EXPECT_EQ(context->m_pDriverToInstallx64, nullptr);
    EXPECT_EQ(context->m_pPrinterConnection, nullptr);
    EXPECT_EQ(context->m_ePreventRebootStrategy, 1);
    EXPECT_EQ(context->m_eUpgradeScenariox86, 1);
    EXPECT_EQ(context->m_eUpgradeScenariox64, 1);
    EXPECT_EQ(context->m_eAddressSource, 0);
    EXPECT_EQ(context->m_ePortChoice, 0);
    EXPECT_EQ(context->m_nCurrentAction, 0);
    EXPECT_EQ(context->m_nProgress, 0);
  }
  EXPECT_TRUE(Logged(u"Updating Setup context"));
}

// In removal mode Update keeps the lists but drops each record whose operation was kRemove with
// error code 0; the installation resets are skipped, so the progress stays at 60.
TEST_F(ContextTest, UpdateAfterARemovalDropsWhatWasRemoved) {
  const auto context = MakeContext();
  context->m_eSetupMode = kRemoval;
  context->m_pInstalledPrinters = new CPrinterRecordList;
  context->m_pDriversx86 = new CDriverRecordList;
  context->m_pDriversx64 = new CDriverRecordList;
  struct Outcome {
    const char16_t* name;
    std::int32_t operation;
    std::int32_t error;
    bool kept;
  };
  // Only the first outcome is dropped: a removal that failed with error 21 stays, as do the
  // untouched and the default-making records.
  const Outcome outcomes[] = {
      {u"removed", CPrinterRecord::kRemove, 0, false},
      {u"jobs waiting", CPrinterRecord::kRemove, 21, true},
      {u"untouched", 0, 0, true},
      {u"made default", CPrinterRecord::kSetAsDefault, 0, true},
  };
  for (const Outcome& o : outcomes) {
    CPrinterRecord printer;
    printer.m_strPrinterName = o.name;
    printer.m_nOperation = o.operation;
    printer.m_nErrorCode = o.error;
    context->m_pInstalledPrinters->Append(printer);
    CDriverRecord driver;
    // A driver record takes kInstall in place of the printer's kSetAsDefault; either way it is not
    // a removal and is kept.
    driver.m_nOperation = o.operation == CPrinterRecord::kSetAsDefault ? CDriverRecord::kInstall : o.operation;
    driver.m_nErrorCode = o.error;
    context->m_pDriversx86->Append(driver);
    context->m_pDriversx64->Append(driver);
  }
  context->m_nProgress = 60;
  context->Update();
  std::vector<std::u16string> expected;
  for (const Outcome& o : outcomes) {
    if (o.kept) expected.push_back(o.name);
  }
  std::vector<std::u16string> kept;
  // The names are compared in order, so the kept records must keep the order in which they were
  // appended.
  for (const CPrinterRecord& printer : *context->m_pInstalledPrinters) kept.push_back(printer.m_strPrinterName);
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(context->m_pDriversx86->GetCount(), static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(context->m_pDriversx64->GetCount(), static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(context->m_nProgress, 60) << "a removal keeps its progress";
}

}  // namespace
}  // namespace context_test
