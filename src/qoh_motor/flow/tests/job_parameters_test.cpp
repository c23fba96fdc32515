// The job parameter string: its elements, its two entities, the plain and tagged forms, and where the driver
// finds it (the job's own parameters, or the user-interface DLL's copy).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/winplat.h"
#include "flow/job_parameters.h"
#include "spooler/winspool.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "testing/standins/standin_files.h"

namespace {

using motor_testing::DeviceOnJob;
using motor_testing::DeviceOptions;
using motor_testing::UiModule;

// As the user-interface DLL stores the string: every character raised by one.
std::u16string Raised(std::u16string_view text) {
  std::u16string raised(text);
  for (char16_t& c : raised) c = static_cast<char16_t>(c + 1);
  return raised;
}

std::unique_ptr<PDEV> RecordWithModel(std::int32_t job_info_in_devmode, std::int32_t model) {
  auto pdev = std::make_unique<PDEV>();
  pdev->Definition = &pdev->DefinitionBlock;
  pdev->DefinitionBlock.JobInfoInDevMode = job_info_in_devmode;
  pdev->DefinitionBlock.ModelCode = model;
  pdev->DefinitionBlock.BackchannelValueA = -1;
  pdev->DefinitionBlock.BackchannelValueB = -1;
  return pdev;
}

TEST(JobParameterTextTest, EntitiesDecodeLessThanFirstThenAmpersand) {
  struct Case {
    std::u16string_view encoded, decoded;
  };
  for (const Case& c : {Case{u"a&lt;b", u"a<b"}, Case{u"&amp;lt;", u"&lt;"}, Case{u"&amp;amp;", u"&amp;"},
                        Case{u"x&gt;&quot;", u"x&gt;&quot;"}, Case{u"&lt;&amp;&lt;", u"<&<"},
                        Case{u"plain", u"plain"}, Case{u"&lt", u"&lt"}}) {
    EXPECT_EQ(DecodeParameterEntities(c.encoded), c.decoded) << winplat::to_utf8(c.encoded);
  }
}

TEST(JobParameterTextTest, TextValuesEndAtTheNextLessThan) {
  struct Case {
    const char* name;
    std::u16string_view text;
    int found;
    std::u16string_view value;  // what the 8-character destination holds afterwards
  };
  const Case cases[] = {
      {"value", u"<1>x</1><A>Bob</A>", 1, u"Bob"},
      {"empty value", u"<A></A>", 1, u""},
      {"no closing", u"<A>Bob", 1, u"before"},
      {"absent", u"<B>Bob</B>", 0, u"before"},
      {"cut to capacity", u"<A>Bartholomew</A>", 1, u"Barthol"},
      {"entities", u"<A>a&lt;b&amp;c</A>", 1, u"a<b&c"},
      {"first element counts", u"<A>one</A><A>two</A>", 1, u"one"},
  };
  for (const Case& c : cases) {
    char16_t destination[8] = u"before";
    EXPECT_EQ(GetJobParameterText(c.text, u'A', destination), c.found) << c.name;
    EXPECT_EQ(std::u16string_view(destination), c.value) << c.name;
    EXPECT_EQ(destination[7], u'\0') << c.name;
  }
}

TEST(JobParameterTextTest, NumbersReadLikeWtoi) {
  struct Case {
    const char* name;
    std::u16string_view text;
    int found;
    std::int32_t value;
  };
  const Case cases[] = {
      {"number", u"<7>42</7>", 1, 42},
      {"empty", u"<7></7>", 1, 0},
      {"sign and trailing text", u"<7>-17kg</7>", 1, -17},
      {"leading space", u"<7> 5</7>", 1, 5},
      {"no digits", u"<7>abc</7>", 1, 0},
      {"only 15 characters", u"<7>00000000000000099</7>", 1, 0},
      {"15 digits", u"<7>000000000000099</7>", 1, 99},
      {"no closing", u"<7>42", 0, 1234},
      {"absent", u"<8>42</8>", 0, 1234},
  };
  for (const Case& c : cases) {
    std::int32_t value = 1234;
    EXPECT_EQ(GetJobParameterNumber(c.text, u'7', &value), c.found) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

TEST(JobParameterTextTest, SkipMovesBehindTheClosingTag) {
  const std::u16string_view text = u"<B>1</B><A>x</A><B>2</B>";
  std::size_t position = 0;
  SkipJobParameterTag(text, &position, u'B');
  EXPECT_EQ(position, 8u);
  SkipJobParameterTag(text, &position, u'B');
  EXPECT_EQ(position, text.size());
  SkipJobParameterTag(text, &position, u'A');
  EXPECT_EQ(position, text.size()) << "no closing tag at or after the position";
}

TEST(JobParametersTest, PlainFormSetsOnlyTheTagsPresent) {
  auto pdev = RecordWithModel(0, 28);
  SetTextField(pdev->DevMode.UserName, u"kept");
  SetTextField(pdev->DevMode.AccountID, u"kept too");
  EXPECT_FALSE(ApplyJobParameters(pdev.get(), u"<1>x</1><2>1</2><7>42</7>").has_value());
  EXPECT_EQ(pdev->DevMode.AccountingChoice, 1);
  EXPECT_EQ(pdev->DevMode.CaldraID, 42u);
  EXPECT_EQ(std::u16string_view(pdev->DevMode.UserName), u"kept");
  EXPECT_EQ(std::u16string_view(pdev->DevMode.AccountID), u"kept too");
  EXPECT_EQ(pdev->DefinitionBlock.BackchannelValueB, -1) << "B and C belong to the tagged form";
}

TEST(JobParametersTest, PlainFormFillsEveryDestination) {
  auto pdev = RecordWithModel(0, 0);
  const std::u16string long_name(300, u'n');
  const std::u16string text = u"<A>Tom &lt;admin> &amp; co</A><2>2</2><3>65537</3><4>-4</4><5>user id</5>"
                              u"<6>account</6><7>7</7><8>" + long_name + u"</8><9>9</9><B>3</B>";
  EXPECT_FALSE(ApplyJobParameters(pdev.get(), text).has_value());
  const DriverDevMode& d = pdev->DevMode;
  EXPECT_EQ(std::u16string_view(d.UserName), u"Tom <admin> & co");
  EXPECT_EQ(std::u16string_view(d.ParkName), u"Tom <admin> & co");
  EXPECT_EQ(d.AccountingChoice, 2);
  EXPECT_EQ(d.NumJobs, 1u) << "a 16-bit value";
  EXPECT_EQ(d.JobValue4, -4);
  EXPECT_EQ(std::u16string_view(d.UserID), u"user id");
  EXPECT_EQ(std::u16string_view(d.AccountID), u"account");
  EXPECT_EQ(d.CaldraID, 7u);
  EXPECT_EQ(std::u16string_view(d.TruncDocName), long_name.substr(0, 255));
  EXPECT_EQ(d.JobValue9, 9);
  EXPECT_EQ(pdev->DefinitionBlock.BackchannelValueB, -1);

  auto park = RecordWithModel(0, 0);
  ApplyJobParameters(park.get(), u"<A>a user name of thirty characters</A>");
  EXPECT_EQ(std::u16string_view(park->DevMode.ParkName), u"a user name of thirt") << "the inbox takes 20";
  EXPECT_EQ(std::u16string_view(park->DevMode.UserName), u"a user name of thirty characters");
}

TEST(JobParametersTest, TaggedFormReadsBackchannelValuesAndUserAndAnswersTheRest) {
  struct Case {
    const char* name;
    std::int32_t model;
    std::u16string_view text;
    std::int32_t value_b, value_a;
    std::u16string_view user;
    std::u16string_view rest;
  };
  const Case cases[] = {
      {"model 28", 28, u"<B>5</B><C>7</C><A>Ann</A><1>x</1><5>id</5>", 5, 7, u"Ann", u"<1>x</1><5>id</5>"},
      {"model 28 without B", 28, u"<A>Ann</A><2>1</2>", -1, -1, u"Ann", u"<2>1</2>"},
      {"model 18", 18, u"<B>2</B><A>Al</A>", 2, -1, u"Al", u""},
      {"model 10 reads no B", 10, u"<B>5</B><C>7</C><A>Bo</A>rest", -1, -1, u"Bo", u"rest"},
      {"no user", 26, u"<B>1</B><C>2</C><8>doc</8>", 1, 2, u"before", u"<8>doc</8>"},
      {"entities in the rest", 30, u"<A>x</A><8>a&amp;b&lt;c</8>", -1, -1, u"x", u"<8>a&b<c</8>"},
      {"a name with a tag in it", 29, u"<A>a&lt;/A>&lt;6>evil</A><6>acct</6>", -1, -1, u"a</A><6>evil",
       u"<6>acct</6>"},
  };
  for (const Case& c : cases) {
    auto pdev = RecordWithModel(1, c.model);
    SetTextField(pdev->DevMode.UserName, u"before");
    const std::optional<std::u16string> rest = ApplyJobParameters(pdev.get(), c.text);
    ASSERT_TRUE(rest.has_value()) << c.name;
    EXPECT_EQ(*rest, c.rest) << c.name;
    EXPECT_EQ(pdev->DefinitionBlock.BackchannelValueB, c.value_b) << c.name;
    EXPECT_EQ(pdev->DefinitionBlock.BackchannelValueA, c.value_a) << c.name;
    EXPECT_EQ(std::u16string_view(pdev->DevMode.UserName), c.user) << c.name;
    EXPECT_EQ(std::u16string_view(pdev->DevMode.ParkName), c.user == u"before" ? u"" : c.user) << c.name;
    EXPECT_EQ(std::u16string_view(pdev->DevMode.AccountID), u"") << c.name << ": only A is read";
  }
}

class JobParameterSourceTest : public winplat::testing::MachineRootTest {};

void SetJobParameters(HANDLE printer, DWORD job, const std::u16string& stored) {
  std::u16string parameters = stored;
  JOB_INFO_2W info{};
  info.pParameters = parameters.data();
  ASSERT_TRUE(SetJobW(printer, job, 2, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
}

TEST_F(JobParameterSourceTest, JobsOwnParametersComeFirst) {
  DeviceOptions options;
  options.ui_module = UiModule::kStandIn;
  DeviceOnJob device(options);
  motor_testing::standins::SetAnswer("ReadAndDestroyAccountingInformationByJobId",
                                     winplat::to_utf8(Raised(u"<2>9</2>")));
  SetJobParameters(device.printer(), device.job_id(), Raised(u"<A>Jo</A><2>1</2><7>42</7>"));
  PDEV* pdev = device.pdev();
  pdev->DefinitionBlock.JobInfoInDevMode = 0;
  EXPECT_FALSE(ReadJobParameters(pdev).has_value());
  EXPECT_EQ(std::u16string_view(pdev->DevMode.UserName), u"Jo");
  EXPECT_EQ(pdev->DevMode.AccountingChoice, 1);
  EXPECT_EQ(pdev->DevMode.CaldraID, 42u);
  EXPECT_TRUE(motor_testing::standins::RecordedCalls().empty()) << "the module is not asked";

  pdev->DefinitionBlock.JobInfoInDevMode = 1;
  const std::optional<std::u16string> rest = ReadJobParameters(pdev);
  ASSERT_TRUE(rest.has_value());
  EXPECT_EQ(*rest, u"<2>1</2><7>42</7>");
}

TEST_F(JobParameterSourceTest, WithoutJobParametersTheUserInterfaceCopyIsRead) {
  DeviceOptions options;
  options.ui_module = UiModule::kStandIn;
  DeviceOnJob device(options);
  motor_testing::standins::SetAnswer("ReadAndDestroyAccountingInformationByJobId",
                                     winplat::to_utf8(Raised(u"<A>Kim</A><6>acc &amp; co</6>")));
  PDEV* pdev = device.pdev();
  pdev->DefinitionBlock.JobInfoInDevMode = 0;
  EXPECT_FALSE(ReadJobParameters(pdev).has_value());
  EXPECT_EQ(std::u16string_view(pdev->DevMode.UserName), u"Kim");
  EXPECT_EQ(std::u16string_view(pdev->DevMode.AccountID), u"acc & co");
  const std::string call = "jivfykmui.dll ReadAndDestroyAccountingInformationByJobId " +
                           std::to_string(device.job_id());
  EXPECT_EQ(motor_testing::standins::RecordedCalls(), (std::vector<std::string>{call, call}))
      << "once for the size, once for the text";
}

void ExpectNothingRead(UiModule module) {
  DeviceOptions options;
  options.ui_module = module;
  DeviceOnJob device(options);
  PDEV* pdev = device.pdev();
  pdev->DefinitionBlock.JobInfoInDevMode = 1;
  SetTextField(pdev->DevMode.UserName, u"unchanged");
  EXPECT_FALSE(ReadJobParameters(pdev).has_value());
  EXPECT_EQ(std::u16string_view(pdev->DevMode.UserName), u"unchanged");
}

TEST_F(JobParameterSourceTest, AModuleWithoutACopyGivesNoParameters) { ExpectNothingRead(UiModule::kStandIn); }

TEST_F(JobParameterSourceTest, NoModuleGivesNoParameters) { ExpectNothingRead(UiModule::kNone); }

}  // namespace
