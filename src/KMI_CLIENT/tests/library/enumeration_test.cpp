// The result sets of the data families against the controller model: enumeration handles and their rules
// (a failed start uses its handle up, the 238 rule per family, another session's next, the end, a logout),
// the single-record queries, and the job operations with the slots of KmiJobSetInfo.

#include <functional>

#include "kmi_session_fixture.h"

namespace kmi_tests {
namespace {

// Three elements: an integer 100 (the element's number), a text 20100 and an integer 101 that the second
// element answers with status 238.
std::string elements() {
  // Element i answers 100 = i and 20100 = "element i". Its 101 is 7, except for element 1, where
  // it carries status 238.
  std::string listed;
  for (int i = 0; i < 3; ++i) {
    listed += std::string(i ? ", " : "") + "{\"100\": " + std::to_string(i) + ", \"20100\": \"element " +
              std::to_string(i) + "\", \"101\": " + (i == 1 ? "{\"status\": 238}" : "7") + "}";
  }
  return "[" + listed + "]";
}

// Results are keyed by procedure and key, for example 16:4 for the job start with 4 and 12: for
// the user start with no key. 16:5 is empty, while 20:7, 26:7,2 and 11:3 hold single records. jobs
// holds job 7's values for the single reads and writes, and write_statuses makes a write of 102
// answer 44.
std::string results_model() {
  const std::string listed = elements();
  return "\"results\": {\"16:4\": " + listed + ", \"27:9\": " + listed + ", \"34:2\": " + listed +
         ", \"12:\": " + listed + ", \"39:C:\\\\store\": " + listed +
         ", \"16:5\": [], \"20:7\": [{\"100\": 70, \"20100\": \"job\", "
         "\"101\": {\"status\": 238}}], \"26:7,2\": [{\"100\": 72, \"20100\": \"segment\", \"101\": 1}], \"11:3\": "
         "[{\"100\": 30, \"20100\": \"user\", \"101\": {\"status\": 5}}]}, \"jobs\": {\"7\": {\"100\": 17, "
         "\"20100\": \"job name\"}}, \"write_statuses\": {\"102\": 44}";
}

using Start =
    std::function<int(std::uint32_t session, std::int32_t* handle, std::int32_t count, const std::int32_t* ids)>;
using Next =
    std::function<int(std::uint32_t session, std::int32_t handle, void* const* values, std::int32_t* statuses)>;

// Describes one start-next-end triple. procedure and key are what the start's journal line must
// show. tolerates_238 tells whether an element with a 238 status still answers 0; otherwise it
// answers 26.
struct EnumerationFamily {
  const char* name;
  Start start;
  Next next;
  int (*end)(std::uint32_t, std::int32_t);
  int procedure;
  std::string key;
  bool tolerates_238;
};

using NextByPointer = int (*)(std::uint32_t, const std::int32_t*, void* const*, std::int32_t*);
// Most next functions take the handle through a pointer. This wraps them so every family's next
// takes it by value, passing the address of the lambda's own copy.
Next by_pointer(NextByPointer next) {
  return [next](std::uint32_t session, std::int32_t handle, void* const* values, std::int32_t* statuses) {
    return next(session, &handle, values, statuses);
  };
}

class Enumerations : public KmiSessionTest {
 protected:
  // The lambdas hold a reference to the fixture's kmi, so the families are usable only while the
  // fixture lives. The data family's next already takes the handle by value and needs no wrapper,
  // and users have no key, shown as "-".
  std::vector<EnumerationFamily> families() const {
    const Kmi& k = kmi;
    return {
        {"jobs", [&k](auto s, auto h, auto n, auto i) { return k.KmiJobEnumStart(s, h, 4, n, i); },
         by_pointer(k.KmiJobEnumNextElement), k.KmiJobEnumEnd, 16, "4", true},
        {"job segments", [&k](auto s, auto h, auto n, auto i) { return k.KmiJobSegmentEnumStart(s, h, 9, n, i); },
         by_pointer(k.KmiJobSegmentEnumNext), k.KmiJobSegmentEnumEnd, 27, "9", true},
        {"network settings", [&k](auto s, auto h, auto n, auto i) { return k.KmiNetworkEnumStart(s, h, 2, n, i); },
         by_pointer(k.KmiNetworkEnumNextElement), k.KmiNetworkEnumEnd, 34, "2", false},
        {"users", [&k](auto s, auto h, auto n, auto i) { return k.KmiUserEnumStart(s, h, n, i); },
         by_pointer(k.KmiUserEnumNextElement), k.KmiUserEnumEnd, 12, "-", false},
        {"data locations",
         [&k](auto s, auto h, auto n, auto i) { return k.KmiDataEnumStart(s, h, u"C:\\store", n, i); },
         k.KmiDataEnumNext, k.KmiDataEnumEnd, 39, "C:\\store", true},
    };
  }
  // Logs in a second time on the same connection, giving another session that shares the
  // connection with session_.
  std::int32_t second_session() {
    std::int32_t session = 0;
    EXPECT_EQ(kmi.KmiLogin(&session, connection_, u"operator", u"op"), 0);
    return session;
  }
};

// Two integers with a text between them; each start must send them split as integers=100,101 and
// texts=20100.
const std::int32_t kIds[] = {100, 20100, 101};

// For each family, a start yields a positive handle and one fetch of all three instances
// (procedure 51). The three elements then come out one by one, and every next after the last
// answers 1.
TEST_F(Enumerations, ElementsAreHandedOutOneByOneUntilTheEnd) {
  open(results_model());
  const std::int32_t other = second_session();
  for (const EnumerationFamily& family : families()) {
    SCOPED_TRACE(family.name);
    std::int32_t handle = 0;
    ASSERT_EQ(family.start(session_, &handle, 3, kIds), 0);
    EXPECT_GT(handle, 0);
    const std::string start = last_call(family.procedure);
    EXPECT_TRUE(has_field(start, "key=" + family.key) && has_field(start, "integers=100,101") &&
                has_field(start, "texts=20100"))
        << start;
    EXPECT_TRUE(has_field(last_call(51), "instances=3")) << last_call(51);
    Buffers buffers(3);
    // Another session's next is refused with 4 and takes nothing, since the owner still gets
    // element 0 afterwards.
    EXPECT_EQ(family.next(other, handle, buffers.pointers.data(), buffers.statuses.data()), 4)
        << "another session's next";
    for (int element = 0; element < 3; ++element) {
      SCOPED_TRACE(element);
      Buffers taken(3);
      // Only element 1 carries 238. The jobs, job segments and data locations families answer 0
      // for it, network settings and users answer 26, and its status slot shows 238 either way.
      const int expected = element == 1 && !family.tolerates_238 ? 26 : 0;
      EXPECT_EQ(family.next(session_, handle, taken.pointers.data(), taken.statuses.data()), expected);
      EXPECT_EQ(taken.integer(0), element);
      EXPECT_EQ(taken.text(1), u"element " + std::u16string(1, static_cast<char16_t>(u'0' + element)));
      EXPECT_EQ(taken.statuses, (std::vector<std::int32_t>{0, 0, element == 1 ? 238 : 0}));
    }
    buffers.statuses.assign(3, -1);
    EXPECT_EQ(family.next(session_, handle, buffers.pointers.data(), buffers.statuses.data()), 1);
    // Past the end, even another session gets 1 rather than 4.
    EXPECT_EQ(family.next(other, handle, buffers.pointers.data(), buffers.statuses.data()), 1);
    EXPECT_EQ(buffers.statuses, std::vector<std::int32_t>(3, -1)) << "nothing written after the last";
    // The end still refuses an unknown session with 4. Once the handle has ended, both next and
    // end answer 16 for it.
    EXPECT_EQ(family.end(session_ + 100, handle), 4);
    EXPECT_EQ(family.end(other, handle), 0) << "the end does not compare the session";
    EXPECT_EQ(family.next(session_, handle, buffers.pointers.data(), buffers.statuses.data()), 16);
    EXPECT_EQ(family.end(session_, handle), 16);
  }
}

// Handles come from one counter. If first is n, the start failing at procedure 16 and the one
// failing at procedure 51 use n+1 and n+2 without writing them, so the user start gets n+3.
TEST_F(Enumerations, AFailedStartUsesItsHandleUpAndAnEmptyStartFetchesNothing) {
  open(results_model());
  std::int32_t first = 0, failed = -1, second = 0, empty = 0;
  ASSERT_EQ(kmi.KmiJobEnumStart(session_, &first, 4, 3, kIds), 0);
  controller_->script("\"answers\": {\"16\": 9}");
  EXPECT_EQ(kmi.KmiJobEnumStart(session_, &failed, 4, 3, kIds), 9);
  controller_->script("\"answers\": {\"51\": 8}");
  EXPECT_EQ(kmi.KmiJobEnumStart(session_, &failed, 4, 3, kIds), 8);
  EXPECT_EQ(failed, -1) << "written only on success";
  controller_->script("\"answers\": {}");
  ASSERT_EQ(kmi.KmiUserEnumStart(session_, &second, 3, kIds), 0);
  EXPECT_EQ(second, first + 3);
  const std::size_t fetches = controller_->calls(51).size();
  // Key 5 has no elements, so the start answers 0, the first next answers 1, and the end still
  // answers 0.
  ASSERT_EQ(kmi.KmiJobEnumStart(session_, &empty, 5, 3, kIds), 0);
  EXPECT_EQ(controller_->calls(51).size(), fetches) << "no element, no fetch";
  Buffers buffers(3);
  EXPECT_EQ(kmi.KmiJobEnumNextElement(session_, &empty, buffers.pointers.data(), buffers.statuses.data()), 1);
  EXPECT_EQ(kmi.KmiJobEnumEnd(session_, empty), 0);
}

// Element counts of 100,000,000 or -1 are refused with 2 before any fetch, and the handle keeps
// its -5. Each refused start still uses a handle number, so after equals before + 3.
TEST_F(Enumerations, AnElementCountBeyondAnyControllerIsRefusedBeforeTheFetch) {
  open(results_model());
  std::int32_t before = 0, after = 0;
  ASSERT_EQ(kmi.KmiJobEnumStart(session_, &before, 4, 3, kIds), 0);
  const std::size_t fetches = controller_->calls(51).size();
  for (const int elements : {100'000'000, -1}) {
    SCOPED_TRACE(elements);
    controller_->script("\"elements\": " + std::to_string(elements));
    std::int32_t handle = -5;
    EXPECT_EQ(kmi.KmiJobEnumStart(session_, &handle, 4, 3, kIds), 2);
    EXPECT_EQ(handle, -5);
  }
  EXPECT_EQ(controller_->calls(51).size(), fetches);
  controller_->script("\"elements\": null");
  ASSERT_EQ(kmi.KmiJobEnumStart(session_, &after, 4, 3, kIds), 0);
  EXPECT_EQ(after, before + 3);
}

// A null handle output, a count of 0 and null ids answer 10 even for an unknown session, which on
// its own answers 4. None of these reaches the journal.
TEST_F(Enumerations, TheArgumentsAreCheckedBeforeAnythingIsSent) {
  open(results_model());
  std::int32_t handle = 0;
  const std::uint32_t unknown = static_cast<std::uint32_t>(session_) + 100;
  for (const EnumerationFamily& family : families()) {
    SCOPED_TRACE(family.name);
    const std::size_t journal = controller_->journal().size();
    EXPECT_EQ(family.start(unknown, nullptr, 3, kIds), 10);
    EXPECT_EQ(family.start(unknown, &handle, 0, kIds), 10);
    EXPECT_EQ(family.start(unknown, &handle, 3, nullptr), 10);
    EXPECT_EQ(family.start(unknown, &handle, 3, kIds), 4);
    EXPECT_EQ(controller_->journal().size(), journal);
    Buffers buffers(3);
    // Handle 0 gets 10 only from the data family, whose next takes the handle by value; the other
    // families answer 16.
    EXPECT_EQ(family.next(session_, 0, buffers.pointers.data(), buffers.statuses.data()),
              family.procedure == 39 ? 10 : 16);
    ASSERT_EQ(family.start(session_, &handle, 3, kIds), 0);
    EXPECT_EQ(family.next(session_, handle, nullptr, buffers.statuses.data()), 10);
    EXPECT_EQ(family.next(session_, handle, buffers.pointers.data(), nullptr), 10);
    // A handle that no start gave out answers 16, like an ended one.
    EXPECT_EQ(family.next(session_, handle + 1000, buffers.pointers.data(), buffers.statuses.data()), 16);
    EXPECT_EQ(family.end(session_, handle), 0);
  }
  // A null handle pointer with null arrays answers 10, and so does a data start without its
  // location.
  EXPECT_EQ(kmi.KmiJobEnumNextElement(session_, nullptr, nullptr, nullptr), 10);
  EXPECT_EQ(kmi.KmiDataEnumStart(session_, &handle, nullptr, 3, kIds), 10);
}

TEST_F(Enumerations, ANullValuePointerIsReportedForItsAttributeAlone) {
  open(results_model());
  std::int32_t handle = 0;
  ASSERT_EQ(kmi.KmiJobEnumStart(session_, &handle, 4, 3, kIds), 0);
  Buffers buffers(3);
  // Element 0 of the job enumeration with key 4 is taken with a null pointer for 20100.
  buffers.pointers[1] = nullptr;
  // Only the text's status becomes 10 and the call answers 26, while the integers are still
  // written as 0 and 7.
  EXPECT_EQ(kmi.KmiJobEnumNextElement(session_, &handle, buffers.pointers.data(), buffers.statuses.data()), 26);
  EXPECT_EQ(buffers.statuses, (std::vector<std::int32_t>{0, 10, 0}));
  EXPECT_EQ(buffers.integer(0), 0);
  EXPECT_EQ(buffers.integer(2), 7);
}

// Logging out ends only that session's enumerations: its next answers 16 while the other session
// carries on. Disconnecting then ends the other session's enumerations too, including one started
// after the logout.
TEST_F(Enumerations, EndingASessionEndsItsEnumerations) {
  open(results_model());
  const std::int32_t other = second_session();
  std::int32_t mine = 0, theirs = 0, after = 0;
  ASSERT_EQ(kmi.KmiJobEnumStart(session_, &mine, 4, 3, kIds), 0);
  ASSERT_EQ(kmi.KmiJobEnumStart(other, &theirs, 4, 3, kIds), 0);
  ASSERT_EQ(kmi.KmiLogout(session_), 0);
  Buffers buffers(3);
  EXPECT_EQ(kmi.KmiJobEnumNextElement(session_, &mine, buffers.pointers.data(), buffers.statuses.data()), 16);
  EXPECT_EQ(kmi.KmiJobEnumNextElement(other, &theirs, buffers.pointers.data(), buffers.statuses.data()), 0);
  ASSERT_EQ(kmi.KmiUserEnumStart(other, &after, 3, kIds), 0);
  ASSERT_EQ(kmi.KmiDisconnect(connection_), 0);
  EXPECT_EQ(kmi.KmiJobEnumNextElement(other, &theirs, buffers.pointers.data(), buffers.statuses.data()), 16);
  EXPECT_EQ(kmi.KmiUserEnumNextElement(other, &after, buffers.pointers.data(), buffers.statuses.data()), 16);
}

// Each query fetches one record as a single instance and hands its values out at once, with no
// handle.
TEST_F(Enumerations, SingleRecordsAreFetchedAndHandedOutAtOnce) {
  open(results_model());
  struct Case {
    const char* name;
    std::function<int(std::int32_t, const std::int32_t*, void* const*, std::int32_t*)> query;
    int procedure;
    std::string key;
    int expected;
    std::int32_t integer;
    std::u16string text;
    std::int32_t last_status;
  };
  // Job 7's 101 answers 238 and the job query still answers 0. The user's 101 answers status 5,
  // and that call answers 26. Job 8 is absent from the model, so it answers 5 and leaves the
  // preset -1 integer as it was.
  const Case cases[] = {
      {"a job, 238 tolerated",
       [&](auto n, auto i, auto v, auto s) { return kmi.KmiJobGetInfo(session_, 7, n, i, v, s); }, 20, "7", 0, 70,
       u"job", 238},
      {"a job segment",
       [&](auto n, auto i, auto v, auto s) { return kmi.KmiJobSegmentGetInfo(session_, 7, 2, n, i, v, s); }, 26, "7,2",
       0, 72, u"segment", 0},
      {"a user with a failed attribute",
       [&](auto n, auto i, auto v, auto s) { return kmi.KmiUserGetInfo(session_, 3, n, i, v, s); }, 11, "3", 26, 30,
       u"user", 5},
      {"a job the controller lacks",
       [&](auto n, auto i, auto v, auto s) { return kmi.KmiJobGetInfo(session_, 8, n, i, v, s); }, 20, "8", 5, -1, u"#",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffers buffers(3);
    buffers.set_integer(0, -1);
    EXPECT_EQ(c.query(3, kIds, buffers.pointers.data(), buffers.statuses.data()), c.expected);
    const std::string query = last_call(c.procedure);
    EXPECT_TRUE(has_field(query, "key=" + c.key) && has_field(query, "integers=100,101")) << query;
    EXPECT_EQ(buffers.integer(0), c.integer);
    EXPECT_EQ(buffers.text(1).substr(0, c.text.size()), c.text);
    EXPECT_EQ(buffers.statuses[2], c.last_status);
    // A missing record has no fetch, so the last procedure 51 line would belong to an earlier
    // case.
    if (c.expected == 5) continue;
    EXPECT_TRUE(has_field(last_call(51), "instances=1")) << last_call(51);
  }
  Buffers buffers(3);
  // A count of 0 or a null array answers 10, and an unknown session answers 4.
  EXPECT_EQ(kmi.KmiJobGetInfo(session_, 7, 0, kIds, buffers.pointers.data(), buffers.statuses.data()), 10);
  EXPECT_EQ(kmi.KmiJobGetInfo(session_, 7, 3, kIds, nullptr, buffers.statuses.data()), 10);
  EXPECT_EQ(kmi.KmiUserGetInfo(session_, 3, 3, kIds, buffers.pointers.data(), nullptr), 10);
  EXPECT_EQ(kmi.KmiJobSegmentGetInfo(session_ + 100, 7, 2, 3, kIds, buffers.pointers.data(), buffers.statuses.data()),
            4);
}

// KmiJobSetInfo sends integers and texts apart, and each text goes into a 128-unit slot of one
// pool.
TEST_F(Enumerations, SeveralJobValuesAreSentInSlotsWithTheirStatuses) {
  open(results_model());
  struct Case {
    const char* name;
    std::vector<std::int32_t> ids;
    std::vector<std::u16string> texts;  // by position; "null" for a null pointer, else an integer's decimal
    int expected;
    std::vector<std::int32_t> statuses;
    std::vector<std::string> journal;
  };
  // 130 characters do not fit a 128-unit slot. 127 characters do fit with the terminator, so 127
  // is the longest text accepted.
  const std::u16string too_long(130, u't'), longest(127, u'l');
  // In the first case the 130-character text is refused locally with status 10 and sent with no
  // slot (pool=0, slots=0), so the call answers 26. In the second, two texts take two slots, so
  // pool = 2 x 128 = 256. In the third, the null integer gets 10 and is sent as 0, and 102 gets
  // the model's 44.
  const Case cases[] = {
      {"an integer and a text of 130 characters",
       {100, 20100},
       {u"5", too_long},
       26,
       {0, 10},
       {"integer_ids=100", "integers=5", "integer_statuses=27", "text_ids=20100", "pool=0", "slots=0",
        "text_statuses=10"}},
      {"texts in slots of 128",
       {20100, 100, 20101},
       {u"first", u"6", longest},
       0,
       {0, 0, 0},
       {"text_ids=20100,20101", "pool=256", "slots=128,128", "text_statuses=27,27",
        "texts=first|" + std::string(127, 'l')}},
      {"a null integer and a refused one",
       {100, 102},
       {u"null", u"9"},
       26,
       {10, 44},
       {"integer_ids=100,102", "integers=0,9", "integer_statuses=10,27", "text_ids=-", "pool=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // integers is sized before any pointer into it is taken and never grows, so the pointers
    // pushed into values stay valid.
    std::vector<std::int32_t> integers(c.ids.size());
    std::vector<std::u16string> texts = c.texts;
    std::vector<void*> values;
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      // By position, "null" gives a null pointer, ids below 20000 give a pointer to the parsed
      // integer, and the others give a pointer to the text itself.
      if (texts[i] == u"null") {
        values.push_back(nullptr);
      } else if (c.ids[i] < 20000) {
        integers[i] = std::stoi(std::string(texts[i].begin(), texts[i].end()));
        values.push_back(&integers[i]);
      } else {
        values.push_back(texts[i].data());
      }
    }
    std::vector<std::int32_t> statuses(c.ids.size(), -1);
    EXPECT_EQ(kmi.KmiJobSetInfo(session_, 7, static_cast<std::int32_t>(c.ids.size()), c.ids.data(), values.data(),
                                statuses.data()),
              c.expected);
    EXPECT_EQ(statuses, c.statuses);
    const std::string line = last_call(23);
    EXPECT_TRUE(has_field(line, "job=7")) << line;
    for (const std::string& field : c.journal) EXPECT_TRUE(has_field(line, field)) << field << " in " << line;
  }
  // When procedure 23 answers 9, the call answers 9; a count of 0 answers 10, and an unknown
  // session answers 4.
  controller_->script("\"answers\": {\"23\": 9}");
  std::int32_t integer = 1, status = -1;
  void* value = &integer;
  const std::int32_t id = 100;
  EXPECT_EQ(kmi.KmiJobSetInfo(session_, 7, 1, &id, &value, &status), 9);
  EXPECT_EQ(status, -1) << "a failed write leaves the statuses alone";
  EXPECT_EQ(kmi.KmiJobSetInfo(session_, 7, 0, &id, &value, &status), 10);
  EXPECT_EQ(kmi.KmiJobSetInfo(session_ + 100, 7, 1, &id, &value, &status), 4);
}

// Job 7 starts with 100 = 17 and 20100 = "job name" in the model, and the writes of 18 and
// "renamed" are then read back.
TEST_F(Enumerations, SingleJobValuesDeletionAndMoves) {
  open(results_model());
  std::int32_t integer = -1;
  WCHAR name[128];
  EXPECT_EQ(kmi.KmiJobGetInfoInt(session_, 7, 100, &integer), 0);
  EXPECT_EQ(integer, 17);
  EXPECT_EQ(kmi.KmiJobGetInfoStr(session_, 7, 20100, name), 0);
  EXPECT_EQ(text(name), u"job name");
  // The text read offers the controller 128 units.
  EXPECT_TRUE(has_field(last_call(19), "capacity=128")) << last_call(19);
  EXPECT_EQ(kmi.KmiJobSetInfoInt(session_, 7, 100, 18), 0);
  EXPECT_EQ(kmi.KmiJobSetInfoStr(session_, 7, 20100, u"renamed"), 0);
  // "renamed" is 7 characters, sent with the terminator as length=8.
  EXPECT_TRUE(has_field(last_call(22), "length=8")) << last_call(22);
  EXPECT_EQ(kmi.KmiJobGetInfoInt(session_, 7, 100, &integer), 0);
  EXPECT_EQ(integer, 18);
  EXPECT_EQ(kmi.KmiJobGetInfoStr(session_, 7, 20100, name), 0);
  EXPECT_EQ(text(name), u"renamed");

  // 128 characters leave no room for the terminator and are refused, unlike the 127 that
  // KmiJobSetInfo accepts.
  const std::u16string too_long(128, u'n');
  const std::int32_t jobs[] = {7, 8};
  const std::uint32_t unknown = static_cast<std::uint32_t>(session_) + 100;
  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  // Argument checks come first. The cases answering 10 on an unknown session show that null
  // outputs, a text that is too long, nonzero deletion flags and an empty move are refused before
  // the session is looked up. Mode 1 is checked after the session, so an unknown session gets 4
  // and a known one 22.
  const Case cases[] = {
      {"an integer without its output", [&] { return kmi.KmiJobGetInfoInt(unknown, 7, 100, nullptr); }, 10},
      {"a text without its output", [&] { return kmi.KmiJobGetInfoStr(unknown, 7, 20100, nullptr); }, 10},
      {"an integer of an unknown session", [&] { return kmi.KmiJobGetInfoInt(unknown, 7, 100, &integer); }, 4},
      {"a set of an unknown session", [&] { return kmi.KmiJobSetInfoInt(unknown, 7, 100, 1); }, 4},
      {"a text of 128 characters", [&] { return kmi.KmiJobSetInfoStr(unknown, 7, 20100, too_long.c_str()); }, 10},
      {"no text", [&] { return kmi.KmiJobSetInfoStr(session_, 7, 20100, nullptr); }, 10},
      {"a deletion with flags", [&] { return kmi.KmiJobDelete(unknown, 7, 1); }, 10},
      {"a deletion of an unknown session", [&] { return kmi.KmiJobDelete(unknown, 7, 0); }, 4},
      {"a deletion", [&] { return kmi.KmiJobDelete(session_, 7, 0); }, 0},
      {"all deleted with flags", [&] { return kmi.KmiJobDeleteAll(session_, 3, 2); }, 10},
      {"all deleted", [&] { return kmi.KmiJobDeleteAll(session_, 3, 0); }, 0},
      {"a move of no job", [&] { return kmi.KmiJobMoveTo(unknown, 1, 0, jobs); }, 10},
      {"a move without its jobs", [&] { return kmi.KmiJobMoveTo(session_, 0, 2, nullptr); }, 10},
      {"a move in mode 1 of an unknown session", [&] { return kmi.KmiJobMoveTo(unknown, 1, 2, jobs); }, 4},
      {"a move in mode 1", [&] { return kmi.KmiJobMoveTo(session_, 1, 2, jobs); }, 22},
      {"a move", [&] { return kmi.KmiJobMoveTo(session_, 0, 2, jobs); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
  // Only the deletion without flags reached procedure 24, and only the mode 0 move reached
  // procedure 45, with both job ids.
  EXPECT_EQ(controller_->calls(24).size(), 1u);
  EXPECT_TRUE(has_field(last_call(24), "key=7") && has_field(last_call(24), "length=0")) << last_call(24);
  EXPECT_TRUE(has_field(last_call(25), "key=3") && has_field(last_call(25), "length=0")) << last_call(25);
  EXPECT_EQ(controller_->calls(45).size(), 1u);
  EXPECT_TRUE(has_field(last_call(45), "mode=0") && has_field(last_call(45), "jobs=7,8")) << last_call(45);
}

}  // namespace
}  // namespace kmi_tests
