// How the transport's and the controller's failures become result codes, and that a failed login holds no
// session.

#include <gtest/gtest.h>

#include <string_view>
#include <thread>

#include "base/winplat.h"
#include "client_library_fixture.h"
#include "controller_peer.h"
#include "net/cancellation_scope.h"
#include "net/network_seams.h"
#include "recording_receivers.h"
#include "testing/loopback_peers.h"

namespace ulvo::client::testing {
namespace {

class Results : public ClientLibraryTest {};

TEST_F(Results, FailedLoginsAnswerTheirCodeAndHoldNoSession) {
  struct Case {
    const char* mode;
    int result;
  };
  // Each mode is how the fake controller answers the login. Only "404" yields UX_HTTP_ERROR; a
  // 500, a fault, a bad body, a reset or a stall all become UX_FAILURE.
  const Case cases[] = {{"fault", UX_FAILURE},     {"404", UX_HTTP_ERROR},     {"500", UX_FAILURE},
                        {"malformed", UX_FAILURE}, {"unexpected", UX_FAILURE}, {"reset", UX_FAILURE},
                        {"stall", UX_FAILURE}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.mode);
    // The stall ends at the client's receive time-out, which the clock seam makes short.
    if (std::string_view(test.mode) == "stall") winplat::clock::set_scale(100);
    ControllerScenario scenario;
    scenario.answers["login"] = test.mode;
    const ControllerPeer peer(scenario);
    ASSERT_EQ(peer.failure(), "");
    UX& client = client_with_keys();
    EXPECT_EQ(login(client), test.result);
    RecordingReceivers queue;
    // After a failed login the query is refused locally; the check at the end that only "login"
    // reached the peer confirms nothing was sent.
    EXPECT_EQ(client.GetQueueState(queue), UX_NOT_LOGGED_IN);
    release(client);
    EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login"}));
    EXPECT_TRUE(queue.calls.empty());
  }
}

TEST_F(Results, ARefusedConnectionIsATcpError) {
  const winplat::testing::IdleTcpPort refusing(winplat::testing::IdleTcpPort::Kind::refusing);
  // Sends the client's connection to the controller port to a local port that refuses it. A
  // refused connection is UX_TCP_ERROR, not the UX_FAILURE that controller-side errors give.
  winplat::seams::map_port(winplat::net::Transport::tcp, "", kControllerPort, "127.0.0.1", refusing.port());
  UX& client = new_client();
  EXPECT_EQ(login(client), UX_TCP_ERROR);
}

TEST_F(Results, AnUnknownHostIsATcpError) {
  // Makes name resolution of this host fail through the seam, so a lookup failure is checked as
  // UX_TCP_ERROR too.
  winplat::seams::fail_host("nowhere.test", 11001);
  UX& client = new_client();
  EXPECT_EQ(login(client, "nowhere.test"), UX_TCP_ERROR);
}

TEST_F(Results, FailedQueriesAnswerTheirCode) {
  struct Case {
    const char* operation;
    const char* mode;
    int result;
  };
  // Fails either request of GetQueueState. The status answer says Running, so calls staying empty
  // even when only getQueueConfiguration fails shows that receivers hear nothing unless the whole
  // query succeeds.
  const Case cases[] = {{"getQueueStatus", "fault", UX_FAILURE},
                        {"getQueueStatus", "404", UX_HTTP_ERROR},
                        {"getQueueConfiguration", "malformed", UX_FAILURE},
                        {"getQueueConfiguration", "reset", UX_FAILURE}};
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.operation) + " " + test.mode);
    ControllerScenario scenario;
    scenario.answers[test.operation] = test.mode;
    scenario.status = R"({"ns2:queueStatus": {"ns1:queueState": "Running"}})";
    const ControllerPeer peer(scenario);
    ASSERT_EQ(peer.failure(), "");
    UX& client = client_with_keys();
    ASSERT_EQ(login(client), UX_OK);
    RecordingReceivers queue;
    EXPECT_EQ(client.GetQueueState(queue), test.result);
    EXPECT_TRUE(queue.calls.empty());
    release(client);
  }
}

TEST_F(Results, AQueryBeforeLoginSendsNothing) {
  const ControllerPeer peer(ControllerScenario{});
  ASSERT_EQ(peer.failure(), "");
  UX& client = new_client();
  RecordingReceivers receivers;
  // Sentinel values that show whether a refused call wrote to its output arguments.
  std::string text = "kept";
  std::int32_t margin = 7;
  EXPECT_EQ(client.GetFeeders(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetMediaTypes(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetRollSizes(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetPrinterModels(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetPrinterFirmware(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetPrinterState(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetQueueState(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetInkLevels(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetFinisherState(receivers, "folder-1"), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetFoldCapabilities(receivers), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetHardwareMargins(&margin), UX_NOT_LOGGED_IN);
  EXPECT_EQ(client.GetJobDestination(text), UX_NOT_LOGGED_IN);
  // GetJobDestination leaves its text untouched when refused.
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(client.GetStampSupport(text), UX_NOT_LOGGED_IN);
  // GetStampSupport empties its text even though it is refused.
  EXPECT_EQ(text, "");
  EXPECT_EQ(margin, 7);
  // Logout without a session answers UX_OK and, as the last check shows, sends no request.
  EXPECT_EQ(client.Logout(), UX_OK);
  EXPECT_TRUE(receivers.calls.empty());
  EXPECT_TRUE(peer.requests().empty());
}

TEST_F(Results, ACancelledScopeEndsACallAtOnce) {
  ControllerScenario scenario;
  scenario.answers["login"] = "stall";
  const ControllerPeer peer(scenario);
  ASSERT_EQ(peer.failure(), "");
  UX& client = client_with_keys();
  int result = -1;
  winplat::CancellationHandle handle;
  {
    // The scope must outlive the login call; its handle is copied out so the other thread can
    // cancel it.
    const winplat::CancellationScope scope;
    handle = scope.handle();
    std::thread canceller([&] {
      // Cancels once the stalled login has reached the controller.
      while (peer.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      handle.cancel();
    });
    // Blocks on the stalled answer until the handle is cancelled. No clock scale is set here, so
    // an early UX_FAILURE comes from the cancellation and not from the receive time-out.
    result = login(client);
    // Joined inside the block so the canceller has finished before the scope is destroyed.
    canceller.join();
  }
  EXPECT_EQ(result, UX_FAILURE);
  EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login"}));
}

}  // namespace
}  // namespace ulvo::client::testing
