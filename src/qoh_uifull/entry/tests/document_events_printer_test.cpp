// What the document events ask of the printer, the job and the application's DOCINFOW.

#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "base/process.h"
#include "base/sysinfo.h"
#include "entry/document_event_job.h"
#include "entry/document_event_printer.h"
#include "entry/job_answer_items.h"
#include "entry/job_handoff_program.h"
#include "entry/tests/document_events_support.h"
#include "settings/definition_keys.h"
#include "settings/field_text.h"

namespace {

using document_events_test::DocumentEventTest;
using document_events_test::PrinterSetup;

// Asks Windows for the account running the test. 257 units holds the longest user name (256) plus
// its terminator. The result is the value UpdateDevModeUserName and the post-start-document event
// are expected to write.
std::u16string LoggedOnUser() {
  WCHAR user[257] = {};
  DWORD size = 257;
  EXPECT_TRUE(GetUserNameW(user, &size));
  return user;
}

// Each name reaches GetDocumentName the way the start-document event receives it: as the address
// of a DOCINFOW pointer. CR and LF are dropped. An empty name, a name of line breaks only, or a
// null lpszDocName gives "DocumentToPrint".
TEST(DocumentName, FromTheApplicationsDocInfo) {
  struct Case {
    const char16_t* name;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {u"Plan 1", u"Plan 1"},
      {u"a\r\nb\nc\rd", u"abcd"},
      {u"", u"DocumentToPrint"},
      {u"\r\n", u"DocumentToPrint"},
      {nullptr, u"DocumentToPrint"},
  };
  for (const Case& c : cases) {
    DOCINFOW info{sizeof(DOCINFOW), c.name, nullptr, nullptr, 0};
    const DOCINFOW* pointer = &info;
    EXPECT_EQ(GetDocumentName(&pointer), c.expected);
  }
  // A null DOCINFOW pointer and a null pointer-to-pointer both give the fallback name too, so the
  // event needs no input to name a document.
  const DOCINFOW* none = nullptr;
  EXPECT_EQ(GetDocumentName(&none), u"DocumentToPrint");
  EXPECT_EQ(GetDocumentName(nullptr), u"DocumentToPrint");
  // 150 'a', a newline and 200 'b' come back as 299 characters: 150 'a' followed by 149 'b'. The
  // newline is gone and the rest is cut off.
  const std::u16string longName = std::u16string(150, u'a') + u"\n" + std::u16string(200, u'b');
  DOCINFOW info{sizeof(DOCINFOW), longName.c_str(), nullptr, nullptr, 0};
  const DOCINFOW* pointer = &info;
  EXPECT_EQ(GetDocumentName(&pointer), std::u16string(150, u'a') + std::u16string(149, u'b'));
}

// Options appear in the order -P printer, -C host, -F mapping, -L, -M, each value in double
// quotes. A null mapping leaves out -F entirely. The largest DWORD, 4294967295, is written in full
// as an unsigned number.
TEST(JobHelperCommand, OptionsInTheirOrder) {
  const std::u16string printer = u"Plotter \u00e9";
  const std::u16string host = u"10.0.0.7";
  const std::u16string mapping = u"Local\\{K}";
  EXPECT_EQ(JobHelperCommandLine(printer, host, &mapping, 4, 4294967295u),
            u"-P\"Plotter \u00e9\" -C\"10.0.0.7\" -F\"Local\\{K}\" -L\"4\" -M\"4294967295\"");
  EXPECT_EQ(JobHelperCommandLine(printer, host, nullptr, 0, 3), u"-P\"Plotter \u00e9\" -C\"10.0.0.7\" -L\"0\" -M\"3\"");
}

// Each awkward value must come back from CommandLineToArgvW as exactly one argument, glued to its
// option. The values are an inner quote, a trailing backslash, text posing as a further -M option,
// backslashes before a quote, a UNC path and a lone quote.
TEST(JobHelperCommand, EachValueStaysOneArgument) {
  const std::u16string mapping = u"Local\\{K}";
  const std::u16string values[] = {u"a\"b", u"end\\", u"x\" -M\"9", u"a\\\\\"b\\", u"\\\\srv\\Plotter", u"\""};
  for (const std::u16string& value : values) {
    SCOPED_TRACE(winplat::to_utf8(value));
    // A program name goes in front because CommandLineToArgvW reads the first token by its own
    // rules, as the program path.
    const std::u16string line = u"jivfykcom.exe " + JobHelperCommandLine(value, value, &mapping, 4, 3);
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(arguments, nullptr);
    // The strings are copied out before LocalFree, which releases the single block
    // CommandLineToArgvW allocated.
    const std::vector<std::u16string> parsed(arguments, arguments + count);
    LocalFree(arguments);
    EXPECT_EQ(parsed, (std::vector<std::u16string>{u"jivfykcom.exe", u"-P" + value, u"-C" + value,
                                                   u"-F" + mapping, u"-L4", u"-M3"}));
  }
}

class PrinterQueriesTest : public DocumentEventTest {};

// On a network port only lpszOutput decides. Drive paths, "c:a.plt", UNC paths, root-relative
// paths and "x\y" give 1. Null, empty, bare names, "ab\c", "LPT1:", host:port and "FILE:" as an
// output name give 0.
TEST_F(PrinterQueriesTest, PrintedToFile) {
  InstallHandoffPrinter({{{"JobInfInDM", "0"}}, false});
  struct Case {
    const char16_t* output;
    int expected;
  };
  const std::vector<Case> cases = {
      {nullptr, 0},          {u"", 0},           {u"C:\\plots\\a.plt", 1}, {u"c:a.plt", 1},
      {u"\\\\srv\\s\\a", 1}, {u"\\a.plt", 1},    {u"x\\y", 1},             {u"LPT1:", 0},
      {u"a.plt", 0},         {u"ab\\c", 0},      {u"plotter1:9100", 0},    {u"FILE:", 0},
  };
  for (const Case& c : cases) {
    DOCINFOW info{sizeof(DOCINFOW), u"Plan", c.output, nullptr, 0};
    const DOCINFOW* pointer = &info;
    EXPECT_EQ(IsJobPrintedToFile(printer_, &pointer), c.expected) << (c.output ? winplat::to_utf8(c.output) : "null");
  }
  // No DOCINFOW means no file (0), while a null printer handle gives -1, which callers can tell
  // apart from a plain no.
  EXPECT_EQ(IsJobPrintedToFile(printer_, nullptr), 0);
  EXPECT_EQ(IsJobPrintedToFile(nullptr, nullptr), -1);
}

// With the printer's own port set to FILE:, the answer is 1 even for a bare output name or no
// DOCINFOW at all.
TEST_F(PrinterQueriesTest, APortOfFileAlwaysGoesToAFile) {
  InstallHandoffPrinter({{{"JobInfInDM", "0"}}, false, true, u"FILE:"});
  DOCINFOW info{sizeof(DOCINFOW), u"Plan", u"a.plt", nullptr, 0};
  const DOCINFOW* pointer = &info;
  EXPECT_EQ(IsJobPrintedToFile(printer_, &pointer), 1);
  EXPECT_EQ(IsJobPrintedToFile(printer_, nullptr), 1);
}

// Both readers return 1 on success and 0 for a null handle. The directory comes back without the
// trailing backslash that DriverFolder keeps, hence the appended "\\".
TEST_F(PrinterQueriesTest, PrinterNameAndDriverFolder) {
  InstallHandoffPrinter({{{"JobInfInDM", "0"}}, false});
  std::u16string name;
  ASSERT_EQ(ReadPrinterName(printer_, name), 1);
  EXPECT_EQ(name, document_events_test::kPrinterName);
  std::u16string directory;
  ASSERT_EQ(ReadDriverDirectory(printer_, directory), 1);
  EXPECT_EQ(directory + u"\\", DriverFolder());
  EXPECT_EQ(ReadPrinterName(nullptr, name), 0);
  EXPECT_EQ(ReadDriverDirectory(nullptr, directory), 0);
}

// One row of the parameterised test: a label, the printer to install and the IsJobInfoRequired
// result expected for it.
struct StateCase {
  const char* what;
  PrinterSetup setup;
  int expected;
};

// gtest prints parameters through this overload, so a failing row shows its label instead of raw
// struct bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.what; }

class JobInfoStateTest : public DocumentEventTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(JobInfoStateTest, FromTheDescription) {
  InstallHandoffPrinter(GetParam().setup);
  EXPECT_EQ(IsJobInfoRequired(printer_, 0, ReadModelCode(printer_), 0), GetParam().expected);
  // None of these settings may raise an error dialog on the way to the answer.
  EXPECT_TRUE(dialogs_.errors.empty());
}

// JobInfInDM=1 wins whatever accounting says. With it at 0, accounting on gives
// kJobInfoFromProgram, unless the definition sets AdvAccAv to 0, which gives kJobInfoNone like
// accounting off.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobInfoStateTest,
    ::testing::Values(StateCase{"InDevMode", {{{"JobInfInDM", "1"}}, false, false}, kJobInfoInDevMode},
                      StateCase{"AccountingOn", {{{"JobInfInDM", "0"}}, false, true}, kJobInfoFromProgram},
                      StateCase{"AccountingOff", {{{"JobInfInDM", "0"}}, false, false}, kJobInfoNone},
                      StateCase{"NoAdvancedAccounting", {{{"JobInfInDM", "0"}, {"AdvAccAv", "0"}}, false, true},
                                kJobInfoNone}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.what); });

TEST_F(PrinterQueriesTest, TheServerModelAsksTheAccountingModule) {
  InstallHandoffPrinter({{{"DrVer", "12"}}, false, true});
  // This program holds no "jivfykmui.dll", so the accounting module beside it cannot be loaded.
  EXPECT_EQ(IsJobInfoRequired(printer_, 1, 12, 3), kJobInfoNone);
  // The failed load is reported once, and the language index passed as the last argument (3)
  // reaches the dialog request.
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0].languageIndex, 3);
}

// GetJobDevMode copies the job's DEVMODE if it is this driver's, else the printer's, and returns 0
// when neither is.
TEST_F(PrinterQueriesTest, TheJobsDevModeOrThePrintersOrNone) {
  InstallHandoffPrinter({{{"JobInfInDM", "0"}}, false});
  auto expected = std::make_unique<DriverDevMode>();
  {
    PRINTER_INFO_2W* info = nullptr;
    DWORD needed = 0;
    // The first call only reports the size GetPrinterW needs; the second fills a buffer of that
    // size.
    GetPrinterW(printer_, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    ASSERT_TRUE(GetPrinterW(printer_, 2, block.data(), needed, &needed));
    info = reinterpret_cast<PRINTER_INFO_2W*>(block.data());
    ASSERT_NE(info->pDevMode, nullptr);
    // Only kStoredDevModeSize bytes come from the printer and the rest of expected is zero.
    // Because copy is pre-filled with 0xAB, the whole-struct compare also proves GetJobDevMode
    // clears everything past the stored part.
    std::memset(static_cast<void*>(expected.get()), 0, sizeof *expected);
    std::memcpy(static_cast<void*>(expected.get()), info->pDevMode, kStoredDevModeSize);
  }
  auto copy = std::make_unique<DriverDevMode>();
  std::memset(static_cast<void*>(copy.get()), 0xAB, sizeof *copy);
  const DWORD job = StartJob(u"Plan");
  ASSERT_EQ(GetJobDevMode(printer_, job, copy.get()), 1);
  EXPECT_EQ(std::memcmp(copy.get(), expected.get(), sizeof *copy), 0);
  EndDocPrinter(printer_);

  // A job whose DEVMODE is another driver's falls back to the printer's.
  DEVMODEW foreign{};
  // A DEVMODEW with only its public size set carries no private part of this driver, so the job
  // opened with it has a foreign DEVMODE.
  foreign.dmSize = sizeof foreign;
  PRINTER_DEFAULTSW defaults{nullptr, &foreign, PRINTER_ACCESS_USE};
  HANDLE other = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(document_events_test::kPrinterName), &other, &defaults));
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"Plan"), nullptr, nullptr};
  const DWORD foreignJob = StartDocPrinterW(other, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(foreignJob, 0u);
  std::memset(static_cast<void*>(copy.get()), 0, sizeof *copy);
  EXPECT_EQ(GetJobDevMode(other, foreignJob, copy.get()), 1);
  EXPECT_EQ(std::memcmp(copy.get(), expected.get(), sizeof *copy), 0);

  // Without a DEVMODE of this driver anywhere there is none.
  PRINTER_INFO_8W info{&foreign};
  // Replacing the printer's DEVMODE with the foreign one removes the last fallback, so the copy
  // now fails with 0.
  ASSERT_TRUE(SetPrinterW(printer_, 8, reinterpret_cast<LPBYTE>(&info), 0));
  EXPECT_EQ(GetJobDevMode(other, foreignJob, copy.get()), 0);
  EndDocPrinter(other);
  ClosePrinter(other);
}

// UpdateDevModeUserName returns 1 when it overwrote a different name with the logged-on user. It
// returns 0 on the second call, when the names already match.
TEST(DevModeUserName, ReplacedWhenItDiffers) {
  auto copy = std::make_unique<DriverDevMode>();
  std::memset(static_cast<void*>(copy.get()), 0, sizeof *copy);
  SetTextField(copy->UserName, u"someone else");
  EXPECT_EQ(UpdateDevModeUserName(copy.get()), 1);
  EXPECT_EQ(FieldText(copy->UserName), LoggedOnUser());
  EXPECT_EQ(UpdateDevModeUserName(copy.get()), 0);
}

TEST_F(PrinterQueriesTest, TheLoggedOnUserReachesTheJob) {
  InstallHandoffPrinter({{{"JobInfInDM", "0"}}, false, false});
  // The printer's DEVMODE names another user.
  auto devMode = std::make_unique<DriverDevMode>();
  // Job id 0 is not a spooler job, so this reads the printer's DEVMODE, the one installed by
  // InstallHandoffPrinter.
  ASSERT_EQ(GetJobDevMode(printer_, 0, devMode.get()), 1);
  SetTextField(devMode->UserName, u"someone else");
  PRINTER_INFO_8W info{&devMode->dmPublic};
  ASSERT_TRUE(SetPrinterW(printer_, 8, reinterpret_cast<LPBYTE>(&info), 0));

  const DWORD job = StartJob(u"Plan");
  // The post-start-document event writes the job parameters, putting the logged-on user under tag
  // A even though the stored DEVMODE names someone else.
  EXPECT_EQ(StartDocPostEvent(job), DOCUMENTEVENT_SUCCESS);
  const std::u16string parameters = JobParameters(job);
  EXPECT_EQ(Item(parameters, u'A'), LoggedOnUser());
  // Accounting is off and no answer came: no answer items, and "A" stands before them all but "B" and "C".
  EXPECT_FALSE(Item(parameters, u'2'));
  // "</C>" is 4 units long, so "<A>" starting right where it ends means A follows C with nothing
  // between.
  EXPECT_EQ(parameters.find(u"<A>"), parameters.find(u"</C>") + 4);
  EndDocPrinter(printer_);
}

}  // namespace
