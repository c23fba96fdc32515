// Printer device contexts: creation on a printer of the spooler, the document flow through spooler and
// driver, the document events of the printer interface DLL in GDI's order, and the failures.

#include "gdi/dc/tests/dc_test_support.h"

namespace dc_test {
namespace {

DEVMODEW devmode_with_form(const std::u16string& form) {
  DEVMODEW devmode{};
  devmode.dmSpecVersion = DM_SPECVERSION;
  devmode.dmSize = sizeof(DEVMODEW);
  devmode.dmFields = DM_FORMNAME;
  std::copy(form.begin(), form.end(), devmode.dmFormName);
  return devmode;
}

// One two-page document traced end to end. The event numbers are the DOCUMENTEVENT codes: 1/2
// create, 5/13 start document before and after, 6/7 each page, 8/12 end document before and after,
// 10 delete. The driver log shows the driver, PDEV and surface coming up at CreateDC, and going
// down in reverse order at DeleteDC.
TEST_F(DcTest, ADocumentRaisesTheEventsAndDriverCallsInGdiOrder) {
  // The printer keeps its printed job, for the test to read it.
  std::u16string name = kPrinter;
  // keep_printed_jobs changes the printer's settings, so this handle is opened with administer
  // access rather than with the default rights.
  PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &administer));
  ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer)) << GetLastError();
  ClosePrinter(printer);
  HDC dc = create_dc();
  ASSERT_NE(dc, nullptr);
  DOCINFOW info{sizeof(DOCINFOW), u"Drawing 1", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &info);
  ASSERT_GT(job, 0) << GetLastError();
  EXPECT_EQ(StartPage(dc), 1);
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_EQ(StartPage(dc), 1);
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), 1);
  EXPECT_TRUE(DeleteDC(dc));
  forget(dc);
  // Job ids come from the spooler and are not fixed, so the expected logs splice in the id
  // StartDocW returned.
  const std::string id = std::to_string(job);
  // Creation events run before a DC exists, so they log hdc=0. The start-document post event
  // carries the new job id as its four-byte input.
  EXPECT_EQ(events_log(),
            "event 1 printer=1 hdc=0 cbIn=32 device=DC Fixture Printer form=none ic=0 out=8\n"
            "event 2 printer=1 hdc=1 cbIn=8 devmode=none\n"
            "event 5 printer=1 hdc=1 cbIn=8 doc=Drawing 1\n"
            "event 13 printer=1 hdc=1 cbIn=4 job=" + id + "\n"
            "event 6 printer=1 hdc=1 cbIn=0\n"
            "event 7 printer=1 hdc=1 cbIn=0\n"
            "event 6 printer=1 hdc=1 cbIn=0\n"
            "event 7 printer=1 hdc=1 cbIn=0\n"
            "event 8 printer=1 hdc=1 cbIn=0\n"
            "event 12 printer=1 hdc=1 cbIn=0\n"
            "event 10 printer=1 hdc=1 cbIn=0\n");
  // fl=0 is a normal end of document; the abort tests below expect fl=1 instead.
  EXPECT_EQ(gdi_log(),
            "DrvQueryDriverInfo\n"
            "DrvEnableDriver version=30100 size=16\n"
            "DrvEnablePDEV form=none device=DC Fixture Printer printer=1 cPat=6 cjCaps=320 cjDevInfo=312\n"
            "DrvCompletePDEV same_hdev=1\n"
            "DrvEnableSurface\n"
            "DrvStartDoc Drawing 1 job=" + id + " abort=0 own=1\n"
            "DrvStartPage\n"
            "DrvSendPage abort=0\n"
            "DrvStartPage\n"
            "DrvSendPage abort=0\n"
            "DrvEndDoc fl=0\n"
            "DrvDisableSurface\n"
            "DrvDisablePDEV\n"
            "DrvDisableDriver\n");
  // The spooler holds the finished job with its name and pages.
  DWORD count = 0;
  // printer_jobs returns the spooler's raw JOB_INFO_1W buffer and writes the record count through
  // the pointer.
  const std::vector<BYTE> buffer = printer_jobs(kPrinter, &count);
  ASSERT_EQ(count, 1u);
  // The buffer starts with the first record, which is only valid because the count was asserted to
  // be 1.
  const auto& record = *reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  EXPECT_EQ(record.JobId, static_cast<DWORD>(job));
  EXPECT_EQ(std::u16string(record.pDocument), u"Drawing 1");
  EXPECT_EQ(record.TotalPages, 2u);
  // Of the two bits, only PRINTED may be set: the job has left the spooling state and finished.
  EXPECT_EQ(record.Status & (JOB_STATUS_SPOOLING | JOB_STATUS_PRINTED), JOB_STATUS_PRINTED);
  // The spool file is still there because the printer was told to keep printed jobs.
  EXPECT_TRUE(fs::exists(winplat::spooler::spool_file_path(static_cast<DWORD>(job))));
}

TEST_F(DcTest, TheDriverNameMayBeNullOrWinspool) {
  // A null driver name and WINSPOOL in either case all create a printer DC.
  for (LPCWSTR driver : {static_cast<LPCWSTR>(nullptr), u"WINSPOOL", u"winspool"}) {
    HDC dc = CreateDCW(driver, kPrinter, nullptr, nullptr);
    EXPECT_NE(dc, nullptr) << GetLastError();
    EXPECT_TRUE(DeleteDC(dc));
  }
  // Cleared first, so a stale code from the loop cannot satisfy the check.
  SetLastError(0);
  // Any other driver name on a printer device is refused as unsupported.
  EXPECT_EQ(CreateDCW(u"DISPLAY", kPrinter, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  // A printer DC needs a device name; without one the call is a parameter error.
  EXPECT_EQ(CreateDCW(u"WINSPOOL", nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(DcTest, TheDeviceGetsTheCallersDevmodeOrThePrintersDefault) {
  const DEVMODEW roll = devmode_with_form(u"Roll 36");
  std::u16string printer_name = u"Printer With Default", driver_name = kDriver, port = u"FILE:";
  PRINTER_INFO_2W info{};
  info.pPrinterName = printer_name.data();
  info.pPortName = port.data();
  info.pDriverName = driver_name.data();
  // pDevMode is non-const in PRINTER_INFO_2W, so the const cast is needed. The devmode becomes the
  // printer's default form, Roll 36.
  info.pDevMode = const_cast<DEVMODEW*>(&roll);
  HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer, nullptr) << GetLastError();
  ClosePrinter(printer);

  HDC by_default = CreateDCW(nullptr, u"Printer With Default", nullptr, nullptr);
  ASSERT_NE(by_default, nullptr) << GetLastError();
  const DEVMODEW a4 = devmode_with_form(u"A4");
  HDC by_caller = CreateDCW(nullptr, u"Printer With Default", nullptr, &a4);
  ASSERT_NE(by_caller, nullptr) << GetLastError();
  // The PDEV lines come in creation order: the printer's default Roll 36 when the caller passes
  // none, then the caller's A4.
  EXPECT_EQ(gdi_lines("DrvEnablePDEV form="),
            (std::vector<std::string>{"DrvEnablePDEV form=Roll 36 device=Printer With Default printer=1 cPat=6 cjCaps=320 cjDevInfo=312",
                                      "DrvEnablePDEV form=A4 device=Printer With Default printer=1 cPat=6 cjCaps=320 cjDevInfo=312"}));
  DeleteDC(by_default);
  DeleteDC(by_caller);
}

TEST_F(DcTest, TheInterfaceDllMayAnswerItsOwnDevmodeAtCreateDc) {
  // Arms the fixture's interface DLL to answer the create-DC pre event with its own devmode; the
  // logs show its form as Form7.
  events_set("replace_form", 7);
  const DEVMODEW a4 = devmode_with_form(u"A4");
  HDC dc = create_dc(&a4);
  ASSERT_NE(dc, nullptr);
  // The first 28 characters are compared, enough to show the driver was enabled with Form7 rather
  // than the caller's A4.
  EXPECT_EQ(gdi_lines("DrvEnablePDEV").at(0).substr(0, 28), "DrvEnablePDEV form=Form7 dev");
  // The pre event still sees the caller's A4. The post event then reports the replacement that
  // reached the driver.
  EXPECT_NE(events_log().find("event 1 printer=1 hdc=0 cbIn=32 device=DC Fixture Printer form=A4 ic=0 out=8\n"
                              "event 2 printer=1 hdc=1 cbIn=8 devmode=Form7\n"),
            std::string::npos)
      << events_log();
}

TEST_F(DcTest, AFailedPreEventFailsTheCallBeforeTheDriverSeesIt) {
  // Each failed pre event is checked against the driver entry point it guards; none of them may be
  // reached.
  events_set("fail", DOCUMENTEVENT_CREATEDCPRE);
  EXPECT_EQ(CreateDCW(nullptr, kPrinter, nullptr, nullptr), nullptr);
  EXPECT_TRUE(gdi_lines("DrvEnablePDEV").empty());

  events_set("fail", DOCUMENTEVENT_STARTDOCPRE);
  HDC dc = create_dc();
  DOCINFOW info{sizeof(DOCINFOW), u"Refused", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
  EXPECT_TRUE(gdi_lines("DrvStartDoc").empty());
  // Seeded with a nonzero value, so a call that writes no count cannot pass as zero jobs.
  DWORD count = 99;
  printer_jobs(kPrinter, &count);
  EXPECT_EQ(count, 0u);

  events_set("fail", DOCUMENTEVENT_STARTPAGE);
  // The refused StartDoc left no document open, so starting one again succeeds; only the page
  // start is refused now.
  ASSERT_GT(StartDocW(dc, &info), 0);
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  EXPECT_TRUE(gdi_lines("DrvStartPage").empty());
}

TEST_F(DcTest, AFailedStartDocPostEventAbortsTheNewJob) {
  events_set("fail", DOCUMENTEVENT_STARTDOCPOST);
  HDC dc = create_dc();
  clear_logs();
  events_set("fail", DOCUMENTEVENT_STARTDOCPOST);
  DOCINFOW info{sizeof(DOCINFOW), u"Cancelled", nullptr, nullptr, 0};
  // The job already existed when its post event failed (event 13 with job=1). It is then aborted:
  // event 9, DrvEndDoc fl=1, no job left, and ERROR_PRINT_CANCELLED.
  EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_NE(events_log().find("event 13 printer=1 hdc=1 cbIn=4 job=1\nevent 9 printer=1 hdc=1 cbIn=0\n"),
            std::string::npos)
      << events_log();
  EXPECT_EQ(gdi_lines("DrvEndDoc"), std::vector<std::string>{"DrvEndDoc fl=1"});
  DWORD count = 99;
  printer_jobs(kPrinter, &count);
  EXPECT_EQ(count, 0u);
  // The aborted document is gone, so page calls are out of order.
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document any more
}

// Windows asks for the file's name when a document starts on the print-to-file port without one: the
// event before the document, which may still name a file, is the only one, and the driver never sees it.
TEST_F(DcTest, ADocumentOnThePrintToFilePortWithoutAFileNeverReachesTheDriver) {
  // The printer's port is FILE:, and the DOCINFO below names no output file.
  HANDLE printer = winplat::testing::add_test_printer(u"File Printer", kDriver, u"FILE:");
  ASSERT_NE(printer, nullptr) << GetLastError();
  ClosePrinter(printer);
  HDC dc = CreateDCW(u"WINSPOOL", u"File Printer", nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << GetLastError();
  clear_logs();
  DOCINFOW info{sizeof(DOCINFOW), u"Unnamed file", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
  EXPECT_EQ(events_log(), "event 5 printer=1 hdc=1 cbIn=8 doc=Unnamed file\n");
  EXPECT_EQ(gdi_log(), "");
  DWORD count = 99;
  printer_jobs(u"File Printer", &count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document
  EXPECT_TRUE(DeleteDC(dc));
}

// EndDoc answers the spooler's error, also after an end-of-document event that leaves the last error as its
// own calls left it.
TEST_F(DcTest, AJobThatCannotReachItsOutputFileFailsEndDocWithTheSpoolersError) {
  // clear_error acts in the end-of-document post event (12), after the spooler has failed the job.
  HDC dc = create_dc();
  events_set("clear_error", DOCUMENTEVENT_ENDDOCPOST);
  // The output directory does not exist under the machine root, unlike the next test's directory.
  // The document still starts and takes a page; only EndDoc fails.
  DOCINFOW info{sizeof(DOCINFOW), u"Lost", u"C:\\missing\\drawing.plt", nullptr, 0};
  ASSERT_GT(StartDocW(dc, &info), 0) << GetLastError();
  ASSERT_EQ(StartPage(dc), 1);
  ASSERT_EQ(EndPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_NE(events_log().find("event 12 "), std::string::npos) << events_log();
  DWORD count = 99;
  printer_jobs(kPrinter, &count);
  EXPECT_EQ(count, 0u);
}

TEST_F(DcTest, AbortDocEndsTheDriversDocumentAndDropsTheJob) {
  // The logs are compared whole below, so page_dc hands over a DC with a document and an open page
  // and empty logs.
  HDC dc = page_dc();
  EXPECT_EQ(AbortDoc(dc), 1);
  EXPECT_EQ(events_log(), "event 9 printer=1 hdc=1 cbIn=0\n");
  EXPECT_EQ(gdi_log(), "DrvEndDoc fl=1\n");
  DWORD count = 99;
  printer_jobs(kPrinter, &count);
  EXPECT_EQ(count, 0u);
  // A second abort finds no document and is refused like any out-of-order call.
  EXPECT_EQ(AbortDoc(dc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(DcTest, DeletingADcInADocumentAbortsIt) {
  HDC dc = page_dc();
  // Deleting with a document open aborts it first (event 9, DrvEndDoc fl=1) and only then raises
  // the delete event (10).
  EXPECT_TRUE(DeleteDC(dc));
  forget(dc);
  EXPECT_EQ(events_log(), "event 9 printer=1 hdc=1 cbIn=0\nevent 10 printer=1 hdc=1 cbIn=0\n");
  EXPECT_EQ(gdi_lines("DrvEndDoc"), std::vector<std::string>{"DrvEndDoc fl=1"});
}

TEST_F(DcTest, TheDocumentsOutputFileReceivesTheJob) {
  // C:\plots maps to root()/c/plots, which must exist before the job can write drawing.plt there.
  fs::create_directories(root() / "c" / "plots");
  HDC dc = create_dc();
  DOCINFOW info{sizeof(DOCINFOW), u"To file", u"C:\\plots\\drawing.plt", nullptr, 0};
  const int job = StartDocW(dc, &info);
  ASSERT_GT(job, 0) << GetLastError();
  ASSERT_EQ(StartPage(dc), 1);
  ASSERT_EQ(EndPage(dc), 1);
  ASSERT_EQ(EndDoc(dc), 1);
  EXPECT_TRUE(fs::exists(root() / "c" / "plots" / "drawing.plt"));
}

TEST_F(DcTest, DocumentCallsOutOfOrderFail) {
  HDC dc = create_dc();
  DOCINFOW info{sizeof(DOCINFOW), u"Order", nullptr, nullptr, 0};
  struct Case {
    const char* name;
    int (*call)(HDC);
  };
  // Before any document, each page and document call fails with ERROR_INVALID_PARAMETER.
  for (const Case& c : {Case{"StartPage", StartPage}, Case{"EndPage", EndPage}, Case{"EndDoc", EndDoc},
                        Case{"AbortDoc", AbortDoc}}) {
    SetLastError(0);
    EXPECT_EQ(c.call(dc), SP_ERROR) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
  }
  // A null DOCINFO, a second StartDoc while a document is open, and EndPage without an open page
  // all fail.
  EXPECT_EQ(StartDocW(dc, nullptr), SP_ERROR);
  ASSERT_GT(StartDocW(dc, &info), 0);
  EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  // EndDoc ends a page left open.
  ASSERT_EQ(StartPage(dc), 1);
  // EndDoc sends the open page itself, so exactly one DrvSendPage is logged.
  EXPECT_EQ(EndDoc(dc), 1);
  EXPECT_EQ(gdi_lines("DrvSendPage").size(), 1u);
}

TEST_F(DcTest, AnUnknownPrinterOrADriverWithoutDrvEnableDriverFailsClearly) {
  SetLastError(0);
  EXPECT_EQ(CreateDCW(nullptr, u"No Such Printer", nullptr, nullptr), nullptr);
  // An unknown printer fails the creation with ERROR_INVALID_PRINTER_NAME.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));

  // The driver DLL lacks DrvEnableDriver, so creation fails with ERROR_PROC_NOT_FOUND.
  install_driver(u"Broken Driver", "fixturenoenable.dll");
  ASSERT_TRUE(add_printer(u"Broken Printer", u"Broken Driver"));
  clear_logs();
  SetLastError(0);
  EXPECT_EQ(CreateDCW(nullptr, u"Broken Printer", nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // The interface DLL learns that the device context did not come about.
  EXPECT_NE(events_log().find("event 2 printer=1 hdc=0 cbIn=8 devmode=none\n"), std::string::npos) << events_log();
}

TEST_F(DcTest, CallsOnADeletedDcFailWithAnInvalidHandle) {
  HDC dc = create_dc();
  ASSERT_TRUE(DeleteDC(dc));
  forget(dc);
  DOCINFOW info{sizeof(DOCINFOW), u"Gone", nullptr, nullptr, 0};
  SetLastError(0);
  // Each API answers a dead handle with its own failure value: SP_ERROR, FALSE, null, 0 or -1.
  EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(LineTo(dc, 10, 10));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
  EXPECT_EQ(ExtEscape(dc, QUERYESCSUPPORT, 0, nullptr, 0, nullptr), -1);
  // A second delete of the same handle fails too.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(DcTest, ResetDcGivesTheDeviceANewDevmodeBetweenPages) {
  HDC dc = page_dc();
  const DEVMODEW a3 = devmode_with_form(u"A3");
  // While a page is open, ResetDC returns null and changes nothing.
  EXPECT_EQ(ResetDCW(dc, &a3), nullptr);  // not while a page is open
  ASSERT_EQ(EndPage(dc), 1);
  clear_logs();
  // Between pages, ResetDC returns the same handle and raises the reset events 3 and 4 around the
  // device change.
  EXPECT_EQ(ResetDCW(dc, &a3), dc);
  EXPECT_EQ(events_log(), "event 3 printer=1 hdc=1 cbIn=8 form=A3\nevent 4 printer=1 hdc=1 cbIn=8 devmode=none\n");
  const std::vector<std::string> calls = gdi_lines("Drv");
  // Only the first and third driver calls are checked: a new PDEV with A3, then DrvResetPDEV
  // handing over to it.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].substr(0, 26), "DrvEnablePDEV form=A3 devi");
  EXPECT_EQ(calls[2], "DrvResetPDEV new=DC Fixture Printer");
  // The document survives the reset and can go on with a new page.
  EXPECT_EQ(StartPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), 1);
}

TEST_F(DcTest, AnInformationContextAnswersButDoesNotPrint) {
  HDC ic = CreateICW(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(ic, nullptr);
  // The create-DC pre event reports ic=1 for an information context.
  EXPECT_NE(events_log().find("ic=1"), std::string::npos);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 1000);
  DOCINFOW info{sizeof(DOCINFOW), u"Not here", nullptr, nullptr, 0};
  // An information context answers queries such as device caps, but refuses documents and drawing.
  EXPECT_EQ(StartDocW(ic, &info), SP_ERROR);
  EXPECT_FALSE(Rectangle(ic, 0, 0, 10, 10));
  EXPECT_TRUE(DeleteDC(ic));
}

TEST_F(DcTest, DeviceCapsComeFromTheDriversGdiInfo) {
  HDC dc = create_dc();
  // TECHNOLOGY 2 is DT_RASPRINTER. The index 12345 is unknown and yields 0.
  const std::pair<int, int> cases[] = {{TECHNOLOGY, 2},     {HORZRES, 1000},   {VERTRES, 800},
                                       {LOGPIXELSX, 600},   {LOGPIXELSY, 600}, {DRIVERVERSION, 0x4000},
                                       {PHYSICALOFFSETX, 0}, {12345, 0}};
  for (const auto& [index, expected] : cases) EXPECT_EQ(GetDeviceCaps(dc, index), expected) << index;
}

TEST_F(DcTest, RasterCapsAddWhatTheEngineDoesForEveryPrinter) {
  HDC dc = create_dc();
  const int caps = GetDeviceCaps(dc, RASTERCAPS);
  // Engine bits are set in RASTERCAPS whatever the driver reports.
  for (const int engine_bit : {RC_BITBLT, RC_BITMAP64, RC_DI_BITMAP, RC_DIBTODEV, RC_STRETCHBLT, RC_STRETCHDIB})
    EXPECT_EQ(caps & engine_bit, engine_bit) << engine_bit;
}

TEST_F(DcTest, EscapesGoThroughTheEventToTheDriver) {
  HDC dc = create_dc();
  clear_logs();
  const DWORD asked = PASSTHROUGH;
  // QUERYESCSUPPORT (8) asks about PASSTHROUGH; 1 means supported.
  EXPECT_EQ(ExtEscape(dc, QUERYESCSUPPORT, sizeof(asked), reinterpret_cast<LPCSTR>(&asked), 0, nullptr), 1);
  DWORD answer = 0;
  // The fixture driver answers escape 6002 with 42 and writes 0x600D into the four-byte output.
  EXPECT_EQ(ExtEscape(dc, 6002, 0, nullptr, sizeof(answer), reinterpret_cast<LPSTR>(&answer)), 42);
  EXPECT_EQ(answer, 0x600Du);
  // Five bytes: a two-byte count of 3, then the three data bytes.
  const char data[] = "\x03\x00IN;";
  EXPECT_EQ(Escape(dc, PASSTHROUGH, 5, data, nullptr), 42);
  // Every escape raises event 11 before DrvEscape; buffer=1 marks the one call given an output
  // buffer. Escape's PASSTHROUGH arrives as 19.
  EXPECT_EQ(events_log(),
            "event 11 printer=1 hdc=1 cbIn=16 escape=8 in=4 out=0 buffer=0\n"
            "event 11 printer=1 hdc=1 cbIn=16 escape=6002 in=0 out=4 buffer=1\n"
            "event 11 printer=1 hdc=1 cbIn=16 escape=19 in=5 out=0 buffer=0\n");
  EXPECT_EQ(gdi_log(), "DrvEscape 8 in=4 out=0\nDrvEscape 6002 in=0 out=4\nDrvEscape 19 in=5 out=0\n");
  // With the escape event failing, ExtEscape returns -1 and the driver is not asked.
  events_set("fail", DOCUMENTEVENT_ESCAPE);
  EXPECT_EQ(ExtEscape(dc, 6002, 0, nullptr, 0, nullptr), -1);
  EXPECT_EQ(ExtEscape(dc, 6002, -1, nullptr, 0, nullptr), -1);
}

}  // namespace
}  // namespace dc_test
