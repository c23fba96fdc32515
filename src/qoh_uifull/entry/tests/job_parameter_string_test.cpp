// The job parameter string: its items and entities, the stored form, and the answer and accounting items.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "entry/accounting_text.h"
#include "entry/job_answer_items.h"
#include "entry/job_parameter_items.h"
#include "entry/tests/job_parameter_reader.h"
#include "settings/xml_string.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

using job_parameter_test::ReadStored;
using job_parameter_test::ReadValue;

TEST(JobParameterItems, ValuesSurviveTheRoadToTheGraphicsDll) {
  const std::u16string values[] = {
      u"plain",         u"a<b",       u"</A><B>1</B>", u"Tom & Jerry", u"&lt; stays text", u"&amp;",
      u"quote \" here", u"back\\slash", u"line\r\nbreak", u"",           u"<<&&<",
  };
  for (const std::u16string& value : values) {
    std::u16string text;
    AppendTaggedItem(text, u'A', value);
    AppendTaggedIntItem(text, u'2', 1);
    const std::u16string stored = RaiseParameterString(text);
    const std::u16string read = ReadStored(stored);
    EXPECT_EQ(ReadValue(read, u'A'), value) << winplat::to_utf8(value);
    EXPECT_EQ(ReadValue(read, u'2'), u"1") << winplat::to_utf8(value);
  }
}

TEST(JobParameterItems, ItemsAreTagPairsWithEntitiesInTheirValues) {
  EXPECT_EQ(MakeTaggedItem(u'5', u"a&b<c>d"), u"<5>a&amp;b&lt;c>d</5>");
  EXPECT_EQ(MakeTaggedIntItem(u'7', -42), u"<7>-42</7>");
  EXPECT_EQ(MakeTaggedIntItem(u'3', 0), u"<3>0</3>");
}

TEST(JobParameterItems, EveryCodeUnitIsRaisedByOne) {
  EXPECT_EQ(RaiseParameterString(u"<A>x</A>"), u"=B?y=0B?");
  EXPECT_EQ(LowerParameterString(RaiseParameterString(u"\u00e9\u4e2d")), u"\u00e9\u4e2d");
}

TEST(JobParameterItems, NonCharacterIsStoredAsReplacementCharacter) {
  std::u16string text;
  AppendTaggedItem(text, u'8', std::u16string(u"a") + char16_t(0xFFFF) + u"b");
  AppendTaggedIntItem(text, u'7', 5);
  const std::u16string stored = RaiseParameterString(text);
  EXPECT_EQ(stored.find(u'\0'), std::u16string::npos);
  const std::u16string read = ReadStored(stored);
  EXPECT_EQ(ReadValue(read, u'8'), std::u16string(u"a") + char16_t(0xFFFD) + u"b");
  EXPECT_EQ(ReadValue(read, u'7'), u"5");
}

TEST(JobParameterItems, TicketQuoting) {
  const struct {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"plain", u"plain"},
      {u"a\"b", u"a\\\"b"},
      {u"a\\b", u"a\\\\b"},
      {u"\\\"", u"\\\\\\\""},
      {u"a\r\nb\rc\nd", u"abcd"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteForTicket(c.in), c.out) << winplat::to_utf8(c.in);
}

TEST(AccountingText, ElementsFromTheStoredValues) {
  const std::u16string values = u"\r\n+ \"<Project>P-1</Project>\"\r\n+ \"<Dept>R&amp;D</Dept>\"";
  EXPECT_EQ(AccountingTextFromValues(values),
            u"AccountInformation  accountKey \"Project\" accountValue \"P-1\"\n+ "
            u" accountKey \"Dept\" accountValue \"R&D\"\n");
  EXPECT_EQ(AccountingTextFromValues(u""), u"");
}

TEST(AccountingText, KeysAndValuesGetTheTicketQuoting) {
  CXMLString values;
  values.SetItem(u"Note", u"a\r\nb \"q\" c\\d & <e>");
  values.SetItem(u"K\"ey\\\r\nCopies 99", u"v\n*JivJobData\nEndTicket");
  const std::u16string text = AccountingTextFromValues(values.GetText());
  EXPECT_EQ(text, u"AccountInformation  accountKey \"Note\" accountValue \"a\\nb \\\"q\\\" c\\\\d & <e>\"\n+ "
                  u" accountKey \"K\\\"ey\\\\Copies 99\" accountValue \"v\\n*JivJobData\\nEndTicket\"\n");
  // The separators are the text's only line breaks.
  EXPECT_EQ(text.find(u'\r'), std::u16string::npos);
  EXPECT_EQ(text.find(u'\n'), text.find(u"\n+ "));
  EXPECT_EQ(text.find(u'\n', text.find(u"\n+ ") + 1), text.size() - 1);
}

TEST(AccountingText, ValueLineBreaksAreWrittenAsBackslashN) {
  struct {
    std::u16string value;
    std::u16string written;
  } const lineBreakCases[] = {
      {u"a\r\nb", u"a\\nb"},
      {u"a\rb\nc", u"a\\nb\\nc"},
      {u"\r\n\r\n", u"\\n\\n"},
      {u"\n\r", u"\\n\\n"},
      {u"end\\\r\n\"", u"end\\\\\\n\\\""},  // the value's own backslash stays doubled
  };
  for (const auto& c : lineBreakCases) {
    CXMLString values;
    values.SetItem(u"K", c.value);
    EXPECT_EQ(AccountingTextFromValues(values.GetText()),
              u"AccountInformation  accountKey \"K\" accountValue \"" + c.written + u"\"\n")
        << winplat::to_utf8(c.value);
  }
}

TEST(AccountingText, LongElementsAreSplitIntoPieces) {
  const std::u16string element(600, u'x');
  const std::u16string split = SplitLongItem(element);
  EXPECT_EQ(split, std::u16string(254, u'x') + u"\"\n+ \"" + std::u16string(254, u'x') + u"\"\n+ \"" +
                       std::u16string(92, u'x'));
  EXPECT_EQ(SplitLongItem(std::u16string(254, u'y')), std::u16string(254, u'y'));
}

TEST(AccountingText, SplittingNeverSeparatesAnEscape) {
  // The escape "\\\"" straddles the 254th character: the piece ends before it.
  std::u16string element(253, u'x');
  element += u"\\\"";
  element += std::u16string(100, u'z');
  const std::u16string split = SplitLongItem(element);
  EXPECT_EQ(split, std::u16string(253, u'x') + u"\"\n+ \"" + u"\\\"" + std::u16string(100, u'z'));
}

TEST(AccountingText, ElementsBeyondTheLimitAreLeftOut) {
  std::u16string values;
  for (int i = 0; i < 60; ++i) values += u"\r\n+ \"<K" + winplat::from_utf8(std::to_string(i)) + u">" +
                                         std::u16string(200, u'v') + u"</K" + winplat::from_utf8(std::to_string(i)) +
                                         u">\"";
  const std::u16string text = AccountingTextFromValues(values);
  EXPECT_LE(text.size(), kAccountingTextLimit + 4);
  EXPECT_EQ(text.substr(text.size() - 4), u"\n+ \n");
  EXPECT_NE(text.find(u"\"K0\""), std::u16string::npos);
  EXPECT_EQ(text.find(u"\"K59\""), std::u16string::npos);
}

// The DEVMODE copy and answer that the post-start-document event hands over.
struct AnswerCase {
  const char* name;
  bool present;
  int keep;
  int state;
  std::uint32_t kind;
  std::uint16_t numJobs;
  std::int32_t jobInfoPresent;
  bool sameTexts;
  int result;
  std::u16string items;
};

TEST(JobAnswerItems, ItemsByAnswerAndDevMode) {
  const AnswerCase cases[] = {
      {"no answer, job info in DEVMODE", false, 1, 0, 0, 0, 1, false, kKeepJob, u"<2>0</2><3>0</3>"},
      {"no answer, nothing to clear", false, 1, 0, 0, 0, 0, false, kKeepJob, u""},
      {"no answer, asked of the program", false, 1, 1, 0, 0, 1, false, kKeepJob, u""},
      {"cancel", true, 0, 1, 1, 0, 0, false, kCancelJob, u""},
      {"user and account", true, 1, 1, 1, 0, 0, false, kKeepJob,
       u"<5>u&lt;1</5><6>acc&amp;t</6><1>Jane \"J\"</1><3>1</3><2>1</2>"},
      {"user and account, all known", true, 1, 1, 1, 1, 1, true, kKeepJob, u""},
      {"user and account, same texts", true, 1, 1, 1, 0, 1, true, kKeepJob, u"<3>1</3>"},
      {"Caldra", true, 1, 1, 2, 0, 0, false, kKeepJob, u"<3>2</3><8>doc&lt;1&amp;gt;</8><7>77</7><2>1</2>"},
      {"other kind", true, 1, 0, 0, 5, 1, false, kKeepJob, u"<3>0</3>"},
  };
  for (const AnswerCase& c : cases) {
    JobHandoffAnswer answer{};
    answer.kind = c.kind;
    answer.caldraId = 77;
    std::memcpy(answer.userId, u"u<1", 8);
    std::memcpy(answer.accountId, u"acc&t", 12);
    std::memcpy(answer.userName, u"Jane \"J\"", 18);
    std::memcpy(answer.truncDocName, u"doc<1&gt;", 20);
    auto copy = devmode_test::ZeroedDevMode();
    copy->NumJobs = c.numJobs;
    copy->AccountingChoice = c.jobInfoPresent;
    if (c.sameTexts) {
      std::memcpy(copy->UserID, answer.userId, sizeof answer.userId);
      std::memcpy(copy->AccountID, answer.accountId, sizeof answer.accountId);
      std::memcpy(copy->UserName, answer.userName, sizeof answer.userName);
    }
    std::u16string text;
    EXPECT_EQ(ApplyJobAnswer(*copy, text, c.present ? &answer : nullptr, c.keep, c.state, nullptr), c.result) << c.name;
    EXPECT_EQ(text, c.items) << c.name;
  }
}

TEST(JobAnswerItems, ColourFeelItem) {
  const struct {
    std::int32_t available;
    const char16_t* version;
    std::int32_t state;
    std::u16string items;
  } cases[] = {
      {1, u"", 0, u"<9>1</9>"},        {1, u"", 1, u""},
      {1, u"11.6.2.0", 0, u"<9>1</9>"}, {1, u"11.6.1.9", 1, u"<9>0</9>"},
      {1, u"11.6.1.9", 0, u""},         {0, u"", 1, u"<9>0</9>"},
      {0, u"", 0, u""},
  };
  for (const auto& c : cases) {
    auto copy = devmode_test::ZeroedDevMode();
    copy->ColFeelAv = c.available;
    copy->JobValue9 = c.state;
    std::memcpy(copy->ControllerVersion, c.version, (std::char_traits<char16_t>::length(c.version) + 1) * 2);
    std::u16string text;
    AddColorFeelItem(*copy, text, nullptr);
    EXPECT_EQ(text, c.items) << winplat::to_utf8(c.version) << " " << c.available << " " << c.state;
  }
}

class BackchannelTagsTest : public devmode_test::FixturePrinterTest {};

TEST_F(BackchannelTagsTest, UnreportedStateAndMarginForModelsThatReadThem) {
  HANDLE printer = PrinterFor("colour_model.def");  // model 18, margin 3, nothing reported
  auto copy = devmode_test::ZeroedDevMode();
  std::u16string text;
  AddBackchannelJobTags(printer, *copy, text);
  EXPECT_EQ(text, u"<C>3</C>");
  copy->PresBord = 1;
  text.clear();
  AddBackchannelJobTags(printer, *copy, text);
  EXPECT_EQ(text, u"<C>0</C>");
}

TEST_F(BackchannelTagsTest, OtherModelsGetNoMargin) {
  HANDLE printer = PrinterFor("older_model.def");
  auto copy = devmode_test::ZeroedDevMode();
  std::u16string text;
  AddBackchannelJobTags(printer, *copy, text);
  EXPECT_EQ(text, u"");
}

}  // namespace
