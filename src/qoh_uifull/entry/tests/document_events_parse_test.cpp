// Reading the job hand-off block: keys only at line starts, first line wins, bounded values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/winplat.h"
#include "entry/job_answer_items.h"
#include "entry/job_handoff_mapping.h"
#include "entry/job_handoff_parse.h"

namespace {

struct Parsed {
  int result;
  JobHandoffAnswer answer;
};

Parsed Parse(std::u16string_view block, int state = kJobInfoFromProgram) {
  Parsed parsed{};
  InitJobHandoffAnswer(&parsed.answer);
  parsed.result = ParseJobMappingAnswer(block, &parsed.answer, state);
  return parsed;
}

TEST(JobHandoffParse, KeysCountOnlyAtALineStart) {
  struct Case {
    const char16_t* block;
    const char16_t* key;
    std::optional<std::u16string> value;
  };
  const std::vector<Case> cases = {
      {u"UserID=ann\n", u"UserID=", u"ann"},
      {u"STARTDOC\nUserID=ann\n", u"UserID=", u"ann"},
      {u"DocumentName=x UserID=eve\n", u"UserID=", std::nullopt},
      {u"DocumentName=x UserID=eve\nUserID=ann\n", u"UserID=", u"ann"},
      {u"UserID=ann\nUserID=bob\n", u"UserID=", u"ann"},
      {u"MyUserID=eve\n", u"UserID=", std::nullopt},
      {u"UserID=ann", u"UserID=", std::nullopt},
      {u"UserID=\n", u"UserID=", u""},
      {u"\nUserID=a=b\n", u"UserID=", u"a=b"},
  };
  for (const Case& c : cases) {
    const auto value = FindLineValue(c.block, c.key);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << winplat::to_utf8(c.block);
    if (value) {
      EXPECT_EQ(std::u16string(*value), *c.value);
    }
  }
}

TEST(JobHandoffParse, CancelOnlyAsALine) {
  EXPECT_EQ(Parse(u"DocumentName=x\nCancel=\nNumJob=1\n").result, 0);
  EXPECT_EQ(Parse(u"Cancel=").result, 0);
  EXPECT_EQ(Parse(u"Cancel=1\n", kJobInfoInDevMode).result, 0);
  EXPECT_EQ(Parse(u"DocumentName=x Cancel=1\nNumJob=0\n").result, 1);
  EXPECT_EQ(Parse(u"DocumentName=xCancel=1\nNumJob=0\n").result, 1);
}

TEST(JobHandoffParse, UserAndAccountAnswer) {
  const Parsed parsed = Parse(u"NumJob=1\nUserID=u7\nUserName=Ann Lee\nAccountID=acc 9\nNumJob=0\nSTARTDOC\n");
  EXPECT_EQ(parsed.result, 1);
  EXPECT_EQ(parsed.answer.kind, kAnswerUserAccount);
  EXPECT_EQ(std::u16string(parsed.answer.userId), u"u7");
  EXPECT_EQ(std::u16string(parsed.answer.userName), u"Ann Lee");
  EXPECT_EQ(std::u16string(parsed.answer.accountId), u"acc 9");
  EXPECT_EQ(parsed.answer.caldraId, 0u);
  EXPECT_EQ(parsed.answer.truncDocName[0], u'\0');
}

TEST(JobHandoffParse, CaldraAnswer) {
  const Parsed parsed = Parse(u"NumJob=2\nTruncDocName=plan\nCaldraID=4021\nUserID=u7\n");
  EXPECT_EQ(parsed.answer.kind, kAnswerCaldra);
  EXPECT_EQ(std::u16string(parsed.answer.truncDocName), u"plan");
  EXPECT_EQ(parsed.answer.caldraId, 4021u);
  EXPECT_EQ(parsed.answer.userId[0], u'\0');
}

TEST(JobHandoffParse, OtherKindsAndStateTwoReadNothing) {
  for (const char16_t* block : {u"NumJob=3\nUserID=u7\n", u"NumJob=x\n", u"NumJob=1", u"UserID=u7\n"}) {
    const Parsed parsed = Parse(block);
    EXPECT_EQ(parsed.result, 1);
    EXPECT_EQ(parsed.answer.kind, kAnswerNone);
    EXPECT_EQ(parsed.answer.userId[0], u'\0');
  }
  const Parsed inDevMode = Parse(u"NumJob=1\nUserID=u7\n", kJobInfoInDevMode);
  EXPECT_EQ(inDevMode.result, 1);
  EXPECT_EQ(inDevMode.answer.kind, kAnswerNone);
  EXPECT_EQ(inDevMode.answer.userId[0], u'\0');
}

TEST(JobHandoffParse, ValuesKeepTheirLimits) {
  const std::u16string whole(256, u'a');
  const std::u16string longer = whole + u"bcd";
  const Parsed kind1 = Parse(u"NumJob=1\nUserID=" + whole + u"\nUserName=" + longer + u"\nAccountID=" + longer + u"\n");
  EXPECT_EQ(std::u16string(kind1.answer.userId), whole);
  EXPECT_EQ(std::u16string(kind1.answer.userName), whole);
  EXPECT_EQ(std::u16string(kind1.answer.accountId), whole);
  const Parsed kind2 = Parse(u"NumJob=2\nTruncDocName=" + longer + u"\nCaldraID=99999999999\n");
  EXPECT_EQ(std::u16string(kind2.answer.truncDocName), whole.substr(0, 255));
  EXPECT_EQ(kind2.answer.caldraId, 4294967295u);
}

TEST(JobHandoffParse, MappingHandleLine) {
  EXPECT_EQ(ReadMappingHandle(u"DocumentName=a\nFileMappingHandle=1234\nNumJob=0\n"), 1234u);
  EXPECT_EQ(ReadMappingHandle(u"DocumentName=a FileMappingHandle=9\nFileMappingHandle=12\n"), 12u);
  EXPECT_FALSE(ReadMappingHandle(u"FileMappingHandle=1234"));
  EXPECT_FALSE(ReadMappingHandle(u"DocumentName=FileMappingHandle=1\n"));
  EXPECT_FALSE(ReadMappingHandle(u"FileMappingHandle=\n"));
  EXPECT_FALSE(ReadMappingHandle(u"FileMappingHandle=12x\n"));
  EXPECT_FALSE(ReadMappingHandle(u"FileMappingHandle=99999999999999999999999\n"));
}

TEST(JobHandoffParse, BlockTextStopsAtItsEnd) {
  std::vector<char16_t> full(kJobMappingUnits + 8, u'k');
  EXPECT_EQ(JobMappingText(full.data()).size(), kJobMappingUnits);
  full[5] = u'\0';
  EXPECT_EQ(JobMappingText(full.data()), u"kkkkk");
}

TEST(JobHandoffParse, NumbersAsTheBlockWritesThem) {
  EXPECT_EQ(UnsignedDecimalText(0), u"0");
  EXPECT_EQ(UnsignedDecimalText(4294967295u), u"4294967295");
  EXPECT_EQ(UnsignedDecimalText(18446744073709551615u), u"18446744073709551615");
  EXPECT_EQ(ParseUnsignedValue(u"42\r"), 42u);
  EXPECT_EQ(ParseUnsignedValue(u""), 0u);
}

}  // namespace
