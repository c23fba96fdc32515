// Printer queries over the RPC path end to end: the export, the real reachability DLL and client library, and
// the controller model of the library's tests. A table of controllers and the blocks they fill; the types this
// path refuses; the failsafe from the web service; a missing library, a library without its setting export and
// a server that does not listen.

#include "rpc_test_support.h"

namespace backchannel_test {
namespace {

// These are all the questions the RPC rows check. Each row of Controllers asks all six at once, so
// a block that a controller does not fill still has its answer compared.
constexpr std::uint32_t kRpcQuestions =
    QueryAccounting | QueryFinisher | QueryFeeders | QueryParkbox | QueryPrinterInfo | QueryPrinterStatus;

// Builds the state members of one device as JSON text, with the last three arguments filling keys
// 829, 830 and 831; States(0, 0, 2, 1, 1) gives "10827": 0, "10828": 0, "829": 2, "830": 1, "831":
// 1.
std::string States(int s10827, int s10828, int errors, int warnings, int waitings) {
  return "\"10827\": " + std::to_string(s10827) + ", \"10828\": " + std::to_string(s10828) +
         ", \"829\": " + std::to_string(errors) + ", \"830\": " + std::to_string(warnings) +
         ", \"831\": " + std::to_string(waitings);
}

// Builds the members of one feed entry. more is appended after the last member as it is, so it
// must start with a comma, as the ", "1208": 5" of the third controller row does.
std::string Feed(int kind, int size, int subKind, int type, int mediaKind, int state, int value,
                 const std::string& more = {}) {
  return "\"11200\": " + std::to_string(kind) + ", \"11201\": " + std::to_string(size) +
         ", \"11202\": " + std::to_string(subKind) + ", \"11204\": " + std::to_string(type) +
         ", \"11211\": " + std::to_string(mediaKind) + ", \"11205\": " + std::to_string(state) +
         ", \"1210\": " + std::to_string(value) + more;
}

// Field order follows the brace rows in Controllers: {1, 1, 1, 1, -1, 2, 1, 0} is kind 1, subKind
// 1, state 1, runningNumber 1, feedAttribute -1, rollId 2, mediaCode 1 and mediaValue 0.
struct FeederExpectation {
  std::int32_t kind, subKind, state, runningNumber, feedAttribute, rollId, mediaCode, mediaValue;
};

// One row holds the members the controller model serves and what each output block must hold after
// a query with kRpcQuestions.
struct ControllerCase {
  const char* name;
  std::string members;
  // What the blocks hold after the query.
  std::int32_t finisher[8];
  std::int32_t state;
  // Category and code pairs are compared in order, and only after the reason count matches.
  std::vector<StatusReason> reasons;
  std::int32_t type;
  std::u16string version;
  // Compared with printerInfo.rpcInfoValue; the third row expects -1, and its controller carries
  // an empty "2005" object.
  std::int32_t jobDefinitionValue;
  std::int32_t parkbox;
  std::int32_t accounting, advancedAccounting;
  // rolls and trays are counts in the feeders block; the size of the feeders vector is the
  // expected feederTotal.
  std::int32_t rolls, trays;
  std::vector<FeederExpectation> feeders;
};

std::vector<ControllerCase> Controllers() {
  // Members of device 804 in the first and third rows: key 10825 at 80 and all five states at 0.
  const std::string folder = "\"10825\": 80, " + States(0, 0, 0, 0, 0);
  return {
      {"a controller with every device, errors, feeds and accounting",
       ControllerMembers({ControllerDevice("TW3100", "9.1.0.0"), {801, States(0, 0, 0, 0, 0)},
                          {802, States(0, 0, 2, 1, 1)}, {804, folder}, {808, "\"10825\": 80, \"10828\": 5"},
                          {806, "\"10825\": 80, \"10828\": 1, \"1040\": 77"}, {810, "\"10825\": 81"}},
                         "\"0\": {\"1\": {" + Feed(1270, 1231, 1280, 1300, 2431, 1310, 0) + "}, \"2\": {" +
                             Feed(1271, 0, 1281, 1301, 2430, 1312, 90) +
                             "}}, \"5\": {\"2005\": {\"11019\": 82, \"12075\": 2421}}, \"6\": {\"\": {\"11633\": 84}}",
                         "\"9:2\": [[873, 877], [0, 0]], \"10:2\": [[891]], \"11:2\": [[912]]"),
       {0, 1, 0, 0, 1, 0, 77, 0},
       1,
       {{3, 5}, {3, 4}, {1, 3}, {2, 2}},
       3,
       u"9.1.0.0",
       1,
       1,
       1,
       2,
       1,
       1,
       {{1, 1, 1, 1, -1, 2, 1, 0}, {2, 2, 2, 2, -1, 0, 21, 90}}},
      {"triple-coded media, no folder and no device 806 (the finisher block is still written)",
       ControllerMembers({ControllerDevice("TW2400", "8.6.1.0"), {801, States(0, 0, 0, 0, 0)},
                          {802, States(0, 858, 0, 0, 0)}},
                         "\"0\": {\"1\": {" + Feed(1270, 1359, 0, 1300, 2446, 1311, 75) +
                             "}}, \"5\": {\"2005\": {\"11019\": 83, \"12075\": 2420}}, \"6\": {\"\": {\"11633\": 80}}"),
       {0, 0, 0, 0, 0, 0, 0, 0},
       3,
       {},
       18,
       u"8.6.1.0",
       0,
       0,
       1,
       2,
       1,
       0,
       {{1, 0, 3, 1, -1, 37, 27, 75}}},
      {"a feed value of its own, a version below accounting's, no job values",
       ControllerMembers({ControllerDevice("CW5600", "8.6.0.12"), {801, States(0, 0, 0, 0, 0)},
                          {802, States(0, 0, 0, 0, 0)}, {804, folder}},
                         "\"0\": {\"1\": {" + Feed(1272, 0, 0, 0, 2442, 0, 0, ", \"1208\": 5") +
                             "}}, \"5\": {\"2005\": {}}, \"6\": {\"\": {\"11633\": 84}}"),
       {0, 0, 0, 0, 1, 0, 0, 0},
       2,
       {},
       20,
       u"8.6.0.12",
       -1,
       2,
       0,
       0,
       0,
       0,
       {{3, 0, 0, 1, 5, 0, 11, 0}}},
  };
}

class RpcQueries : public RpcPathTest {};

// Each row restarts the controller model through Serve before its query, so no row sees the calls
// or members of the row before it.
TEST_F(RpcQueries, EachControllerFillsTheBlocksThePathServes) {
  for (const ControllerCase& c : Controllers()) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Serve(c.members));
    QueryRecords query = RpcQuery(kRpcQuestions);
    ASSERT_EQ(query.Run(), StatusSuccess);
    const BackchannelConnectionOut& out = query.out();
    // All eight words are compared; the second row, with no folder and no device 806, expects
    // every word to be 0.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out.finisherStatus.words[i], c.finisher[i]) << "finisher word " << i;
    EXPECT_EQ(out.printerStatus.state, c.state);
    // This is an ASSERT rather than an EXPECT because the loop below indexes reasons by the
    // expected size.
    ASSERT_EQ(out.printerStatus.reasonCount, static_cast<std::int32_t>(c.reasons.size()));
    for (std::size_t i = 0; i < c.reasons.size(); ++i) {
      EXPECT_EQ(out.printerStatus.reasons[i].category, c.reasons[i].category) << i;
      EXPECT_EQ(out.printerStatus.reasons[i].code, c.reasons[i].code) << i;
    }
    // Ink levels and the margin hold 0xffff and parkboxWebDestination holds 3 on every row,
    // whatever the controller serves.
    EXPECT_EQ(out.printerStatus.inkBlack, 0xffff) << "no ink levels over this path";
    EXPECT_EQ(out.printerInfo.typeCode, c.type);
    EXPECT_EQ(FieldText(out.printerInfo.controllerVersion), c.version);
    EXPECT_EQ(out.printerInfo.rpcInfoValue, c.jobDefinitionValue);
    EXPECT_EQ(out.printerInfo.margin, 0xffff);
    EXPECT_EQ(out.parkbox.parkboxDestination, c.parkbox);
    EXPECT_EQ(out.parkbox.parkboxWebDestination, 3);
    EXPECT_EQ(out.accounting.accountingAvailable, c.accounting);
    EXPECT_EQ(out.accounting.advancedAccounting, c.advancedAccounting);
    EXPECT_EQ(out.feeders.rolls, c.rolls);
    EXPECT_EQ(out.feeders.trays, c.trays);
    // The count must match before the loop reads feederEntries by index.
    ASSERT_EQ(out.feeders.feederTotal, static_cast<std::int32_t>(c.feeders.size()));
    for (std::size_t i = 0; i < c.feeders.size(); ++i) {
      SCOPED_TRACE("feeder " + std::to_string(i));
      const FeederEntry& entry = out.feeders.feederEntries.get()[i];
      const FeederExpectation& expected = c.feeders[i];
      EXPECT_EQ(entry.kind, expected.kind);
      EXPECT_EQ(entry.subKind, expected.subKind);
      EXPECT_EQ(entry.state, expected.state);
      EXPECT_EQ(entry.runningNumber, expected.runningNumber);
      EXPECT_EQ(entry.feedAttribute, expected.feedAttribute);
      // Each entry carries its media block; the ASSERT ends the row before a null media pointer is
      // read.
      ASSERT_NE(entry.media.get(), nullptr);
      EXPECT_EQ(entry.media.get()->rollId, expected.rollId);
      EXPECT_EQ(entry.media.get()->mediaCode, expected.mediaCode);
      EXPECT_EQ(entry.media.get()->mediaValue, expected.mediaValue);
    }
    // hostUsed names the queried host, and the canary still holds kCanary after the query has
    // written its output.
    EXPECT_EQ(FieldText(query.out().hostUsed), kPrinterHost);
    EXPECT_EQ(query.canary(), kCanary);
    // The feeders, media types and roll sizes this row filled go to DeleteDynamicLeftOvers before
    // the next row's query.
    DeleteDynamicLeftOvers(&query.out().feeders, &query.out().mediaTypes, &query.out().rollSizes);
    // The forced TCP/IP endpoint went through the port map to the controller.
    ASSERT_FALSE(controller_->calls(0).empty());
    EXPECT_TRUE(kmi_tests::has_field(controller_->calls(0).front(), "endpoint=65200"));
  }
}

// Each model name is scripted into the controller's answer in turn. The query ends with
// StatusModelNotSupported and leaves the type code at 0 and hostUsed empty.
TEST_F(RpcQueries, TheTypesThisPathDoesNotServeAreRefusedWith2) {
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers({ControllerDevice("TW3100", "9.0.0.0")})));
  for (const char* model : {"CW3600", "MF7200", "MF8200"}) {
    SCOPED_TRACE(model);
    // The script sets member 20821 of the answer to the model string, while the device served by
    // Serve stays TW3100.
    controller_->script(std::string("\"set\": {\"2\": {\"0\": {\"20821\": \"") + model + "\"}}}");
    QueryRecords query = RpcQuery(QueryPrinterInfo);
    EXPECT_EQ(query.Run(), StatusModelNotSupported);
    EXPECT_EQ(query.out().printerInfo.typeCode, 0);
    EXPECT_EQ(FieldText(query.out().hostUsed), u"");
  }
}

// With rpcPathWorked at 0 and no web-service library in the folder, the query falls back to the
// RPC path, traced as the failsafe instantiation. It hands back rpcPathWorked 1 for the next query
// to reuse.
TEST_F(RpcQueries, AFirstQueryWithoutTheWebServiceClientOpensTheRpcPathAndKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers({ControllerDevice("TW3100", "9.0.0.0")},
                                                  "\"5\": {\"2005\": {\"12075\": 2421}}")));
  ASSERT_FALSE(fs::exists(*winplat::map_path(u"C:\\bc\\jivfykulvo.dll")));
  QueryRecords first = RpcQuery(QueryParkbox);
  // Overrides the 1 that RpcQuery sets, which makes this a first query.
  first.in.rpcPathWorked = 0;
  EXPECT_EQ(first.Run(), StatusSuccess);
  EXPECT_EQ(first.in.webServicePathWorked, 0);
  EXPECT_EQ(first.in.rpcPathWorked, 1);
  EXPECT_EQ(first.out().parkbox.parkboxDestination, 1);
  const std::u16string prefix = u"    |--> _Th_2.1-BackchannelConnectionThread::";
  EXPECT_EQ(TracedTimes(prefix + u"instantiation of an KMI-typed BackchannelInterface object on heap (FAILSAFE PATH)"),
            1u);

  QueryRecords next = RpcQuery(QueryParkbox);
  // Carries the flag that the first query returned, as a caller would between queries.
  next.in.rpcPathWorked = first.in.rpcPathWorked;
  EXPECT_EQ(next.Run(), StatusSuccess);
  // Traced lines are compared whole, so the plain KMI check does not count the first query's
  // failsafe line. One ULVO line in all means only the first query tried the web service.
  EXPECT_EQ(TracedTimes(prefix + u"instantiation of an ULVO-typed BackchannelInterface object on heap"), 1u)
      << "the next query goes straight to RPC";
  EXPECT_EQ(TracedTimes(prefix + u"instantiation of an KMI-typed BackchannelInterface object on heap"), 1u);
  // One controller call per query.
  EXPECT_EQ(controller_->calls(0).size(), 2u);
}

TEST_F(RpcQueries, AMissingLibraryOrAServerThatDoesNotListenGives2) {
  // absent.dll cannot be loaded: the load fails with error 126, the query ends with
  // StatusModelNotSupported, and no library call is traced.
  QueryRecords missing = RpcQuery(QueryParkbox);
  SetFieldText(missing.in.rpcLibraryName, u"absent.dll");
  EXPECT_EQ(missing.Run(), StatusModelNotSupported);
  EXPECT_EQ(TracedTimes(u"Could not load Kmi Dll"), 1u);
  EXPECT_EQ(TracedTimes(u" <---> PDLL: FAIL to Load DLL object/w Error code:126 <---->"), 1u);
  EXPECT_EQ(TracedTimes(u"Init KMI Library"), 0u) << "no library call";

  // Port 65200 maps to a loopback port that nothing listens on.
  winplat::seams::map_port(winplat::net::Transport::tcp, "", 65200, "127.0.0.1", 1);
  // The library loads but the connect fails: parkboxDestination is left at 2, the library is ended
  // once, and no session is created.
  QueryRecords unanswered = RpcQuery(QueryParkbox);
  EXPECT_EQ(unanswered.Run(), StatusModelNotSupported);
  EXPECT_EQ(unanswered.out().parkbox.parkboxDestination, 2);
  EXPECT_EQ(TracedTimes(u"Exit Kmi Library"), 1u) << "the library is ended after a failed connect";
  EXPECT_EQ(TracedTimes(u"Create session"), 0u);
}

// Only kmibusy.dll yields accounting 1 and advanced accounting 2; kminoset.dll leaves both at 0,
// yet the query still succeeds.
TEST_F(RpcQueries, ALibraryWithoutItsSettingExportLosesOnlyTheAccountingAnswer) {
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers(
      {ControllerDevice("TW3100", "9.1.0.0"), {801, States(0, 0, 0, 0, 0)}, {802, States(0, 0, 0, 0, 0)},
       {804, "\"10825\": 80, " + States(0, 0, 0, 0, 0)}},
      "\"5\": {\"2005\": {\"11019\": 82, \"12075\": 2420}}, \"6\": {\"\": {\"11633\": 84}}")));
  for (const char16_t* library : {u"kmibusy.dll", u"kminoset.dll"}) {
    SCOPED_TRACE(Narrow(library));
    QueryRecords query =
        RpcQuery(QueryAccounting | QueryParkbox | QueryPrinterInfo | QueryPrinterStatus | QueryFinisher);
    SetFieldText(query.in.rpcLibraryName, library);
    EXPECT_EQ(query.Run(), StatusSuccess);
    const bool withSetting = std::u16string(library) == u"kmibusy.dll";
    EXPECT_EQ(query.out().accounting.accountingAvailable, withSetting ? 1 : 0);
    EXPECT_EQ(query.out().accounting.advancedAccounting, withSetting ? 2 : 0);
    // These answers come from the members served above and are the same for both libraries.
    EXPECT_EQ(query.out().parkbox.parkboxDestination, 0);
    EXPECT_EQ(query.out().printerInfo.typeCode, 3);
    EXPECT_EQ(query.out().printerInfo.rpcInfoValue, 1);
    EXPECT_EQ(query.out().printerStatus.state, 2);
    EXPECT_EQ(query.out().finisherStatus.words[4], 1);
  }
}

}  // namespace
}  // namespace backchannel_test
