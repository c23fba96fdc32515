// Two RPC attempts in one process share the one loaded client library: the one that ends first ends only its
// own use of the library, and the other goes on undisturbed. The controller model serves both printers (the
// peer takes port 65200 of every address).

#include <thread>

#include "profile/kmi_path_profile.h"
#include "rpc/kmi_pipe.h"
#include "rpc_test_support.h"

namespace backchannel_test {
namespace {

class RpcConcurrency : public RpcPathTest {
 protected:
  void SetUp() override {
    RpcPathTest::SetUp();
    winplat::seams::map_host("second.example", {"127.0.0.1"});
    ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers(
        {ControllerDevice("TW3100", "9.1.0.0"), {801, "\"10827\": 0, \"10828\": 0, \"829\": 0"},
         {802, "\"10827\": 0, \"10828\": 0, \"829\": 1, \"830\": 0, \"831\": 0"}},
        "\"5\": {\"2005\": {\"12075\": 2421, \"11019\": 82}}", "\"9:2\": [[877], [0]]")));
  }
};

TEST_F(RpcConcurrency, TheAttemptThatEndsFirstLeavesTheOtherUndisturbed) {
  CKmiPipe first(kPrinterHost, u"C:\\bc\\jivfykkmi.dll", kKmiPathRules);
  CKmiPipe second(u"second.example", u"C:\\bc\\jivfykkmi.dll", kKmiPathRules);
  ASSERT_EQ(first.Open(), 1);
  ASSERT_EQ(second.Open(), 1);
  first.Disconnect();
  ASSERT_EQ(second.AcquireJobDestination(1), 1);
  EXPECT_EQ(second.Status(), 8);
  ParkboxBlock parkbox{2, 3};
  second.GetParkboxStatus(parkbox);
  EXPECT_EQ(parkbox.parkboxDestination, 1);
  ASSERT_EQ(second.AcquireDeviceStates(), 1);
  PrinterStatusBlock status{};
  second.GetPrinterStatus(status);
  EXPECT_EQ(status.state, 1);
  EXPECT_EQ(status.reasonCount, 1);
  second.Disconnect();
}

TEST_F(RpcConcurrency, TwoQueriesAtOnce) {
  QueryRecords parkbox = RpcQuery(QueryParkbox);
  QueryRecords status = RpcQuery(QueryParkbox | QueryPrinterStatus | QueryPrinterInfo);
  SetFieldText(status.host, u"second.example");
  int parkboxResult = 0;
  std::thread other([&] { parkboxResult = parkbox.Run(); });
  const int statusResult = status.Run();
  other.join();
  EXPECT_EQ(parkboxResult, StatusSuccess);
  EXPECT_EQ(statusResult, StatusSuccess);
  EXPECT_EQ(parkbox.out().parkbox.parkboxDestination, 1);
  EXPECT_EQ(parkbox.out().printerStatus.state, 0) << "not asked";
  EXPECT_EQ(status.out().parkbox.parkboxDestination, 1);
  EXPECT_EQ(status.out().printerStatus.state, 1);
  EXPECT_EQ(status.out().printerInfo.typeCode, 3);
  EXPECT_EQ(FieldText(status.out().hostUsed), u"second.example");
  EXPECT_EQ(controller_->calls(0).size(), 2u);
}

}  // namespace
}  // namespace backchannel_test
