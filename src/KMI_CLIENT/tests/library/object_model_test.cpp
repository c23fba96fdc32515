// The object API's instances, attributes, enumerations and transactions against the controller model: the value
// kinds by id range, what the writes send, the reads of several attributes with their status-32 rules, the
// enumeration numbers and modes, the busy rule on the test clock, and answers whose counts leave their bounds.

#include <functional>

#include "kmi_object_fixture.h"
#include "rpc/rpc_seams.h"

namespace kmi_tests {
namespace {

const std::u16string kOverlongText(200, u'x');

// Three instances under the selector 7,8, each with a value of every kind; the first refuses 101 with 32 and 102
// with 5.
std::string instances_model() {
  return "\"instances\": {\"7,8\": {"
         "\"1\": {\"100\": 11, \"25000\": \"first\", \"45000\": [1, 2, 3], \"55000\": [4, 5], \"60001\": 99, "
         "\"101\": {\"status\": 32}, \"102\": {\"status\": 5}}, "
         "\"2\": {\"100\": 12, \"25000\": \"second\", \"45000\": [6, 7, 8], \"55000\": [9, 10], \"60001\": 98, "
         "\"101\": 3, \"102\": 4}, "
         "\"3\": {\"100\": 13, \"25000\": \"third\", \"45000\": [0, 0, 1], \"55000\": [0, 1], \"60001\": 97, "
         "\"101\": 5, \"102\": 6}}}";
}

constexpr KmiPair kSelector{7, 8};

class ObjectModel : public KmiObjectTest {
 protected:
  int enum_start(std::int32_t& number, std::int32_t count, const std::uint32_t* ids, std::int32_t mode = 1338,
                 std::int32_t reserved = 0) {
    return kmi.KmiEnumStart(session(), &number, kSelector, &reserved, mode, count, ids);
  }
};

// Each add is journalled as procedure 54 with the controller's session and the selector, and each
// remove as 55 with the whole reference. The count rises from 3 to 4 and then back again.
TEST_F(ObjectModel, InstancesAreAddedCountedAndRemoved) {
  open(instances_model());
  std::int32_t count = 0;
  ASSERT_EQ(kmi.KmiGetInstanceCount(session(), kSelector, &count), 0);
  EXPECT_EQ(count, 3);
  KmiInstanceRef added{};
  // The three instances of the model are numbered 1 to 3, so the added one comes back as 7,8,4,
  // with the selector copied into its first two words.
  ASSERT_EQ(kmi.KmiAddInstance(session(), kSelector, &added), 0);
  EXPECT_EQ(added.word1, 7);
  EXPECT_EQ(added.word2, 8);
  EXPECT_EQ(added.word3, 4) << "the controller's number";
  EXPECT_EQ(last_call(54), "54 session=" + controller_session() + " selector=7,8");
  ASSERT_EQ(kmi.KmiGetInstanceCount(session(), kSelector, &count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(kmi.KmiRemoveInstance(session(), &added), 0);
  EXPECT_EQ(last_call(55), "55 session=" + controller_session() + " reference=7,8,4");
  // The library sends a second remove of the same reference to the controller and passes back its
  // code, 5, unchanged.
  EXPECT_EQ(kmi.KmiRemoveInstance(session(), &added), 5) << "the controller's answer";

  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  // Missing pointers answer 10 and an unknown session, session() + 1, answers 4. No case here
  // reaches the controller.
  const Case cases[] = {
      {"add without a reference", [&] { return kmi.KmiAddInstance(session(), kSelector, nullptr); }, 10},
      {"remove without a reference", [&] { return kmi.KmiRemoveInstance(session(), nullptr); }, 10},
      {"count without a count", [&] { return kmi.KmiGetInstanceCount(session(), kSelector, nullptr); }, 10},
      {"add on an unknown session", [&] { return kmi.KmiAddInstance(session() + 1, kSelector, &added); }, 4},
      {"count on an unknown session", [&] { return kmi.KmiGetInstanceCount(session() + 1, kSelector, &count); }, 4},
  };
  // Taking the journal size before the cases lets the final check show that every refusal was
  // decided inside the library.
  const std::size_t calls = controller_->journal().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
  EXPECT_EQ(controller_->journal().size(), calls) << "nothing sent";
}

// Ids below 20000 and 60001 are written as integers by procedure 60. 25000 and 35000 are written
// as texts by 61, 45000 as a reference by 62, and 55000 as a pair by 63. The journal shows spaces
// as underscores.
TEST_F(ObjectModel, SingleAttributesTakeTheirPlaceByIdRange) {
  open(instances_model());
  const KmiInstanceRef instance{7, 8, 2};
  struct Case {
    std::uint32_t id;
    KmiAttributeValue written;
    int set_procedure;
    std::string journalled;
  };
  const Case cases[] = {
      {100, integer_value(41), 60, "41"},
      {19999, integer_value(-3), 60, "-3"},
      {60001, integer_value(0, 42), 60, "42"},
      {25000, text_value(u"a name"), 61, "a_name"},
      {35000, text_value(u"a longer text"), 61, "a_longer_text"},
      {45000, reference_value(1, 2, 3), 62, "[1,_2,_3]"},
      {55000, pair_value(-4, 5), 63, "[-4,_5]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(kmi.KmiSetOneAttribute(session(), &instance, c.id, &c.written), 0);
    const std::string set = last_call(c.set_procedure);
    EXPECT_TRUE(has_field(set, "id=" + std::to_string(c.id)) && has_field(set, "value=" + c.journalled)) << set;
    // The read record starts out holding a text and the pair {9, 9}. An exact match with the
    // written record then proves the fields of the other kinds were cleared.
    KmiAttributeValue read = text_value(u"left over");
    read.pair = {9, 9};
    ASSERT_EQ(kmi.KmiGetOneAttribute(session(), &instance, c.id, &read), 0);
    EXPECT_TRUE(same_record(read, c.written)) << "reset, then only its own place filled";
    // Each read goes through the write's procedure plus 4: 64 for integers, 65 for texts, 66 for
    // references and 67 for pairs.
    EXPECT_TRUE(has_field(last_call(c.set_procedure + 4), "id=" + std::to_string(c.id)));
  }

  // A text is cut to its limit when it is written.
  const KmiAttributeValue long_text = text_value(kOverlongText);
  // The 200 characters of kOverlongText arrive at the controller as 127 x's.
  ASSERT_EQ(kmi.KmiSetOneAttribute(session(), &instance, 25001, &long_text), 0);
  EXPECT_TRUE(has_field(last_call(61), "value=" + std::string(127, 'x'))) << last_call(61);
  // An attribute the controller refuses: its code, the record reset.
  KmiAttributeValue refused = integer_value(7, 7);
  const KmiInstanceRef first{7, 8, 1};
  EXPECT_EQ(kmi.KmiGetOneAttribute(session(), &first, 102, &refused), 5);
  EXPECT_TRUE(same_record(refused, KmiAttributeValue{}));
  // A null record or a null reference answers 10, even for an attribute the controller would
  // refuse.
  EXPECT_EQ(kmi.KmiGetOneAttribute(session(), &first, 102, nullptr), 10);
  EXPECT_EQ(kmi.KmiSetOneAttribute(session(), nullptr, 100, &refused), 10);
}

// The first instance is not used here, so no attribute of this batch is refused by the controller.
TEST_F(ObjectModel, SetAttributesSendsIntegersAndTextsAndMarksTheRestNotSent) {
  open(instances_model());
  const KmiInstanceRef instance{7, 8, 3};
  const std::uint32_t ids[] = {100, 25000, 45000, 35000, 55000, 60001};
  const KmiAttributeValue values[] = {integer_value(5),        text_value(kOverlongText), reference_value(1, 2, 3),
                                      text_value(u"long one"), pair_value(4, 5),          integer_value(0, 77)};
  // Every status starts at -1, so each slot of the expected {0, 19, 12, 0, 12, 0} is shown to have
  // been written.
  std::int32_t statuses[6] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(kmi.KmiSetAttributes(session(), &instance, 6, ids, values, statuses), 0);
  // The integers 100 and 60001 and the short text get 0. The 200-character text gets 19 but is
  // still sent, cut short. The reference 45000 and the pair 55000 get 12 and are left out, which
  // is why sent=4.
  EXPECT_EQ(std::vector<std::int32_t>(statuses, statuses + 6), (std::vector<std::int32_t>{0, 19, 12, 0, 12, 0}));
  const std::string sent = last_call(59);
  // Text lengths include the terminator: the cut text counts 127 + 1 = 128 and "long one" counts 8
  // + 1 = 9. Together they give the pool length of 137.
  for (const char* field : {"reference=7,8,3", "sent=4", "integer_ids=100,60001", "integers=5,77",
                            "text_ids=25000,35000", "lengths=128,9", "text_statuses=19,0", "pool_length=137"})
    EXPECT_TRUE(has_field(sent, field)) << field << " in " << sent;
  EXPECT_TRUE(has_field(sent, "texts=" + std::string(127, 'x') + "|long_one")) << sent;

  // The bad calls below must leave procedure 59 untouched. A count of 0 answers -1025, missing
  // arrays answer 10, and an unknown session answers 4.
  const std::size_t calls = controller_->calls(59).size();
  EXPECT_EQ(kmi.KmiSetAttributes(session(), &instance, 0, ids, values, statuses), -1025);
  EXPECT_EQ(kmi.KmiSetAttributes(session(), &instance, 6, nullptr, values, statuses), 10);
  EXPECT_EQ(kmi.KmiSetAttributes(session(), &instance, 6, ids, nullptr, statuses), 10);
  EXPECT_EQ(kmi.KmiSetAttributes(session(), &instance, 6, ids, values, nullptr), 10);
  EXPECT_EQ(kmi.KmiSetAttributes(session() + 1, &instance, 6, ids, values, statuses), 4);
  EXPECT_EQ(controller_->calls(59).size(), calls);
}

TEST_F(ObjectModel, ReadsOfSeveralAttributesReportStatus32TheirOwnWay) {
  open(instances_model());
  const std::uint32_t ids[] = {100, 25000, 45000, 55000, 60001, 101};
  KmiAttributeValue values[6];
  std::int32_t statuses[6];
  const KmiInstanceRef first{7, 8, 1};
  // The controller answers 32 for the first instance's 101. The call returns 32, but that slot's
  // status reads 2, and the other five values are delivered as stored.
  EXPECT_EQ(kmi.KmiGetAttributes(session(), &first, 6, ids, values, statuses), 32);
  EXPECT_EQ(std::vector<std::int32_t>(statuses, statuses + 6), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 2}))
      << "32 reads as 2";
  EXPECT_TRUE(same_record(values[0], integer_value(11)));
  EXPECT_TRUE(same_record(values[1], text_value(u"first")));
  EXPECT_TRUE(same_record(values[2], reference_value(1, 2, 3)));
  EXPECT_TRUE(same_record(values[3], pair_value(4, 5)));
  EXPECT_TRUE(same_record(values[4], integer_value(0, 99)));
  // A read of several attributes takes two steps: a start (57) naming the reference and one
  // instance, then a fetch (58).
  EXPECT_TRUE(has_field(last_call(57), "reference=7,8,1") && has_field(last_call(57), "instances=1"));
  EXPECT_TRUE(has_field(last_call(58), "kinds=3,1,1,1")) << last_call(58);

  const KmiInstanceRef second{7, 8, 2};
  EXPECT_EQ(kmi.KmiGetAttributes(session(), &second, 6, ids, values, statuses), 0);
  EXPECT_TRUE(same_record(values[1], text_value(u"second")));
  const std::uint32_t refused[] = {100, 102};
  // A status of 5 is kept in its slot as it came, and the call answers 26 rather than 32.
  EXPECT_EQ(kmi.KmiGetAttributes(session(), &first, 2, refused, values, statuses), 26);
  EXPECT_EQ(statuses[1], 5);

  // Several instances keep 32 and answer -1036.
  KmiAttributeValue one[2], two[2];
  std::int32_t one_statuses[2], two_statuses[2];
  KmiAttributeValue* const value_rows[] = {one, two};
  std::int32_t* const status_rows[] = {one_statuses, two_statuses};
  const std::uint32_t pair_of_ids[] = {100, 101};
  // The two instances read are 7,8,1 and 7,8,2. Instance 2's 101 fills two[1] with 3, and the 32
  // of instance 1 stays in its status row.
  EXPECT_EQ(kmi.KmiGetMultipleInstances(session(), &first, 2, 2, pair_of_ids, value_rows, status_rows), -1036);
  EXPECT_EQ(one[0].integer, 11);
  EXPECT_EQ(two[0].integer, 12);
  EXPECT_EQ(two[1].integer, 3);
  EXPECT_EQ(std::vector<std::int32_t>(one_statuses, one_statuses + 2), (std::vector<std::int32_t>{0, 32}));
  EXPECT_EQ(std::vector<std::int32_t>(two_statuses, two_statuses + 2), (std::vector<std::int32_t>{0, 0}));

  // A controller that delivers more instances than asked for: the caller receives what it asked for.
  controller_->script("\"elements\": 3");
  EXPECT_EQ(kmi.KmiGetAttributes(session(), &second, 1, ids, values, statuses), 0);
  EXPECT_EQ(values[0].integer, 12);
  // A start the controller refuses: its code, everything reset and at 2.
  controller_->script("\"elements\": null, \"answers\": {\"57\": 12}");
  EXPECT_EQ(kmi.KmiGetAttributes(session(), &second, 2, ids, values, statuses), 12);
  EXPECT_TRUE(same_record(values[0], KmiAttributeValue{}));
  EXPECT_EQ(std::vector<std::int32_t>(statuses, statuses + 2), (std::vector<std::int32_t>{2, 2}));

  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  // Here a count of 0 answers -1025, before any pointer check. A null row inside value_rows
  // answers 10, just as a null table does.
  const Case cases[] = {
      {"no ids", [&] { return kmi.KmiGetAttributes(session(), &first, 0, ids, values, statuses); }, -1025},
      {"no reference", [&] { return kmi.KmiGetAttributes(session(), nullptr, 1, ids, values, statuses); }, 10},
      {"no values", [&] { return kmi.KmiGetAttributes(session(), &first, 1, ids, nullptr, statuses); }, 10},
      {"an unknown session", [&] { return kmi.KmiGetAttributes(session() + 1, &first, 1, ids, values, statuses); },
       4},
      {"several without ids",
       [&] { return kmi.KmiGetMultipleInstances(session(), &first, 2, 0, ids, value_rows, status_rows); }, -1025},
      {"several without value rows",
       [&] { return kmi.KmiGetMultipleInstances(session(), &first, 2, 1, ids, nullptr, status_rows); }, 10},
      {"several with a row missing", [&] {
         KmiAttributeValue* const rows[] = {one, nullptr};
         return kmi.KmiGetMultipleInstances(session(), &first, 2, 1, ids, rows, status_rows);
       }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
}

// The ids are read in order, and instances come back as 1, 2 and 3, so values[0] holds 11 + i.
TEST_F(ObjectModel, EnumerationsHandOutTheirInstancesUntilTheEnd) {
  open(instances_model());
  const std::uint32_t ids[] = {100, 25000, 101};
  std::int32_t number = -1;
  ASSERT_EQ(enum_start(number, 3, ids), 0);
  EXPECT_GE(number, 0);
  EXPECT_TRUE(has_field(last_call(75), "selector=7,8") && has_field(last_call(75), "ids=100,25000,101"));
  // The first instance's 101 refuses with 32. In an enumeration that shows as status 32 and a
  // result of 26, unlike the 2 and 32 of KmiGetAttributes.
  const std::int32_t expected_results[] = {26, 0, 0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    KmiAttributeValue values[3];
    std::int32_t statuses[3];
    EXPECT_EQ(kmi.KmiEnumNext(session(), number, values, statuses), expected_results[i]);
    EXPECT_EQ(values[0].integer, 11 + i);
    EXPECT_EQ(statuses[2], i == 0 ? 32 : 0);
  }
  KmiAttributeValue values[3];
  std::int32_t statuses[3];
  // A fourth next past the last instance answers 1. Once the enumeration is ended, both next and
  // end on its number answer 16.
  EXPECT_EQ(kmi.KmiEnumNext(session(), number, values, statuses), 1);
  EXPECT_EQ(kmi.KmiEnumEnd(session(), number), 0);
  EXPECT_EQ(kmi.KmiEnumNext(session(), number, values, statuses), 16);
  EXPECT_EQ(kmi.KmiEnumEnd(session(), number), 16);

  std::int32_t next = -1;
  ASSERT_EQ(enum_start(next, 1, ids), 0);
  // A new start is given a number above the ended one, so a stale number cannot reach the new
  // enumeration.
  EXPECT_GT(next, number) << "numbers are not reused";
  std::int32_t reserved = 0;
  std::int32_t untouched = -7;
  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  // Only mode 1338 with a reserved word of 0 is accepted; 1337 or 1 answers 22. An unknown session
  // answers 4 even with mode 1337, so the session is checked before the mode.
  const Case cases[] = {
      {"mode 1337", [&] { return enum_start(untouched, 1, ids, 1337); }, 22},
      {"reserved word 1", [&] { return enum_start(untouched, 1, ids, 1338, 1); }, 22},
      {"no ids", [&] { return enum_start(untouched, 0, ids); }, -1025},
      {"no reserved word",
       [&] { return kmi.KmiEnumStart(session(), &untouched, kSelector, nullptr, 1338, 1, ids); }, 10},
      {"no number", [&] { return kmi.KmiEnumStart(session(), nullptr, kSelector, &reserved, 1338, 1, ids); }, 10},
      {"an unknown session before the mode",
       [&] { return kmi.KmiEnumStart(session() + 1, &untouched, kSelector, &reserved, 1337, 1, ids); }, 4},
      {"next without statuses", [&] { return kmi.KmiEnumNext(session(), next, values, nullptr); }, 10},
      {"next on an unknown session", [&] { return kmi.KmiEnumNext(session() + 1, next, values, statuses); }, 4},
      {"end on an unknown session", [&] { return kmi.KmiEnumEnd(session() + 1, next); }, 4},
  };
  // None of these failures may send a start (75) or write through the number pointer, which stays
  // at -7.
  const std::size_t starts = controller_->calls(75).size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
  EXPECT_EQ(untouched, -7);
  EXPECT_EQ(controller_->calls(75).size(), starts);
  // Ending the second enumeration here leaves no enumeration open when the test finishes.
  EXPECT_EQ(kmi.KmiEnumEnd(session(), next), 0);
}

// Procedure 85 carries the second pair {3, 4}. Without a filter it sends filter=0 and an empty
// marker for each packed array.
TEST_F(ObjectModel, ExtendedStartsSendTheSecondPairAndTheirFilterPackedByKind) {
  open(instances_model());
  const std::uint32_t ids[] = {100, 25000, 45000, 55000};
  std::int32_t reserved = 0, number = -1;
  ASSERT_EQ(kmi.KmiEnumStartEx(session(), &number, kSelector, {3, 4}, &reserved, 1338, 4, ids), 0);
  const std::string plain = last_call(85);
  for (const char* field : {"selector=7,8", "second=3,4", "mode=1338", "filter=0", "words=-", "integers=-",
                            "pool_length=0", "references=-", "pairs=-"})
    EXPECT_TRUE(has_field(plain, field)) << field << " in " << plain;
  KmiAttributeValue values[4];
  std::int32_t statuses[4];
  int instances = 0;
  while (kmi.KmiEnumNext(session(), number, values, statuses) == 0) ++instances;
  EXPECT_EQ(instances, 3);

  // The four filter values are sorted by kind into the integers, the text pool, the references and
  // the pairs. The pool "abc" counts 3 + 1 = 4 with its terminator.
  const std::int32_t words[] = {1, 0, 0, 0};
  const KmiAttributeValue filter[] = {integer_value(12), text_value(u"abc"), reference_value(1, 2, 3),
                                      pair_value(4, 5)};
  ASSERT_EQ(kmi.KmiEnumFilteringStartEx(session(), &number, kSelector, {3, 4}, &reserved, 1338, 4, ids, words,
                                        filter),
            0);
  const std::string filtered = last_call(85);
  for (const char* field : {"filter=4", "words=1,0,0,0", "integers=12", "pool=abc", "pool_length=4",
                            "references=1,2,3", "pairs=4,5"})
    EXPECT_TRUE(has_field(filtered, field)) << field << " in " << filtered;
  // Only instance 2 passes the filter, so the second next already answers 1.
  ASSERT_EQ(kmi.KmiEnumNext(session(), number, values, statuses), 0);
  EXPECT_TRUE(same_record(values[1], text_value(u"second"))) << "the one instance whose 100 is 12";
  EXPECT_TRUE(same_record(values[2], reference_value(6, 7, 8)));
  EXPECT_EQ(kmi.KmiEnumNext(session(), number, values, statuses), 1);
  // A filtering start without its words array answers 10.
  EXPECT_EQ(kmi.KmiEnumFilteringStartEx(session(), &number, kSelector, {3, 4}, &reserved, 1338, 4, ids, nullptr,
                                        filter),
            10);
}

// Script keys persist until they are set to null, so each case clears the key of the one before
// it.
TEST_F(ObjectModel, AnswersBeyondTheirBoundsAnswer2) {
  open(instances_model());
  const std::uint32_t ids[] = {100, 25000};
  const KmiInstanceRef first{7, 8, 1};
  struct Case {
    const char* name;
    std::string script;
  };
  const Case cases[] = {
      {"more instances than any controller has", "\"elements\": 100000"},
      {"a negative instance count", "\"elements\": -1"},
      {"a character total beyond the bound", "\"elements\": null, \"fetch_total\": 8388608"},
      {"a negative character total", "\"fetch_total\": -5"},
      {"a text longer than the pool", "\"fetch_total\": null, \"fetch_lengths\": [4000, 3, 3]"},
      {"a negative text length", "\"fetch_lengths\": [-1, 3, 3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller_->script(c.script);
    std::int32_t number = -7;
    // Each broken answer fails the start with 2 and leaves the number pointer at -7.
    EXPECT_EQ(enum_start(number, 2, ids), 2);
    EXPECT_EQ(number, -7) << "no enumeration";
    controller_->script(c.script);
    KmiAttributeValue values[2];
    std::int32_t statuses[2];
    // The same broken answers make a read of several attributes return 2, with every status set to
    // 2.
    EXPECT_EQ(kmi.KmiGetAttributes(session(), &first, 2, ids, values, statuses), 2);
    EXPECT_EQ(std::vector<std::int32_t>(statuses, statuses + 2), (std::vector<std::int32_t>{2, 2}));
  }
  // Clearing the last key restores the model's real answers, and a start succeeds again.
  controller_->script("\"fetch_lengths\": null");
  std::int32_t number = -1;
  EXPECT_EQ(enum_start(number, 2, ids), 0) << "the controller's true answers go through again";
}

TEST_F(ObjectModel, TransactionsFollowTheBusyRuleOnTheTestClock) {
  // The raised call bound keeps the retry pauses on the scaled test clock from being cut off.
  winplat::clock::set_scale(1000);
  winplat::seams::set_rpc_call_bound_ms(60'000'000);
  open(instances_model());
  struct Case {
    const char* name;
    int (*call)(std::uint32_t, std::uint32_t);
    int procedure;
  };
  const Case cases[] = {{"start", kmi.KmiStartTransaction, 81},
                        {"end", kmi.KmiEndTransaction, 82},
                        {"cancel", kmi.KmiCancelTransaction, 83},
                        {"check", kmi.KmiCheckTransaction, 84}};
  // The transaction calls take the connection as a 32-bit number alongside the session.
  const auto connection = static_cast<std::uint32_t>(connection_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(connection, session()), 0);
    EXPECT_EQ(last_call(c.procedure), "" + std::to_string(c.procedure) + " connection=" + controller_connection() +
                                          " session=" + controller_session());
    EXPECT_EQ(c.call(connection, session() + 1), 4);
    const std::string procedure = std::to_string(c.procedure);
    // Six busy answers exhaust the attempts, and the call answers 25 after pauses of at least 5 ×
    // 200 ms on the test clock.
    controller_->script("\"busy\": {\"" + procedure + "\": 6}");
    const std::int64_t begin = winplat::clock::tick_ms();
    EXPECT_EQ(c.call(connection, session()), 25);
    EXPECT_GE(winplat::clock::tick_ms() - begin, 5 * 200) << "about a second of pauses";
    // Five busy answers followed by a success end in 0.
    controller_->script("\"busy\": {\"" + procedure + "\": 5}");
    EXPECT_EQ(c.call(connection, session()), 0);
    // 1 + 6 + 6 counts the first success, the six busy attempts, and the five busy answers plus
    // one success. The unknown-session call adds nothing.
    EXPECT_EQ(controller_->calls(c.procedure).size(), 1u + 6 + 6) << "a busy answer is journalled too";
  }
}

}  // namespace
}  // namespace kmi_tests
