// The printer records' operations against the real printer services and the spooler stand-in: printer and
// share names with their refusals, installation with its flags, removal with queued jobs, the default printer,
// the test page and printing defaults that fail, records made from the installed printers and their
// description in the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "printer_services.h"
#include "records/service_access.h"
#include "records_test_support.h"
#include "spooler/winspool.h"
#include "testing/test_printers.h"

namespace velnor_test {
namespace {

// The spooler's fixture driver under the name of a package model, so that the services list its printers.
constexpr const char16_t* kFixtureDriver = kTw2100Name;

// Fixture for printer records against the real printer services, with the spooler's fixture driver
// registered under a package model name before each test.
class PrinterRecordTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    services_ = BindServices()->GetIPrinterServices();
    ASSERT_NE(services_, nullptr);
    // One file built into the output directory serves for all three driver file roles.
    const std::u16string file = winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll");
    ASSERT_TRUE(winplat::testing::add_test_driver({kFixtureDriver, file, file, file}));
  }

  // The shared flag follows whether a share name is given; every printer uses the fixture driver,
  // port FILE: and language 4.
  static CPrinterRecord Printer(const std::u16string& name, const std::u16string& share = u"") {
    CPrinterRecord printer;
    printer.m_strPrinterName = name;
    printer.m_strShareName = share;
    printer.m_bShared = share.empty() ? 0 : 1;
    printer.m_strDriverName = kFixtureDriver;
    printer.m_strPortName = u"FILE:";
    printer.m_nLanguage = 4;
    return printer;
  }
  // Reads the spooler's default printer into a 300-character buffer; when the call fails the text
  // "(none)" is returned.
  static std::u16string DefaultPrinter() {
    WCHAR name[300] = {};
    DWORD size = 300;
    return GetDefaultPrinterW(name, &size) ? name : u"(none)";
  }

  IPrinterServices* services_ = nullptr;
};

TEST_F(PrinterRecordTest, NamesAndShareNamesWithTheirRefusals) {
  // Hall and hallshare become taken names for the rows below; ClearLog drops anything the
  // installation wrote.
  ASSERT_TRUE(Printer(u"Hall", u"hallshare").InstallPrinter()) << services_->GetLastError();
  ClearLog();
  struct Case {
    std::u16string name;
    bool share;
    bool usable;
    std::u16string proposal;
    std::int32_t errorCode;
    Lines log;
  };
  // Taken names give a proposal with _Copy_1 appended and 18 or 19; invalid characters give 16 or
  // 17 and too long names 33 or 34 with the record's own log line; empty names give 35 with the
  // services' error 1; "kept" marks an untouched proposal.
  const Case cases[] = {
      {u"Studio", false, true, u"", 0, {}},
      {u"Hall", false, false, u"Hall_Copy_1", 18, {}},
      {u"Hall!", false, false, u"kept", 16, {u"printer name: invalid characters"}},
      {std::u16string(220, u'p'), false, false, u"kept", 33, {u"printer name: too long"}},
      {u"", false, false, u"kept", 35, {u"CDriverServices::ValidatePrinterName FAILED with error:1"}},
      {u"studioshare", true, true, u"", 0, {}},
      {u"hallshare", true, false, u"hallshare_Copy_1", 19, {}},
      {u"hall/share", true, false, u"kept", 17, {u"share name: invalid characters"}},
      {std::u16string(80, u's'), true, false, u"kept", 34, {u"share name: too long"}},
      {u"", true, false, u"kept", 35, {u"CDriverServices::ValidateShareName FAILED with error:1"}},
  };
  for (const Case& c : cases) {
    // The trace keeps only the first 20 characters, since two rows have names of 220 and 80
    // characters.
    SCOPED_TRACE(winplat::to_utf8(c.name.substr(0, 20)) + (c.share ? " (share)" : ""));
    // Share rows use the free printer name Studio, so only the share name decides the outcome.
    CPrinterRecord printer = c.share ? Printer(u"Studio", c.name) : Printer(c.name);
    // A usable name clears the proposal to empty, a taken one replaces it, and any other refusal
    // leaves "kept".
    std::u16string proposal = u"kept";
    EXPECT_EQ(c.share ? printer.ValidateShareName(proposal) : printer.ValidatePrinterName(proposal), c.usable);
    EXPECT_EQ(printer.m_nOperation, c.share ? CPrinterRecord::kValidateShareName : CPrinterRecord::kValidateName);
    EXPECT_EQ(proposal, c.proposal);
    EXPECT_EQ(printer.m_nErrorCode, c.errorCode);
    EXPECT_EQ(TakeLog(), c.log);
  }
}

TEST_F(PrinterRecordTest, InstalledSharedAndDefaultThenListedAsRecords) {
  CPrinterRecord hall = Printer(u"Hall", u"hallshare");
  // With the default flag set, installing Hall also makes it the spooler's default printer,
  // checked through DefaultPrinter.
  hall.m_bDefault = 1;
  CPrinterRecord studio = Printer(u"Studio");
  ASSERT_TRUE(studio.InstallPrinter()) << services_->GetLastError();
  ASSERT_TRUE(hall.InstallPrinter()) << services_->GetLastError();
  EXPECT_EQ(hall.m_nOperation, CPrinterRecord::kInstall);
  EXPECT_EQ(hall.m_bInstalled, 1);
  EXPECT_EQ(DefaultPrinter(), u"Hall");

  // Records of the printers the services list.
  const Released<IPrinterList> listed(services_->GetInstalledPrinters(PackageInf(kPackagex64).c_str()));
  ASSERT_NE(listed, nullptr) << services_->GetLastError();
  std::vector<std::string> records;
  for (std::int32_t i = 0; i < listed->GetCount(); ++i) {
    const CPrinterRecord record(listed->GetAt(i));
    // One line per record holds every field read from the list, so a single vector comparison
    // checks them all; empty server and host names leave double spaces.
    records.push_back(winplat::to_utf8(record.m_strPrinterName + u" driver " + record.m_strDriverName + u" port " +
                                       record.m_strPortName + u" share " + record.m_strShareName + u" server " +
                                       record.m_strServerName + u" host " + record.m_strHost) +
                      " shared " + std::to_string(record.m_bShared) + " connection " +
                      std::to_string(record.m_bConnection) + " default " + std::to_string(record.m_bDefault));
  }
  // Sorting makes the result independent of the order the services list printers in.
  std::sort(records.begin(), records.end());
  EXPECT_EQ(records,
            (std::vector<std::string>{
                "Hall driver Jiv TW 2100 port FILE: share hallshare server  host  shared 1 connection 0 default 1",
                "Studio driver Jiv TW 2100 port FILE: share  server  host  shared 0 connection 0 default 0"}));

  // A driver the spooler does not know makes the installation fail with the services' error 14,
  // record error 35 and the installed flag left at 0.
  CPrinterRecord unknownDriver = Printer(u"Lobby");
  unknownDriver.m_strDriverName = u"No Such Driver";
  EXPECT_FALSE(unknownDriver.InstallPrinter());
  EXPECT_EQ(unknownDriver.m_nErrorCode, 35);
  EXPECT_EQ(unknownDriver.m_bInstalled, 0);
  EXPECT_EQ(TakeLog(), Lines{u"CDriverServices::InstallPrinter FAILED with error:14"});
}

TEST_F(PrinterRecordTest, QueuedJobsKeepAPrinterUntilTheyAreGone) {
  CPrinterRecord hall = Printer(u"Hall");
  ASSERT_TRUE(hall.InstallPrinter());
  std::u16string name = u"Hall";
  // All access is needed to start a job on the queue and later purge it.
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE queue = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &queue, &all));
  // The job is still being spooled while the removal runs; on the print-to-file port it names its file.
  std::u16string document = u"Plot";
  std::u16string output = u"C:\\plot.plt";
  DOC_INFO_1W doc{document.data(), output.data(), nullptr};
  // The document is started but never ended, so the job stays in the queue while the removal runs.
  ASSERT_NE(StartDocPrinterW(queue, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);

  // The queued job makes removal fail with 21, logging the services' error 19, and the record
  // stays marked installed.
  EXPECT_FALSE(hall.RemovePrinter());
  EXPECT_EQ(hall.m_nOperation, CPrinterRecord::kRemove);
  EXPECT_EQ(hall.m_nErrorCode, 21);
  EXPECT_EQ(hall.m_bInstalled, 1);
  EXPECT_EQ(TakeLog(), Lines{u"CDriverServices::RemovePrinter FAILED with error:19"});

  // Purging the queue and closing the handle remove the job, after which the removal succeeds and
  // clears the installed flag.
  ASSERT_TRUE(SetPrinterW(queue, 0, nullptr, PRINTER_CONTROL_PURGE));
  ClosePrinter(queue);
  EXPECT_TRUE(hall.RemovePrinter());
  EXPECT_EQ(hall.m_nErrorCode, 0);
  EXPECT_EQ(hall.m_bInstalled, 0);

  // A third removal finds no printer and gives 35 with the services' error 9.
  EXPECT_FALSE(hall.RemovePrinter());
  EXPECT_EQ(hall.m_nErrorCode, 35);
  EXPECT_EQ(TakeLog(), Lines{u"CDriverServices::RemovePrinter FAILED with error:9"});
}

TEST_F(PrinterRecordTest, OperationsWithoutAnswerLeaveTheirOutcomeInTheErrorCode) {
  CPrinterRecord hall = Printer(u"Hall");
  CPrinterRecord studio = Printer(u"Studio");
  ASSERT_TRUE(hall.InstallPrinter());
  ASSERT_TRUE(studio.InstallPrinter());
  // SetPrinterAsDefault returns nothing here; its outcome is read from the error code and the
  // spooler's default printer.
  studio.SetPrinterAsDefault();
  EXPECT_EQ(studio.m_nOperation, CPrinterRecord::kSetAsDefault);
  EXPECT_EQ(studio.m_nErrorCode, 0);
  EXPECT_EQ(DefaultPrinter(), u"Studio");
  EXPECT_EQ(TakeLog(), Lines{});

  // A printer that is gone, and a name that no test page program may be started with.
  CPrinterRecord gone = Printer(u"Gone");
  gone.SetPrinterAsDefault();
  EXPECT_EQ(gone.m_nErrorCode, 35);
  // The error code is reset so the next check shows that OpenPrintingDefaults sets 35 by itself.
  gone.m_nErrorCode = 0;
  gone.OpenPrintingDefaults(nullptr);
  EXPECT_EQ(gone.m_nOperation, CPrinterRecord::kTestPageAndDefaults);
  EXPECT_EQ(gone.m_nErrorCode, 35);
  // The name holds a quote and /x; the printer installs, but the test page is refused with the
  // services' error 21.
  CPrinterRecord quoted = Printer(u"Hall\" /x \"");
  ASSERT_TRUE(quoted.InstallPrinter());
  quoted.PrintTestPage();
  EXPECT_EQ(quoted.m_nOperation, CPrinterRecord::kTestPageAndDefaults);
  EXPECT_EQ(quoted.m_nErrorCode, 35);
  // The three failures are logged in the order the calls were made.
  EXPECT_EQ(TakeLog(), (Lines{u"CDriverServices::SetPrinterAsDefault FAILED with error:9",
                              u"CDriverServices::OpenPrintingDefaults FAILED with error:7",
                              u"CDriverServices::PrintTestPage FAILED with error:21"}));
}

TEST_F(PrinterRecordTest, TheDescriptionIsWrittenAtLevelOneOnly) {
  CPrinterRecord local = Printer(u"Hall", u"hallshare");
  // A connection record has a name of the form \\server\Hall, the connection flag set and the
  // server name given.
  CPrinterRecord connection = Printer(u"\\\\server\\Hall");
  connection.m_bConnection = 1;
  connection.m_strServerName = u"\\\\server";
  local.LogDetails();
  connection.LogDetails();
  // The local printer writes its driver, share and port lines, with nothing after server: on the
  // share line; the connection writes a pnp line with its server and driver, then its port.
  EXPECT_EQ(TakeLog(),
            (Lines{u"\t * Hall is associated to driver:Jiv TW 2100",
                   u"\t * Printer instance is shared with share name printer installed from server:",
                   u"\t * Printer instance is associated to print port: FILE:",
                   u"\t * Printer instance is pnp printer installed from server:\\\\server with driver:Jiv TW 2100",
                   u"\t * Printer instance is associated to print port: FILE:"}));
  // At level 0 the description writes nothing, so its lines are written at level 1 only.
  SetLogLevel(0);
  CPrinterRecord::Binding().m_pLogger = LoggerBinding();
  local.LogDetails();
  EXPECT_EQ(TakeLog(), Lines{});
}

}  // namespace
}  // namespace velnor_test
