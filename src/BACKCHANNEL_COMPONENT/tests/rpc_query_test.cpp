// Printer queries over this component's RPC path end to end: the export, the real jivbckmi.dll and the client
// library's controller model (the impacket peer) on port 65200 of "printer.example". The status and reason
// rules as a table, the printer types refused and reported, the finisher block's words, and the accounting
// answer that starts the download.

#include <algorithm>
#include <cstdlib>

#include "kmi_controller_members.h"
#include "kmi_library_fixture.h"
#include "rpc/busy_pause.h"
#include "scoped_host_variable.h"
#include "testing/loopback_http_server.h"
#include "x86_query_support.h"

namespace x86_test {
namespace {

using backchannel_test::ControllerDevice;
using backchannel_test::ControllerMembers;

// States writes the five state members in a fixed order, so States(0, 858, 0, 0, 0) gives "10827":
// 0, "10828": 858, "829": 0, "830": 0, "831": 0, and CodeList adds the code lists;
// ControllerMembers joins both into the text that Serve hands to a new controller model. Each test
// serves first, then runs an RpcQuery, which already marks the RPC path as worked, and reads the
// result record. Reasons and WordsOfList resolve the record's list address words, and two tests
// also count trace lines. A test serves again whenever the members must change, unless script
// edits them in place.
std::string States(int s10827, int s10828, int errors, int warnings, int waitings) {
  return "\"10827\": " + std::to_string(s10827) + ", \"10828\": " + std::to_string(s10828) +
         ", \"829\": " + std::to_string(errors) + ", \"830\": " + std::to_string(warnings) +
         ", \"831\": " + std::to_string(waitings);
}

// The list members of a device's codes: errors (9), warnings (10) or waitings (11) of the device at `index`.
std::string CodeList(int kind, int index, const std::vector<int>& codes) {
  // Each code gets a status 0, so both inner lists have the same length; CodeList(10, 2, {891})
  // gives "10:2": [[891], [0]], and an empty codes vector gives [[], []].
  std::string values, statuses;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    values += (i ? ", " : "") + std::to_string(codes[i]);
    statuses += i ? ", 0" : "0";
  }
  return "\"" + std::to_string(kind) + ":" + std::to_string(index) + "\": [[" + values + "], [" + statuses + "]]";
}

// Fixture of every test here: on top of X86QueryTest it puts the real RPC library into the module
// folder, provisions the service credential and points printer.example at loopback before any
// controller is served.
class RpcPath : public X86QueryTest {
 protected:
  void SetUp() override {
    X86QueryTest::SetUp();
    SetPing(StatusSuccess);
    const auto folder = winplat::map_path(kModuleFolder);
    // overwrite_existing keeps the copy from failing when the DLL is already in the mapped folder.
    fs::copy_file(winplat::testing::output_dir() / "jivbckmi.dll", *folder / "jivbckmi.dll",
                  fs::copy_options::overwrite_existing);
    kmi_tests::provision_service_credential();
    winplat::seams::map_host("printer.example", {"127.0.0.1"});
    SeedBusyPauses(1);
  }

  void Serve(const std::string& members) {
    // Releasing the old model before building the new one means two models never run at once in
    // one test.
    controller_.reset();
    controller_ = std::make_unique<kmi_tests::Controller>(members);
    // A nonempty failure text from the model's start fails the test with that text; callers wrap
    // Serve in ASSERT_NO_FATAL_FAILURE so that they stop too.
    ASSERT_EQ(controller_->failure(), "");
  }

  // A query over the RPC path, as after an earlier RPC success.
  struct RpcQuery : QueryRecordsX86 {
    // Only the flags differ between tests; the host and the 20000 argument are the same for every
    // RPC query.
    explicit RpcQuery(std::uint32_t flags) : QueryRecordsX86(kPrinterHost, flags, 20000) { in.rpcPathWorked = 1; }
  };

  // The reason pairs of the record as (category, code).
  static std::vector<std::pair<int, int>> Reasons(const BackchannelConnectionOutX86& out) {
    // Each list word is an address that ResolveAs turns back into a StatusReasonPair; the pairs
    // keep the record's order, so tests compare order as well as content.
    std::vector<std::pair<int, int>> pairs;
    const ListWords words = WordsOfList(out.reasons, out.reasonCount);
    for (std::size_t i = 0; i < words.count; ++i) {
      const StatusReasonPair* pair = ResolveAs<StatusReasonPair>(words.words[i]);
      pairs.emplace_back(pair->category, pair->code);
    }
    return pairs;
  }

  // Kept for the whole test so the model goes on answering after Serve returns; the model-type
  // test edits it in place through script.
  std::unique_ptr<kmi_tests::Controller> controller_;

 private:
  // KmiInit sets the variable in the process environment; each test puts it back.
  winplat::testing::ScopedHostVariable debugOutput_{"DBG_STDERR", std::getenv("DBG_STDERR")};
};

TEST_F(RpcPath, TheStateAndReasonRulesOfThisComponent) {
  struct Case {
    const char* name;
    std::string d802States;
    std::string lists;
    bool with804;
    std::int32_t state;
    std::vector<std::pair<int, int>> reasons;
  };
  const std::string clear = States(0, 0, 0, 0, 0);
  // The expected state and pairs are the component's rules; in the full case the eight pairs
  // follow the component's own check order, so their sequence is checked as well.
  const Case cases[] = {
      {"nothing to report", clear, "", false, 2, {}},
      {"held by the operator", States(840, 0, 0, 0, 0), "", false, 3, {}},
      {"stopped", States(0, 858, 0, 0, 0), "", false, 3, {}},
      {"850 without errors", States(0, 850, 0, 0, 0), "", false, 1, {{2, 6}}},
      {"857 without errors", States(0, 857, 0, 0, 0), "", false, 2, {{2, 7}}},
      {"an error and the warning 891", States(0, 0, 1, 1, 0),
       CodeList(9, 2, {1}) + ", " + CodeList(10, 2, {891}), false, 2, {{2, 2}}},
      {"every check once, in its order", States(0, 0, 5, 1, 1),
       CodeList(9, 2, {872, 873, 871, 874, 877}) + ", " + CodeList(10, 2, {891}) + ", " + CodeList(11, 2, {912}) +
           ", " + CodeList(9, 3, {876}),
       true, 2, {{3, 5}, {3, 4}, {3, 8}, {3, 9}, {1, 3}, {3, 10}, {2, 2}, {3, 1}}},
      {"the folder's reason only while the folder is there", States(0, 0, 0, 0, 0), CodeList(9, 3, {876}), false,
       2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<backchannel_test::ModelDevice> devices{ControllerDevice("TW3100", "9.1.0.0"), {801, clear},
                                                       {802, c.d802States}};
    // with804 picks device 804, with one error, in place of 805, with none; the last case still
    // lists code 876 at index 3 but serves 805 and expects no pair.
    devices.push_back({c.with804 ? 804 : 805, "\"10825\": " + std::string(c.with804 ? "80" : "81") + ", " +
                                                  States(0, 0, c.with804 ? 1 : 0, 0, 0)});
    ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers(devices, "", c.lists)));
    RpcQuery query(QueryX86PrinterStatus);
    ASSERT_EQ(query.Run(), StatusSuccess);
    EXPECT_EQ(query.out.printerState, c.state);
    EXPECT_EQ(Reasons(query.out), c.reasons);
  }
}

// The error list belongs to index 0, the controller device itself, which reports three errors; its
// three codes give state 1 and the single pair (3, 4).
TEST_F(RpcPath, AThirdErrorPositionOfTheControllerGivesOnePair) {
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers(
      {ControllerDevice("TW3100", "9.1.0.0", States(0, 0, 3, 0, 0)), {801, States(0, 0, 0, 0, 0)},
       {802, States(0, 0, 0, 0, 0)}},
      "", CodeList(9, 0, {1, 2, 881}))));
  RpcQuery query(QueryX86PrinterStatus);
  ASSERT_EQ(query.Run(), StatusSuccess);
  EXPECT_EQ(query.out.printerState, 1);
  EXPECT_EQ(Reasons(query.out), (std::vector<std::pair<int, int>>{{3, 4}}));
}

TEST_F(RpcPath, Type23IsReportedAndTypes16IsRefused) {
  ASSERT_NO_FATAL_FAILURE(
      Serve(ControllerMembers({ControllerDevice("MF7200", "9.0.0.0")}, "\"5\": {\"2005\": {\"11019\": 82}}")));
  RpcQuery reported(QueryX86PrinterInfo);
  EXPECT_EQ(reported.Run(), StatusSuccess);
  EXPECT_EQ(reported.out.printerType, 23);
  EXPECT_EQ(FieldText(reported.out.controllerVersion), u"9.0.0.0");
  EXPECT_EQ(reported.out.rpcInfoValue, 1);
  EXPECT_EQ(reported.out.margin, 0xFFFF) << "not written over this path";
  EXPECT_EQ(FieldText(reported.out.hostUsed), kPrinterHost);
  // The model name is changed in place through script, without a new Serve, so the second query
  // meets the same controller with another model and is refused, leaving printerType 0.
  controller_->script("\"set\": {\"2\": {\"0\": {\"20821\": \"CW3600\"}}}");
  RpcQuery refused(QueryX86PrinterInfo);
  EXPECT_EQ(refused.Run(), StatusModelNotSupported);
  EXPECT_EQ(refused.out.printerType, 0);
}

TEST_F(RpcPath, TheFinisherBlockAndTheFeedersOfThisComponentsLayout) {
  const std::string folder = "\"10825\": 80, " + States(0, 0, 0, 0, 0);
  // Devices 804, 808, 806 and 819 and the feed member block serve one query for both flags; word 7
  // of the finisher block carries the 77 served as device 806's member 1040.
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers(
      {ControllerDevice("TW3100", "9.1.0.0"), {801, States(0, 0, 0, 0, 0)}, {802, States(0, 0, 0, 0, 0)},
       {804, folder}, {808, "\"10825\": 80, \"10828\": 5"}, {806, "\"10825\": 80, \"10828\": 1, \"1040\": 77"},
       {819, "\"10825\": 80"}},
      "\"0\": {\"1\": {\"11200\": 1270, \"11201\": 1359, \"11202\": 1280, \"11204\": 1320, \"11211\": 2430, "
      "\"11205\": 1310, \"1210\": 0}}")));
  RpcQuery query(QueryX86Finisher | QueryX86Feeders);
  ASSERT_EQ(query.Run(), StatusSuccess);
  const std::int32_t expected[12] = {0, 1, 0, 0, 1, 1, 0, 77, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(query.out.finisher.words[i], expected[i]) << "word " << i;
  EXPECT_EQ(query.out.feeders.rolls, 1);
  const ListWords feeders = WordsOfList(query.out.feeders.entries, query.out.feeders.entryCount);
  ASSERT_EQ(feeders.count, 1u);
  const FeederEntryX86* roll = ResolveAs<FeederEntryX86>(feeders.words[0]);
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(roll->kind, 1);
  EXPECT_EQ(roll->subKind, 1);
  EXPECT_EQ(roll->state, 1);
  EXPECT_EQ(roll->runningNumber, 1);
  const MediaEntry* media = ResolveAs<MediaEntry>(roll->media);
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->rollId, 39) << "poster-a0-roll has its own id here";
  EXPECT_EQ(media->mediaCode, 0) << "1320 is not in this component's media code table";
  // The feed acquisition's traces: its start (without a line end, so it shares a line with another) and the
  // request builder's two around the feed's request.
  const std::vector<std::u16string> lines = winplat::trace::read_all();
  // count_of matches by substring, since the start trace shares its line with other text; a count
  // of 1 also shows that each step ran once.
  const auto count_of = [&](const std::u16string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::u16string& line) { return line.find(text) != std::u16string::npos; });
  };
  EXPECT_EQ(count_of(u"TAMSIN_DEBUG CKmiPipe::AcquireFeedersConfiguration() entered"), 1);
  const std::u16string builder =
      u"KmiGetFeedInfoRequest(int nAttributes, int * pAttributesID, AttributeType * pAttributeType) ";
  EXPECT_EQ(count_of(builder + u"IN"), 1);
  EXPECT_EQ(count_of(builder + u"OUT"), 1);
}

// One loopback server answers the fields download for both cases; the request count before and
// after each query shows whether that query downloaded. Setting 80 gives AccountingAvailable with
// one request, and 81 gives AccountingNotAvailable with none and an empty headerText.
TEST_F(RpcPath, Accounting65537StartsTheDownloadAnd65540DoesNot) {
  winplat::testing::LoopbackHttpServer server;
  server.expose_as("printer.example");
  winplat::testing::HttpReply reply;
  reply.body = "<fields><ticket>t</ticket></fields>";
  server.serve("/servlet/LVDownloadFields", reply);
  struct Case {
    int setting;
    std::int32_t answer;
  };
  for (const Case& c : {Case{80, AccountingAvailable}, Case{81, AccountingNotAvailable}}) {
    SCOPED_TRACE(c.setting);
    ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers({ControllerDevice("TW3100", "8.6.1.0")},
                                                    "\"6\": {\"\": {\"11633\": " + std::to_string(c.setting) + "}}")));
    const std::size_t before = server.requests().size();
    RpcQuery query(QueryX86Accounting);
    EXPECT_EQ(query.Run(), StatusSuccess);
    EXPECT_EQ(query.out.accountingAvailability, c.answer);
    const bool downloaded = c.answer == AccountingAvailable;
    EXPECT_EQ(server.requests().size() - before, downloaded ? 1u : 0u);
    // Only the ticket element, without the enclosing fields tags, reaches headerText.
    EXPECT_EQ(TextOf(query.out.headerText), downloaded ? "<ticket>t</ticket>" : "");
  }
}

// traced counts lines equal to the whole text, so a partial match does not count. The first query
// checks which step traces this pipe writes; the second names a library that is not in the folder,
// fails with StatusModelNotSupported and writes the load-failure trace instead of the generic one.
TEST_F(RpcPath, ThePipeLeavesOutItsStepTracesAndAMissingLibraryGives2) {
  const auto traced = [](const std::u16string& text) {
    std::size_t times = 0;
    for (const std::u16string& line : winplat::trace::read_all()) times += line == text ? 1 : 0;
    return times;
  };
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers({ControllerDevice("TW3100", "9.0.0.0")},
                                                  "\"5\": {\"2005\": {\"12075\": 2420}}")));
  RpcQuery query(QueryX86Parkbox);
  EXPECT_EQ(query.Run(), StatusSuccess);
  EXPECT_EQ(query.out.parkboxDestination, 0);
  EXPECT_EQ(traced(u"Close session"), 1u) << "the steps this pipe does trace";
  for (const char16_t* quiet : {u"Successful Connection", u"Create session", u"Close Connection", u"Exit Kmi Library"}) {
    EXPECT_EQ(traced(quiet), 0u) << Narrow(quiet);
  }
  RpcQuery missing(QueryX86Parkbox);
  SetFieldText(missing.in.rpcLibraryName, u"absent.dll");
  EXPECT_EQ(missing.Run(), StatusModelNotSupported);
  EXPECT_EQ(traced(u"Could not load Kmi Dll"), 0u);
  EXPECT_EQ(traced(u" <---> PDLL: FAIL to Load DLL object/w Error code:126 <---->"), 1u);
}

}  // namespace
}  // namespace x86_test
