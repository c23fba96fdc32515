// Events and notifications against the controller model: the subscription's argument rules, an event read into a
// record whose arrays the caller frees with HeapFree, the wait's -1041, attribute counts beyond their bound, the
// notification wait cut into chunks, and the readiness test.

#include <functional>

#include "base/memory.h"
#include "kmi_object_fixture.h"
#include "kmi_session_fixture.h"

namespace kmi_tests {
namespace {

// Event 5 of subscription 301 changed an attribute of every kind of instance 7,8,3; a wait on 301 answers it.
std::string event_model(const std::string& count = {}) {
  // The count field is added only when a count is given: event_model("-3") puts "\"count\": -3, "
  // between the reference and the attributes, while the default leaves it out. The five attribute
  // ids 100, 25000, 45000, 55000 and 60001 are the ones expect_the_event checks, in this order.
  return "\"events\": {\"301:5\": {\"kind\": 9, \"pair\": [1, 2], \"reference\": [7, 8, 3], " +
         (count.empty() ? std::string() : "\"count\": " + count + ", ") +
         "\"attributes\": {\"100\": 5, \"25000\": \"changed\", \"45000\": [1, 2, 3], \"55000\": [4, 5], "
         "\"60001\": 6}}}, \"waits\": {\"301\": 5}";
}

// Tests that read a KmiEventRecord share two helpers. One checks the record against event_model.
// The other releases the arrays the library hands to the caller.
class Events : public KmiObjectTest {
 protected:
  // Frees the record's arrays as a caller does; false when HeapFree refuses either.
  static bool free_arrays(KmiEventRecord& record) {
    // Both arrays go back to the process heap through HeapFree. A true result therefore also shows
    // that the library took them from that heap.
    const bool freed = HeapFree(GetProcessHeap(), 0, record.ids) && HeapFree(GetProcessHeap(), 0, record.values);
    // The pointers are cleared so that a record reused in a test loop never holds freed arrays.
    record.ids = nullptr;
    record.values = nullptr;
    return freed;
  }

  // The ASSERTs on the count and on the pointers leave the helper before the arrays are indexed. A
  // short or missing array fails the test without any read past its end.
  static void expect_the_event(const KmiEventRecord& record) {
    EXPECT_EQ(record.event, 5);
    EXPECT_EQ(record.kind, 9);
    EXPECT_EQ(record.subscription, 301);
    EXPECT_EQ(record.pair.first, 1);
    EXPECT_EQ(record.pair.second, 2);
    // Only the third word of the reference 7,8,3 is checked.
    EXPECT_EQ(record.reference.word3, 3);
    ASSERT_EQ(record.attribute_count, 5);
    ASSERT_NE(record.ids, nullptr);
    ASSERT_NE(record.values, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>(record.ids, record.ids + 5),
              (std::vector<std::int32_t>{100, 25000, 45000, 55000, 60001}));
    // The values are compared in id order: 100 with integer 5 and 25000 with the text. The
    // three-element array of 45000 is compared as reference 1,2,3, and the two-element array of
    // 55000 as pair 4,5.
    EXPECT_TRUE(same_record(record.values[0], integer_value(5)));
    EXPECT_TRUE(same_record(record.values[1], text_value(u"changed")));
    EXPECT_TRUE(same_record(record.values[2], reference_value(1, 2, 3)));
    EXPECT_TRUE(same_record(record.values[3], pair_value(4, 5)));
    EXPECT_TRUE(same_record(record.values[4], integer_value(0, 6)));
  }
};

// Every rejected call is answered inside the library. The accepted calls then show the fields that
// procedures 68, 69 and 70 carry.
TEST_F(Events, SubscriptionsFollowTheOptionAndCountRules) {
  open(event_model());
  const KmiInstanceRef instance{7, 8, 3};
  const std::int32_t ids[] = {100, 101, 102};
  std::int32_t subscription = 0;
  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  // Each case breaks one rule. Code 10 answers a missing pointer. Option 1 with ids but a count of
  // 0 answers -1025. An unknown session answers 4.
  const Case cases[] = {
      {"option 1 and no ids",
       [&] { return kmi.KmiEventSubscribe(session(), &subscription, 9, 1, {1, 2}, &instance, 0, ids); }, -1025},
      {"three ids without their array",
       [&] { return kmi.KmiEventSubscribe(session(), &subscription, 9, 0, {1, 2}, &instance, 3, nullptr); }, 10},
      {"option 1 without an array",
       [&] { return kmi.KmiEventSubscribe(session(), &subscription, 9, 1, {1, 2}, &instance, 0, nullptr); }, 10},
      {"no subscription",
       [&] { return kmi.KmiEventSubscribe(session(), nullptr, 9, 0, {1, 2}, &instance, 0, nullptr); }, 10},
      {"no reference",
       [&] { return kmi.KmiEventSubscribe(session(), &subscription, 9, 0, {1, 2}, nullptr, 0, nullptr); }, 10},
      {"an unknown session",
       [&] { return kmi.KmiEventSubscribe(session() + 1, &subscription, 9, 0, {1, 2}, &instance, 0, nullptr); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
  // No call to procedure 68 shows that every rejection above happened before the controller was
  // reached.
  EXPECT_TRUE(controller_->calls(68).empty()) << "none reached the controller";

  // The subscription number 301 comes from the model's answer. The logged call carries the
  // controller's session, the third reference word 3 and "ids=-" for the absent array.
  EXPECT_EQ(kmi.KmiEventSubscribe(session(), &subscription, 9, 0, {1, 2}, &instance, 0, nullptr), 0);
  EXPECT_EQ(subscription, 301);
  EXPECT_EQ(last_call(68), "68 session=" + controller_session() + " kind=9 option=0 pair=1,2 third=3 count=0 ids=-");
  // With option 1 and three ids, the ids reach the controller in the caller's order.
  EXPECT_EQ(kmi.KmiEventSubscribe(session(), &subscription, 4, 1, {5, 6}, &instance, 3, ids), 0);
  EXPECT_TRUE(has_field(last_call(68), "ids=100,101,102") && has_field(last_call(68), "option=1"));
  // Acknowledge goes out as procedure 70 and unsubscribe as 69. Both carry the controller's
  // session rather than the library's own session number.
  EXPECT_EQ(kmi.KmiEventAcknowledge(session(), 301, 5), 0);
  EXPECT_EQ(last_call(70), "70 session=" + controller_session() + " subscription=301 event=5");
  EXPECT_EQ(kmi.KmiEventUnSubscribe(session(), 301), 0);
  EXPECT_EQ(last_call(69), "69 session=" + controller_session() + " subscription=301");
}

TEST_F(Events, AnEventIsReadIntoARecordWhoseArraysTheCallerFrees) {
  open(event_model());
  KmiEventRecord record{};
  ASSERT_EQ(kmi.KmiGetEvent(session(), 301, 5, &record), 0);
  expect_the_event(record);
  // Reading the event takes two calls. Procedure 73 carries the attribute count 5, and procedure
  // 74 follows with the kinds.
  EXPECT_TRUE(has_field(last_call(73), "count=5"));
  EXPECT_TRUE(has_field(last_call(74), "kinds=2,1,1,1")) << last_call(74);
  EXPECT_TRUE(free_arrays(record));
  // A null record answers 10. Event 6 is not in the model, so the controller's 5 is passed back
  // unchanged.
  EXPECT_EQ(kmi.KmiGetEvent(session(), 301, 5, nullptr), 10);
  EXPECT_EQ(kmi.KmiGetEvent(session(), 301, 6, &record), 5) << "the controller's answer to an unknown event";
}

// The wait goes out as procedure 71 with its time. An answer of -1041 still delivers the event,
// while any other refusal leaves the record as it was.
TEST_F(Events, AWaitDeliversItsEventAndItsMinus1041) {
  open(event_model());
  struct Case {
    const char* name;
    std::string answer;
    int expected;
    bool filled;
  };
  const Case cases[] = {
      {"an event", "", 0, true},
      {"an event with -1041", "\"71\": -1041", -1041, true},
      {"a refused wait", "\"71\": 12", 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller_->script("\"answers\": {" + c.answer + "}");
    KmiEventRecord record{};
    // Setting the event to -1 beforehand shows whether the wait wrote the record at all.
    record.event = -1;
    EXPECT_EQ(kmi.KmiEventWait(session(), 301, 1500, &record), c.expected);
    EXPECT_TRUE(has_field(last_call(71), "wait=1500"));
    // A refused wait allocates no arrays, so there is nothing to free and the case ends here.
    if (!c.filled) {
      EXPECT_EQ(record.event, -1) << "left alone";
      continue;
    }
    expect_the_event(record);
    EXPECT_TRUE(free_arrays(record));
  }
}

// Every case answers 2 after the header is read. A count of 100000 or -3 leaves the count at 0 and
// allocates no arrays. A text over the pool or a character total of 8388608 leaves count 5 with
// arrays the caller must free.
TEST_F(Events, AttributeCountsBeyondTheirBoundAnswer2) {
  struct Case {
    const char* name;
    std::string count;
    std::string script;
    bool arrays;
  };
  const Case cases[] = {
      {"more attributes than any event has", "100000", "", false},
      {"a negative count", "-3", "", false},
      {"a text longer than the pool", "", "\"fetch_lengths\": [5000]", true},
      {"a character total beyond the bound", "", "\"fetch_total\": 8388608", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is built into the model, so each case opens its own connection.
    open(event_model(c.count));
    if (!c.script.empty()) controller_->script(c.script);
    KmiEventRecord record{};
    EXPECT_EQ(kmi.KmiGetEvent(session(), 301, 5, &record), 2);
    EXPECT_EQ(record.event, 5) << "the header was read";
    if (c.arrays) {
      EXPECT_EQ(record.attribute_count, 5);
      EXPECT_TRUE(free_arrays(record)) << "the arrays stay the caller's";
    } else {
      EXPECT_EQ(record.attribute_count, 0);
      EXPECT_EQ(record.ids, nullptr);
      EXPECT_EQ(record.values, nullptr);
    }
    // Each case disconnects and drops its controller so that the next open starts from an empty
    // state.
    kmi.KmiDisconnection(static_cast<std::uint32_t>(connection_));
    connection_ = 0;
    controller_.reset();
  }
}

class Notifications : public KmiSessionTest {};

// A wait is sent in chunks of at most 600, and only answer 1 sends the next chunk. For 1500 that
// gives 600, 600, 300. An exact 600 gives 600 and then 0. A wait of -1 is accepted and sends 600
// first. Any other answer ends the wait and is returned.
TEST_F(Notifications, AWaitIsCutIntoChunks) {
  open("\"notification\": [1, 2, 3, 4]");
  struct Case {
    std::int32_t wait;
    std::string answer;
    std::vector<std::string> chunks;
    int expected;
  };
  const Case cases[] = {
      {1500, "1", {"600", "600", "300"}, 1},
      {600, "1", {"600", "0"}, 1},
      {599, "1", {"599"}, 1},
      {1500, "0", {"600"}, 0},
      {-1, "0", {"600"}, 0},
      {1500, "7", {"600"}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    SCOPED_TRACE(c.answer);
    controller_->script("\"answers\": {\"38\": " + c.answer + "}");
    // Counting the earlier calls lets each case compare only the chunks it sent itself.
    const std::size_t before = controller_->calls(38).size();
    std::int32_t words[4] = {};
    EXPECT_EQ(kmi.KmiNotificationWait(connection_, c.wait, &words[0], &words[1], &words[2], &words[3]), c.expected);
    const auto calls = controller_->calls(38);
    std::vector<std::string> chunks;
    for (std::size_t i = before; i < calls.size(); ++i) {
      EXPECT_TRUE(has_field(calls[i], "connection=" + controller_connection())) << calls[i];
      // The chunk is the text after "chunk=", which is six characters long.
      chunks.push_back(calls[i].substr(calls[i].find("chunk=") + 6));
    }
    EXPECT_EQ(chunks, c.chunks);
    // The four words come from the model's notification for every answer, including 1 and 7.
    EXPECT_EQ(std::vector<std::int32_t>(words, words + 4), (std::vector<std::int32_t>{1, 2, 3, 4}));
  }

  std::int32_t word = 0;
  const std::size_t calls = controller_->calls(38).size();
  // A wait of -2 or a null word pointer answers 10, and an unknown connection answers 3. The
  // unchanged call count shows that none of them reached the controller.
  EXPECT_EQ(kmi.KmiNotificationWait(connection_, -2, &word, &word, &word, &word), 10);
  EXPECT_EQ(kmi.KmiNotificationWait(connection_, 600, &word, nullptr, &word, &word), 10);
  EXPECT_EQ(kmi.KmiNotificationWait(connection_ + 1, 600, &word, &word, &word, &word), 3);
  EXPECT_EQ(controller_->calls(38).size(), calls);
  // A controller that goes away during the wait.
  controller_->script("\"drop\": [38]");
  EXPECT_EQ(kmi.KmiNotificationWait(connection_, 1500, &word, &word, &word, &word), 11);
}

// Subscribe, unsubscribe and the readiness test go out as procedures 36, 37 and 44. An unknown
// session answers 4, and the controller's 9 on procedure 44 is passed back.
TEST_F(Notifications, SubscriptionsAndTheReadinessTest) {
  open("");
  EXPECT_EQ(kmi.KmiNotificationSubscribe(session_, 17), 0);
  EXPECT_EQ(last_call(36), "36 session=" + controller_session() + " kind=17");
  EXPECT_EQ(kmi.KmiNotificationUnSubscribe(session_, 17), 0);
  EXPECT_EQ(last_call(37), "37 session=" + controller_session() + " kind=17");
  EXPECT_EQ(kmi.Kmi_TestClientReady(session_), 0);
  EXPECT_EQ(last_call(44), "44 session=" + controller_session());
  EXPECT_EQ(kmi.KmiNotificationSubscribe(session_ + 1, 17), 4);
  EXPECT_EQ(kmi.Kmi_TestClientReady(session_ + 1), 4);
  controller_->script("\"answers\": {\"44\": 9}");
  EXPECT_EQ(kmi.Kmi_TestClientReady(session_), 9);
}

}  // namespace
}  // namespace kmi_tests
