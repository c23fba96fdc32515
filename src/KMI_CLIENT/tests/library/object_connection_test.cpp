// The object API's connections and sessions against the controller model: the library held from the first
// connection start to the end of the last, the busy rule with its pauses on the test clock, and the
// keep-alive on the advanced clock.

#include <chrono>
#include <limits>
#include <thread>

#include "base/handles.h"
#include "base/sync.h"
#include "kmi_library_fixture.h"
#include "rpc/rpc_seams.h"

namespace kmi_tests {
namespace {

// Works on the bare library: unlike KmiSessionTest, SetUp neither provisions the credential nor
// calls KmiInit, so only a connection start or KmiInit makes the library initialised.
class ObjectConnections : public KmiLibraryTest {
 protected:
  // Whether the library counts as initialised: KmiConnect checks it before its arguments.
  bool initialised() { return kmi.KmiConnect(nullptr, nullptr, nullptr, 1) == 10; }

  int start(std::int32_t& number, std::int32_t keep_alive = 0, const char16_t* host = u"127.0.0.1") {
    // The buffer is zeroed first because only the five characters of "hello" are copied, without a
    // NUL. The controller writes its answer, "answered hello", back into the same buffer. The
    // keep-alive is given in seconds.
    std::fill(std::begin(data_), std::end(data_), u'\0');
    std::copy_n(u"hello", 5, data_);
    return kmi.KmiStartConnection(host, u"OBJECT CLIENT", data_, &number, keep_alive);
  }

  // The journal's lines of a procedure once there are `count` of them, or after a real bound.
  std::vector<std::string> wait_for_calls(const Controller& controller, int procedure, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto lines = controller.calls(procedure);
    // Polls every 10 ms. At the deadline it returns however many lines there are, so each caller
    // checks the size itself.
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      lines = controller.calls(procedure);
    }
    return lines;
  }

  // The connection data buffer; its 1024 characters appear as capacity=1024 in the start's journal
  // line.
  WCHAR data_[1024];
};

TEST_F(ObjectConnections, TheFirstStartStartsTheLibraryAndTheLastEndEndsIt) {
  const Controller controller({}, Controller::Local::none);
  ASSERT_EQ(controller.failure(), "");
  // With no connection started, any number is unknown and answers -1009.
  EXPECT_EQ(kmi.KmiDisconnection(1), -1009);
  std::int32_t first = 0, second = 0;
  ASSERT_EQ(start(first), 0);
  EXPECT_EQ(first, 1) << "the library's number, not the controller's";
  EXPECT_EQ(text(data_), u"answered hello");
  // One start sends one procedure 76, carrying TCP endpoint 65200, the host, the data and
  // keep-alive 0.
  const auto starts = controller.calls(76);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0],
            "76 kind=421 sequence=ncacn_ip_tcp endpoint=65200 host=127.0.0.1 client=OBJECT_CLIENT capacity=1024 "
            "data=hello keepalive=0");
  EXPECT_TRUE(initialised());
  ASSERT_EQ(start(second), 0);
  // Ending the first connection keeps the library held by the second. Only the end of the last
  // connection releases it, and each end sends one procedure 77.
  EXPECT_EQ(kmi.KmiDisconnection(first), 0);
  EXPECT_TRUE(initialised()) << "the second connection is open";
  EXPECT_EQ(kmi.KmiEndConnection(second), 0);
  EXPECT_FALSE(initialised());
  EXPECT_EQ(controller.calls(77).size(), 2u);
  // The second connection has already ended, so its number is unknown again.
  EXPECT_EQ(kmi.KmiDisconnection(second), -1009);
}

TEST_F(ObjectConnections, UnloadingTheLibraryGivesTheContextsSharedLocksBack) {
  // Whether a handle of some process holds the semaphore of that name.
  const auto held = [](const char16_t* name) {
    const HANDLE probe = CreateSemaphoreW(nullptr, 1, 150, name);
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (probe) CloseHandle(probe);
    return existed;
  };
  std::int32_t number = 0;
  // The refused start still leaves both semaphores held, so unload() below is what must give them
  // back.
  EXPECT_EQ(start(number, 0, nullptr), 10) << "the context is made all the same";
  for (const char16_t* name : {u"SEM32/HURRY/10072", u"SEM32/HURRY/10078"}) EXPECT_TRUE(held(name));
  // The context is their only holder; it goes with the library.
  unload();
  for (const char16_t* name : {u"SEM32/HURRY/10072", u"SEM32/HURRY/10078"}) EXPECT_FALSE(held(name));
}

TEST_F(ObjectConnections, TheSessionApisHoldOutlastsTheObjectApis) {
  // The default controller also serves the local endpoint, which KmiConnection reaches with
  // ncalrpc and host localhost, unlike the TCP starts elsewhere.
  const Controller controller;
  ASSERT_EQ(controller.failure(), "");
  ASSERT_EQ(kmi.KmiInit(), 0);
  std::int32_t number = 0;
  ASSERT_EQ(kmi.KmiConnection(u"OBJECT CLIENT", data_, &number, 0), 0);
  EXPECT_TRUE(has_field(controller.calls(76).back(), "host=localhost") &&
              has_field(controller.calls(76).back(), "sequence=ncalrpc"))
      << controller.calls(76).back();
  // KmiInit's hold keeps the library initialised after the object connection ends; only KmiExit
  // releases it.
  EXPECT_EQ(kmi.KmiDisconnection(number), 0);
  EXPECT_TRUE(initialised());
  EXPECT_EQ(kmi.KmiExit(), 0);
  EXPECT_FALSE(initialised());
}

TEST_F(ObjectConnections, AFailedStartWithNoneOpenEndsTheLibrary) {
  const std::u16string too_long(128, u'h');
  // Starts at -1, so the last check shows that a failed start wrote 0 to it.
  std::int32_t number = -1;
  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  // No Controller is built here, so the first case reaches no peer and answers 2. Each other case
  // lacks one argument or has a host of 128 characters and answers 10. After every case the
  // library is uninitialised again.
  const Case cases[] = {
      {"no controller", [&] { return start(number); }, 2},
      {"no connection data", [&] { return kmi.KmiStartConnection(u"h", u"c", nullptr, &number, 0); }, 10},
      {"no number", [&] { return kmi.KmiStartConnection(u"h", u"c", data_, nullptr, 0); }, 10},
      {"no host", [&] { return kmi.KmiStartConnection(nullptr, u"c", data_, &number, 0); }, 10},
      {"a host of 128 characters", [&] { return kmi.KmiStartConnection(too_long.c_str(), u"c", data_, &number, 0); },
       10},
      {"no client type", [&] { return kmi.KmiStartConnection(u"h", nullptr, data_, &number, 0); }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
    EXPECT_FALSE(initialised());
  }
  EXPECT_EQ(number, 0) << "no connection was registered";
}

TEST_F(ObjectConnections, TheBusyRulePausesBetweenAttempts) {
  // The pauses run on the test clock at scale 1000, and the call bound is raised so that no
  // attempt is cut by it.
  winplat::clock::set_scale(1000);
  winplat::seams::set_rpc_call_bound_ms(60'000'000);
  const Controller controller({}, Controller::Local::none);
  ASSERT_EQ(controller.failure(), "");
  std::int32_t number = 0;
  // Six busy answers to procedure 76 make the start try six times and give up with 25, taking at
  // least 5 × 200 ms on the clock over the five pauses between attempts.
  controller.script("\"busy\": {\"76\": 6}");
  std::int64_t begin = winplat::clock::tick_ms();
  EXPECT_EQ(start(number), 25);
  EXPECT_GE(winplat::clock::tick_ms() - begin, 5 * 200);
  EXPECT_EQ(controller.calls(76).size(), 6u);
  EXPECT_FALSE(initialised());

  // Five busy answers let the sixth start attempt through, adding six calls for twelve in all. Six
  // busy answers to procedure 77 make the disconnection give up with 25 after the same pauses.
  controller.script("\"busy\": {\"76\": 5, \"77\": 6}");
  ASSERT_EQ(start(number), 0);
  EXPECT_EQ(controller.calls(76).size(), 12u);
  begin = winplat::clock::tick_ms();
  EXPECT_EQ(kmi.KmiDisconnection(number), 25);
  EXPECT_GE(winplat::clock::tick_ms() - begin, 5 * 200);
  EXPECT_FALSE(initialised()) << "the connection is released all the same";
}

TEST_F(ObjectConnections, SessionsOfTheObjectApi) {
  const Controller controller({}, Controller::Local::none);
  ASSERT_EQ(controller.failure(), "");
  std::int32_t connection = 0, session = 0;
  ASSERT_EQ(start(connection), 0);
  const auto number = static_cast<std::uint32_t>(connection);
  const std::u16string too_long(128, u'u');
  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  // Each case fails on one thing. A missing or 128-character user, a missing password or a missing
  // session pointer answers 10. A number that is no connection answers -1009. The account x/y,
  // which the model does not know, answers 35. Only the operator's start succeeds.
  const Case cases[] = {
      {"no user", [&] { return kmi.KmiStartSession(number, nullptr, u"op", 0, &session); }, 10},
      {"a user of 128 characters", [&] { return kmi.KmiStartSession(number, too_long.c_str(), u"op", 0, &session); },
       10},
      {"no password", [&] { return kmi.KmiStartSession(number, u"operator", nullptr, 0, &session); }, 10},
      {"no session pointer", [&] { return kmi.KmiStartSession(number, u"operator", u"op", 0, nullptr); }, 10},
      {"an unknown connection", [&] { return kmi.KmiStartSession(number + 1, u"operator", u"op", 0, &session); },
       -1009},
      {"an account the controller refuses", [&] { return kmi.KmiStartSession(number, u"x", u"y", 3, &session); }, 35},
      {"the operator", [&] { return kmi.KmiStartSession(number, u"operator", u"op", 3, &session); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
  EXPECT_EQ(session, 2) << "the library's own number, after the refused start's";
  EXPECT_TRUE(has_field(controller.calls(79).back(), "option=3"));
  // A refused end leaves the session usable.
  controller.script("\"answers\": {\"80\": 12}");
  EXPECT_EQ(kmi.KmiEndSession(number, session), 12);
  controller.script("\"answers\": {}");
  EXPECT_EQ(kmi.KmiEndSession(number, session), 0);
  EXPECT_EQ(kmi.KmiEndSession(number, session), 4);
  // The end of the connection ends its sessions without a procedure of their own.
  std::int32_t other = 0;
  ASSERT_EQ(kmi.KmiStartSession(number, u"operator", u"op", 0, &other), 0);
  // Procedure 80's count before the disconnection; it stays the same because ending the connection
  // drops its session without a procedure 80.
  const std::size_t ends = controller.calls(80).size();
  EXPECT_EQ(kmi.KmiDisconnection(number), 0);
  EXPECT_EQ(controller.calls(80).size(), ends);
  // Ending the only connection released the library, so KmiInit takes it again before the session
  // is asked for. That session went with its connection and answers 4.
  ASSERT_EQ(kmi.KmiInit(), 0);
  EXPECT_EQ(kmi.KmiEndSession(number, other), 4);
}

TEST_F(ObjectConnections, TheKeepAliveCallsEveryPeriodUntilTheConnectionEnds) {
  // The 30-second keep-alive runs on the test clock, with the scale and call bound set as in the
  // busy test.
  winplat::clock::set_scale(1000);
  winplat::seams::set_rpc_call_bound_ms(60'000'000);
  const Controller controller({}, Controller::Local::none);
  ASSERT_EQ(controller.failure(), "");
  std::int32_t kept = 0, plain = 0;
  ASSERT_EQ(start(kept, 30), 0);
  ASSERT_EQ(start(plain, 0), 0);
  // At least three procedure 78 calls must arrive. Only the first connection asked for a
  // keep-alive, and each line names the controller's number 1001 rather than the library's 1.
  const auto calls = wait_for_calls(controller, 78, 3);
  ASSERT_GE(calls.size(), 3u);
  for (const std::string& line : calls) EXPECT_EQ(line, "78 connection=1001") << "the controller's number";
  EXPECT_EQ(kmi.KmiDisconnection(kept), 0);
  // A keep-alive under way at the end may still arrive; none after it.
  winplat::clock::sleep_ms(100'000);
  const std::size_t after_end = controller.calls(78).size();
  winplat::clock::sleep_ms(100'000);
  EXPECT_EQ(controller.calls(78).size(), after_end) << "no keep-alive after the end";
  EXPECT_EQ(kmi.KmiDisconnection(plain), 0);
}

TEST_F(ObjectConnections, TheSessionApisDisconnectEndsAnObjectConnectionWhole) {
  winplat::clock::set_scale(1000);
  winplat::seams::set_rpc_call_bound_ms(60'000'000);
  const Controller controller({}, Controller::Local::none);
  ASSERT_EQ(controller.failure(), "");
  std::int32_t kept = 0;
  ASSERT_EQ(start(kept, 30), 0);
  ASSERT_GE(wait_for_calls(controller, 78, 1).size(), 1u);
  // KmiDisconnect of the session API takes the object connection's number and ends it whole: the
  // object API's hold is dropped and its keep-alive stops.
  EXPECT_EQ(kmi.KmiDisconnect(static_cast<std::uint32_t>(kept)), 0);
  EXPECT_FALSE(initialised()) << "the object API's hold went with its connection";
  winplat::clock::sleep_ms(100'000);
  const std::size_t after_end = controller.calls(78).size();
  winplat::clock::sleep_ms(100'000);
  EXPECT_EQ(controller.calls(78).size(), after_end) << "no keep-alive after the end";
  // KmiInit and KmiExit then both answer 0, taking and releasing a fresh hold.
  EXPECT_EQ(kmi.KmiInit(), 0);
  EXPECT_EQ(kmi.KmiExit(), 0);
}

TEST_F(ObjectConnections, AKeepAliveTheTimerCannotHoldIsRefused) {
  const Controller controller({}, Controller::Local::none);
  ASSERT_EQ(controller.failure(), "");
  // Its milliseconds overflow 32 bits.
  const std::int32_t overflowing = std::numeric_limits<std::int32_t>::max() / 1000 + 1;
  // Negative periods and the overflowing one are all refused with 10 before anything is sent,
  // leaving procedure 76 unused and the library uninitialised.
  for (const std::int32_t seconds : {-1, -30, std::numeric_limits<std::int32_t>::min(), overflowing}) {
    SCOPED_TRACE(seconds);
    std::int32_t number = -1;
    EXPECT_EQ(start(number, seconds), 10);
    EXPECT_FALSE(initialised());
  }
  EXPECT_TRUE(controller.calls(76).empty());
  std::int32_t longest = 0;
  ASSERT_EQ(start(longest, overflowing - 1), 0);
  EXPECT_EQ(kmi.KmiDisconnection(static_cast<std::uint32_t>(longest)), 0);
}

TEST_F(ObjectConnections, ACallPastTwiceTheKeepAliveEndsItsConnectionAndAnswers11) {
  winplat::clock::set_scale(1000);
  // Far beyond the call's deadline: only the library's own deadline can end it.
  winplat::seams::set_rpc_call_bound_ms(600'000'000);
  const Controller controller({}, Controller::Local::none);
  ASSERT_EQ(controller.failure(), "");
  std::int32_t connection = 0, session = 0;
  // A deadline of twenty minutes on the clock, ample for a call in time.
  ASSERT_EQ(start(connection, 600), 0);
  const auto number = static_cast<std::uint32_t>(connection);
  ASSERT_EQ(kmi.KmiStartSession(number, u"operator", u"op", 0, &session), 0);
  const auto on_session = static_cast<std::uint32_t>(session);
  EXPECT_EQ(kmi.KmiStartTransaction(number, on_session), 0) << "a call in time";
  // Stalling procedure 82 makes the end of the transaction outlast twice the keep-alive. The
  // library then ends the connection with a procedure 77 naming 1001 and answers 11, after which
  // the library is released and the number is unknown.
  controller.script("\"stall\": [82]");
  EXPECT_EQ(kmi.KmiEndTransaction(number, on_session), 11);
  // A keep-alive that was late as well may have ended it too.
  const auto ends = controller.calls(77);
  ASSERT_GE(ends.size(), 1u) << "the late call's connection was ended";
  for (const std::string& line : ends) EXPECT_EQ(line, "77 connection=1001");
  EXPECT_FALSE(initialised());
  EXPECT_EQ(kmi.KmiDisconnection(number), -1009);
}

}  // namespace
}  // namespace kmi_tests
