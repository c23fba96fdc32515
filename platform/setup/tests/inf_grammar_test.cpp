// The INF grammar, as a table of small files: cases, comments, quotes, string tokens, continuations, line texts
// and keys; then the size-first reads, line walking and the files that do not open.

#include <gtest/gtest.h>

#include "base/files.h"
#include "inf_test_support.h"
#include "testing/machine_root_fixture.h"

namespace {

using setup_tests::field;
using setup_tests::kVersionHead;
using setup_tests::line_text;
using setup_tests::write_file;

// Each case file gets kVersionHead put in front of it, so a body holds only its own sections.
// Every case rewrites the same path.
class InfGrammarTest : public winplat::testing::MachineRootTest {
 protected:
  // error_line starts at 99 so the failure message shows whether the call wrote it. The helper
  // only EXPECTs, because it returns a value; callers ASSERT on the handle.
  HINF open(std::string_view body) {
    const std::u16string path = write_file(u"C:\\infs\\case.inf", std::string(kVersionHead) + std::string(body));
    UINT error_line = 99;
    HINF inf = SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, &error_line);
    EXPECT_NE(inf, INVALID_HANDLE_VALUE) << "error " << std::hex << GetLastError() << " at line " << error_line;
    return inf;
  }
};

struct LineCase {
  const char* name;
  std::string_view body;
  const char16_t* section;  // looked up as written here
  const char16_t* key;      // null: the section's first line
  std::u16string text;      // the line text
  std::vector<std::u16string> fields;  // field 0 (the key) first
};

class InfLineTest : public InfGrammarTest, public ::testing::WithParamInterface<LineCase> {};

// The line is found by section and key, then its text is compared with the non-key fields joined
// by ",". Each field is compared in turn. Asking for one field past the last must fail, which
// fixes the field count too.
TEST_P(InfLineTest, ReadsLineTextAndFields) {
  const LineCase& c = GetParam();
  HINF inf = open(c.body);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  INFCONTEXT context{};
  ASSERT_TRUE(SetupFindFirstLineW(inf, c.section, c.key, &context)) << std::hex << GetLastError();
  EXPECT_EQ(line_text(context), c.text);
  for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(field(context, static_cast<DWORD>(i)), c.fields[i]) << i;
  // One past the last field is no field.
  EXPECT_FALSE(SetupGetStringFieldW(&context, static_cast<DWORD>(c.fields.size()), nullptr, 0, nullptr));
  SetupCloseInfFile(inf);
}

// Worked rows: "  k  =  one ,  two words  ,three\t" trims each field but keeps inner blanks. A
// quoted " padded " keeps its blanks, and "x"y joins into xy. A lone "jivfyk.dll" is both field 0
// and field 1 and is found as JIVFYK.DLL. "a.dll,b.dll,,4" has an empty key and keeps its empty
// third field. In SameNamedSectionsMerge, [s] continues [S], so b is found under S. The last
// argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Grammar, InfLineTest,
    ::testing::Values(
        LineCase{"SectionAndKeyIgnoreCase", "[Models.NTamd64]\nModel A = install, LPTENUM\\X\n", u"MODELS.ntAMD64",
                 u"model a", u"install,LPTENUM\\X", {u"Model A", u"install", u"LPTENUM\\X"}},
        LineCase{"FieldsAreTrimmed", "[S]\n  k  =  one ,  two words  ,three\t\n", u"S", u"k", u"one,two words,three",
                 {u"k", u"one", u"two words", u"three"}},
        LineCase{"CommentEndsTheLine", "[S] ; a section\nk = v ; not this, nor this\n", u"S", u"k", u"v", {u"k", u"v"}},
        LineCase{"SemicolonInQuotesIsText", "[S]\nk = \"a;b\", c\n", u"S", u"k", u"a;b,c", {u"k", u"a;b", u"c"}},
        LineCase{"QuotesStrippedAndBlanksKept", "[S]\nk = \" padded \" , \"x\"y\n", u"S", u"k", u" padded ,xy",
                 {u"k", u" padded ", u"xy"}},
        LineCase{"DoubledQuoteIsOneQuote", "[S]\nk = \"say \"\"hi\"\"\"\n", u"S", u"k", u"say \"hi\"",
                 {u"k", u"say \"hi\""}},
        LineCase{"CommaAndEqualsInQuotes", "[S]\n\"a=b\" = \"1,2\"\n", u"S", u"a=b", u"1,2", {u"a=b", u"1,2"}},
        LineCase{"StringTokensIgnoreCase", "[S]\nProvider = %Maker%\n[Strings]\nmaker = \"Jiv Systems\"\n", u"S",
                 u"provider", u"Jiv Systems", {u"Provider", u"Jiv Systems"}},
        LineCase{"TokenInKeyAndInsideText", "[S]\n%Name% = at %Maker% now\n[strings]\nName=Plotter\nMaker=Jiv\n", u"S",
                 u"Plotter", u"at Jiv now", {u"Plotter", u"at Jiv now"}},
        LineCase{"DoublePercentIsPercent", "[S]\nk = 100%% sure, %%Maker%%\n[Strings]\nMaker=Jiv\n", u"S", u"k",
                 u"100% sure,%Maker%", {u"k", u"100% sure", u"%Maker%"}},
        LineCase{"UnknownTokenStays", "[S]\nk = %Missing%, 50%\n", u"S", u"k", u"%Missing%,50%",
                 {u"k", u"%Missing%", u"50%"}},
        LineCase{"FinalBackslashContinues", "[S]\nk = a, \\\n    b, \\ ; comment\n  c\n", u"S", u"k", u"a,b,c",
                 {u"k", u"a", u"b", u"c"}},
        LineCase{"OneFieldLineIsItsOwnKey", "[Files]\n  jivfyk.dll  \n", u"Files", u"JIVFYK.DLL", u"jivfyk.dll",
                 {u"jivfyk.dll", u"jivfyk.dll"}},
        LineCase{"LongerLineWithoutEqualsHasNoKey", "[Files]\na.dll,b.dll,,4\n", u"Files", nullptr, u"a.dll,b.dll,,4",
                 {u"", u"a.dll", u"b.dll", u"", u"4"}},
        LineCase{"EmptyValue", "[S]\nk =\n", u"S", u"k", u"", {u"k", u""}},
        LineCase{"SameNamedSectionsMerge", "[S]\na = 1\n[T]\n[s]\nb = 2\n", u"S", u"b", u"2", {u"b", u"2"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Comment-only and blank lines are not lines of the section, and an empty key finds the first line
// as null does. The one-field line "third" is keyed by itself. Running off the end fails with
// ERROR_LINE_NOT_FOUND, while a missing section gives ERROR_SECTION_NOT_FOUND instead.
TEST_F(InfGrammarTest, FindsLinesInOrderAndWalksASection) {
  HINF inf = open("[Models]\n; comment only\nfirst = 1\nsecond = 2\n\nthird\n");
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  INFCONTEXT context{};
  ASSERT_TRUE(SetupFindFirstLineW(inf, u"models", u"", &context));
  std::vector<std::u16string> keys;
  // The same context is passed in and out, stepping it in place.
  do keys.push_back(field(context, 0));
  while (SetupFindNextLine(&context, &context));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LINE_NOT_FOUND));
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"first", u"second", u"third"}));

  EXPECT_FALSE(SetupFindFirstLineW(inf, u"Models", u"fourth", &context));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LINE_NOT_FOUND));
  EXPECT_FALSE(SetupFindFirstLineW(inf, u"Absent", nullptr, &context));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SECTION_NOT_FOUND));
  SetupCloseInfFile(inf);
}

// "value" is 5 characters plus the terminating zero, so 6 is asked for and a buffer of 5 is
// refused. With a null context the line is named by section and key, in any case. Field 1 of the
// same line is also "value", giving 6 again.
TEST_F(InfGrammarTest, ReadsSizeFirstAndRefusesShortBuffers) {
  HINF inf = open("[S]\nk = value\n");
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  DWORD size = 0;
  ASSERT_TRUE(SetupGetLineTextW(nullptr, inf, u"s", u"K", nullptr, 0, &size));
  EXPECT_EQ(size, 6u);
  char16_t short_buffer[5] = {u'x', u'x', u'x', u'x', u'x'};
  EXPECT_FALSE(SetupGetLineTextW(nullptr, inf, u"S", u"k", short_buffer, 5, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  char16_t buffer[6] = {};
  ASSERT_TRUE(SetupGetLineTextW(nullptr, inf, u"S", u"k", buffer, 6, nullptr));
  EXPECT_EQ(std::u16string(buffer), u"value");
  EXPECT_FALSE(SetupGetLineTextW(nullptr, inf, u"S", u"other", buffer, 6, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LINE_NOT_FOUND));

  INFCONTEXT context{};
  ASSERT_TRUE(SetupFindFirstLineW(inf, u"S", nullptr, &context));
  EXPECT_FALSE(SetupGetStringFieldW(&context, 1, short_buffer, 5, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 6u);
  SetupCloseInfFile(inf);

  // A closed handle is refused.
  EXPECT_FALSE(SetupGetStringFieldW(&context, 1, buffer, 6, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The same text is written three ways. The first is UTF-16 little-endian behind an FF FE mark. The
// second is UTF-8 behind an EF BB BF mark, where é is C3 A9. The third has no mark and é as the
// single byte E9, read as Windows-1252. Each must give "été".
TEST_F(InfGrammarTest, ReadsUtf16Utf8AndWindows1252Files) {
  const std::u16string text = u"[Version]\r\nSignature=$Windows NT$\r\n[S]\r\nk=\u00E9t\u00E9\r\n";
  std::string utf16 = "\xFF\xFE";
  // The low byte goes first, then the high byte, for each character.
  for (const char16_t c : text) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  for (const std::string& bytes :
       {utf16, std::string("\xEF\xBB\xBF[Version]\r\nSignature=$Windows NT$\r\n[S]\r\nk=\xC3\xA9t\xC3\xA9\r\n"),
        std::string("[Version]\r\nSignature=$Windows NT$\r\n[S]\r\nk=\xE9t\xE9\r\n")}) {
    const std::u16string path = write_file(u"C:\\infs\\encoded.inf", bytes);
    HINF inf = SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, nullptr);
    ASSERT_NE(inf, INVALID_HANDLE_VALUE);
    INFCONTEXT context{};
    ASSERT_TRUE(SetupFindFirstLineW(inf, u"S", u"k", &context));
    EXPECT_EQ(field(context, 1), u"\u00E9t\u00E9");
    SetupCloseInfFile(inf);
  }
}

// line is 0 where the error belongs to the whole file rather than to a line.
struct OpenFailure {
  const char* name;
  std::string text;
  DWORD error;
  UINT line;
};

class InfOpenFailureTest : public winplat::testing::MachineRootTest,
                           public ::testing::WithParamInterface<OpenFailure> {};

// These texts are written as given, without kVersionHead. The preset 99 checks that the call
// writes the line, 0 included.
TEST_P(InfOpenFailureTest, FailsToOpenWithTheErrorAndItsLine) {
  const OpenFailure& c = GetParam();
  const std::u16string path = write_file(u"C:\\infs\\broken.inf", c.text);
  UINT error_line = 99;
  EXPECT_EQ(SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, &error_line), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), c.error) << std::hex << GetLastError();
  EXPECT_EQ(error_line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, InfOpenFailureTest,
    ::testing::Values(
        OpenFailure{"LineBeforeAnySection", "; head\nk = v\n[Version]\nSignature=$Chicago$\n",
                    static_cast<DWORD>(ERROR_EXPECTED_SECTION_NAME), 2},
        OpenFailure{"UnclosedSectionName", "[Version]\nSignature=$Chicago$\n[Models\n",
                    static_cast<DWORD>(ERROR_BAD_SECTION_NAME_LINE), 3},
        OpenFailure{"TextAfterSectionName", "[Version] x\nSignature=$Chicago$\n",
                    static_cast<DWORD>(ERROR_BAD_SECTION_NAME_LINE), 1},
        OpenFailure{"EmptySectionName", "[Version]\nSignature=$Chicago$\n[  ]\n",
                    static_cast<DWORD>(ERROR_BAD_SECTION_NAME_LINE), 3},
        OpenFailure{"SectionNameTooLong", "[Version]\nSignature=$Chicago$\n[" + std::string(256, 'S') + "]\n",
                    static_cast<DWORD>(ERROR_SECTION_NAME_TOO_LONG), 3},
        OpenFailure{"QuoteLeftOpen", "[Version]\nSignature=$Chicago$\n\nk = \"open, v\n",
                    static_cast<DWORD>(ERROR_GENERAL_SYNTAX), 4},
        OpenFailure{"EmptyKey", "[Version]\nSignature=$Chicago$\n = v\n", static_cast<DWORD>(ERROR_GENERAL_SYNTAX), 3},
        OpenFailure{"NoSignature", "[Version]\nClass=Printer\n", static_cast<DWORD>(ERROR_WRONG_INF_STYLE), 0},
        OpenFailure{"OldSignature", "[Version]\nSignature=$Windows 3.1$\n", static_cast<DWORD>(ERROR_WRONG_INF_STYLE),
                    0}),
    [](const ::testing::TestParamInfo<OpenFailure>& info) { return std::string(info.param.name); });

// A missing file gives ERROR_FILE_NOT_FOUND. The quoted signature is accepted because quotes are
// stripped. INF_STYLE_OLDNT is refused as the wrong style. The class is compared ignoring case, so
// "PRINTER" opens the Printer file and "Net" does not.
TEST_F(InfGrammarTest, OpensOnlyExistingWin4FilesOfTheClassAsked) {
  EXPECT_EQ(SetupOpenInfFileW(u"C:\\infs\\absent.inf", nullptr, INF_STYLE_WIN4, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  const std::u16string path =
      write_file(u"C:\\infs\\printer.inf", "[Version]\nSignature=\"$Windows NT$\"\nClass=Printer\n");
  EXPECT_EQ(SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_OLDNT, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRONG_INF_STYLE));
  EXPECT_EQ(SetupOpenInfFileW(path.c_str(), u"Net", INF_STYLE_WIN4, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_MISMATCH));
  HINF inf = SetupOpenInfFileW(path.c_str(), u"PRINTER", INF_STYLE_WIN4, nullptr);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  SetupCloseInfFile(inf);
}

// As on Windows, an INF is read beside other readers only.
TEST_F(InfGrammarTest, AFileHeldWithoutReadSharingDoesNotOpen) {
  const std::u16string path = write_file(u"C:\\infs\\held.inf", std::string(kVersionHead));
  // With share 0 the held handle denies any other reader, so the open fails with
  // ERROR_SHARING_VIOLATION. FILE_SHARE_READ lets the INF open beside it.
  for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
    SCOPED_TRACE(share);
    const HANDLE held =
        CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
    HINF inf = SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, nullptr);
    if (share == 0) {
      EXPECT_EQ(inf, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    } else {
      EXPECT_NE(inf, INVALID_HANDLE_VALUE) << "another reader may read beside it";
      if (inf != INVALID_HANDLE_VALUE) SetupCloseInfFile(inf);
    }
    CloseHandle(held);
  }
  // Once every held handle is closed, the same path opens again.
  HINF inf = SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, nullptr);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE) << "released, it opens";
  SetupCloseInfFile(inf);
}

}  // namespace
