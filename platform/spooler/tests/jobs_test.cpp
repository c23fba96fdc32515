// Jobs: spooling a document, its spool file, printing it on its port or to its output file, reading and
// controlling jobs, and the jobs of programs that went away.

#include <signal.h>

#include <set>

#include "base/files.h"
#include "base/seams.h"
#include "registry/registry.h"
#include "spooler/spooler.h"
#include "spooler/tests/spooler_test_support.h"
#include "testing/test_printers.h"

namespace spooler_test {
namespace {

// The jobs' printer is on a device port: a finished job is written to the port's file and leaves the queue,
// unless the printer keeps printed jobs.
constexpr char16_t kJobsPort[] = u"LPT1:";

class JobsTest : public SpoolerTest {
 protected:
  void SetUp() override {
    install_driver();
    printer_ = add_printer(kPrinter, kDriver, nullptr, kJobsPort);
    ASSERT_NE(printer_, nullptr);
  }
  void TearDown() override { ClosePrinter(printer_); }

  DWORD start_document(HANDLE printer, const std::u16string& name, const char16_t* output = nullptr) {
    std::u16string document = name;
    std::u16string output_file = output ? output : u"";
    DOC_INFO_1W info{document.data(), output ? output_file.data() : nullptr, nullptr};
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

  // What the jobs' port printed last.
  static std::string port_data() { return read_file(winplat::spooler::port_file_path(kJobsPort)); }

  // The job's record as the spooler keeps it in the registry.
  static std::u16string job_key(DWORD job) {
    return u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + std::u16string(kPrinter) + u"\\Jobs\\" +
           winplat::from_utf8(std::to_string(job));
  }

  fs::path spool_folder() const { return root() / "c/windows/system32/spool/printers"; }

  // Whether a descriptor of this process still holds the file, removed or not.
  static bool held_open(const fs::path& file) {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const std::string target = fs::read_symlink(entry.path(), ec).string();
      if (!ec && (target == file.string() || target == file.string() + " (deleted)")) return true;
    }
    return false;
  }

  HANDLE printer_ = nullptr;
};

TEST_F(JobsTest, DocumentSpoolsItsBytesIntoTheJobsSpoolFileAndPrintsThemOnItsPort) {
  const DWORD job = start_document(printer_, u"Drawing 1");
  ASSERT_NE(job, 0u) << GetLastError();
  const fs::path spool_file = winplat::spooler::spool_file_path(job);
  EXPECT_TRUE(fs::exists(spool_file));
  EXPECT_EQ(spool_file.parent_path(), spool_folder());
  EXPECT_EQ(fs::file_size(spool_file), 0u);

  ASSERT_TRUE(StartPagePrinter(printer_));
  EXPECT_EQ(write(printer_, "IN;"), 3);
  EXPECT_EQ(write(printer_, std::string("\x1b%-12345X\0PG;", 13)), 13);
  EXPECT_EQ(write(printer_, ""), 0);
  ASSERT_TRUE(EndPagePrinter(printer_));
  EXPECT_EQ(read_file(spool_file), std::string("IN;\x1b%-12345X\0PG;", 16));

  // While it spools, the job says so.
  const Buffer buffer = get_job(job, 2);
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_EQ(info.JobId, job);
  EXPECT_EQ(text(info.pPrinterName), kPrinter);
  EXPECT_EQ(text(info.pDocument), u"Drawing 1");
  EXPECT_EQ(text(info.pDatatype), u"RAW");
  EXPECT_EQ(text(info.pParameters), u"");
  EXPECT_EQ(text(info.pDriverName), kDriver);
  EXPECT_EQ(info.Status & (JOB_STATUS_SPOOLING | JOB_STATUS_ERROR), JOB_STATUS_SPOOLING);
  EXPECT_EQ(info.TotalPages, 1u);
  EXPECT_EQ(info.Size, 16u);
  EXPECT_EQ(info.Position, 1u);
  EXPECT_GE(info.Submitted.wYear, 2020);
  // The job carries the printer's DEVMODE, the driver's default.
  ASSERT_NE(info.pDevMode, nullptr);
  EXPECT_EQ(info.pDevMode->dmPaperSize, 9);
  EXPECT_EQ(std::u16string(info.pDevMode->dmDeviceName), kPrinter);

  // Printed on its port: the port's file holds the data, and the job has left the queue with its spool file.
  ASSERT_TRUE(EndDocPrinter(printer_)) << GetLastError();
  EXPECT_EQ(winplat::spooler::port_file_path(kJobsPort), root() / "ports" / "LPT1:");
  EXPECT_EQ(port_data(), std::string("IN;\x1b%-12345X\0PG;", 16));
  EXPECT_TRUE(job_statuses(printer_).empty());
  EXPECT_FALSE(fs::exists(spool_file));
}

// A port's file is the device: each job replaces what the one before left there, whatever case the printer
// names its port in, so that nothing grows with use.
TEST_F(JobsTest, EachJobPrintedOnAPortReplacesThePortsFile) {
  HANDLE lower_case = add_printer(u"Lower-case port", kDriver, nullptr, u"lpt1:");
  ASSERT_NE(lower_case, nullptr) << GetLastError();
  const std::pair<HANDLE, std::string> jobs[] = {
      {printer_, "first job, the longest of them"}, {lower_case, "second job"}, {printer_, "third"}};
  for (const auto& [printer, data] : jobs) {
    SCOPED_TRACE(data);
    ASSERT_NE(start_document(printer, u"Page"), 0u) << GetLastError();
    EXPECT_EQ(write(printer, data), static_cast<long long>(data.size()));
    ASSERT_TRUE(EndDocPrinter(printer)) << GetLastError();
    EXPECT_EQ(port_data(), data);
    EXPECT_TRUE(job_statuses(printer).empty());
    EXPECT_TRUE(fs::is_empty(spool_folder()));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root() / "ports"), fs::directory_iterator()), 1);
  ClosePrinter(lower_case);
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
  // A failed job is not printed: it stays with its data for the user to see.
  EXPECT_EQ(read_file(winplat::spooler::spool_file_path(job)), "123456abcd");
  EXPECT_FALSE(fs::exists(winplat::spooler::port_file_path(kJobsPort)));
  const Buffer buffer = get_job(job, 1);
  const auto& info = *reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  EXPECT_TRUE(info.Status & JOB_STATUS_ERROR);
  EXPECT_FALSE(info.Status & JOB_STATUS_SPOOLING);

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
  EXPECT_EQ(port_data(), std::string(100, 'z'));
}

TEST_F(JobsTest, SetJobStoresParametersDocumentAndDevModeAndDeletes) {
  const DWORD job = start_document(printer_, u"Before");
  ASSERT_NE(job, 0u);
  EXPECT_EQ(write(printer_, "data"), 4);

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
  // The deleted job's document ends without printing.
  EXPECT_TRUE(EndDocPrinter(printer_));
  EXPECT_FALSE(fs::exists(winplat::spooler::port_file_path(kJobsPort)));
}

TEST_F(JobsTest, JobSizeRulesForBothLevels) {
  const DWORD job = start_document(printer_, u"Sizes");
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
  EndDocPrinter(printer_);
}

TEST_F(JobsTest, JobsTakeTheDevModeGivenAtOpening) {
  DEVMODEW devmode = public_devmode(66, 4);  // A2
  std::u16string name = kPrinter;
  PRINTER_DEFAULTSW defaults{nullptr, &devmode, PRINTER_ACCESS_USE};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &defaults));
  const DWORD job = start_document(printer, u"Own settings");
  const Buffer buffer = get_job(job, 2);
  EndDocPrinter(printer);
  ClosePrinter(printer);
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  ASSERT_NE(info.pDevMode, nullptr);
  EXPECT_EQ(info.pDevMode->dmPaperSize, 66);
  EXPECT_EQ(info.pDevMode->dmCopies, 4);
}

TEST_F(JobsTest, EnumerationListsJobsInOrderWithinTheRangeAsked) {
  ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer_)) << GetLastError();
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
  ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer_)) << GetLastError();
  HANDLE printer = open_printer();
  const DWORD job = start_document(printer, u"Closed");
  EXPECT_EQ(write(printer, "xyz"), 3);
  ASSERT_TRUE(StartPagePrinter(printer));
  ASSERT_TRUE(ClosePrinter(printer));
  const Buffer buffer = get_job(job, 2);
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_EQ(info.Status & (JOB_STATUS_SPOOLING | JOB_STATUS_PRINTED), JOB_STATUS_PRINTED);
  EXPECT_EQ(info.TotalPages, 1u) << "the page left open ends with the document";
  EXPECT_EQ(port_data(), "xyz");
  const Buffer printer_info = get_printer(printer_, 2);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(printer_info.data())->cJobs, 1u);
  EXPECT_EQ(read_file(winplat::spooler::spool_file_path(job)), "xyz");
  ASSERT_TRUE(DeletePrinter(printer_));
  EXPECT_FALSE(fs::exists(winplat::spooler::spool_file_path(job)));
}

TEST_F(JobsTest, ProcessesSpoolingAtOnceGetJobsOfTheirOwn) {
  ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer_)) << GetLastError();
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
  const DWORD job = start_document(printer_, u"To file", u"C:\\windows\\temp\\plot.prn");
  ASSERT_NE(job, 0u);
  EXPECT_EQ(write(printer_, "PLOT"), 4);
  ASSERT_TRUE(EndDocPrinter(printer_));
  EXPECT_EQ(read_file(root() / "c/windows/temp/plot.prn"), "PLOT");
  EXPECT_FALSE(fs::exists(winplat::spooler::port_file_path(kJobsPort))) << "the output file takes the port's place";
  const Buffer buffer = get_job(job, 1);
  EXPECT_TRUE(reinterpret_cast<const JOB_INFO_1W*>(buffer.data())->Status & JOB_STATUS_PRINTED);
}

// The spooler writes an output file as any writer does: another program's open without write sharing, the
// file's read-only attribute and a folder that refuses writes keep it as it is, and the document's end says
// why. Such a job reached no destination and leaves the queue.
TEST_F(JobsTest, AnOutputFileIsWrittenOnlyWhereAnyWriterMay) {
  struct Case {
    const char* what;
    DWORD holder_share;  // a reader holds the file open with this sharing; none when 0
    bool read_only;
    bool folder_refuses;
    DWORD error;
  };
  const Case cases[] = {
      {"held by a reader who lets others write", FILE_SHARE_READ | FILE_SHARE_WRITE, false, false, ERROR_SUCCESS},
      {"held by a reader who lets nobody write", FILE_SHARE_READ, false, false, ERROR_SHARING_VIOLATION},
      {"read-only", 0, true, false, ERROR_ACCESS_DENIED},
      {"in a folder that refuses writes", 0, false, true, ERROR_ACCESS_DENIED},
  };
  const std::u16string output = u"C:\\plots\\plot.prn";
  fs::create_directories(root() / "c/plots");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(root() / "c/plots/plot.prn", std::ios::trunc) << "before";
    ASSERT_TRUE(SetFileAttributesW(output.c_str(), c.read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
    winplat::seams::set_folder_refuses_writes(u"C:\\plots", c.folder_refuses);
    const HANDLE holder = c.holder_share ? CreateFileW(output.c_str(), GENERIC_READ, c.holder_share, nullptr,
                                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                         : INVALID_HANDLE_VALUE;
    ASSERT_NE(start_document(printer_, u"To file", output.c_str()), 0u) << GetLastError();
    EXPECT_EQ(write(printer_, "PLOT"), 4);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(EndDocPrinter(printer_), c.error == ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), c.error);
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    winplat::seams::set_folder_refuses_writes(u"C:\\plots", false);
    SetFileAttributesW(output.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(read_file(root() / "c/plots/plot.prn"), c.error == ERROR_SUCCESS ? "PLOT" : "before");
    EXPECT_TRUE(job_statuses(printer_).empty());
    EXPECT_TRUE(fs::is_empty(spool_folder()));
  }
}

// As on Windows, a printed job leaves the queue, and its spool file goes, unless the printer keeps printed
// documents; its data went to its output file, or else to its port.
TEST_F(JobsTest, PrintedJobsLeaveTheQueueUnlessThePrinterKeepsThem) {
  struct Case {
    const char* what;
    bool keeps;
    bool to_file;
  };
  const Case cases[] = {
      {"printed to its file, not kept", false, true},
      {"printed to its file, kept", true, true},
      {"printed on its port, not kept", false, false},
      {"printed on its port, kept", true, false},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(root() / "c/windows/temp/printed.prn");
    fs::remove(winplat::spooler::port_file_path(kJobsPort));
    const std::u16string name = u"Printer " + winplat::from_utf8(std::to_string(++number));
    HANDLE printer = add_printer(name, kDriver, nullptr, kJobsPort);
    ASSERT_NE(printer, nullptr) << GetLastError();
    if (c.keeps) ASSERT_TRUE(winplat::testing::keep_printed_jobs(printer)) << GetLastError();
    const DWORD job = start_document(printer, u"Drawing", c.to_file ? u"C:\\windows\\temp\\printed.prn" : nullptr);
    ASSERT_NE(job, 0u) << GetLastError();
    EXPECT_EQ(write(printer, "PLOT"), 4);
    ASSERT_TRUE(EndDocPrinter(printer));
    const std::vector<DWORD> statuses = job_statuses(printer);
    EXPECT_EQ(statuses.size(), c.keeps ? 1u : 0u);
    // A job that stays waits for nothing.
    for (const DWORD status : statuses) EXPECT_EQ(status, static_cast<DWORD>(JOB_STATUS_PRINTED));
    DWORD needed = 0;
    EXPECT_EQ(GetJobW(printer, job, 1, nullptr, 0, &needed) || GetLastError() == ERROR_INSUFFICIENT_BUFFER, c.keeps);
    EXPECT_EQ(fs::exists(winplat::spooler::spool_file_path(job)), c.keeps);
    EXPECT_EQ(read_file(root() / "c/windows/temp/printed.prn"), c.to_file ? "PLOT" : "");
    EXPECT_EQ(port_data(), c.to_file ? "" : "PLOT");
    ClosePrinter(printer);
  }
}

// Windows deletes the job of a program that ends before its document does. A job being spooled by a program
// that was killed goes when the printer's jobs are next read, or when the spooler starts, with its spool file;
// the job of a program that still runs stays, whatever the spooler does.
TEST_F(JobsTest, TheJobOfAProgramKilledWhileSpoolingGoes) {
  const std::string printer = winplat::to_utf8(kPrinter);
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "the spooler starts" : "the jobs are read");
    const pid_t program = start_peer("spooler_peer_unfinished_job", {printer, "4096"});
    ASSERT_TRUE(winplat::testing::wait_until_stopped(program));
    DWORD returned = 0;
    const Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
      return EnumJobsW(printer_, 0, 10, 2, data, size, needed, &returned);
    });
    ASSERT_EQ(returned, 1u);
    const auto& job = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
    EXPECT_TRUE(job.Status & JOB_STATUS_SPOOLING);
    EXPECT_EQ(job.Size, 4096u);
    const fs::path spool_file = winplat::spooler::spool_file_path(job.JobId);
    ASSERT_TRUE(winplat::testing::set_spooler_running(false));
    ASSERT_TRUE(winplat::testing::set_spooler_running(true));
    EXPECT_EQ(job_statuses(printer_), std::vector<DWORD>{JOB_STATUS_SPOOLING}) << "its program still runs";

    winplat::testing::kill_peer(program);
    if (restart) {
      ASSERT_TRUE(winplat::testing::set_spooler_running(false));
      ASSERT_TRUE(winplat::testing::set_spooler_running(true));
      EXPECT_FALSE(fs::exists(spool_file)) << "gone before the jobs are read";
    }
    EXPECT_TRUE(job_statuses(printer_).empty());
    EXPECT_FALSE(fs::exists(spool_file));
    EXPECT_FALSE(fs::exists(winplat::spooler::port_file_path(kJobsPort))) << "nothing was printed";
  }
}

// A program runs while any of its threads does: the job a second thread spools after the program's first
// thread has ended (ExitThread) stays through the listings and the spooler's start, and is printed whole.
TEST_F(JobsTest, TheJobOfAProgramWhoseFirstThreadEndedStaysAndPrintsWhole) {
  const pid_t program =
      start_peer("spooler_peer_unfinished_job", {"--first-thread-ends", winplat::to_utf8(kPrinter), "4096"});
  ASSERT_TRUE(winplat::testing::wait_until_stopped(program));
  EXPECT_EQ(job_statuses(printer_), std::vector<DWORD>{JOB_STATUS_SPOOLING});
  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  ASSERT_TRUE(winplat::testing::set_spooler_running(true));
  EXPECT_EQ(job_statuses(printer_), std::vector<DWORD>{JOB_STATUS_SPOOLING});

  kill(program, SIGCONT);
  EXPECT_EQ(winplat::testing::finish_peer(program), 0);
  const std::string printed = port_data();
  EXPECT_EQ(printed.size(), 8192u);
  EXPECT_EQ(printed.find_first_not_of('x'), std::string::npos);
  EXPECT_TRUE(job_statuses(printer_).empty());
}

// A program is known by its process id and its start time: a process that runs under the id of the one that
// spooled the job, started at another time, is another program.
TEST_F(JobsTest, AJobWhoseProgramIdNowNamesAnotherProcessGoes) {
  const DWORD job = start_document(printer_, u"Pid reused");
  ASSERT_NE(job, 0u);
  EXPECT_EQ(job_statuses(printer_), std::vector<DWORD>{JOB_STATUS_SPOOLING}) << "this program runs";
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, job_key(job).c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  DWORD size = sizeof(std::uint64_t);
  std::uint64_t start = 0;
  ASSERT_EQ(RegQueryValueExW(key, u"ProcessStart", nullptr, nullptr, reinterpret_cast<LPBYTE>(&start), &size),
            ERROR_SUCCESS);
  ++start;
  ASSERT_EQ(RegSetValueExW(key, u"ProcessStart", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&start), sizeof start),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(job_statuses(printer_).empty());
  EXPECT_FALSE(fs::exists(winplat::spooler::spool_file_path(job)));
  EXPECT_EQ(write(printer_, "late"), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_TRUE(EndDocPrinter(printer_));
}

// The end of a document answers what the store recorded. A store that was busy runs the recording again,
// and the data is delivered once all the same; one that cannot commit fails the end, and the job stays as it
// was spooled, for its program's end to take it.
TEST_F(JobsTest, TheEndOfADocumentAnswersWhatTheStoreRecorded) {
  fs::create_directories(root() / "c/plots");
  winplat::spooler::testing::count_job_deliveries(kPrinter, true);
  winplat::spooler::testing::fail_job_endings(kPrinter, ERROR_BUSY, 1);
  const DWORD busy = start_document(printer_, u"Busy store", u"C:\\plots\\busy.plt");
  EXPECT_EQ(write(printer_, "delivered once"), 14);
  EXPECT_TRUE(EndDocPrinter(printer_)) << GetLastError();
  EXPECT_EQ(read_file(root() / "c/plots/busy.plt"), "delivered once");
  EXPECT_EQ(winplat::spooler::testing::counted_job_deliveries(kPrinter), 1u) << "the recording's second run";
  EXPECT_TRUE(job_statuses(printer_).empty());
  EXPECT_FALSE(fs::exists(winplat::spooler::spool_file_path(busy)));

  winplat::spooler::testing::fail_job_endings(kPrinter, ERROR_DISK_FULL);
  const DWORD failing = start_document(printer_, u"Full store");
  EXPECT_EQ(write(printer_, "unrecorded"), 10);
  EXPECT_FALSE(EndDocPrinter(printer_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  winplat::spooler::testing::fail_job_endings(kPrinter, std::nullopt);
  EXPECT_EQ(job_statuses(printer_), std::vector<DWORD>{JOB_STATUS_SPOOLING});
  EXPECT_EQ(read_file(winplat::spooler::spool_file_path(failing)), "unrecorded");
  ASSERT_TRUE(SetJobW(printer_, failing, 0, nullptr, JOB_CONTROL_DELETE));
}

// A store that cannot read the job takes nothing at the end of its document: the end fails with the store's
// error, nothing is printed, and the document stays as it was, for another end to print it, an abort or the
// close to take it. A close while the store still fails closes the spool file all the same, and the job stays
// as it was spooled, for its program's end to take it.
TEST_F(JobsTest, AnEndTheStoreCannotReadLeavesTheDocumentAsItWas) {
  enum class Then { end_again, abort, close, close_while_failing };
  struct Case {
    const char* what;
    Then then;
    bool printed;
    bool stays;  // the job, as it was spooled
  };
  const Case cases[] = {
      {"ended again", Then::end_again, true, false},
      {"aborted", Then::abort, false, false},
      {"closed", Then::close, true, false},
      {"closed while the store still fails", Then::close_while_failing, false, true},
  };
  winplat::spooler::testing::count_job_deliveries(kPrinter, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(winplat::spooler::port_file_path(kJobsPort));
    HANDLE printer = open_printer();
    const DWORD job = start_document(printer, u"Unread");
    ASSERT_NE(job, 0u) << GetLastError();
    EXPECT_EQ(write(printer, "PLOT"), 4);
    const fs::path spool_file = winplat::spooler::spool_file_path(job);
    const DWORD deliveries = winplat::spooler::testing::counted_job_deliveries(kPrinter);

    winplat::spooler::testing::fail_job_reads(kPrinter, ERROR_REGISTRY_IO_FAILED, 1);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(EndDocPrinter(printer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REGISTRY_IO_FAILED));
    EXPECT_EQ(job_statuses(printer_), std::vector<DWORD>{JOB_STATUS_SPOOLING});
    EXPECT_EQ(read_file(spool_file), "PLOT");
    EXPECT_EQ(winplat::spooler::testing::counted_job_deliveries(kPrinter), deliveries) << "nothing was delivered";

    if (c.then == Then::close_while_failing) {
      winplat::spooler::testing::fail_job_reads(kPrinter, ERROR_REGISTRY_IO_FAILED, 1);
    }
    switch (c.then) {
      case Then::end_again: EXPECT_TRUE(EndDocPrinter(printer)) << GetLastError(); break;
      case Then::abort: EXPECT_TRUE(AbortPrinter(printer)); break;
      case Then::close:
      case Then::close_while_failing:
        EXPECT_TRUE(ClosePrinter(printer));
        printer = nullptr;
        break;
    }
    EXPECT_EQ(port_data(), c.printed ? "PLOT" : "");
    EXPECT_EQ(winplat::spooler::testing::counted_job_deliveries(kPrinter), deliveries + (c.printed ? 1 : 0));
    EXPECT_EQ(job_statuses(printer_), c.stays ? std::vector<DWORD>{JOB_STATUS_SPOOLING} : std::vector<DWORD>{});
    EXPECT_EQ(fs::exists(spool_file), c.stays);
    EXPECT_FALSE(held_open(spool_file));
    if (printer) ClosePrinter(printer);
    if (c.stays) EXPECT_TRUE(SetJobW(printer_, job, 0, nullptr, JOB_CONTROL_DELETE)) << GetLastError();
  }
}

// A job whose record the store cannot read is never taken for one that is not there: the listings fail with
// the store's error, and neither a purge nor the printer's deletion leaves its spool file behind.
TEST_F(JobsTest, AJobTheStoreCannotReadFailsWhatWouldPassItOver) {
  const DWORD job = start_document(printer_, u"Unread");
  ASSERT_NE(job, 0u) << GetLastError();
  EXPECT_EQ(write(printer_, "PLOT"), 4);
  const fs::path spool_file = winplat::spooler::spool_file_path(job);
  winplat::spooler::testing::fail_job_reads(kPrinter, ERROR_REGISTRY_IO_FAILED);
  const auto fails_with_store_error = [](BOOL answer) {
    return !answer && GetLastError() == static_cast<DWORD>(ERROR_REGISTRY_IO_FAILED);
  };
  DWORD needed = 0;
  DWORD returned = 0;
  EXPECT_TRUE(fails_with_store_error(EnumJobsW(printer_, 0, 1, 1, nullptr, 0, &needed, &returned)));
  EXPECT_TRUE(fails_with_store_error(GetPrinterW(printer_, 2, nullptr, 0, &needed)));
  EXPECT_TRUE(fails_with_store_error(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned)));
  EXPECT_TRUE(fails_with_store_error(SetPrinterW(printer_, 0, nullptr, PRINTER_CONTROL_PURGE)));
  EXPECT_TRUE(fails_with_store_error(DeletePrinter(printer_)));
  EXPECT_TRUE(fs::exists(spool_file));

  winplat::spooler::testing::fail_job_reads(kPrinter, std::nullopt);
  EXPECT_EQ(job_statuses(printer_), std::vector<DWORD>{JOB_STATUS_SPOOLING});
  ASSERT_TRUE(DeletePrinter(printer_)) << GetLastError();
  EXPECT_FALSE(fs::exists(spool_file));
}

}  // namespace
}  // namespace spooler_test
