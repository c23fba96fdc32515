// Which connection a query tries: reachability results that end it, the web service first when neither path
// worked yet with RPC as the failsafe, the updates of the path flags, the model checks of an attempt, and the
// host used for the connection.

#include "backchannel_test_support.h"

namespace backchannel_test {
namespace {

using QueryPaths = DriverTest;

TEST_F(QueryPaths, ReachabilityResults0_1And6EndTheQueryTheOthersGoOn) {
  struct ReachabilityCase {
    int ping;
    bool connects;
  };
  const ReachabilityCase cases[] = {{0, false},  {1, false},  {6, false},  {8, true},
                                    {11, true}, {12, true}, {13, true}, {14, true}};
  for (const ReachabilityCase& c : cases) {
    SCOPED_TRACE(c.ping);
    SetPing(c.ping);
    const std::u16string host = u"printer" + Wide(std::to_string(c.ping));
    ScriptOf(host).webOpen = StatusModelDiffers;  // a final result of the connection, no failsafe
    QueryRecords query(host);
    EXPECT_EQ(query.Run(), c.connects ? StatusModelDiffers : c.ping);
    EXPECT_EQ(ScriptOf(host).Log(), c.connects ? std::vector<std::string>{"web open=4"} : std::vector<std::string>{});
  }
}

TEST_F(QueryPaths, PathFailsafeAndPathFlagsForEveryStart) {
  SetPing(StatusSuccess);
  int number = 0;
  for (const int webWorked : {0, 1}) {
    for (const int rpcWorked : {0, 1}) {
      for (const int first : {0, 2, 4, 5, 6, 7, 8, 10}) {
        const bool firstTime = webWorked == 0 && rpcWorked == 0;
        const bool webFirst = webWorked == 1 || firstTime;
        const bool failsafe = firstTime && (first == 0 || first == 2 || first == 6 || first == 7 || first == 10);
        SCOPED_TRACE("IN+0 " + std::to_string(webWorked) + ", IN+4 " + std::to_string(rpcWorked) + ", first " +
                     std::to_string(first));
        const std::u16string host = u"printer" + Wide(std::to_string(++number));
        Script& script = ScriptOf(host);
        (webFirst ? script.webOpen : script.rpcOpen) = first;
        if (failsafe) script.rpcOpen = StatusSuccess;
        QueryRecords query(host, QueryParkbox);
        query.in.webServicePathWorked = webWorked;
        query.in.rpcPathWorked = rpcWorked;

        const int result = query.Run();

        std::vector<std::string> expected = {std::string(webFirst ? "web" : "rpc") + " open=" + std::to_string(first)};
        if (failsafe) expected.push_back("rpc open=8");
        const bool opened = first == StatusSuccess || failsafe;
        if (opened) expected.insert(expected.end(), {"GetParkboxStatus=8", "close"});
        EXPECT_EQ(script.Log(), expected);
        EXPECT_EQ(result, opened ? StatusSuccess : first);
        EXPECT_EQ(query.in.webServicePathWorked, webWorked == 1 || (firstTime && first == StatusSuccess) ? 1 : 0);
        EXPECT_EQ(query.in.rpcPathWorked, rpcWorked == 1 || failsafe ? 1 : 0);
        // Only an open connection names the host it used.
        EXPECT_EQ(FieldText(query.out().hostUsed), opened ? host : u"");
        // The RPC attempt gets the library's full path, the web service the module folder.
        const std::u16string rpcPath = u"C:\\bc\\jivfykkmi.dll";
        std::vector<std::u16string> paths = {webFirst ? u"C:\\bc\\" : rpcPath};
        if (failsafe) paths.push_back(rpcPath);
        EXPECT_EQ(script.modulePaths, paths);
      }
    }
  }
}

TEST_F(QueryPaths, OpeningChecksTheModel) {
  struct ModelCase {
    int expected;
    int detected;
    int open;
    int result;
  };
  const ModelCase cases[] = {
      {0, 0, 8, 8},    // an unknown model without expectation
      {0, 16, 8, 8},   // any model without expectation
      {23, 23, 8, 8},  // the model expected
      {23, 23, 6, 6},  // the model expected, the open's own failure stands
      {23, 16, 8, 4},  // another model
      {23, 16, 6, 4},  // another model, even when the open failed after detecting it
      {23, 0, 8, 2},   // an open of an unidentified model
      {23, 0, 6, 2},   // a failed open
      {23, 0, 10, 10}, // the RPC run time lacks the protocol
      {0, 0, 10, 10},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.expected) + " " + std::to_string(c.detected) + " " + std::to_string(c.open));
    ScriptBook::Instance().Clear();
    Script& script = ScriptOf(u"model.example");
    script.detectedType = c.detected;
    script.rpcOpen = c.open;
    BackchannelInterface connection(u"model.example", BackchannelTypeRpc, u"C:\\bc\\jivfykkmi.dll");
    connection.SetExpectedType(c.expected);
    EXPECT_EQ(connection.OpenConnection(), c.result);
    EXPECT_EQ(connection.DetectedType(), c.detected);
  }
}

TEST_F(QueryPaths, AnInterfaceWithoutBackchannelAnswers6) {
  SetBackchannelFactory([](int, const std::u16string&, const std::u16string&) -> BackChannelOperations* {
    return nullptr;
  });
  BackchannelInterface connection(u"nothing.example", BackchannelTypeWebService, u"C:\\bc\\");
  EXPECT_EQ(connection.OpenConnection(), StatusFailure);
  connection.SetExpectedType(23);
  EXPECT_EQ(connection.OpenConnection(), StatusModelNotSupported);
  AccountingBlock accounting{};
  EXPECT_EQ(connection.Ask([&](BackChannelOperations& o) { return o.IsAccountingAvailable(&accounting); }),
            StatusFailure);
  EXPECT_EQ(connection.Interrupt(), StatusFailure);
  EXPECT_EQ(connection.CloseConnection(), StatusFailure);
}

TEST_F(QueryPaths, ALinkLocalHostKeepsItsZoneOnBothPaths) {
  SetPing(StatusSuccess, "12");
  const std::u16string host = u"fe80::1%12";
  Script& script = ScriptOf(host);
  script.webOpen = StatusModelNotSupported;
  script.rpcOpen = StatusModelNotSupported;
  QueryRecords query(u"fe80::1");
  EXPECT_EQ(query.Run(), StatusModelNotSupported);
  EXPECT_EQ(FieldText(query.in.ipv6Zone), u"12");
  EXPECT_EQ(script.hosts, (std::vector<std::u16string>{host, host}));
  EXPECT_EQ(script.Log(), (std::vector<std::string>{"web open=2", "rpc open=2"}));
}

TEST_F(QueryPaths, TheComponentsOwnBackchannelsAnswerAsMissingClientLibraries) {
  SetBackchannelFactory(nullptr);
  SetPing(StatusSuccess);
  struct OwnCase {
    int webWorked;
    int rpcWorked;
    int expectedType;
    int result;
  };
  // The web service opens with 6, RPC with 2; an expected model turns a failed open into 2.
  const OwnCase cases[] = {{0, 0, 0, 2}, {1, 0, 0, 6}, {0, 1, 0, 2}, {1, 0, 23, 2}};
  for (const OwnCase& c : cases) {
    QueryRecords query(u"printer.example", QueryPrinterInfo);
    query.in.webServicePathWorked = c.webWorked;
    query.in.rpcPathWorked = c.rpcWorked;
    query.in.expectedPrinterType = c.expectedType;
    EXPECT_EQ(query.Run(), c.result);
    EXPECT_EQ(FieldText(query.out().hostUsed), u"");
  }
}

}  // namespace
}  // namespace backchannel_test
