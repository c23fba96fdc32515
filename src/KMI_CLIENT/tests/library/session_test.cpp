// Logins, logouts and session information of the session API against the controller model: the order of
// the argument checks, the busy rule on the test clock, the version rules, and the prepare-and-fetch read
// with its size rules.

#include <array>
#include <barrier>
#include <thread>

#include "kmi_library_fixture.h"
#include "rpc/rpc_seams.h"

namespace kmi_tests {
namespace {

// What one KmiSessIdInfo call brings for session integer 100 and session text 20100.
struct IdAndName {
  // The code KmiSessIdInfo returned for the pair of ids.
  int result;
  std::int32_t integer;
  std::u16string name;
};
// The 128-character buffer receives id 20100 and is copied up to its terminator. The statuses are
// dropped, so callers check only the result and the two values.
IdAndName FetchIdAndName(const Kmi& kmi, std::int32_t session) {
  std::int32_t integer = 0;
  WCHAR name[128] = {};
  const std::int32_t ids[] = {100, 20100};
  void* targets[] = {&integer, name};
  std::int32_t statuses[2] = {};
  const int result = kmi.KmiSessIdInfo(session, 2, ids, targets, statuses);
  return {result, integer, name};
}

// SetUp registers the service credential and calls KmiInit before each test. connect then brings
// up a controller model and opens a connection to it.
class Sessions : public KmiLibraryTest {
 protected:
  void SetUp() override {
    KmiLibraryTest::SetUp();
    provision_service_credential();
    ASSERT_EQ(kmi.KmiInit(), 0);
  }

  // A controller of this version, connected.
  void connect(const std::string& version = "221.0.2006.081", const std::string& model = {}) {
    controller_ = std::make_unique<Controller>("\"version\": \"" + version + "\"" +
                                               (model.empty() ? std::string() : ", " + model));
    ASSERT_EQ(controller_->failure(), "");
    ASSERT_EQ(kmi.KmiConnect(&connection_, u"127.0.0.1", u"FYK DRIVER", 0), 0);
  }
  // Logs in as the operator, records a failure without stopping the test, and returns the session
  // number.
  std::int32_t log_in() {
    std::int32_t session = 0;
    EXPECT_EQ(kmi.KmiLogin(&session, connection_, u"operator", u"op"), 0);
    return session;
  }

  std::unique_ptr<Controller> controller_;
  std::uint32_t connection_ = 0;
};

TEST_F(Sessions, LoginChecksItsArgumentsInOrder) {
  connect();
  const std::u16string longest(127, u'u'), too_long(128, u'u');
  std::int32_t session = 0;
  struct Case {
    const char* name;
    std::int32_t* session;
    std::uint32_t connection;
    const char16_t* user;
    const char16_t* password;
    int expected;
  };
  // The cases show the order of the checks. A null pointer or a null user answers 10 even with the
  // unknown connection 99. Texts of 128 characters answer 10. Only valid arguments reach the
  // connection check, which answers 3.
  const Case cases[] = {
      {"no session pointer and an unknown connection", nullptr, 99, u"operator", u"op", 10},
      {"no user and an unknown connection", &session, 99, nullptr, u"op", 10},
      {"a user of 128 characters", &session, connection_, too_long.c_str(), u"op", 10},
      {"no password", &session, connection_, u"operator", nullptr, 10},
      {"a password of 128 characters", &session, connection_, u"operator", too_long.c_str(), 10},
      {"an unknown connection", &session, 99, u"operator", u"op", 3},
      {"a user of 127 characters reaches the controller", &session, connection_, longest.c_str(), u"op", 35},
      {"the operator", &session, connection_, u"operator", u"op", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kmi.KmiLogin(c.session, c.connection, c.user, c.password), c.expected);
  }
  // Session numbers count every login the controller received: 1 for the service login at connect,
  // 2 for the refused 127-character user, 3 for the operator.
  EXPECT_EQ(session, 3) << "the library's own number, after the service's and the refused login's";
  EXPECT_EQ(controller_->calls(2).size(), 3u);
}

TEST_F(Sessions, TheControllersVersionDecidesLoginsLogoutsAndTransfers) {
  struct Case {
    const char* version;
    bool user_logins;
    int logout;
    int fetch;
  };
  // Below 220.0, and for "" or "22", user logins are refused with 35. Logout uses 53 from 500.2 on
  // and 3 before that. Session values are fetched by 51 from 221.0 on and by 17 before that.
  const Case cases[] = {
      {"219.9.2006.081", false, 3, 17}, {"220.0.2006.081", true, 3, 17}, {"221.0.2006.081", true, 3, 51},
      {"500.1.2006.081", true, 3, 51},  {"500.2.2006.081", true, 53, 51}, {"501.0.2006.081", true, 53, 51},
      {"", false, 3, 17},               {"22", false, 3, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    connect(c.version, "\"session_integers\": {\"100\": 7}, \"session_texts\": {\"20100\": \"name\"}");
    std::int32_t session = 0;
    EXPECT_EQ(kmi.KmiLogin(&session, connection_, u"operator", u"op"), c.user_logins ? 0 : 35);
    if (!c.user_logins) {
      // The single login journalled so far is the library's own at connect, so the refused user
      // login never reached the controller.
      EXPECT_EQ(controller_->calls(2).size(), 1u) << "refused without asking the controller";
      ASSERT_EQ(kmi.KmiLogin(&session, connection_, kServiceUser, kServicePassword), 0);
    }
    const IdAndName fetched = FetchIdAndName(kmi, session);
    EXPECT_EQ(fetched.result, 0);
    EXPECT_EQ(fetched.integer, 7);
    EXPECT_EQ(fetched.name, u"name");
    EXPECT_EQ(controller_->calls(c.fetch).size(), 1u);
    EXPECT_EQ(kmi.KmiLogout(session), 0);
    EXPECT_EQ(controller_->calls(c.logout).size(), 1u);
    EXPECT_EQ(kmi.KmiDisconnect(connection_), 0);
    controller_.reset();
  }
}

TEST_F(Sessions, ABusyLoginIsRepeatedAtOnceThenPausesAndAnswers25) {
  winplat::clock::set_scale(1000);
  winplat::seams::set_rpc_call_bound_ms(60'000'000);
  connect();
  struct Case {
    int busy;
    int expected;
    std::size_t attempts;
  };
  // Five busy answers still end in 0. Six or seven end in 25. Either way the controller sees six
  // attempts, so no more than six are made.
  for (const Case& c : {Case{5, 0, 6}, Case{6, 25, 6}, Case{7, 25, 6}}) {
    SCOPED_TRACE(c.busy);
    controller_->script("\"busy\": {\"2\": " + std::to_string(c.busy) + "}");
    const std::size_t before = controller_->calls(2).size();
    const std::int64_t start = winplat::clock::tick_ms();
    std::int32_t session = 0;
    EXPECT_EQ(kmi.KmiLogin(&session, connection_, u"operator", u"op"), c.expected);
    EXPECT_EQ(controller_->calls(2).size() - before, c.attempts);
    if (c.expected == 25) {
      EXPECT_GE(winplat::clock::tick_ms() - start, 200);
    }
    // Clearing the busy count keeps the next case's attempts from starting out busy.
    controller_->script("\"busy\": {\"2\": 0}");
  }
}

TEST_F(Sessions, InformationAnsweredLocallyAndByTheController) {
  connect("221.0.2006.081", "\"session_integers\": {\"12\": 34}, \"session_texts\": {\"20001\": \"session text\"}");
  const std::int32_t session = log_in();
  const std::size_t before = controller_->journal().size();
  std::int32_t value = 0;
  // Ids 441 and 9100 are answered without any call, as the unchanged journal shows. 441 gives the
  // connection number and 9100 gives 9110.
  EXPECT_EQ(kmi.KmiSessIdInfoInt(session, 441, &value), 0);
  EXPECT_EQ(value, static_cast<std::int32_t>(connection_));
  EXPECT_EQ(kmi.KmiSessIdInfoInt(session, 9100, &value), 0);
  EXPECT_EQ(value, 9110);
  EXPECT_EQ(controller_->journal().size(), before);
  EXPECT_EQ(kmi.KmiSessIdInfoInt(session, 12, &value), 0);
  EXPECT_EQ(value, 34);
  WCHAR buffer[128];
  EXPECT_EQ(kmi.KmiSessIdInfoStr(session, 20001, buffer), 0);
  EXPECT_EQ(text(buffer), u"session text");
  EXPECT_EQ(kmi.KmiSessIdInfoInt(session, 12, nullptr), 10);
  EXPECT_EQ(kmi.KmiSessIdInfoStr(session, 20001, nullptr), 10);
  EXPECT_EQ(kmi.KmiSessIdInfoInt(session + 100, 12, &value), 4);
  EXPECT_EQ(kmi.KmiSessIdInfoStr(session + 100, 20001, buffer), 4);
}

TEST_F(Sessions, SessionValuesWithTheirStatuses) {
  const std::string long_text(200, 'x');
  connect("221.0.2006.081",
          "\"session_integers\": {\"1\": 11, \"2\": 22, \"3\": 33}, "
          "\"session_texts\": {\"20001\": \"first\", \"20002\": \"" + long_text + "\", \"30001\": \"" + long_text +
          "\", \"20003\": \"third\"}, \"session_statuses\": {\"2\": 238, \"3\": 5, \"20003\": 238}");
  const std::int32_t session = log_in();
  struct Case {
    const char* name;
    std::vector<std::int32_t> ids;
    int expected;
    std::vector<std::int32_t> statuses;
  };
  // A status of 238 alone leaves the result at 0, while a 5 or a cut text (19) makes it 26. Texts
  // from id 30000 on keep 200 characters, whereas ids in the 20000s keep 127.
  const Case cases[] = {
      {"all read", {1, 20001}, 0, {0, 0}},
      {"238 alone is no partial result", {2, 1, 20003, 20001}, 0, {238, 0, 238, 0}},
      {"a status of 5 is", {1, 3}, 26, {0, 5}},
      {"a text beyond 127 characters is cut", {20002, 1}, 26, {19, 0}},
      {"a text of 200 characters fits from id 30000 on", {30001, 20001}, 0, {0, 0}},
      {"integers alone", {3, 2, 1}, 26, {5, 238, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::array<WCHAR, 1024>> buffers(c.ids.size());
    std::vector<void*> targets;
    for (auto& buffer : buffers) {
      // Filling each buffer with '#' shows which slots were written. A slot with a status other
      // than 0 or 19 must keep its first '#'.
      buffer.fill(u'#');
      targets.push_back(buffer.data());
    }
    std::vector<std::int32_t> statuses(c.ids.size(), -1);
    EXPECT_EQ(kmi.KmiSessIdInfo(session, static_cast<std::int32_t>(c.ids.size()), c.ids.data(), targets.data(),
                                statuses.data()),
              c.expected);
    EXPECT_EQ(statuses, c.statuses);
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      if (statuses[i] != 0 && statuses[i] != 19) {
        EXPECT_EQ(buffers[i][0], u'#') << "no value for status " << statuses[i];
        continue;
      }
      const std::int32_t id = c.ids[i];
      if (id < 20000) {
        std::int32_t integer;
        std::memcpy(&integer, buffers[i].data(), 4);
        // The model's integers are the id times 11, so 1, 2 and 3 read back as 11, 22 and 33.
        EXPECT_EQ(integer, id * 11);
        continue;
      }
      const std::u16string value = buffers[i].data();
      if (id == 20002) {
        EXPECT_EQ(value, std::u16string(127, u'x'));
        // The cut text takes slots 0 to 127, with its terminator at 127. Slot 128 must still hold
        // '#'.
        EXPECT_EQ(buffers[i][128], u'#') << "nothing written past the capacity";
      } else if (id == 30001) {
        EXPECT_EQ(value, std::u16string(200, u'x'));
      } else {
        EXPECT_EQ(value, id == 20001 ? u"first" : u"third");
      }
    }
  }
  // Each case sends one prepare (8). The last case asks for three integers and no texts.
  const auto prepares = controller_->calls(8);
  ASSERT_EQ(prepares.size(), std::size(cases));
  EXPECT_TRUE(has_field(prepares.back(), "integers=3") && has_field(prepares.back(), "texts=0")) << prepares.back();
}

TEST_F(Sessions, SessionValuesArgumentsAndFailures) {
  connect("221.0.2006.081", "\"session_texts\": {\"20001\": \"first\", \"20002\": \"second\"}");
  const std::int32_t session = log_in();
  std::int32_t integer = 0;
  WCHAR first[128], second[128];
  const std::int32_t ids[] = {20001, 20002, 1};
  void* targets[] = {first, second, &integer};
  void* with_null[] = {first, nullptr, &integer};
  std::int32_t statuses[3];
  struct Case {
    const char* name;
    ValueCallArguments arguments;
    int expected;
  };
  // Unlike the object reads, a count of 0 answers 10 here. A single null entry among the targets
  // is refused just like a null array.
  const Case cases[] = {
      {"count 0", {static_cast<std::uint32_t>(session), 0, ids, targets, statuses}, 10},
      {"no ids", {static_cast<std::uint32_t>(session), 3, nullptr, targets, statuses}, 10},
      {"no values", {static_cast<std::uint32_t>(session), 3, ids, nullptr, statuses}, 10},
      {"a null value pointer", {static_cast<std::uint32_t>(session), 3, ids, with_null, statuses}, 10},
      {"no statuses", {static_cast<std::uint32_t>(session), 3, ids, targets, nullptr}, 10},
      {"an unknown session", {77, 3, ids, targets, statuses}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.arguments.passed_to(kmi.KmiSessIdInfo), c.expected);
  }
  EXPECT_TRUE(controller_->calls(8).empty());

  // Answers that break the size rules deliver nothing and answer 2; a failing prepare leaves every status 2.
  struct Broken {
    const char* name;
    std::string script;
    int expected;
    std::size_t fetches;
  };
  // With their terminators, "first" and "second" take 6 and 7 characters of the pool. The lengths
  // [6, 40], [5, 7], negative and zero each break that layout after one fetch (51). Totals out of
  // bounds are refused before any fetch.
  const Broken broken[] = {
      {"a length past the pool", "\"fetch_lengths\": [6, 40]", 2, 1},
      {"a text without its NUL inside its length", "\"fetch_lengths\": [5, 7]", 2, 1},
      {"a negative length", "\"fetch_lengths\": [-6, 7]", 2, 1},
      {"a zero length", "\"fetch_lengths\": [0, 6]", 2, 1},
      {"a total beyond any controller", "\"fetch_lengths\": null, \"fetch_total\": 100000000", 2, 0},
      {"a total below zero", "\"fetch_total\": -1", 2, 0},
      {"the prepare step fails", "\"fetch_total\": null, \"answers\": {\"8\": 9}", 9, 0},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.name);
    controller_->script(b.script);
    // However an answer fails, every status is 2 and no buffer or integer is changed.
    const std::size_t before = controller_->calls(51).size();
    std::fill_n(first, 128, u'#');
    std::fill_n(second, 128, u'#');
    integer = -5;
    EXPECT_EQ(kmi.KmiSessIdInfo(session, 3, ids, targets, statuses), b.expected);
    EXPECT_EQ(controller_->calls(51).size() - before, b.fetches);
    EXPECT_EQ(statuses[0], 2);
    EXPECT_EQ(statuses[1], 2);
    EXPECT_EQ(statuses[2], 2);
    EXPECT_EQ(first[0], u'#');
    EXPECT_EQ(second[0], u'#');
    EXPECT_EQ(integer, -5);
  }
}

TEST_F(Sessions, LogoutEndsTheSessionLocallyWhateverTheControllerSays) {
  // Version 500.2 makes logout use procedure 53, which the scripts below answer or drop.
  connect("500.2.2006.081");
  std::int32_t value = 0;
  const std::int32_t refused = log_in();
  controller_->script("\"answers\": {\"53\": 12}");
  // The controller's 12 is passed back, yet the session is gone, as the 4 from 9100 afterwards
  // shows.
  EXPECT_EQ(kmi.KmiLogout(refused), 12);
  EXPECT_EQ(kmi.KmiSessIdInfoInt(refused, 9100, &value), 4);
  controller_->script("\"answers\": {}, \"drop\": [53]");
  const std::int32_t dropped = log_in();
  EXPECT_EQ(kmi.KmiLogout(dropped), 0) << "a logout that raises is done";
  EXPECT_EQ(kmi.KmiSessIdInfoInt(dropped, 9100, &value), 4);
  // A second logout of an ended session answers 4 from the library.
  EXPECT_EQ(kmi.KmiLogout(dropped), 4);
}

TEST_F(Sessions, DisconnectLogsOutEverySessionOfItsConnection) {
  connect();
  const std::int32_t first = log_in(), second = log_in();
  std::int32_t value = 0;
  // At 221.0 each logout of the disconnect uses procedure 3, covering the library's service
  // session and both of the caller's.
  EXPECT_EQ(kmi.KmiDisconnect(connection_), 0);
  const auto logouts = controller_->calls(53);
  EXPECT_EQ(logouts.size(), 0u) << "the older logout below 500.2";
  EXPECT_EQ(controller_->calls(3).size(), 3u) << "the service session and both of the caller's";
  EXPECT_EQ(kmi.KmiSessIdInfoInt(first, 9100, &value), 4);
  EXPECT_EQ(kmi.KmiSessIdInfoInt(second, 9100, &value), 4);
}

TEST_F(Sessions, TwoConnectionsToControllersOfDifferentVersionsKeepTheirOwnTransfers) {
  // The client type given at connect chooses the version, so OLD fetches by 17 and NEW by 51 while
  // both run at once.
  controller_ = std::make_unique<Controller>(
      "\"versions\": {\"OLD\": \"220.0.2006.081\", \"NEW\": \"221.0.2006.081\"}, "
      "\"session_integers\": {\"100\": 7}, \"session_texts\": {\"20100\": \"name\"}");
  ASSERT_EQ(controller_->failure(), "");
  const auto use = [&](const char16_t* client_type) {
    std::uint32_t connection = 0;
    ASSERT_EQ(kmi.KmiConnect(&connection, u"127.0.0.1", client_type, 0), 0);
    std::int32_t session = 0;
    ASSERT_EQ(kmi.KmiLogin(&session, connection, kServiceUser, kServicePassword), 0);
    for (int i = 0; i < 20; ++i) {
      const IdAndName fetched = FetchIdAndName(kmi, session);
      ASSERT_EQ(fetched.result, 0);
      ASSERT_EQ(fetched.integer, 7);
      ASSERT_EQ(fetched.name, u"name");
    }
    ASSERT_EQ(kmi.KmiDisconnect(connection), 0);
  };
  std::thread old_user([&] { use(u"OLD"); });
  std::thread new_user([&] { use(u"NEW"); });
  old_user.join();
  new_user.join();
  const auto older = controller_->calls(17), newer = controller_->calls(51);
  ASSERT_EQ(older.size(), 20u);
  ASSERT_EQ(newer.size(), 20u);
  // Each connection's transfers name one session of the controller's, and not the other's.
  const auto session_field = [](const std::string& line) {
    const std::size_t at = line.find("session=");
    return line.substr(at, line.find(' ', at) - at);
  };
  for (const std::string& line : older) EXPECT_EQ(session_field(line), session_field(older[0])) << line;
  for (const std::string& line : newer) EXPECT_EQ(session_field(line), session_field(newer[0])) << line;
  EXPECT_NE(session_field(older[0]), session_field(newer[0]));
}

// Two printers queried at once, as the backchannel does: their controllers number connections and sessions
// alike, and the first query ends while the second still runs.
TEST_F(Sessions, TwoControllersThatNumberAlikeKeepTheirOwnConnectionsAndSessions) {
  const auto first = Controller::At("127.0.0.1", "\"session_integers\": {\"100\": 11}");
  const auto second = Controller::At("127.0.0.2", "\"session_integers\": {\"100\": 22}");
  ASSERT_EQ(first->failure(), "");
  ASSERT_EQ(second->failure(), "");
  struct Query {
    std::uint32_t connection = 0;
    std::int32_t session = 0;
    std::int32_t connection_of_session = 0;
    std::vector<std::int32_t> values;
    std::vector<int> results;
  };
  const auto read_value = [&](Query& query) {
    std::int32_t value = 0;
    query.results.push_back(kmi.KmiSessIdInfoInt(query.session, 100, &value));
    query.values.push_back(value);
  };
  // The barrier makes both threads log in and read before the first disconnects. The second reads
  // again only after that disconnect has returned.
  std::barrier step(2);
  Query ended_first, ended_last;
  std::thread first_query([&] {
    ended_first.results.push_back(kmi.KmiConnect(&ended_first.connection, u"127.0.0.1", u"FYK DRIVER", 0));
    ended_first.results.push_back(kmi.KmiLogin(&ended_first.session, ended_first.connection, u"operator", u"op"));
    read_value(ended_first);
    step.arrive_and_wait();
    ended_first.results.push_back(kmi.KmiDisconnect(ended_first.connection));
    step.arrive_and_wait();
  });
  std::thread second_query([&] {
    ended_last.results.push_back(kmi.KmiConnect(&ended_last.connection, u"127.0.0.2", u"FYK DRIVER", 0));
    ended_last.results.push_back(kmi.KmiLogin(&ended_last.session, ended_last.connection, u"operator", u"op"));
    read_value(ended_last);
    step.arrive_and_wait();
    step.arrive_and_wait();
    read_value(ended_last);
    ended_last.results.push_back(kmi.KmiSessIdInfoInt(ended_last.session, 441, &ended_last.connection_of_session));
    ended_last.results.push_back(kmi.KmiDisconnect(ended_last.connection));
  });
  first_query.join();
  second_query.join();

  // ended_first records connect, login, read and disconnect. ended_last adds a second read and the
  // 441 query.
  EXPECT_EQ(ended_first.results, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(ended_last.results, (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ended_first.values, (std::vector<std::int32_t>{11}));
  EXPECT_EQ(ended_last.values, (std::vector<std::int32_t>{22, 22})) << "the first query's end left the second alone";
  EXPECT_NE(ended_first.connection, ended_last.connection);
  EXPECT_NE(ended_first.session, ended_last.session);
  // Id 441 of the remaining session still gives its own connection, not the other controller's.
  EXPECT_EQ(ended_last.connection_of_session, static_cast<std::int32_t>(ended_last.connection));
  // Each controller saw one connection, its two logins (the service's and the operator's), their logouts and
  // one disconnect, all under the numbers it gave.
  for (const Controller* controller : {first.get(), second.get()}) {
    const auto connects = controller->calls(0), logins = controller->calls(2), logouts = controller->calls(3),
               disconnects = controller->calls(1);
    EXPECT_EQ(connects.size(), 1u);
    EXPECT_EQ(logins.size(), 2u);
    EXPECT_EQ(logouts.size(), 2u);
    ASSERT_EQ(disconnects.size(), 1u);
    // Both controllers number alike, with connection 1001 and sessions 2001 and 2002. This works
    // only because the library keeps each controller's numbers with its own connection.
    EXPECT_TRUE(has_field(disconnects[0], "connection=1001")) << disconnects[0];
    for (const std::string& line : logins) EXPECT_TRUE(has_field(line, "connection=1001")) << line;
    for (const std::string& line : logouts) EXPECT_TRUE(line == "3 session=2001" || line == "3 session=2002") << line;
  }
}

}  // namespace
}  // namespace kmi_tests
