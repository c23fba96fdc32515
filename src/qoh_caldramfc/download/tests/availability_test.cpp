// The answers of a downloaded definition: availability, the submission mode and the separate-file limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "download_test_support.h"

namespace {

using download_test::DownloadTest;
using download_test::Reply;

// A definition of the first kind with the submission elements given (each a whole element, or empty).
std::string WithSubmission(const std::string& sameFile, const std::string& separateFile) {
  return "<ledvin><ticket/><submission>" + sameFile + separateFile +
         "</submission><fields><field id=\"a\" required=\"no\"><caption>A</caption></field></fields></ledvin>";
}
std::string SameFile(const std::string& word) { return "<insamefile supported=\"" + word + "\"/>"; }
std::string SeparateFile(const std::string& word) { return "<inseparatefile supported=\"" + word + "\"/>"; }

void SetText(char16_t (&text)[kCaldraTextUnits], std::u16string_view value) {
  std::fill(std::begin(text), std::end(text), u'\0');
  std::copy(value.begin(), value.end(), text);
}

// "hh:mm:ss" and "mm/dd/yy".
bool HasForm(const char16_t* text, const char* form) {
  const std::u16string value(text);
  if (value.size() != std::char_traits<char>::length(form)) return false;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const bool digit = value[at] >= u'0' && value[at] <= u'9';
    if (form[at] == 'd' ? !digit : value[at] != form[at]) return false;
  }
  return true;
}

// One row of the availability table: dateBefore is the date handed in before the check, where an
// empty date marks a never checked printer, and stamp says whether time and date come back freshly
// written, emptied, or as handed in.
struct AvailabilityCase {
  const char* name;
  std::optional<std::string> body;  // nothing: the server answers 404
  const char16_t* dateBefore;
  int result;
  int available;
  int required;
  enum class Stamp { kNew, kEmptied, kKept } stamp;
};

// The table pins the outcomes. Either supported word being "true" gives available 1, required 1
// and a new stamp. Both "false" gives 0, 0 and an emptied stamp. A missing element or a failed
// check leaves the handed-in 7 and 8 on a printer checked before, and gives 1 and 0 on a never
// checked one.
TEST_F(DownloadTest, AvailabilityFromTheSubmissionElements) {
  using Stamp = AvailabilityCase::Stamp;
  const AvailabilityCase cases[] = {
      {"separate file only", WithSubmission(SameFile("false"), SeparateFile("true")), u"", 0, 1, 1, Stamp::kNew},
      {"same file only", WithSubmission(SameFile("true"), SeparateFile("false")), u"01/02/03", 0, 1, 1, Stamp::kNew},
      {"neither", WithSubmission(SameFile("false"), SeparateFile("false")), u"01/02/03", 0, 0, 0, Stamp::kEmptied},
      {"one missing, never checked", WithSubmission(SameFile("false"), ""), u"", 0, 1, 0, Stamp::kKept},
      {"one missing, checked before", WithSubmission("", SeparateFile("true")), u"01/02/03", 0, 7, 8, Stamp::kKept},
      {"not a definition, never checked", "<other/>", u"", 1, 1, 0, Stamp::kKept},
      {"not a definition, checked before", "<other/>", u"01/02/03", 1, 7, 8, Stamp::kKept},
      {"failed download, never checked", std::nullopt, u"", 1, 1, 0, Stamp::kKept},
      {"failed download, checked before", std::nullopt, u"01/02/03", 3, 7, 8, Stamp::kKept},
      // It passes the structure check, which reads no nesting.
      {"a definition that does not load", "<ledvin><ticket/><fields><field id=\"a\"></field></fields></ticket></ledvin>",
       u"01/02/03", 4, 0, 0, Stamp::kKept},
  };
  // Every case starts from its own served reply and a fresh request, so no answer or field carries
  // over between rows.
  for (const AvailabilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A row without a body becomes an empty 404 answer, the failed download of the table.
    Serve(c.body ? Reply(*c.body) : Reply("", 404));
    CSendHTTPRequest request;
    Prepare(request);
    CaldraAvailInfo info{};
    // Seven and eight are values the check never writes itself, so rows that expect them prove the
    // handed-in values were kept.
    info.available = 7;
    info.required = 8;
    SetText(info.time, u"11:22:33");
    // The date handed in decides a failed download's answer: 1 when it is empty, 3 when the
    // printer was checked before.
    SetText(info.date, c.dateBefore);
    request.SetAvailInfo(info);

    EXPECT_EQ(request.CheckAvailability(), c.result);
    EXPECT_EQ(request.available, c.available);
    EXPECT_EQ(request.required, c.required);
    // In this table result 4 comes only from the definition that downloaded but does not load, so
    // downloaded is 1 there as for 0; results 1 and 3 expect 0.
    EXPECT_EQ(request.downloaded, c.result == 0 || c.result == 4 ? 1 : 0);
    switch (c.stamp) {
      case Stamp::kNew:
        EXPECT_TRUE(HasForm(request.time, "dd:dd:dd")) << download_test::Utf8(request.time);
        EXPECT_TRUE(HasForm(request.date, "dd/dd/dd")) << download_test::Utf8(request.date);
        break;
      case Stamp::kEmptied:
        EXPECT_EQ(std::u16string(request.time), u"");
        EXPECT_EQ(std::u16string(request.date), u"");
        break;
      case Stamp::kKept:
        EXPECT_EQ(std::u16string(request.time), u"11:22:33");
        EXPECT_EQ(std::u16string(request.date), c.dateBefore);
        break;
    }
  }
  // Across all rows, including the 404 answers and the texts that are no definition, no error
  // dialog may have been recorded.
  EXPECT_TRUE(ErrorCodes().empty()) << "a definition that does not load is not reported here";
}

// A null host keeps the request from being opened: Download answers 5 and records exactly one
// error code.
TEST_F(DownloadTest, ARequestThatCannotBeOpenedMeansNoConnection) {
  CSendHTTPRequest request;
  Prepare(request);
  request.host = nullptr;
  EXPECT_EQ(request.Download(), 5);
  EXPECT_EQ(ErrorCodes(), std::vector<int>{static_cast<int>(ERROR_INVALID_PARAMETER << 16)}) << "the Windows error, shifted";
  // After that, CheckAvailability answers 4, the no-connection result, with available 1 and
  // required 0, the same pair a failed download of a never checked printer gives above.
  EXPECT_EQ(request.CheckAvailability(), 4);
  EXPECT_EQ(request.available, 1);
  EXPECT_EQ(request.required, 0);
}

// No reply is served; the queries read the text PrepareHolding gives the request. Mode 2 needs the
// separate-file word to be exactly "true", since "True" or "yes" give 1. A missing separate-file
// element gives 0 beside a same-file "true" but 1 beside "embedded", and a text that does not load
// gives 1.
TEST_F(DownloadTest, SubmissionModes) {
  const struct {
    const char* name;
    std::u16string definition;
    int mode;
  } cases[] = {
      {"embedded without a separate file", winplat::from_utf8(WithSubmission(SameFile("embedded"), "")), 1},
      {"embedded beside false", winplat::from_utf8(WithSubmission(SameFile("embedded"), SeparateFile("false"))), 1},
      {"neither element", winplat::from_utf8(WithSubmission("", "")), 0},
      {"separate file missing", winplat::from_utf8(WithSubmission(SameFile("true"), "")), 0},
      {"both false", winplat::from_utf8(WithSubmission(SameFile("false"), SeparateFile("false"))), 0},
      {"same file only", winplat::from_utf8(WithSubmission(SameFile("true"), SeparateFile("false"))), 1},
      {"separate file", winplat::from_utf8(WithSubmission(SameFile("false"), SeparateFile("true"))), 2},
      {"separate file in another case", winplat::from_utf8(WithSubmission(SameFile("false"), SeparateFile("True"))), 1},
      {"another word", winplat::from_utf8(WithSubmission(SameFile("false"), SeparateFile("yes"))), 1},
      {"does not load", u"<ledvin>", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSendHTTPRequest request;
    PrepareHolding(request, c.definition);
    EXPECT_EQ(request.GetSubmissionMode(), c.mode);
    // HasSubmission is expected to be 1 for every nonzero mode, including the 1 of a text that
    // does not load.
    EXPECT_EQ(request.HasSubmission(), c.mode != 0 ? 1 : 0);
  }
}

// A missing maxlength gives the defaults 300 and 1024. A present one is parsed as decimal with -20
// taken as is, "12ab" expected as 12, and "x1" and an empty value as 0. The path "/a/b/c" splits
// into head "a" and tail "b/c". With fewer than two slashes the head is empty and the tail is the
// whole path, and an empty path answers 0 for both.
TEST_F(DownloadTest, SeparateFileLimitsAndSettingPath) {
  const auto definition = [](const std::string& kavo) {
    return winplat::from_utf8("<ledvin><ticket/><kavo>" + kavo + "</kavo><fields/></ledvin>");
  };
  struct Case {
    const char* name;
    std::u16string definition;
    int jobNameMax;
    int settingMax;
    std::optional<std::u16string> prefix, settingName, head, tail;
  };
  const Case cases[] = {
      {"all given", definition("<jobname maxlength=\"250\"/><setting maxlength=\"-20\" xpath=\"/a/b\" name=\"acc\"/>"
                               "<accountprefix>ACC-</accountprefix>"),
       250, -20, u"ACC-", u"acc", u"a", u"b"},
      {"numbers with trailing text", definition("<jobname maxlength=\"12ab\"/><setting maxlength=\"x1\" xpath=\"/a/b/c\"/>"),
       12, 0, std::nullopt, std::nullopt, u"a", u"b/c"},
      {"empty maxlength, a path without slash", definition("<jobname maxlength=\"\"/><setting xpath=\"abc\"/>"), 0, 1024,
       std::nullopt, std::nullopt, u"", u"abc"},
      {"one slash", definition("<setting xpath=\"/abc\"/>"), 300, 1024, std::nullopt, std::nullopt, u"", u"/abc"},
      {"empty path", definition("<setting xpath=\"\" name=\"\"/>"), 300, 1024, std::nullopt, u"", std::nullopt,
       std::nullopt},
      {"nothing", definition(""), 300, 1024, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"does not load", u"<ledvin", 300, 1024, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  // A found value must replace the "untouched" seed; when none is expected only the 0 answer is
  // checked, not whether the argument kept its seed.
  const auto asked = [](auto query, const std::optional<std::u16string>& expected) {
    std::u16string text = u"untouched";
    const int found = query(text);
    EXPECT_EQ(found, expected ? 1 : 0);
    if (expected) {
      EXPECT_EQ(text, *expected);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSendHTTPRequest request;
    PrepareHolding(request, c.definition);
    EXPECT_EQ(request.GetJobNameMaxLength(), c.jobNameMax);
    EXPECT_EQ(request.GetSettingMaxLength(), c.settingMax);
    asked([&](std::u16string& text) { return request.GetAccountPrefix(text); }, c.prefix);
    asked([&](std::u16string& text) { return request.GetSettingName(text); }, c.settingName);
    asked([&](std::u16string& text) { return request.GetSettingXPathHead(text); }, c.head);
    asked([&](std::u16string& text) { return request.GetSettingXPathTail(text); }, c.tail);
  }
}

}  // namespace
