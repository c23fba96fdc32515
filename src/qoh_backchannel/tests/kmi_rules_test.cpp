// The RPC path's rules that need no controller: the version comparison of the accounting test, the media code
// tables, the helper's command line and the reading of its answer.

#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"
#include "base/process.h"
#include "rpc/controller_version.h"
#include "rpc/helper_question.h"
#include "rpc/media_code_tables.h"

namespace {

TEST(KmiRules, VersionComparisonWithTheAccountingReference) {
  struct Case {
    const char16_t* version;
    bool atLeast;
  };
  const Case cases[] = {
      {u"8.6.1.0", true},   {u"8.6.1.5", true},  {u"8.6.2.0", true},  {u"9.0.0.0", true},  {u"8.6.1.0.3", true},
      {u"8.7", true},       {u"10.0.0.0", true}, {u"8.5.9.9", false}, {u"8.6.0.9", false}, {u"8.6", false},
      {u"8.6.0.12", false}, {u"8", false},       {u"", false},        {u"x.6.1.0", false}, {u"8.6.1.x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version, c.version + std::char_traits<char16_t>::length(c.version)));
    EXPECT_EQ(VersionAtLeast(c.version, u"8.6.1.0"), c.atLeast);
  }
  EXPECT_FALSE(VersionAtLeast(u"9.0", u"9")) << "a reference without a dot";
}

TEST(KmiRules, MediaCodeTable) {
  struct Case {
    std::int32_t code;
    std::int32_t value;
    std::int32_t withLaterRows;
    std::int32_t withoutLaterRows;
  };
  // Each row is checked with and without the later rows; only 1315, 1320 and 1325 differ, giving 0
  // without them. The value picks a variant: 1300 with 64, 75 and 110 gives 16, 17 and 18, and
  // with 5 it gives 16. The codes 2430, 1309 and 2441 are not listed and give 0 either way.
  const Case cases[] = {
      {1300, 64, 16, 16}, {1300, 75, 17, 17}, {1300, 110, 18, 18}, {1300, 5, 16, 16},  {1301, 90, 21, 21},
      {1301, 1, 18, 18},  {1302, 35, 23, 23}, {1305, 45, 24, 24},  {1305, 0, 13, 13},  {1303, 0, 13, 13},
      {1304, 0, 25, 25},  {1308, 0, 32, 32},  {1315, 0, 54, 0},    {1320, 0, 59, 0},   {1325, 0, 35, 0},
      {2431, 0, 1, 1},    {2440, 0, 10, 10},  {2442, 55, 12, 12},  {2442, 0, 11, 11},  {2444, 0, 15, 15},
      {2448, 0, 29, 29},  {2430, 0, 0, 0},    {1309, 0, 0, 0},     {2441, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.value));
    EXPECT_EQ(MediaCodeTable(c.code, c.value, true), c.withLaterRows);
    EXPECT_EQ(MediaCodeTable(c.code, c.value, false), c.withoutLaterRows);
  }
}

TEST(KmiRules, MediaTripleTable) {
  struct Case {
    std::int32_t type, value, kind, code;
  };
  // All three numbers must match a row: 1300/75/2446 gives 27, but 1300/75/2431 gives 0.
  const Case cases[] = {{1300, 80, 2431, 34}, {1300, 75, 2446, 27}, {1300, 75, 2431, 0},  {1306, 0, 2430, 40},
                        {1309, 0, 2430, 53},  {1305, 40, 2457, 52}, {1304, 18, 2439, 50}, {1300, 195, 2437, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(MediaTripleTable(c.type, c.value, c.kind), c.code) << c.type << "/" << c.value << "/" << c.kind;
  }
}

TEST(KmiRules, TheHostReachesTheHelperAsOneArgument) {
  // The hosts include an empty one, a lone quote, and backslashes before quotes and at the end.
  const char16_t* hosts[] = {u"printer.example", u"fe80::1%4", u"a b", u"say \"hi\"", u"back\\slash",
                             u"ends\\", u"ends\\\\", u"quote\\\"d", u"", u"\"", u"\\\"\\"};
  for (const char16_t* host : hosts) {
    const std::u16string text(host);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    const auto line = HelperCommandLine(text);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->starts_with(u"-C\""));
    // The helper splits its command line behind its program name.
    const std::u16string whole = u"jivfykcom.exe " + *line;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(whole.c_str(), &count);
    ASSERT_NE(arguments, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::u16string(arguments[1]), u"-C" + text);
    // The array from CommandLineToArgvW is released with LocalFree.
    LocalFree(arguments);
  }
  // A plain host is only wrapped in quotes behind -C.
  EXPECT_EQ(*HelperCommandLine(u"printer"), u"-C\"printer\"");
  // Newline, tab, 0x01 and DEL all leave no command line, so nothing can be started.
  for (const char16_t* host : {u"bad\nhost", u"tab\there", u"\x01", u"del\x7f"}) {
    EXPECT_FALSE(HelperCommandLine(host)) << "a control character";
  }
}

TEST(KmiRules, HelperAnswerFields) {
  struct Case {
    const char16_t* text;
    int advanced;
    const char16_t* second;
    const char16_t* third;
  };
  // With fewer than two commas, the second field is empty and the third is the whole text.
  // Otherwise the third field is everything after the second comma, as in "10,a,b,c", which gives
  // "b,c". A first field of "1" or "10" gives 1; "2", "0" and "" give 0.
  const Case cases[] = {
      {u"1,ABC,DEF", 1, u"ABC", u"DEF"}, {u"0,X", 0, u"", u"0,X"},         {u"no comma", 0, u"", u"no comma"},
      {u"1", 0, u"", u"1"},              {u"10,a,b,c", 1, u"a", u"b,c"},   {u"0,,", 0, u"", u""},
      {u"2,x,y", 0, u"x", u"y"},         {u",1,2", 0, u"1", u"2"},
  };
  for (const Case& c : cases) {
    const std::u16string text(c.text);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    const HelperAnswer answer = ParseHelperAnswer(c.text);
    // Parsing never fails: every text gives 8.
    EXPECT_EQ(answer.result, 8);
    EXPECT_EQ(answer.advancedAccounting, c.advanced);
    EXPECT_EQ(answer.secondField, c.second);
    EXPECT_EQ(answer.thirdField, c.third);
  }
}

}  // namespace
