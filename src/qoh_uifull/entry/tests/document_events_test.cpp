// The document events across two real processes: the start-document event hands the job to the outside
// program (a test peer), the post-start-document event takes its answer into the spooler's job.

#include <gtest/gtest.h>

#include "base/mapping.h"
#include "base/process.h"
#include "base/sync.h"
#include "entry/job_handoff_mapping.h"
#include "entry/tests/document_events_support.h"

namespace {

using document_events_test::DocumentEventTest;
using document_events_test::PrinterSetup;

class DocumentEventsTest : public DocumentEventTest {
 protected:
  // Every test here starts from the hand-off printer with JobInfInDM at 0 and the remaining
  // PrinterSetup defaults: peer present as jivfykcom.exe, accounting on, a network port.
  void SetUp() override { InstallHandoffPrinter(setup_); }

  PrinterSetup setup_{{{"JobInfInDM", "0"}}};
};

TEST_F(DocumentEventsTest, UserAndAccountAnswerReachesTheJob) {
  // The first of the three user settings, 4, is what appears as -L"4" on the peer's command line
  // checked below.
  ASSERT_EQ(CRegistryOperations(printer_).WriteUserSettings(std::array<std::int32_t, 3>{4, 1, 0}.data()), 0);
  // The peer writes these lines ahead of the block's own, so its NumJob=1 is the first one read.
  // The "<" and "&" in the values must come back from the job parameters unchanged.
  Answer({"NumJob=1", "UserID=u7", "UserName=Ann <Lee>", "AccountID=acc & 9"});
  const DWORD job = PrintDocument(u"Drawing 1");

  // The peer records the command line it was given and sets opened and inherited to 1, both
  // checked below.
  const auto record = PeerRecord();
  EXPECT_EQ(record.at("command"), "-P\"Nimbel Hand-off Plotter 1\" -C\"plotter1\" -F\"" +
                                      winplat::to_utf8(MappingName()) + "\" -L\"4\" -M\"3\"");
  EXPECT_EQ(record.at("opened"), "1");
  EXPECT_EQ(record.at("inherited"), "1");

  // User kind (NumJob=1): UserID goes to tag 5, AccountID to 6, UserName to 1 and NumJob to 3. Tag
  // 2 is set to 1, and no truncated name (tag 8) appears.
  const std::u16string parameters = JobParameters(job);
  EXPECT_EQ(Item(parameters, u'5'), u"u7");
  EXPECT_EQ(Item(parameters, u'6'), u"acc & 9");
  EXPECT_EQ(Item(parameters, u'1'), u"Ann <Lee>");
  EXPECT_EQ(Item(parameters, u'3'), u"1");
  EXPECT_EQ(Item(parameters, u'2'), u"1");
  EXPECT_FALSE(Item(parameters, u'8'));
  EXPECT_TRUE(dialogs_.errors.empty());
  // The post-start-document event released the block.
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName().c_str()), nullptr);
  EndDocPrinter(printer_);
}

TEST_F(DocumentEventsTest, CaldraAnswerReachesTheJob) {
  // Kind 2 takes TruncDocName into tag 8 and CaldraID into tag 7. Its UserID line is not taken
  // into tag 5.
  Answer({"NumJob=2", "TruncDocName=plan <1>", "CaldraID=4021", "UserID=ignored"});
  const DWORD job = PrintDocument(u"Drawing 2");
  const std::u16string parameters = JobParameters(job);
  EXPECT_EQ(Item(parameters, u'3'), u"2");
  EXPECT_EQ(Item(parameters, u'8'), u"plan <1>");
  EXPECT_EQ(Item(parameters, u'7'), u"4021");
  EXPECT_EQ(Item(parameters, u'2'), u"1");
  EXPECT_FALSE(Item(parameters, u'5'));
  EndDocPrinter(printer_);
}

TEST_F(DocumentEventsTest, AnAnswerBehindTheBlocksOwnKindCountsNot) {
  // "append" puts the answer after the block's own NumJob=0 line. That earlier line is the one
  // read, so the answer's user line is dropped.
  PeerScript({"append NumJob=1", "append UserID=u7"});
  const DWORD job = PrintDocument(u"Drawing 3");
  const std::u16string parameters = JobParameters(job);
  EXPECT_FALSE(Item(parameters, u'5'));
  EXPECT_FALSE(Item(parameters, u'3'));  // kind 0, as the job's DEVMODE already says
  EXPECT_EQ(Item(parameters, u'2'), u"1");
  EndDocPrinter(printer_);
}

TEST_F(DocumentEventsTest, CancelLineDeletesTheJob) {
  // A Cancel= line deletes the spooler job and releases the block, whatever exit code the peer
  // returns.
  PeerScript({"append Cancel=", "exit 7"});
  const DWORD job = PrintDocument(u"Drawing 4");
  EXPECT_TRUE(PeerRan());
  EXPECT_FALSE(JobExists(job));
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName().c_str()), nullptr);
}

TEST_F(DocumentEventsTest, DocumentNamesCannotPoseAsAnswerLines) {
  // Each name carries line breaks or text posing as an answer line. The job must survive, and the
  // block must start with DocumentName= plus the name with CR and LF removed, so the name can
  // never open a line of its own.
  for (const char16_t* name : {u"x\nCancel=1", u"x Cancel=1", u"x\r\nCancel=1\r\nNumJob=1"}) {
    PeerScript({});
    const DWORD job = PrintDocument(name);
    EXPECT_TRUE(JobExists(job)) << winplat::to_utf8(name);
    const std::vector<char> block = PeerBlock();
    std::u16string cleaned;
    for (const char16_t* unit = name; *unit; ++unit) {
      if (*unit != u'\r' && *unit != u'\n') cleaned += *unit;
    }
    const std::vector<char> line = document_events_test::Utf16Bytes(u"DocumentName=" + cleaned + u"\n");
    ASSERT_GE(block.size(), line.size());
    EXPECT_TRUE(std::equal(line.begin(), line.end(), block.begin())) << winplat::to_utf8(name);
    // The name's NumJob=1 is not read as an answer either: tag 3 stays absent.
    EXPECT_FALSE(Item(JobParameters(job), u'3'));
    EndDocPrinter(printer_);
  }
}

// With a null name the block is exactly kJobMappingBytes of UTF-16LE. It holds
// DocumentName=DocumentToPrint, FileMappingHandle= with a decimal number, NumJob=0 and STARTDOC,
// each ending in \n, then zero bytes only.
TEST_F(DocumentEventsTest, TheBlockAsTheProgramFindsIt) {
  PeerScript({});
  PrintDocument(nullptr);
  const std::vector<char> block = PeerBlock();
  ASSERT_EQ(block.size(), kJobMappingBytes);
  const std::u16string lead = u"DocumentName=DocumentToPrint\nFileMappingHandle=";
  const std::vector<char> leadBytes = document_events_test::Utf16Bytes(lead);
  ASSERT_TRUE(std::equal(leadBytes.begin(), leadBytes.end(), block.begin()));
  std::size_t at = leadBytes.size();
  std::u16string digits;
  // Each UTF-16LE digit is an ASCII digit byte followed by a zero byte; reading stops at the first
  // unit that is not one, which must be the \n.
  while (at + 1 < block.size() && block[at] >= '0' && block[at] <= '9' && block[at + 1] == 0) {
    digits += static_cast<char16_t>(block[at]);
    at += 2;
  }
  EXPECT_FALSE(digits.empty());
  const std::vector<char> rest = document_events_test::Utf16Bytes(u"\nNumJob=0\nSTARTDOC\n");
  ASSERT_TRUE(std::equal(rest.begin(), rest.end(), block.begin() + static_cast<std::ptrdiff_t>(at)));
  at += rest.size();
  EXPECT_TRUE(std::all_of(block.begin() + static_cast<std::ptrdiff_t>(at), block.end(), [](char byte) { return byte == 0; }));
  EndDocPrinter(printer_);
}

TEST_F(DocumentEventsTest, AHangingProgramIsEndedAndGivesNoAnswer) {
  // Long enough for the peer to start and write its answer (its start takes about a second here).
  entry_test::SetOutsideProgramTimeout(4000);
  // The peer writes an answer and a cancel line, then hangs past the timeout. It must be ended,
  // and nothing it wrote may count: the job survives, tags 5, 3 and 2 stay absent, and the block
  // is released.
  PeerScript({"prepend UserID=u7", "prepend NumJob=1", "append Cancel=", "hang"});
  const DWORD job = PrintDocument(u"Drawing 5");
  const auto record = PeerRecord();
  ASSERT_TRUE(record.count("pid"));
  const DWORD pid = static_cast<DWORD>(std::stoul(record.at("pid")));
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // OpenProcess can fail once the ended process is fully gone. When it succeeds, a zero wait must
  // already find the process signalled.
  if (process) {
    EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
    CloseHandle(process);
  }
  EXPECT_TRUE(JobExists(job));
  const std::u16string parameters = JobParameters(job);
  EXPECT_FALSE(Item(parameters, u'5'));
  EXPECT_FALSE(Item(parameters, u'3'));
  EXPECT_FALSE(Item(parameters, u'2'));
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName().c_str()), nullptr);
  EndDocPrinter(printer_);
}

TEST_F(DocumentEventsTest, ABlockNameInUseStartsNothingAndHandsNothingOff) {
  // Another document's block, with a line that would cancel this job if it were taken as the answer.
  const HANDLE other = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kJobMappingBytes,
                                          MappingName().c_str());
  ASSERT_NE(other, nullptr);
  void* view = MapViewOfFile(other, FILE_MAP_WRITE, 0, 0, kJobMappingBytes);
  ASSERT_NE(view, nullptr);
  const std::u16string foreign = u"Cancel=\nNumJob=1\nUserID=other\nFileMappingHandle=1\n";
  std::memcpy(view, foreign.c_str(), (foreign.size() + 1) * sizeof(char16_t));

  PeerScript({});
  const DWORD job = PrintDocument(u"Drawing 6");
  // The event neither runs the peer nor writes into the other block, whose text must stay exactly
  // as written. None of its lines reach the job.
  EXPECT_FALSE(PeerRan());
  EXPECT_TRUE(JobExists(job));
  EXPECT_EQ(JobMappingText(view), foreign);
  const std::u16string parameters = JobParameters(job);
  EXPECT_FALSE(Item(parameters, u'5'));
  EXPECT_FALSE(Item(parameters, u'2'));
  UnmapViewOfFile(view);
  CloseHandle(other);
  EndDocPrinter(printer_);
}

TEST_F(DocumentEventsTest, TheAbortEventReleasesTheBlock) {
  PeerScript({});
  // Without the post-start-document event the block stays open after STARTDOC. ABORTDOC must
  // release it, or the printer's next document would find its name in use.
  ASSERT_EQ(StartDocEvent(u"Drawing 7"), DOCUMENTEVENT_SUCCESS);
  ASSERT_TRUE(PeerRan());
  const HANDLE held = OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName().c_str());
  ASSERT_NE(held, nullptr);
  CloseHandle(held);
  EXPECT_EQ(SendEvent(printer_, DOCUMENTEVENT_ABORTDOC, 0, nullptr), DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName().c_str()), nullptr);
  // A later document of the printer gets its own block again.
  PeerScript({});
  PrintDocument(u"Drawing 8");
  EXPECT_EQ(PeerRecord().at("opened"), "1");
  EndDocPrinter(printer_);
}

TEST_F(DocumentEventsTest, OtherEventsAndMissingInputsDoNothing) {
  // Events other than STARTDOC, STARTDOCPOST and ABORTDOC, including an unknown 0x7FFF, return
  // success and touch nothing. STARTDOCPOST without a job id does nothing either.
  for (const int event : {DOCUMENTEVENT_CREATEDCPRE, DOCUMENTEVENT_STARTPAGE, DOCUMENTEVENT_ENDDOC, 0x7FFF}) {
    EXPECT_EQ(SendEvent(printer_, event, 0, nullptr), DOCUMENTEVENT_SUCCESS);
  }
  EXPECT_EQ(SendEvent(printer_, DOCUMENTEVENT_STARTDOCPOST, 0, nullptr), DOCUMENTEVENT_SUCCESS);
  EXPECT_FALSE(PeerRan());
  // STARTDOC without a DOCINFOW still hands off, under the unnamed document's name.
  PeerScript({});
  // STARTDOC with a bit above the low 16 set still hands off, with a full-sized block. The
  // following ABORTDOC releases it.
  EXPECT_EQ(SendEvent(printer_, DOCUMENTEVENT_STARTDOC | 0x10000, 0, nullptr), DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(PeerBlock().size(), kJobMappingBytes);
  EXPECT_EQ(SendEvent(printer_, DOCUMENTEVENT_ABORTDOC, 0, nullptr), DOCUMENTEVENT_SUCCESS);
}

class MissingProgramTest : public DocumentEventTest {
 protected:
  void SetUp() override { InstallHandoffPrinter({{{"JobInfInDM", "0"}}, false}); }
};

TEST_F(MissingProgramTest, IsReportedAndTheJobGoesOn) {
  // A missing jivfykcom.exe raises one error dialog whose first insert ends in "\jivfykcom.exe"
  // (14 units). The job still goes on with tag 2 set to 1.
  const DWORD job = PrintDocument(u"Drawing 9");
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  const std::u16string& path = dialogs_.errors[0].firstInsert;
  EXPECT_EQ(path.substr(path.size() - 14), u"\\jivfykcom.exe");
  EXPECT_TRUE(JobExists(job));
  EXPECT_EQ(Item(JobParameters(job), u'2'), u"1");
  EndDocPrinter(printer_);
}

struct NoHandoffCase {
  const char* what;
  PrinterSetup setup;
  const char16_t* output;
};

void PrintTo(const NoHandoffCase& c, std::ostream* os) { *os << c.what; }

class NoHandoffTest : public DocumentEventTest, public ::testing::WithParamInterface<NoHandoffCase> {
 protected:
  void SetUp() override { InstallHandoffPrinter(GetParam().setup); }
};

// In each row the start-document event neither creates the block nor runs the peer, and the post
// event writes neither tag 2 nor tag 3.
TEST_P(NoHandoffTest, NeitherBlockNorProgram) {
  PeerScript({});
  EXPECT_EQ(StartDocEvent(u"Drawing", GetParam().output), DOCUMENTEVENT_SUCCESS);
  EXPECT_FALSE(PeerRan());
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName().c_str()), nullptr);
  const DWORD job = StartJob(u"Drawing");
  StartDocPostEvent(job);
  const std::u16string parameters = JobParameters(job);
  EXPECT_FALSE(Item(parameters, u'2'));
  EXPECT_FALSE(Item(parameters, u'3'));
  EndDocPrinter(printer_);
}

// The three rows are: accounting off, the printer's port FILE:, and an lpszOutput that names a
// file on a network port.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoHandoffTest,
    ::testing::Values(NoHandoffCase{"AccountingOff", {{{"JobInfInDM", "0"}}, true, false}, nullptr},
                      NoHandoffCase{"PortFile", {{{"JobInfInDM", "0"}}, true, true, u"FILE:"}, nullptr},
                      NoHandoffCase{"OutputToAFile", {{{"JobInfInDM", "0"}}, true, true}, u"C:\\plots\\a.plt"}),
    [](const ::testing::TestParamInfo<NoHandoffCase>& info) { return std::string(info.param.what); });

class JobInfoInDevModeTest : public DocumentEventTest {
 protected:
  // With JobInfInDM at 1 and accounting off, the peer still runs.
  void SetUp() override { InstallHandoffPrinter({{{"JobInfInDM", "1"}}, true, false}); }
};

// The first document's user answer is not taken into tags 5, 3 or 9. A later Cancel=1 answer still
// deletes the second job.
TEST_F(JobInfoInDevModeTest, TheProgramRunsAndOnlyItsCancelCounts) {
  Answer({"NumJob=1", "UserID=u7"});
  DWORD job = PrintDocument(u"Drawing 11");
  EXPECT_TRUE(PeerRan());
  const std::u16string parameters = JobParameters(job);
  EXPECT_FALSE(Item(parameters, u'5'));
  EXPECT_FALSE(Item(parameters, u'3'));
  EXPECT_FALSE(Item(parameters, u'9'));
  EndDocPrinter(printer_);

  PeerScript({"prepend Cancel=1"});
  job = PrintDocument(u"Drawing 12");
  EXPECT_FALSE(JobExists(job));
}

class ServerModelTest : public DocumentEventTest {
 protected:
  // DrVer 12 printing on the FILE: port.
  void SetUp() override { InstallHandoffPrinter({{{"DrVer", "12"}, {"JobInfInDM", "0"}}, true, true, u"FILE:"}); }
};

// The peer is not run, but the block exists with only FileMappingHandle= and a nonzero number,
// then PrintToFile=TRUE and STARTDOC. The post event writes no answer tag and releases the block.
TEST_F(ServerModelTest, PrintToFileGetsTheReducedBlockAndNoProgram) {
  PeerScript({});
  ASSERT_EQ(StartDocEvent(u"Drawing 10"), DOCUMENTEVENT_SUCCESS);
  EXPECT_FALSE(PeerRan());
  const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName().c_str());
  ASSERT_NE(mapping, nullptr);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kJobMappingBytes);
  ASSERT_NE(view, nullptr);
  const std::u16string text(JobMappingText(view));
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  const std::u16string lead = u"FileMappingHandle=";
  ASSERT_EQ(text.substr(0, lead.size()), lead);
  const std::size_t end = text.find(u'\n');
  ASSERT_NE(end, std::u16string::npos);
  EXPECT_EQ(text.substr(end), u"\nPrintToFile=TRUE\nSTARTDOC\n");
  EXPECT_GT(std::stoull(winplat::to_utf8(text.substr(lead.size(), end - lead.size()))), 0u);

  const DWORD job = StartJob(u"Drawing 10");
  StartDocPostEvent(job);
  const std::u16string parameters = JobParameters(job);
  for (const char16_t tag : {u'1', u'2', u'3', u'5', u'6', u'7', u'8', u'9'}) EXPECT_FALSE(Item(parameters, tag)) << char(tag);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName().c_str()), nullptr);
  EndDocPrinter(printer_);
}

}  // namespace
