// The attribute families of feeds, languages, settings and job definitions against the controller model: what
// a read and a write send and deliver, the order of the argument checks, and the failures that leave the
// statuses at 2.

#include <functional>

#include "kmi_session_fixture.h"

namespace kmi_tests {
namespace {

// Two hundred characters: more than the 127 a read of 21201 keeps (it is cut, with status 19), yet
// 31200 reads it whole, as the cases below expect.
const std::string kLongMemberText(200, 'x');

// Every object has integers 11200 and 11201, a refused integer 11202, a text 21200 and two long texts.
std::string object_members(const std::string& name) {
  // 11202 holds an object with a status instead of a value, and the model answers that 40 for it.
  // For example, object_members("feed 3") gives 11200 as 5, 11201 as 6 and 21200 as "feed 3".
  return "{\"11200\": 5, \"11201\": 6, \"21200\": \"" + name + "\", \"11202\": {\"status\": 40}, \"21201\": \"" +
         kLongMemberText + "\", \"31200\": \"" + kLongMemberText + "\"}";
}

// Objects are keyed by class, then by index. Settings (class 6) sit under the empty index.
// Defaults exist only for feed 3 and for settings, so language and job definition defaults find
// nothing. write_statuses makes a write of 11201 come back with 45. A version starting with 220
// sends writes and reads through other procedures, as the write test below shows.
std::string attribute_model(const std::string& version = "221.0.2006.081") {
  return "\"version\": \"" + version + "\", \"objects\": {\"0\": {\"3\": " + object_members("feed 3") +
         ", \"4\": " + object_members("feed 4") + "}, \"3\": {\"1\": " + object_members("language") +
         "}, \"5\": {\"2\": " + object_members("job definition") + "}, \"6\": {\"\": " + object_members("setting") +
         "}}, \"defaults\": {\"0\": {\"3\": " + object_members("default feed") +
         "}, \"6\": {\"\": " + object_members("default setting") + "}}, \"write_statuses\": {\"11201\": 45}";
}

using AttributeCall = std::function<int(std::uint32_t session, std::int32_t count, const std::int32_t* ids,
                                        void* const* values, std::int32_t* statuses)>;
using ObjectCall = int (*)(std::uint32_t, std::int32_t, std::int32_t, const std::int32_t*, void* const*, std::int32_t*);

// An export of an object class bound to one object.
AttributeCall on(ObjectCall call, std::int32_t object) {
  // The lambda captures call and object by value and puts object second. An object-class export
  // then takes the same arguments as the setting exports, which have no object.
  return [=](std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
             std::int32_t* statuses) { return call(session, object, count, ids, values, statuses); };
}

// One read export, with what its prepare request (procedure 31) should carry.
struct Family {
  const char* name;
  AttributeCall call;
  // Compared as the text after "object_class=".
  std::string object_class;
  std::string index;  // the index words in front of each request, with their comma
  // 1 for the info reads, 0 for the defaults; checked as "mode=".
  int mode;
  // Empty where the model has no such default object, in which case the read is expected to answer
  // 5.
  std::u16string text;  // what 21200 reads
};

class Attributes : public KmiSessionTest {
 protected:
  // The setting exports are used directly because they take no object. Their empty index makes the
  // prepare request carry indexes=0 and no index word.
  std::vector<Family> reading_families() const {
    return {{"feed", on(kmi.KmiGetFeedInfo, 3), "0", "3,", 1, u"feed 3"},
            {"another feed", on(kmi.KmiGetFeedInfo, 4), "0", "4,", 1, u"feed 4"},
            {"feed defaults", on(kmi.KmiGetFeedDefault, 3), "0", "3,", 0, u"default feed"},
            {"language", on(kmi.KmiGetLangInfo, 1), "3", "1,", 1, u"language"},
            {"language defaults", on(kmi.KmiGetLangDefault, 1), "3", "1,", 0, u""},
            {"setting", kmi.KmiGetSetting, "6", "", 1, u"setting"},
            {"setting defaults", kmi.KmiGetSettingDefault, "6", "", 0, u"default setting"},
            {"job definition", on(kmi.KmiGetJobDefInfo, 2), "5", "2,", 1, u"job definition"},
            {"job definition defaults", on(kmi.KmiGetJobDefDefault, 2), "5", "2,", 0, u""}};
  }
  // The same objects the reads use (feed 3, language 1, job definition 2), so written values land
  // where reads find them.
  std::vector<std::pair<const char*, AttributeCall>> writing_families() const {
    return {{"feed", on(kmi.KmiSetFeedInfo, 3)},
            {"language", on(kmi.KmiSetLangInfo, 1)},
            {"setting", kmi.KmiSetSetting},
            {"job definition", on(kmi.KmiSetJobDefInfo, 2)}};
  }
};

// The ids put a text between integers. The prepare request splits them into integer words kept in
// the caller's order and text words, each list led by the family's index word.
TEST_F(Attributes, AReadSendsBothRequestsAndDeliversEveryValueWithItsStatus) {
  open(attribute_model());
  for (const Family& family : reading_families()) {
    SCOPED_TRACE(family.name);
    const std::int32_t ids[] = {11200, 21200, 11202, 11201};
    Buffers buffers(4);
    // A family whose text is empty has no object in the model, so the first call fails with 5.
    const bool found = !family.text.empty();
    // For feed 3, 11202's status 40 makes the whole read answer 26. Across these tests a read
    // answers 0 only when every status is 0.
    EXPECT_EQ(family.call(session_, 4, ids, buffers.pointers.data(), buffers.statuses.data()), found ? 26 : 5);
    const std::string prepare = last_call(31);
    EXPECT_TRUE(has_field(prepare, "object_class=" + family.object_class)) << prepare;
    // indexes=1 when the family has an index word; settings have none and send 0.
    EXPECT_TRUE(has_field(prepare, "indexes=" + std::to_string(family.index.empty() ? 0 : 1))) << prepare;
    EXPECT_TRUE(has_field(prepare, "stride=1") && has_field(prepare, "objects=1")) << prepare;
    EXPECT_TRUE(has_field(prepare, "mode=" + std::to_string(family.mode))) << prepare;
    // For feed 3 this is "3,11200,11202,11201": 21200 is taken out into the text words.
    EXPECT_TRUE(has_field(prepare, "integer_words=" + family.index + "11200,11202,11201")) << prepare;
    EXPECT_TRUE(has_field(prepare, "text_words=" + family.index + "21200")) << prepare;
    if (!found) {
      EXPECT_EQ(buffers.statuses, std::vector<std::int32_t>(4, 2)) << "a failing first call leaves them at 2";
      continue;
    }
    // The statuses come back in the caller's order; the 40 is the model's own status for 11202.
    EXPECT_EQ(buffers.statuses, (std::vector<std::int32_t>{0, 0, 40, 0}));
    EXPECT_EQ(buffers.integer(0), 5);
    EXPECT_EQ(buffers.text(1), family.text);
    EXPECT_TRUE(buffers.untouched(2)) << "a refused attribute's buffer is left alone";
    EXPECT_EQ(buffers.integer(3), 6);
  }
}

// A request with only integers or only texts sends "-" for the empty list and answers 0. A text of
// 200 characters under 21201 is cut to 127 with status 19. An id the object lacks gets status 33.
// Either of those makes the read answer 26.
TEST_F(Attributes, AKindWithoutAttributesIsSentEmptyAndTextsKeepToTheirCapacity) {
  open(attribute_model());
  struct Case {
    const char* name;
    std::vector<std::int32_t> ids;
    std::string integer_words;
    std::string text_words;
    int expected;
    std::vector<std::int32_t> statuses;
  };
  const Case cases[] = {
      {"integers alone", {11201, 11200}, "3,11201,11200", "-", 0, {0, 0}},
      {"texts alone", {21200, 31200}, "-", "3,21200,31200", 0, {0, 0}},
      {"a text beyond 127 characters is cut", {21201, 11200}, "3,11200", "3,21201", 26, {19, 0}},
      {"an attribute the object lacks", {11200, 29999}, "3,11200", "3,29999", 26, {0, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffers buffers(c.ids.size());
    EXPECT_EQ(kmi.KmiGetFeedInfo(session_, 3, static_cast<std::int32_t>(c.ids.size()), c.ids.data(),
                                 buffers.pointers.data(), buffers.statuses.data()),
              c.expected);
    EXPECT_EQ(buffers.statuses, c.statuses);
    const std::string prepare = last_call(31), fetch = last_call(51);
    EXPECT_TRUE(has_field(prepare, "integer_words=" + c.integer_words)) << prepare;
    EXPECT_TRUE(has_field(prepare, "text_words=" + c.text_words)) << prepare;
    // Ids from 20000 on are texts. The fetch (procedure 51) carries how many there are, for
    // example 1 in the cut-text case.
    const auto texts = std::count_if(c.ids.begin(), c.ids.end(), [](std::int32_t id) { return id >= 20000; });
    EXPECT_TRUE(has_field(fetch, "texts=" + std::to_string(texts))) << fetch;
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      if (c.ids[i] == 21201) {
        // The 127 characters plus their NUL fill the first 128 places, so place 128 must still
        // hold the '#' the test expects there.
        EXPECT_EQ(buffers.text(i), std::u16string(127, u'x'));
        EXPECT_EQ(buffers.values[i][128], u'#') << "nothing written past the capacity";
      }
      if (c.ids[i] == 31200) {
        // 31200 reads all 200 characters, where 21201 kept 127.
        EXPECT_EQ(buffers.text(i), std::u16string(200, u'x'));
      }
    }
  }
}

// Whatever stage fails, no value is written and both statuses stay 2. The result is the
// controller's code when procedure 31 or 51 answers one, 2 when the fetch's sizes are rejected or
// the call is dropped, and 11 once the controller is gone.
TEST_F(Attributes, AFailingCallLeavesEveryStatusAt2) {
  open(attribute_model());
  struct Case {
    const char* name;
    std::string script;
    int expected;
  };
  const Case cases[] = {
      {"the first call", "\"answers\": {\"31\": 9}", 9},
      {"the fetch", "\"answers\": {\"51\": 8}", 8},
      {"the fetch breaks the size rules", "\"answers\": {}, \"fetch_lengths\": [3]", 2},
      {"the fetch announces too many characters", "\"fetch_lengths\": null, \"fetch_total\": 100000000", 2},
      {"the call fails on its way", "\"fetch_total\": null, \"drop\": [31]", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // After the first case, each script also clears the key the case before set (an empty answers
    // map, a null), so only one fault is active at a time.
    controller_->script(c.script);
    const std::int32_t ids[] = {11200, 21200};
    Buffers buffers(2);
    EXPECT_EQ(kmi.KmiGetFeedInfo(session_, 3, 2, ids, buffers.pointers.data(), buffers.statuses.data()), c.expected);
    EXPECT_EQ(buffers.statuses, (std::vector<std::int32_t>{2, 2}));
    EXPECT_TRUE(buffers.untouched(0) && buffers.untouched(1));
  }
  // Destroying the controller leaves nobody to answer; the session itself is kept.
  controller_.reset();
  const std::int32_t ids[] = {11200};
  Buffers buffers(1);
  EXPECT_EQ(kmi.KmiGetFeedInfo(session_, 3, 1, ids, buffers.pointers.data(), buffers.statuses.data()), 11)
      << "a controller that stopped listening";
  EXPECT_EQ(buffers.statuses[0], 2);
}

// Count, ids, values and statuses are checked before the session: count 0 with an unknown session
// answers 10, not 4. A read treats a null value pointer per value, after the session lookup. It
// gives status 10 and answers 26, or 4 for an unknown session. A write refuses the null pointer
// with 10 at once.
TEST_F(Attributes, TheArgumentsAreCheckedInOrderBeforeAnythingIsSent) {
  open(attribute_model());
  const std::int32_t ids[] = {11200};
  Buffers buffers(1);
  void* const no_value[] = {nullptr};
  std::int32_t* const statuses = buffers.statuses.data();
  void* const* const values = buffers.pointers.data();
  // Fifty past the open session, a number no session was given in these tests.
  const std::uint32_t unknown = static_cast<std::uint32_t>(session_) + 50;
  struct Case {
    const char* name;
    ValueCallArguments arguments;
    int read;
    int write;
  };
  const Case cases[] = {
      {"count 0 with an unknown session", {unknown, 0, ids, values, statuses}, 10, 10},
      {"a negative count", {static_cast<std::uint32_t>(session_), -1, ids, values, statuses}, 10, 10},
      {"no ids", {static_cast<std::uint32_t>(session_), 1, nullptr, values, statuses}, 10, 10},
      {"no values", {static_cast<std::uint32_t>(session_), 1, ids, nullptr, statuses}, 10, 10},
      {"no statuses", {static_cast<std::uint32_t>(session_), 1, ids, values, nullptr}, 10, 10},
      {"a null value pointer", {static_cast<std::uint32_t>(session_), 1, ids, no_value, statuses}, 26, 10},
      {"a null value pointer and an unknown session", {unknown, 1, ids, no_value, statuses}, 4, 10},
      {"an unknown session", {unknown, 1, ids, values, statuses}, 4, 4},
  };
  std::vector<std::pair<const char*, AttributeCall>> calls;
  for (const Family& family : reading_families()) calls.emplace_back(family.name, family.call);
  const std::size_t reads = calls.size();
  for (const auto& write : writing_families()) calls.push_back(write);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(calls[i].first);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const int expected = i < reads ? c.read : c.write;
      // The defaults families are left out of the cases that expect 26.
      if (expected == 26 && std::string(calls[i].first).find("defaults") != std::string::npos) continue;
      // Preset to -1 so the checks below can tell whether the call wrote a status.
      buffers.statuses.assign(1, -1);
      // The journal length before the call; a call refused on its arguments must add nothing to
      // it.
      const std::size_t journal = controller_->journal().size();
      EXPECT_EQ(c.arguments.passed_to(calls[i].second), expected);
      if (expected == 26) {
        EXPECT_EQ(buffers.statuses[0], 10) << "a read hands a missing value pointer status 10";
      } else {
        EXPECT_EQ(controller_->journal().size(), journal) << "nothing sent";
        EXPECT_EQ(buffers.statuses[0], -1);
      }
    }
  }
}

// The write is run against two controller versions. The 221 one writes through 52 and reads
// through 51; the 220 one uses 32 and 17, and the other write procedure must stay unused.
TEST_F(Attributes, AWriteSendsItsValuesAndTextsCutToTheirCapacity) {
  for (const char* version : {"221.0.2006.081", "220.0.2006.081"}) {
    SCOPED_TRACE(version);
    open(attribute_model(version));
    const bool older = std::string(version).starts_with("220");
    const std::int32_t ids[] = {11200, 21200, 21201, 11201, 31200};
    Buffers buffers(5);
    buffers.set_integer(0, 77);
    // Eight characters, then a NUL: sent with length 9.
    std::u16string(u"new name").copy(buffers.values[1].data(), 8);
    buffers.values[1][8] = u'\0';
    buffers.values[2].fill(u'y');  // no NUL within 128 characters: cut to 127
    buffers.set_integer(3, 78);
    std::fill_n(buffers.values[4].data(), 1023, u'z');  // the longest text from 30000 on
    buffers.values[4][1023] = u'\0';
    // 26 because 21201 is cut (19) and the model refuses 11201 (45). The statuses keep the
    // caller's order.
    EXPECT_EQ(kmi.KmiSetFeedInfo(session_, 3, 5, ids, buffers.pointers.data(), buffers.statuses.data()), 26);
    EXPECT_EQ(buffers.statuses, (std::vector<std::int32_t>{0, 0, 19, 45, 0}))
        << "the cut text's 19 comes back, and the controller's refusal";
    const int procedure = older ? 32 : 52;
    EXPECT_TRUE(controller_->calls(older ? 52 : 32).empty());
    const std::string write = last_call(procedure);
    EXPECT_TRUE(has_field(write, "object_class=0") && has_field(write, "indexes=1")) << write;
    EXPECT_TRUE(has_field(write, "integer_words=3,11200,11201")) << write;
    EXPECT_TRUE(has_field(write, "text_words=3,21200,21201,31200")) << write;
    EXPECT_TRUE(has_field(write, "integers=77,78")) << write;
    // Each length counts the NUL: 8+1, 127+1 and 1023+1. The pool is their sum, 1161.
    EXPECT_TRUE(has_field(write, "lengths=9,128,1024")) << write;
    EXPECT_TRUE(has_field(write, "pool=" + std::to_string(9 + 128 + 1024))) << write;
    EXPECT_TRUE(has_field(write, "text_statuses=0,19,0")) << write;
    // The journal writes the space of "new name" as '_'.
    EXPECT_TRUE(has_field(write, "texts=new_name|" + std::string(127, 'y') + "|" + std::string(1023, 'z')));

    // The values written read back (the refused one unchanged).
    Buffers read(5);
    // Every status is 0 this time, so the read answers 0.
    EXPECT_EQ(kmi.KmiGetFeedInfo(session_, 3, 5, ids, read.pointers.data(), read.statuses.data()), 0);
    EXPECT_EQ(read.integer(0), 77);
    EXPECT_EQ(read.text(1), u"new name");
    EXPECT_EQ(read.text(2), std::u16string(127, u'y'));
    // 11201 still reads the model's 6, because its write of 78 was refused.
    EXPECT_EQ(read.integer(3), 6);
    EXPECT_EQ(read.text(4), std::u16string(1023, u'z'));
    EXPECT_EQ(controller_->calls(older ? 17 : 51).size(), 1u);
    // Ends this connection before the loop opens the model again with the next version.
    EXPECT_EQ(kmi.KmiDisconnect(connection_), 0);
  }
}

// The default version 221 sends every family's write through 52. A text whose first character is
// NUL still counts as a text.
TEST_F(Attributes, EveryFamilyWritesItsOwnObjectsAndAFailedWriteLeavesTheStatusesAt2) {
  open(attribute_model());
  const std::int32_t ids[] = {11200, 21200};
  for (const auto& [name, write] : writing_families()) {
    SCOPED_TRACE(name);
    Buffers buffers(2);
    buffers.set_integer(0, 1234);
    buffers.values[1][0] = u'\0';
    EXPECT_EQ(write(session_, 2, ids, buffers.pointers.data(), buffers.statuses.data()), 0);
    EXPECT_EQ(buffers.statuses, (std::vector<std::int32_t>{0, 0}));
    EXPECT_TRUE(has_field(last_call(52), "lengths=1")) << "an empty text is sent with its NUL";
  }
  // The controller's 9 comes back as the result, and both statuses stay 2.
  controller_->script("\"answers\": {\"52\": 9}");
  Buffers buffers(2);
  buffers.set_integer(0, 1);
  buffers.values[1][0] = u'\0';
  EXPECT_EQ(kmi.KmiSetSetting(session_, 2, ids, buffers.pointers.data(), buffers.statuses.data()), 9);
  EXPECT_EQ(buffers.statuses, (std::vector<std::int32_t>{2, 2}));
}

// The count is 2 because the model has feeds 3 and 4 in class 0. A null count pointer answers 10,
// an unknown session 4.
TEST_F(Attributes, CountsAndSingleFeedValues) {
  open(attribute_model());
  std::int32_t count = -1;
  EXPECT_EQ(kmi.KmiFeedCount(session_, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(has_field(last_call(33), "object_class=0") && has_field(last_call(33), "index=-1")) << last_call(33);
  EXPECT_EQ(kmi.KmiFeedCount(session_, nullptr), 10);
  EXPECT_EQ(kmi.KmiFeedCount(session_ + 50, &count), 4);

  struct Case {
    const char* name;
    std::int32_t id;
    int expected;
    std::int32_t integer;
    std::u16string text;
  };
  // A single-value read answers the value's own status: 40 for the refused integer, 19 for the cut
  // text, 33 for the missing one.
  const Case cases[] = {
      {"an integer", 11200, 0, 5, {}},
      {"a refused integer answers its status and reads 0", 11202, 40, 0, {}},
      {"a text", 21200, 0, 0, u"feed 3"},
      {"a cut text", 21201, 19, 0, std::u16string(127, u'x')},
      {"a refused text leaves the buffer alone", 29999, 33, 0, u"#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.id < 20000) {
      std::int32_t value = -1;
      EXPECT_EQ(kmi.KmiGetFeedInfoInt(session_, 3, c.id, &value), c.expected);
      EXPECT_EQ(value, c.integer);
    } else {
      // 129 places filled with '#', with a NUL at 1, so an untouched buffer reads "#". The check
      // on place 128 shows at most 128 were written.
      std::array<WCHAR, 129> value;
      value.fill(u'#');
      value[1] = u'\0';
      EXPECT_EQ(kmi.KmiGetFeedInfoStr(session_, 3, c.id, value.data()), c.expected);
      EXPECT_EQ(text(value.data()), c.text);
      EXPECT_EQ(value[128], u'#');
    }
  }
  EXPECT_EQ(kmi.KmiGetFeedInfoInt(session_, 3, 11200, nullptr), 10);
  EXPECT_EQ(kmi.KmiGetFeedInfoStr(session_, 3, 21200, nullptr), 10);
  std::int32_t value = -1;
  EXPECT_EQ(kmi.KmiGetFeedInfoInt(session_ + 50, 3, 11200, &value), 4);
  EXPECT_EQ(value, 0) << "set to 0 before the session is looked up";
}

}  // namespace
}  // namespace kmi_tests
