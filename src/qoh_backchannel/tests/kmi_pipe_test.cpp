// The RPC pipe against the controller model: which controller versions and models it serves, the busy
// controller's ladder of attempts, the one new session or connection after a lost one, and its interruption.

#include "profile/kmi_path_profile.h"
#include "rpc/kmi_pipe.h"
#include "rpc_controller_models.h"
#include "rpc_test_support.h"

namespace backchannel_test {
namespace {

// The RPC library under the module folder, as QueryRecords names it.
constexpr char16_t kLibrary[] = u"C:\\bc\\jivfykkmi.dll";
// The forwarding library that answers busy as many times as kmi_busy.txt says; only the busy test
// opens through it.
constexpr char16_t kForwarder[] = u"C:\\bc\\kmibusy.dll";

class KmiPipeTest : public RpcPathTest {
 protected:
  // Sets attributes of the controller device (index 0) from the next call on.
  void SetController(const std::string& attributes) const {
    // The "set" script changes device 0's attributes in the controller model from its next call
    // on.
    controller_->script("\"set\": {\"2\": {\"0\": {" + attributes + "}}}");
  }
  // Sets how many connects and logins the forwarding library answers busy.
  static void SetBusy(int connects, int logins) {
    std::ofstream(*winplat::map_path(u"C:\\bc\\kmi_busy.txt")) << "connect=" << connects << "\nlogin=" << logins
                                                               << "\n";
  }
  std::size_t Logins() const {
    std::size_t logins = 0;
    // A login is a call on channel 2 carrying user=Anonymous; connects are counted separately as
    // calls on channel 0.
    for (const std::string& line : controller_->calls(2)) logins += kmi_tests::has_field(line, "user=Anonymous");
    return logins;
  }
};

TEST_F(KmiPipeTest, TheSupportTestByVersion) {
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers({ControllerDevice("TW3100", "9.0.0.0")})));
  struct Case {
    const char* version;
    bool served;
  };
  const Case cases[] = {{"4.4.0.1", false}, {"4.40.0.1", true}, {"5.0", true},      {"Unknown", false},
                        {"", false},        {"3.9.9.9", false}, {"4.1.0.3", false}, {"4.10.0.1", true},
                        {"4.5.2.0", true},  {"04.1.0.0", true}, {"4.1", true},      {"1.0", false},
                        {"2", true},        {"4", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    SetController(std::string("\"20822\": \"") + c.version + "\"");
    CKmiPipe pipe(kPrinterHost, kLibrary, kKmiPathRules);
    EXPECT_EQ(pipe.Open(), c.served ? 1 : 0);
    EXPECT_EQ(pipe.Status(), c.served ? 8 : 2);
    // Even a refused controller leaves its model's printer type, 3 for TW3100, readable.
    EXPECT_EQ(pipe.PrinterType(), 3) << "the type stays readable";
    if (c.served) pipe.Disconnect();
  }
  // A model of printer type 16 is served whatever its version.
  SetController("\"20821\": \"CW3600\", \"20822\": \"3.0.0.0\"");
  CKmiPipe pipe(kPrinterHost, kLibrary, kKmiPathRules);
  EXPECT_EQ(pipe.Open(), 1);
  EXPECT_EQ(pipe.PrinterType(), 16);
  pipe.Disconnect();
}

TEST_F(KmiPipeTest, EveryModelTextGivesItsPrinterType) {
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers(
      {ControllerDevice("TW3100", "9.0.0.0"), {803, "\"20821\": \"scanner\", \"20822\": \"1.0\""}})));
  const auto models = product_data::RpcControllerModels();
  // Both devices' model texts are set before each open. The type is read after Disconnect, so it
  // outlives the connection.
  const auto typeOf = [&](const std::string& model, const std::string& second) {
    controller_->script("\"set\": {\"2\": {\"0\": {\"20821\": \"" + model + "\"}, \"1\": {\"20821\": \"" + second +
                        "\"}}}");
    CKmiPipe pipe(kPrinterHost, kLibrary, kKmiPathRules);
    pipe.Open();
    pipe.Disconnect();
    return pipe.PrinterType();
  };
  for (const auto& row : models) {
    const std::string text = Narrow(row.modelText);
    SCOPED_TRACE(text);
    EXPECT_EQ(typeOf(text, "scanner"), row.printerType);
  }
  // The ninth row's model with a second device that names the second row's model family.
  const std::string split = Narrow(models[product_data::kSplitModelRow].modelText);
  // The marker is the first four characters of the marker row's model text. Embedded anywhere in
  // the second device's text, as in "unit XXXX x", it switches the split row to the variant row's
  // type.
  const std::string marker = Narrow(models[product_data::kSplitMarkerRow].modelText).substr(0, 4);
  EXPECT_EQ(typeOf(split, "unit " + marker + " x"), models[product_data::kSplitVariantRow].printerType);
  // The marker alone gives no type to an unknown model.
  EXPECT_EQ(typeOf("an unknown model", marker), 0);
  EXPECT_EQ(typeOf(Narrow(models[1].modelText), marker), models[1].printerType) << "only the ninth row splits";
}

TEST_F(KmiPipeTest, ABusyControllerIsAskedUntilSixAttemptsMetIt) {
  ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers({ControllerDevice("TW3100", "9.0.0.0")})));
  struct Case {
    const char* name;
    int busyConnects, busyLogins;
    int opened, status;
    std::size_t connectsReached;
  };
  // Busy connects and busy logins draw on one budget of six attempts. 5 busy connects with 0 busy
  // logins, or 0 with 4, still open. 5 with 1, or 6 with 0, fail with status 3. Busy answers come
  // from the forwarder, so only a connect it lets through reaches the controller model.
  const Case cases[] = {
      {"busy five times, then accepted", 5, 0, 1, 8, 1},
      {"then one more busy session attempt", 5, 1, 0, 3, 1},
      {"busy six times", 6, 0, 0, 3, 0},
      {"a busy session, then accepted", 0, 4, 1, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBusy(c.busyConnects, c.busyLogins);
    // Counted before the pipe opens, so only this case's connects are compared.
    const std::size_t connects = controller_->calls(0).size();
    CKmiPipe pipe(kPrinterHost, kForwarder, kKmiPathRules);
    EXPECT_EQ(pipe.Open(), c.opened);
    EXPECT_EQ(pipe.Status(), c.status);
    EXPECT_EQ(controller_->calls(0).size() - connects, c.connectsReached);
    if (c.opened) pipe.Disconnect();
  }
}

TEST_F(KmiPipeTest, ALostSessionOrConnectionIsRetriedOnce) {
  ASSERT_NO_FATAL_FAILURE(
      Serve(ControllerMembers({ControllerDevice("TW3100", "9.0.0.0")}, "\"5\": {\"2005\": {\"12075\": 2421}}")));
  CKmiPipe pipe(kPrinterHost, kLibrary, kKmiPathRules);
  ASSERT_EQ(pipe.Open(), 1);
  struct Case {
    const char* name;
    const char* once;  // what the attribute read answers next
    int acquired;
    const char16_t* trace;
    std::size_t newLogins, newConnects;
  };
  // The attribute read answers 4 or 11 once. 4 makes one new login; 11 makes a new login and a new
  // connect. Only one retry is made, so "[4, 4]" still fails after its single new login, and 12 is
  // not retried at all. Status stays 8 throughout.
  const Case cases[] = {
      {"a lost session", "[4]", 1, u"Re-try to create session", 1, 0},
      {"lost twice", "[4, 4]", 0, u"Re-try to create session", 1, 0},
      {"a lost connection", "[11]", 1, u"Re-try to create connection", 1, 1},
      {"another failure", "[12]", 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller_->script(std::string("\"once\": {\"31\": ") + c.once + "}");
    const std::size_t logins = Logins(), connects = controller_->calls(0).size();
    // The trace counts are taken before the call, so only this call's retry traces are compared.
    const std::size_t sessionTraces = TracedTimes(u"Re-try to create session");
    const std::size_t connectionTraces = TracedTimes(u"Re-try to create connection");
    EXPECT_EQ(pipe.AcquireJobDestination(1), c.acquired);
    EXPECT_EQ(pipe.Status(), 8);
    EXPECT_EQ(Logins() - logins, c.newLogins);
    EXPECT_EQ(controller_->calls(0).size() - connects, c.newConnects);
    EXPECT_EQ(TracedTimes(u"Re-try to create session") - sessionTraces,
              c.trace && std::u16string(c.trace) == u"Re-try to create session" ? 1u : 0u);
    EXPECT_EQ(TracedTimes(u"Re-try to create connection") - connectionTraces,
              c.trace && std::u16string(c.trace) == u"Re-try to create connection" ? 1u : 0u);
  }
  // After the failed cases the same pipe still acquires, and GetParkboxStatus overwrites the
  // starting destination with the controller's 1.
  ParkboxBlock parkbox{2, 3};
  EXPECT_EQ(pipe.AcquireJobDestination(1), 1);
  pipe.GetParkboxStatus(parkbox);
  EXPECT_EQ(parkbox.parkboxDestination, 1);
  pipe.Disconnect();
}

TEST_F(KmiPipeTest, AnInterruptionOfAnOpenPipeRefusesNewSessions) {
  ASSERT_NO_FATAL_FAILURE(
      Serve(ControllerMembers({ControllerDevice("TW3100", "9.0.0.0")}, "\"5\": {\"2005\": {\"12075\": 2421}}")));
  CKmiPipe pipe(kPrinterHost, kLibrary, kKmiPathRules);
  // Interrupting a pipe that was never opened returns 0 and leaves status 8.
  EXPECT_EQ(pipe.Interrupt(), 0) << "not yet open";
  EXPECT_EQ(pipe.Status(), 8);
  CKmiPipe opened(kPrinterHost, kLibrary, kKmiPathRules);
  ASSERT_EQ(opened.Open(), 1);
  // Once open, an interruption returns 1 and sets status 7.
  EXPECT_EQ(opened.Interrupt(), 1);
  EXPECT_EQ(opened.Status(), 7);
  const std::size_t logins = Logins();
  // A lost session would normally bring one retry with a new login (see the previous test). After
  // the interruption the acquire fails and no login is made.
  controller_->script("\"once\": {\"31\": [4]}");
  EXPECT_EQ(opened.AcquireJobDestination(1), 0) << "the retry makes no new session";
  EXPECT_EQ(Logins(), logins);
  opened.Disconnect();
}

}  // namespace
}  // namespace backchannel_test
