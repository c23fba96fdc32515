// The advanced-accounting question with the outside program's test peer in the helper's place: its answers
// and failures, the host it is given, and a helper that does not end by itself, which the query's
// interruption ends and reaps. Then the question as part of a query over the RPC path.

#include <signal.h>

#include <thread>

#include "rpc/helper_question.h"
#include "rpc_test_support.h"

namespace backchannel_test {
namespace {

constexpr char16_t kHelper[] = u"C:\\bc\\jivfykcom.exe";
constexpr char16_t kEventName[] = u"Local\\helper_test_interruption";

class HelperQuestion : public RpcPathTest {
 protected:
  void SetUp() override {
    RpcPathTest::SetUp();
    fs::copy_file(winplat::testing::test_bin_dir() / "jivfykcom_peer", *winplat::map_path(kHelper),
                  fs::copy_options::overwrite_existing);
    fs::create_directories(PeerFolder());
    // The event is manual-reset and starts unset, so once set it stays set until ResetEvent; that
    // is why each case of the interruption test resets it first.
    interruption_ = CreateEventW(nullptr, TRUE, FALSE, kEventName);
    ASSERT_NE(interruption_, nullptr);
  }
  void TearDown() override { CloseHandle(interruption_); }

  static fs::path PeerFolder() { return winplat::machine_root() / "jivfykcom_peer"; }
  // The helper's script for its next start (one command a line); its record of the last start is removed.
  static void Script(const std::string& lines) {
    // The old record is removed first, so Recorded gives "" and record.txt is absent whenever the
    // next question starts no program, as the control-character case relies on.
    fs::remove(PeerFolder() / "record.txt");
    std::ofstream(PeerFolder() / "script.txt") << lines;
  }
  // A value of the helper's record ("" when it did not start).
  static std::string Recorded(const std::string& key) {
    std::ifstream in(PeerFolder() / "record.txt");
    for (std::string line; std::getline(in, line);) {
      // A key matches only when followed by "=", and the value is the rest of that line.
      if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    }
    return {};
  }
  // Sets the interruption event once the helper has recorded its start (as the query's time-out would).
  std::thread InterruptOnceStarted() const {
    // Polls every 10 ms, up to 2000 times (about 20 s), for a non-empty "host" in the record. It
    // then sets the event even if the peer never recorded, so the join after AskHelper cannot wait
    // forever.
    return std::thread([event = interruption_] {
      for (int look = 0; look < 2000 && Recorded("host").empty(); ++look) Sleep(10);
      SetEvent(event);
    });
  }

  HANDLE interruption_ = nullptr;
};

TEST_F(HelperQuestion, AnswersAndFailures) {
  struct Case {
    const char* name;
    std::string script;
    const char16_t* helper;
    int result;
    std::optional<int> advanced;
    std::u16string second, third;
  };
  // Each case gives the peer's script, the program to start, the expected result, the expected
  // advanced-accounting value (nullopt when none was read) and the two text fields. A program that
  // runs but exits 3 or stays silent gives 5. A program that cannot be started gives 8 with no
  // value.
  const Case cases[] = {
      {"an answer", "answer 1,ABC,DEF\n", kHelper, 8, 1, u"ABC", u"DEF"},
      {"a negative answer", "answer 0,X\n", kHelper, 8, 0, u"", u"0,X"},
      {"a failure", "answer 1,A,B\nexit 3\n", kHelper, 5, std::nullopt, u"", u""},
      {"silence", "", kHelper, 5, std::nullopt, u"", u""},
      {"a missing program", "", u"C:\\bc\\absent.exe", 8, std::nullopt, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.script);
    // AskHelper is called directly, outside any query, with the fixture's printer host and the
    // event made in SetUp.
    const HelperAnswer answer = AskHelper(c.helper, kPrinterHost, kEventName);
    EXPECT_EQ(answer.result, c.result);
    EXPECT_EQ(answer.advancedAccounting, c.advanced);
    EXPECT_EQ(answer.secondField, c.second);
    EXPECT_EQ(answer.thirdField, c.third);
  }
  Script("answer 1,x,y\n");
  // No event exists under this name, yet the question still ends with 8.
  EXPECT_EQ(AskHelper(kHelper, kPrinterHost, u"Local\\no such event").result, 8) << "waits for the program alone";
}

TEST_F(HelperQuestion, TheHostArrivesAsOneArgument) {
  // The hosts carry a space, quotes, a zone suffix and backslashes before a quote or at the end.
  // The peer records how many arguments it got and the host it read, so each must arrive intact as
  // a single argument.
  for (const char16_t* host : {u"printer.example", u"fe80::1%4", u"say \"hi\" now", u"ends\\", u"a \\\" b\\\\"}) {
    const std::string text = winplat::to_utf8(host);
    SCOPED_TRACE(text);
    Script("answer 1,a,b\n");
    EXPECT_EQ(AskHelper(kHelper, host, kEventName).result, 8);
    EXPECT_EQ(Recorded("arguments"), "1");
    EXPECT_EQ(Recorded("host"), text);
  }
  Script("answer 1,a,b\n");
  // A control character makes the command line impossible to build (see HelperCommandLine in the
  // rules test), so no program starts. The result is still 8, with no advanced-accounting value.
  const HelperAnswer answer = AskHelper(kHelper, u"bad\x01host", kEventName);
  EXPECT_EQ(answer.result, 8);
  EXPECT_FALSE(answer.advancedAccounting);
  EXPECT_FALSE(fs::exists(PeerFolder() / "record.txt")) << "nothing was started";
}

TEST_F(HelperQuestion, AHelperThatDoesNotEndIsEndedAtTheInterruption) {
  // Neither script lets the peer end by itself, so only the interruption event can end AskHelper.
  for (const char* script : {"hang\n", "flood 1000000\n"}) {
    SCOPED_TRACE(script);
    Script(script);
    // The previous case left the manual-reset event set.
    ResetEvent(interruption_);
    std::thread interrupter = InterruptOnceStarted();
    const HelperAnswer answer = AskHelper(kHelper, kPrinterHost, kEventName);
    interrupter.join();
    EXPECT_EQ(answer.result, 5);
    EXPECT_FALSE(answer.advancedAccounting);
    const std::string pid = Recorded("pid");
    ASSERT_FALSE(pid.empty());
    // errno is cleared so that the ESRCH check reflects only this kill.
    errno = 0;
    // Signal 0 sends nothing and only checks whether the process exists. -1 with ESRCH means no
    // such process, so the helper was ended and also reaped, since an unreaped child would still
    // be found.
    EXPECT_EQ(kill(static_cast<pid_t>(std::stol(pid)), 0), -1) << "the helper was ended and reaped";
    EXPECT_EQ(errno, ESRCH);
  }
}

class HelperInQuery : public HelperQuestion {
 protected:
  void ServeAccountingController() {
    ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers(
        {ControllerDevice("TW3100", "8.6.1.0")}, "\"6\": {\"\": {\"11633\": 84}}, \"5\": {\"2005\": {}}")));
  }
};

TEST_F(HelperInQuery, TheAnswerFillsTheAccountingBlock) {
  ASSERT_NO_FATAL_FAILURE(ServeAccountingController());
  Script("answer 1,ABCDEFGHIJKL,DEF\n");
  QueryRecords query = RpcQuery(QueryAccounting | QueryAdvancedAccounting | QueryPrinterInfo);
  EXPECT_EQ(query.Run(), StatusSuccess);
  EXPECT_EQ(query.out().accounting.accountingAvailable, 1);
  EXPECT_EQ(query.out().accounting.advancedAccounting, 1);
  // "ABCDEFGHIJKL" has twelve characters and only the first nine are stored.
  EXPECT_EQ(FieldText(query.out().accounting.accountingAnswer2), u"ABCDEFGHI") << "cut to nine characters";
  EXPECT_EQ(FieldText(query.out().accounting.accountingAnswer3), u"DEF");
  EXPECT_EQ(Recorded("host"), "printer.example");
}

TEST_F(HelperInQuery, AtTheQuerysTimeOutTheHelperIsEndedAndReaped) {
  ASSERT_NO_FATAL_FAILURE(ServeAccountingController());
  Script("hang\n");
  // A 2000 ms time-out against a helper that never answers.
  QueryRecords query = RpcQuery(QueryAccounting | QueryAdvancedAccounting, 2000);
  EXPECT_EQ(query.Run(), StatusTimeout);
  // Accounting availability was already filled before the helper question. Advanced accounting
  // keeps 2, the value InitialiseOut starts every query with.
  EXPECT_EQ(query.out().accounting.accountingAvailable, 1);
  EXPECT_EQ(query.out().accounting.advancedAccounting, 2);
  const std::string pid = Recorded("pid");
  ASSERT_FALSE(pid.empty());
  // Signal 0 only probes; failing here means the hung helper no longer exists after the time-out.
  EXPECT_EQ(kill(static_cast<pid_t>(std::stol(pid)), 0), -1);
}

}  // namespace
}  // namespace backchannel_test
