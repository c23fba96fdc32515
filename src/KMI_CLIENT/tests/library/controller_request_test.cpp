// The controller requests against the controller model: media requests keyed by a printer device or by a
// number, internal jobs, settings sessions and transactions with their modes.

#include <functional>

#include "kmi_session_fixture.h"

namespace kmi_tests {
namespace {

// Three devices, of which device 2 is a printer; a media request of the printer and one by number.
std::string request_model() {
  // Media requests are keyed "kind:key". 3100:2 answers both ids, while 3101:7 answers only 500,
  // so 501 gets status 33.
  return "\"objects\": {\"2\": {\"0\": {\"10823\": 800}, \"1\": {\"10823\": 801}, \"2\": {\"10823\": 802}}}, "
         "\"media_requests\": {\"3100:2\": {\"500\": 1, \"501\": 2}, \"3101:7\": {\"500\": 3}}";
}

class ControllerRequests : public KmiSessionTest {};

// Kind 3100 needs a device that exists and is a printer, or it answers 5 and nothing is sent. Kind
// 3101 sends any number from 0 up, and ids it lacks get 33. A negative number answers 13, and any
// other kind answers 10.
TEST_F(ControllerRequests, MediaRequestsAreKeyedByAPrinterOrANumber) {
  open(request_model());
  const std::int32_t ids[] = {500, 501};
  struct Case {
    const char* name;
    std::int32_t kind;
    std::int32_t key;
    int expected;
    std::vector<std::int32_t> values;  // empty when nothing is sent
    std::vector<std::int32_t> statuses;
  };
  const Case cases[] = {
      {"the printer", 3100, 2, 0, {1, 2}, {0, 0}},
      {"a device that is not a printer", 3100, 1, 5, {}, {}},
      {"a device past the last", 3100, 3, 5, {}, {}},
      {"a negative device", 3100, -1, 5, {}, {}},
      {"a number", 3101, 7, 0, {3, 0}, {0, 33}},
      {"number 0", 3101, 0, 0, {0, 0}, {33, 33}},
      {"a negative number", 3101, -1, 13, {}, {}},
      {"another kind", 3102, 2, 10, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t requests = controller_->calls(46).size();
    // Preset to -1 so a request that was never sent leaves them visibly untouched.
    std::int32_t first = -1, second = -1, statuses[2] = {-1, -1};
    std::int32_t* const values[] = {&first, &second};
    EXPECT_EQ(kmi.KmiGetMediaRequestInfo(session_, c.kind, c.key, 2, ids, values, statuses), c.expected);
    if (c.values.empty()) {
      EXPECT_EQ(controller_->calls(46).size(), requests);
      EXPECT_EQ(first, -1);
      continue;
    }
    EXPECT_EQ(last_call(46), "46 session=" + controller_session() + " kind=" + std::to_string(c.kind) +
                                 " key=" + std::to_string(c.key) + " count=2 ids=500,501");
    EXPECT_EQ((std::vector<std::int32_t>{first, second}), c.values);
    EXPECT_EQ(std::vector<std::int32_t>(statuses, statuses + 2), c.statuses);
  }

  // One null value pointer, null statuses or a count of 0 answers 10 for the whole call. An
  // unknown session answers 4 even with a bad kind, so the session is looked up first. None of
  // these calls sends anything.
  std::int32_t value = 0, statuses[2] = {};
  std::int32_t* const values[] = {&value, nullptr};
  const std::size_t sent = controller_->journal().size();
  EXPECT_EQ(kmi.KmiGetMediaRequestInfo(session_, 3101, 7, 2, ids, values, statuses), 10) << "a value pointer missing";
  EXPECT_EQ(kmi.KmiGetMediaRequestInfo(session_, 3101, 7, 1, ids, values, nullptr), 10);
  EXPECT_EQ(kmi.KmiGetMediaRequestInfo(session_, 3101, 7, 0, ids, values, statuses), 10);
  EXPECT_EQ(kmi.KmiGetMediaRequestInfo(session_ + 1, 3102, 7, 1, ids, values, statuses), 4)
      << "the session before the kind";
  EXPECT_EQ(controller_->journal().size(), sent);
}

// A nonzero flags argument answers 10 even with an unknown session. With flags 0 the unknown
// session answers 4.
TEST_F(ControllerRequests, InternalJobsAndSettingsSessionsAndTransactions) {
  open(request_model());
  EXPECT_EQ(kmi.KmiStartInternalJob(session_, 77, 0), 0);
  EXPECT_EQ(last_call(28), "28 session=" + controller_session() + " job=77 length=0 text=-");
  EXPECT_EQ(kmi.KmiStartInternalJob(session_ + 1, 77, 1), 10) << "the flags before the session";
  EXPECT_EQ(kmi.KmiStartInternalJob(session_ + 1, 77, 0), 4);

  struct Case {
    int (*call)(std::uint32_t, std::int32_t);
    int procedure;
    std::int32_t mode;
    int expected;
  };
  // KmiSettingsSession accepts the modes 1500 and 1501, and KmiSettingsTransaction 1502 to 1505.
  // Outside those, each answers 10 and sends nothing.
  const Case cases[] = {
      {kmi.KmiSettingsSession, 29, 1500, 0},     {kmi.KmiSettingsSession, 29, 1501, 0},
      {kmi.KmiSettingsSession, 29, 1502, 10},    {kmi.KmiSettingsSession, 29, 1499, 10},
      {kmi.KmiSettingsTransaction, 30, 1502, 0}, {kmi.KmiSettingsTransaction, 30, 1505, 0},
      {kmi.KmiSettingsTransaction, 30, 1501, 10}, {kmi.KmiSettingsTransaction, 30, 1506, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    SCOPED_TRACE(c.mode);
    const std::size_t calls = controller_->calls(c.procedure).size();
    EXPECT_EQ(c.call(session_, c.mode), c.expected);
    if (c.expected != 0) {
      EXPECT_EQ(controller_->calls(c.procedure).size(), calls);
      continue;
    }
    EXPECT_EQ(last_call(c.procedure),
              std::to_string(c.procedure) + " session=" + controller_session() + " mode=" + std::to_string(c.mode));
    // A valid mode with an unknown session answers 4.
    EXPECT_EQ(c.call(session_ + 1, c.mode), 4);
  }
  // The controller's 17 is handed back unchanged as the result.
  controller_->script("\"answers\": {\"30\": 17}");
  EXPECT_EQ(kmi.KmiSettingsTransaction(session_, 1503), 17) << "the controller's answer";
}

}  // namespace
}  // namespace kmi_tests
