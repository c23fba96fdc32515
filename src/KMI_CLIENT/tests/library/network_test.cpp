// Network settings, pens and scanner templates against the controller model: what each family's reads, writes
// and counts send, the network single values by id, pen ranges answered at once, and the checks before anything
// is sent.

#include <functional>

#include "kmi_session_fixture.h"

namespace kmi_tests {
namespace {

// Builds one setting-group instance of the model from a base: ids 2567, 12520, 12521 and 2600 hold
// base, base+1, base+2 and base+3, and id 22561 holds "group <base>". For example, setting(20)
// gives 20, 21, 22, 23 and "group 20", which is what instance 2507,1 reads back below.
std::string setting(int value) {
  return "{\"2567\": " + std::to_string(value) + ", \"12520\": " + std::to_string(value + 1) +
         ", \"12521\": " + std::to_string(value + 2) + ", \"2600\": " + std::to_string(value + 3) +
         ", \"22561\": \"group " + std::to_string(value) + "\"}";
}

// Class 1 keys each setting instance as "group,instance", with bases 10 to 60. Class 4 keys pens 3
// to 5 as "pen,5". Class 12 holds templates 4 and 5, and template 5 has no id 20100. Only instance
// 2507,1 has a default, built from base 70.
std::string network_model() {
  return "\"objects\": {\"1\": {\"2507,0\": " + setting(10) + ", \"2507,1\": " + setting(20) +
         ", \"2505,0\": " + setting(30) + ", \"2503,0\": " + setting(40) + ", \"2502,0\": " + setting(50) +
         ", \"2506,0\": " + setting(60) +
         "}, \"4\": {\"3,5\": {\"100\": 3, \"20100\": \"pen 3\"}, \"4,5\": {\"100\": 4, \"20100\": \"pen 4\"}, "
         "\"5,5\": {\"100\": 5, \"20100\": \"pen 5\"}}, "
         "\"12\": {\"4\": {\"100\": 40, \"20100\": \"template 4\"}, \"5\": {\"100\": 50}}}, "
         "\"defaults\": {\"1\": {\"2507,1\": " + setting(70) + "}}";
}

// Each test opens its own controller on this model; KmiSessionTest::SetUp has already provisioned
// the service credential and called KmiInit.
class Networks : public KmiSessionTest {};

TEST_F(Networks, SettingsAreAddressedByGroupAndInstance) {
  open(network_model());
  std::int32_t count = 0;
  // The count goes out as procedure 33 with the group as index, and the model's two instances
  // 2507,0 and 2507,1 give 2.
  ASSERT_EQ(kmi.KmiNetworkCount(session_, 2507, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(has_field(last_call(33), "object_class=1") && has_field(last_call(33), "index=2507"));
  const std::int32_t ids[] = {2567, 22561};
  Buffers read(2);
  // Instance 1 is read with procedure 31 in mode 1. The default read below uses mode 0 and answers
  // from the model's defaults, so id 2567 gives 70 rather than 20.
  EXPECT_EQ(kmi.KmiGetNetworkSetting(session_, 2507, 1, 2, ids, read.pointers.data(), read.statuses.data()), 0);
  EXPECT_EQ(read.integer(0), 20);
  EXPECT_EQ(read.text(1), u"group 20");
  EXPECT_TRUE(has_field(last_call(31), "integer_words=2507,1,2567") && has_field(last_call(31), "indexes=2") &&
              has_field(last_call(31), "mode=1"))
      << last_call(31);
  Buffers defaults(2);
  EXPECT_EQ(kmi.KmiGetNetworkDefault(session_, 2507, 1, 2, ids, defaults.pointers.data(), defaults.statuses.data()),
            0);
  EXPECT_EQ(defaults.integer(0), 70);
  EXPECT_TRUE(has_field(last_call(31), "mode=0"));
  Buffers written(2);
  written.set_integer(0, 99);
  // Eight characters, so the NUL after "renamed" is copied over the '#' fill.
  std::copy_n(u"renamed", 8, written.values[1].data());
  EXPECT_EQ(kmi.KmiSetNetworkSetting(session_, 2507, 1, 2, ids, written.pointers.data(), written.statuses.data()), 0);
  EXPECT_TRUE(has_field(last_call(52), "integer_words=2507,1,2567") && has_field(last_call(52), "texts=renamed"))
      << last_call(52);

  // The journal's size before the argument checks. A null count answers 10, an unknown session
  // answers 4 and zero ids answer 10, and the unchanged size shows that none of them reached the
  // controller.
  const std::size_t sent = controller_->journal().size();
  EXPECT_EQ(kmi.KmiNetworkCount(session_, 2507, nullptr), 10);
  EXPECT_EQ(kmi.KmiNetworkCount(session_ + 1, 2507, &count), 4);
  EXPECT_EQ(kmi.KmiGetNetworkSetting(session_, 2507, 1, 0, ids, read.pointers.data(), read.statuses.data()), 10);
  EXPECT_EQ(kmi.KmiGetNetworkSetting(session_ + 1, 2507, 1, 2, ids, read.pointers.data(), read.statuses.data()), 4);
  EXPECT_EQ(controller_->journal().size(), sent);
}

TEST_F(Networks, SingleValuesAreReadFromTheirGroup) {
  open(network_model());
  // Each case gives the id asked for, the call's answer, the integer_words field the read must
  // carry (empty when no read may be sent) and the value read.
  struct Case {
    std::int32_t id;
    int expected;
    std::string words;  // what the read asked for, empty when nothing was read
    std::int32_t value;
  };
  // Several ids read another id of a fixed instance: 9052 and 9054 both read 12520 of 2507,0,
  // giving setting(10)'s 11, and 9059 reads 12520 of 2503,0, giving 41. The model lacks ids 12563
  // and 12522, so those reads answer 26. The ids answering 22 or 14 send no read at all.
  const Case cases[] = {
      {2567, 0, "integer_words=2507,0,2567", 10},  {12563, 26, "integer_words=2507,0,12563", 0},
      {9052, 0, "integer_words=2507,0,12520", 11}, {9054, 0, "integer_words=2507,0,12520", 11},
      {9055, 0, "integer_words=2507,0,12521", 12}, {9056, 26, "integer_words=2507,0,12522", 0},
      {9059, 0, "integer_words=2503,0,12520", 41}, {9062, 0, "integer_words=2502,0,12520", 51},
      {9067, 0, "integer_words=2506,0,12520", 61}, {9075, 0, "integer_words=2505,0,12520", 31},
      {9076, 0, "integer_words=2505,0,2600", 33},  {9063, 22, "", 0},
      {9057, 22, "", 0},                           {9070, 22, "", 0},
      {22587, 22, "", 0},                          {29066, 22, "", 0},
      {1, 14, "", 0},                              {9066, 14, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Procedure 31's count before the call, so that a case without words can prove nothing was
    // read.
    const std::size_t reads = controller_->calls(31).size();
    std::int32_t value = 0;
    EXPECT_EQ(kmi.KmiGetNetworkSettingInt(session_, c.id, &value), c.expected);
    if (c.words.empty()) {
      EXPECT_EQ(controller_->calls(31).size(), reads);
      continue;
    }
    EXPECT_TRUE(has_field(last_call(31), c.words)) << last_call(31);
    EXPECT_EQ(value, c.value);
  }
  WCHAR text[128] = {};
  // The text id is read from instance 2507,0, so it gives setting(10)'s "group 10".
  EXPECT_EQ(kmi.KmiGetNetworkSettingStr(session_, 22561, text), 0);
  EXPECT_EQ(std::u16string(text), u"group 10");
  // A null value pointer answers 10, and an unknown session answers 4 whatever the buffer.
  EXPECT_EQ(kmi.KmiGetNetworkSettingInt(session_, 2567, nullptr), 10);
  EXPECT_EQ(kmi.KmiGetNetworkSettingInt(session_ + 1, 2567, text), 4);

  // The setters are not supported for a known session.
  const std::u16string too_long(128, u's');
  // A known session gets 22 and an unknown one gets 4, but the argument checks come first: a text
  // of 128 characters answers 10 even on the unknown session, and a null text answers 10 on the
  // known one.
  EXPECT_EQ(kmi.KmiSetNetworkSettingInt(session_, 2567, 1), 22);
  EXPECT_EQ(kmi.KmiSetNetworkSettingInt(session_ + 1, 2567, 1), 4);
  EXPECT_EQ(kmi.KmiSetNetworkSettingStr(session_, 22561, u"name"), 22);
  EXPECT_EQ(kmi.KmiSetNetworkSettingStr(session_ + 1, 22561, u"name"), 4);
  EXPECT_EQ(kmi.KmiSetNetworkSettingStr(session_ + 1, 22561, too_long.c_str()), 10);
  EXPECT_EQ(kmi.KmiSetNetworkSettingStr(session_, 22561, nullptr), 10);
}

TEST_F(Networks, APenRangeIsAnsweredAtOnceFirstPenFirst) {
  open(network_model());
  std::int32_t count = 0;
  // Pens are counted with object class 4 and index -1, and the model holds three.
  ASSERT_EQ(kmi.KmiPenCount(session_, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(has_field(last_call(33), "object_class=4") && has_field(last_call(33), "index=-1"));
  const std::int32_t ids[] = {100, 20100};
  // Pens 3 to 5 are three pens of two ids each, laid out pen by pen: slot 2*pen holds id 100 and
  // slot 2*pen+1 holds id 20100.
  Buffers pens(6);
  EXPECT_EQ(kmi.KmiGetPenInfo(session_, 3, 5, 2, ids, pens.pointers.data(), pens.statuses.data()), 0);
  // The whole range goes out in one read of procedure 31 with objects=3, and its words name the
  // first pen, 3,5.
  const std::string read = last_call(31);
  EXPECT_TRUE(has_field(read, "object_class=4") && has_field(read, "integer_words=3,5,100") &&
              has_field(read, "text_words=3,5,20100") && has_field(read, "objects=3"))
      << read;
  // For pen 1 the integer is slot 2, holding 4, and the text is slot 3, holding "pen 4".
  for (int pen = 0; pen < 3; ++pen) {
    SCOPED_TRACE(pen);
    EXPECT_EQ(pens.integer(2 * pen), 3 + pen);
    EXPECT_EQ(pens.text(2 * pen + 1), u"pen " + std::u16string(1, static_cast<char16_t>(u'3' + pen)));
  }
  EXPECT_EQ(pens.statuses, std::vector<std::int32_t>(6, 0));
  EXPECT_EQ(kmi.KmiGetPenDefault(session_, 3, 5, 2, ids, pens.pointers.data(), pens.statuses.data()), 5)
      << "the model has no default pens";
  Buffers written(6);
  // Integers 7, 8 and 9, plus each pen's text "pen" with its NUL; the journal must show one write
  // of procedure 52 carrying all three.
  for (int i = 0; i < 3; ++i) {
    written.set_integer(2 * i, 7 + i);
    std::copy_n(u"pen", 4, written.values[2 * i + 1].data());
  }
  EXPECT_EQ(kmi.KmiSetPenInfo(session_, 3, 5, 2, ids, written.pointers.data(), written.statuses.data()), 0);
  EXPECT_TRUE(has_field(last_call(52), "integers=7,8,9") && has_field(last_call(52), "objects=3")) << last_call(52);

  // Every pen's value must be there before a write is sent; a range that ends before it starts sends nothing.
  written.pointers[4] = nullptr;
  // Slot 4 is pen 5's id 100. The range from 0 to 0x7fffffff also answers 10, an unknown session
  // answers 4 and a null count pointer answers 10, and the unchanged journal size shows none of
  // them was sent.
  const std::size_t sent = controller_->journal().size();
  EXPECT_EQ(kmi.KmiSetPenInfo(session_, 3, 5, 2, ids, written.pointers.data(), written.statuses.data()), 10);
  EXPECT_EQ(kmi.KmiGetPenInfo(session_, 5, 3, 2, ids, pens.pointers.data(), pens.statuses.data()), 10);
  EXPECT_EQ(kmi.KmiGetPenInfo(session_, 0, 0x7fffffff, 2, ids, pens.pointers.data(), pens.statuses.data()), 10);
  EXPECT_EQ(kmi.KmiGetPenInfo(session_ + 1, 3, 5, 2, ids, pens.pointers.data(), pens.statuses.data()), 4);
  EXPECT_EQ(kmi.KmiPenCount(session_, nullptr), 10);
  EXPECT_EQ(controller_->journal().size(), sent);
}

TEST_F(Networks, ScannerTemplatesAreReadAndWrittenOneAtATime) {
  open(network_model());
  std::int32_t count = 0;
  // Templates are counted with object class 12, and the model holds templates 4 and 5.
  ASSERT_EQ(kmi.KmiScannerTemplateCount(session_, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(has_field(last_call(33), "object_class=12"));
  const std::int32_t ids[] = {100, 20100};
  Buffers read(2);
  // One template is one object, so the read carries integer_words=4,100 and objects=1.
  EXPECT_EQ(kmi.KmiGetScannerTemplate(session_, 4, 2, ids, read.pointers.data(), read.statuses.data()), 0);
  EXPECT_EQ(read.integer(0), 40);
  EXPECT_EQ(read.text(1), u"template 4");
  EXPECT_TRUE(has_field(last_call(31), "integer_words=4,100") && has_field(last_call(31), "objects=1"));
  // Template 5 has no id 20100 in the model, so the call answers 26 and that id's status is 33.
  EXPECT_EQ(kmi.KmiGetScannerTemplate(session_, 5, 2, ids, read.pointers.data(), read.statuses.data()), 26);
  EXPECT_EQ(read.statuses[1], 33);
  Buffers written(2);
  written.set_integer(0, 41);
  std::copy_n(u"copy", 5, written.values[1].data());
  EXPECT_EQ(kmi.KmiSetScannerTemplate(session_, 4, 2, ids, written.pointers.data(), written.statuses.data()), 0);
  EXPECT_TRUE(has_field(last_call(52), "object_class=12") && has_field(last_call(52), "texts=copy"));
  // Zero ids answer 10, and a write on an unknown session answers 4.
  EXPECT_EQ(kmi.KmiGetScannerTemplate(session_, 4, 0, ids, read.pointers.data(), read.statuses.data()), 10);
  EXPECT_EQ(kmi.KmiSetScannerTemplate(session_ + 1, 4, 2, ids, written.pointers.data(), written.statuses.data()),
            4);
}

}  // namespace
}  // namespace kmi_tests
