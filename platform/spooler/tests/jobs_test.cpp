// Jobs: spooling a document, its spool file, and reading and controlling jobs.

#include <set>

#include "spooler/spooler.h"
#include "spooler/tests/spooler_test_support.h"
#include "testing/test_printers.h"

namespace spooler_test {
namespace {

// The jobs' printer is on a device port: its finished jobs stay listed, printed, with their data in their
// spool files.
constexpr char16_t kJobsPort[] = u"LPT1:";

class JobsTest : public SpoolerTest {
 protected:
  void SetUp() override {
    install_driver();
    printer_ = add_printer(kPrinter, kDriver, nullptr, kJobsPort);
    ASSERT_NE(printer_, nullptr);
  }
  void TearDown() override { ClosePrinter(printer_); }

  DWORD start_document(HANDLE printer, const std::u16string& name) {
    std::u16string document = name;
    DOC_INFO_1W info{document.data(), nullptr, nullptr};
    return StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  }

  // Writes the bytes; answers the count WritePrinter reported, or -1 when it failed.
  static long long write(HANDLE printer, const std::string& bytes) {
    std::string data = bytes;
    DWORD written = 12345;
    if (!WritePrinter(printer, data.data(), static_cast<DWORD>(data.size()), &written)) return -1;
    return written;
  }

  Buffer get_job(DWORD job, DWORD level) {
    return fetch(
        [&](LPBYTE data, DWORD size, LPDWORD needed) { return GetJobW(printer_, job, level, data, size, needed); });
  }

  HANDLE printer_ = nullptr;
};

TEST_F(JobsTest, DocumentSpoolsItsBytesIntoTheJobsSpoolFile) {
  const DWORD job = start_document(printer_, u"Drawing 1");
  ASSERT_NE(job, 0u) << GetLastError();
  const fs::path spool_file = winplat::spooler::spool_file_path(job);
  EXPECT_TRUE(fs::exists(spool_file));
  EXPECT_EQ(spool_file.parent_path(), root() / "c/windows/system32/spool/printers");
  EXPECT_EQ(fs::file_size(spool_file), 0u);

  ASSERT_TRUE(StartPagePrinter(printer_));
  EXPECT_EQ(write(printer_, "IN;"), 3);
  EXPECT_EQ(write(printer_, std::string("\x1b%-12345X\0PG;", 13)), 13);
  EXPECT_EQ(write(printer_, ""), 0);
  ASSERT_TRUE(EndPagePrinter(printer_));

  // While it spools, the job says so.
  Buffer buffer = get_job(job, 2);
  const auto* spooling = reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_TRUE(spooling->Status & JOB_STATUS_SPOOLING);
  EXPECT_EQ(spooling->Size, 16u);

  ASSERT_TRUE(EndDocPrinter(printer_));
  EXPECT_EQ(read_file(spool_file), std::string("IN;\x1b%-12345X\0PG;", 16));

  buffer = get_job(job, 2);
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_EQ(info.JobId, job);
  EXPECT_EQ(text(info.pPrinterName), kPrinter);
  EXPECT_EQ(text(info.pDocument), u"Drawing 1");
  EXPECT_EQ(text(info.pDatatype), u"RAW");
  EXPECT_EQ(text(info.pParameters), u"");
  EXPECT_EQ(text(info.pDriverName), kDriver);
  EXPECT_EQ(info.Status & (JOB_STATUS_SPOOLING | JOB_STATUS_ERROR), 0u);
  EXPECT_EQ(info.TotalPages, 1u);
  EXPECT_EQ(info.Size, 16u);
  EXPECT_EQ(info.Position, 1u);
  EXPECT_GE(info.Submitted.wYear, 2020);
  // The job carries the printer's DEVMODE, the driver's default.
  ASSERT_NE(info.pDevMode, nullptr);
  EXPECT_EQ(info.pDevMode->dmPaperSize, 9);
  EXPECT_EQ(std::u16string(info.pDevMode->dmDeviceName), kPrinter);
}

TEST_F(JobsTest, CallsOutsideADocumentAreRefused) {
  DWORD written = 0;
  char byte = 'x';
  EXPECT_FALSE(WritePrinter(printer_, &byte, 1, &written));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  EXPECT_FALSE(EndDocPrinter(printer_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  EXPECT_FALSE(StartPagePrinter(printer_));
  EXPECT_FALSE(AbortPrinter(printer_));
  std::u16string emf = u"NT EMF 1.008";
  DOC_INFO_1W info{emf.data(), nullptr, emf.data()};
  EXPECT_EQ(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATATYPE));
}

TEST_F(JobsTest, WritesFailAfterTheSeamsLimitAndTheJobIsMarkedFailed) {
  winplat::spooler::testing::fail_writes_after(kPrinter, 10);
  const DWORD job = start_document(printer_, u"Too long");
  ASSERT_NE(job, 0u);
  EXPECT_EQ(write(printer_, "123456"), 6);
  EXPECT_EQ(write(printer_, "abcdefgh"), 4);  // crosses the limit: up to it, a short count
  EXPECT_EQ(write(printer_, "more"), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
  EXPECT_TRUE(EndDocPrinter(printer_));
  EXPECT_EQ(read_file(winplat::spooler::spool_file_path(job)), "123456abcd");
  const Buffer buffer = get_job(job, 1);
  const auto& info = *reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  EXPECT_TRUE(info.Status & JOB_STATUS_ERROR);

  // A job that reaches the limit exactly fails on its next write.
  const DWORD second = start_document(printer_, u"Exact");
  EXPECT_EQ(write(printer_, "0123456789"), 10);
  EXPECT_EQ(write(printer_, "x"), -1);
  EndDocPrinter(printer_);
  winplat::spooler::testing::fail_writes_after(kPrinter, std::nullopt);
  const DWORD third = start_document(printer_, u"Free");
  EXPECT_EQ(write(printer_, std::string(100, 'z')), 100);
  EndDocPrinter(printer_);
  EXPECT_NE(second, third);
}

TEST_F(JobsTest, SetJobStoresParametersDocumentAndDevModeAndDeletes) {
  const DWORD job = start_document(printer_, u"Before");
  ASSERT_NE(job, 0u);
  EXPECT_EQ(write(printer_, "data"), 4);
  ASSERT_TRUE(EndDocPrinter(printer_));

  Buffer buffer = get_job(job, 2);
  auto info = *reinterpret_cast<JOB_INFO_2W*>(buffer.data());
  std::u16string parameters = u"TICKET=1;COPIES=2";
  std::u16string document = u"After";
  DEVMODEW devmode = public_devmode(8, 2);
  info.pParameters = parameters.data();
  info.pDocument = document.data();
  info.pDevMode = &devmode;
  ASSERT_TRUE(SetJobW(printer_, job, 2, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();

  buffer = get_job(job, 2);
  const auto& changed = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_EQ(text(changed.pParameters), parameters);
  EXPECT_EQ(text(changed.pDocument), u"After");
  ASSERT_NE(changed.pDevMode, nullptr);
  EXPECT_EQ(changed.pDevMode->dmPaperSize, 8);
  EXPECT_EQ(changed.pDevMode->dmCopies, 2);
  EXPECT_EQ(changed.pDevMode->dmSize + changed.pDevMode->dmDriverExtra, sizeof(DEVMODEW));

  ASSERT_TRUE(SetJobW(printer_, job, 0, nullptr, JOB_CONTROL_PAUSE));
  buffer = get_job(job, 1);
  EXPECT_TRUE(reinterpret_cast<const JOB_INFO_1W*>(buffer.data())->Status & JOB_STATUS_PAUSED);
  ASSERT_TRUE(SetJobW(printer_, job, 0, nullptr, JOB_CONTROL_RESUME));
  buffer = get_job(job, 1);
  EXPECT_FALSE(reinterpret_cast<const JOB_INFO_1W*>(buffer.data())->Status & JOB_STATUS_PAUSED);

  ASSERT_TRUE(SetJobW(printer_, job, 0, nullptr, JOB_CONTROL_DELETE));
  EXPECT_FALSE(fs::exists(winplat::spooler::spool_file_path(job)));
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(printer_, job, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SetJobW(printer_, job, 0, nullptr, JOB_CONTROL_DELETE));
}

TEST_F(JobsTest, JobSizeRulesForBothLevels) {
  const DWORD job = start_document(printer_, u"Sizes");
  EndDocPrinter(printer_);
  for (const DWORD level : {1u, 2u}) {
    DWORD needed = 0;
    EXPECT_FALSE(GetJobW(printer_, job, level, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    Buffer buffer(needed);
    DWORD again = 0;
    EXPECT_FALSE(GetJobW(printer_, job, level, buffer.data(), needed - 1, &again));
    EXPECT_EQ(again, needed);
    EXPECT_TRUE(GetJobW(printer_, job, level, buffer.data(), needed, &again));
  }
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(printer_, job, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

TEST_F(JobsTest, JobsTakeTheDevModeGivenAtOpening) {
  DEVMODEW devmode = public_devmode(66, 4);  // A2
  std::u16string name = kPrinter;
  PRINTER_DEFAULTSW defaults{nullptr, &devmode, PRINTER_ACCESS_USE};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &defaults));
  const DWORD job = start_document(printer, u"Own settings");
  EndDocPrinter(printer);
  ClosePrinter(printer);
  const Buffer buffer = get_job(job, 2);
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  ASSERT_NE(info.pDevMode, nullptr);
  EXPECT_EQ(info.pDevMode->dmPaperSize, 66);
  EXPECT_EQ(info.pDevMode->dmCopies, 4);
}

TEST_F(JobsTest, EnumerationListsJobsInOrderWithinTheRangeAsked) {
  std::vector<DWORD> jobs;
  for (const char16_t* name : {u"one", u"two", u"three"}) {
    jobs.push_back(start_document(printer_, name));
    EndDocPrinter(printer_);
  }
  DWORD returned = 0;
  Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return EnumJobsW(printer_, 1, 5, 1, data, size, needed, &returned);
  });
  ASSERT_EQ(returned, 2u);
  const auto* infos = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  EXPECT_EQ(infos[0].JobId, jobs[1]);
  EXPECT_EQ(text(infos[0].pDocument), u"two");
  EXPECT_EQ(infos[0].Position, 2u);
  EXPECT_EQ(text(infos[1].pDocument), u"three");
  buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return EnumJobsW(printer_, 0, 10, 2, data, size, needed, &returned);
  });
  EXPECT_EQ(returned, 3u);
}

TEST_F(JobsTest, AbortingRemovesTheJobAndDeletingItMidwayCancelsTheWriter) {
  DWORD job = start_document(printer_, u"Aborted");
  EXPECT_EQ(write(printer_, "abc"), 3);
  ASSERT_TRUE(AbortPrinter(printer_));
  EXPECT_FALSE(fs::exists(winplat::spooler::spool_file_path(job)));
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(printer_, job, 1, nullptr, 0, &needed));

  job = start_document(printer_, u"Cancelled");
  HANDLE other = open_printer();
  ASSERT_TRUE(SetJobW(other, job, 0, nullptr, JOB_CONTROL_CANCEL));
  ClosePrinter(other);
  EXPECT_EQ(write(printer_, "abc"), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_TRUE(EndDocPrinter(printer_));
}

TEST_F(JobsTest, ClosingThePrinterEndsItsDocumentAndDeletingThePrinterItsJobs) {
  HANDLE printer = open_printer();
  const DWORD job = start_document(printer, u"Closed");
  EXPECT_EQ(write(printer, "xyz"), 3);
  ASSERT_TRUE(ClosePrinter(printer));
  const Buffer buffer = get_job(job, 2);
  EXPECT_EQ(reinterpret_cast<const JOB_INFO_2W*>(buffer.data())->Status & JOB_STATUS_SPOOLING, 0u);
  const Buffer printer_info = get_printer(printer_, 2);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(printer_info.data())->cJobs, 1u);
  ASSERT_TRUE(DeletePrinter(printer_));
  EXPECT_FALSE(fs::exists(winplat::spooler::spool_file_path(job)));
}

TEST_F(JobsTest, ProcessesSpoolingAtOnceGetJobsOfTheirOwn) {
  constexpr int kDocuments = 5;
  const std::string printer = winplat::to_utf8(kPrinter);
  const pid_t first = start_peer("spooler_peer_spool_jobs", {printer, std::to_string(kDocuments), "first"});
  const pid_t second = start_peer("spooler_peer_spool_jobs", {printer, std::to_string(kDocuments), "second"});
  ASSERT_EQ(finish_peer(first), 0);
  ASSERT_EQ(finish_peer(second), 0);
  DWORD returned = 0;
  const Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return EnumJobsW(printer_, 0, 100, 1, data, size, needed, &returned);
  });
  ASSERT_EQ(returned, 2u * kDocuments);
  std::set<DWORD> ids;
  for (DWORD i = 0; i < returned; ++i) {
    const auto& job = reinterpret_cast<const JOB_INFO_1W*>(buffer.data())[i];
    ids.insert(job.JobId);
    EXPECT_EQ(read_file(winplat::spooler::spool_file_path(job.JobId)), winplat::to_utf8(job.pDocument));
  }
  EXPECT_EQ(ids.size(), 2u * kDocuments);
}

TEST_F(JobsTest, OutputFileReceivesTheSpooledData) {
  ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer_)) << GetLastError();
  std::u16string document = u"To file";
  std::u16string output = u"C:\\windows\\temp\\plot.prn";
  DOC_INFO_1W info{document.data(), output.data(), nullptr};
  const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(job, 0u);
  EXPECT_EQ(write(printer_, "PLOT"), 4);
  ASSERT_TRUE(EndDocPrinter(printer_));
  EXPECT_EQ(read_file(root() / "c/windows/temp/plot.prn"), "PLOT");
  const Buffer buffer = get_job(job, 1);
  EXPECT_TRUE(reinterpret_cast<const JOB_INFO_1W*>(buffer.data())->Status & JOB_STATUS_PRINTED);
}

// As on Windows, a job printed to its output file leaves the queue unless the printer keeps printed
// documents; a job printed on its port stays whatever the printer keeps, with its data in its spool file.
TEST_F(JobsTest, PrintedJobsLeaveTheQueueUnlessThePrinterKeepsThem) {
  struct Case {
    const char* what;
    bool keeps;
    bool to_file;
    bool queued;
  };
  const Case cases[] = {
      {"printed to its file, not kept", false, true, false},
      {"printed to its file, kept", true, true, true},
      {"printed on its port, not kept", false, false, true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string name = u"Printer " + winplat::from_utf8(std::to_string(++number));
    HANDLE printer = add_printer(name, kDriver, nullptr, kJobsPort);
    ASSERT_NE(printer, nullptr) << GetLastError();
    if (c.keeps) ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer)) << GetLastError();
    std::u16string document = u"Drawing";
    std::u16string output = u"C:\\windows\\temp\\printed.prn";
    DOC_INFO_1W info{document.data(), c.to_file ? output.data() : nullptr, nullptr};
    const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(job, 0u) << GetLastError();
    EXPECT_EQ(write(printer, "PLOT"), 4);
    ASSERT_TRUE(EndDocPrinter(printer));
    const std::vector<DWORD> statuses = job_statuses(printer);
    EXPECT_EQ(statuses.size(), c.queued ? 1u : 0u);
    // A job that stays waits for nothing.
    for (const DWORD status : statuses) EXPECT_TRUE(status & JOB_STATUS_PRINTED);
    DWORD needed = 0;
    EXPECT_EQ(GetJobW(printer, job, 1, nullptr, 0, &needed) || GetLastError() == ERROR_INSUFFICIENT_BUFFER,
              c.queued);
    EXPECT_EQ(read_file(winplat::spooler::spool_file_path(job)), c.queued ? "PLOT" : "");
    if (c.to_file) EXPECT_EQ(read_file(root() / "c/windows/temp/printed.prn"), "PLOT");
    ClosePrinter(printer);
  }
}

}  // namespace
}  // namespace spooler_test
