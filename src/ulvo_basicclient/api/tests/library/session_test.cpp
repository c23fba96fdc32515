// The session manager against the fake controller: its results, and texts that reach the controller as UTF-8.

#include <string>
#include <vector>

#include "api_library_fixture.h"
#include "controller_peer.h"
#include "net/network_seams.h"
#include "testing/loopback_peers.h"

namespace ulvo::api::testing {
namespace {

using client::testing::ControllerPeer;
using client::testing::ControllerScenario;

class Session : public ApiLibraryTest {};

// A host name beyond ASCII, known to the machine's hosts map.
const std::u16string kHost = u"drückerei-ĀŁ.test";
const std::string kHostUtf8 = "drückerei-ĀŁ.test";

TEST_F(Session, LoginResults) {
  struct Case {
    const char* name;
    std::u16string host;
    const char* loginAnswer;  // how the controller answers the login ("" refuses the connection)
    int result;
  };
  const Case cases[] = {
      {"logged in", kHost, "answer", 0},
      {"a SOAP fault", kHost, "fault", 1},
      {"HTTP 404", kHost, "404", 4},
      {"an empty host", u"", "answer", 5},
      {"no connection", kHost, "", 6},
  };
  winplat::seams::map_host(kHostUtf8, {"127.0.0.1"});
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ControllerScenario scenario;
    if (*row.loginAnswer) scenario.answers["login"] = row.loginAnswer;
    const ControllerPeer peer(scenario);
    ASSERT_EQ(peer.failure(), "");
    std::unique_ptr<winplat::testing::IdleTcpPort> refusing;
    if (!*row.loginAnswer) {
      refusing = std::make_unique<winplat::testing::IdleTcpPort>(winplat::testing::IdleTcpPort::Kind::refusing);
      winplat::seams::map_port(winplat::net::Transport::tcp, "", 80, "127.0.0.1", refusing->port());
    }
    CUlvoClient& root = InitializedRoot();
    // The further two values change nothing.
    EXPECT_EQ(root.GetSessionManager()->Login(u"Jiv Fyk – Zürich", row.host, 80, 17, -3), row.result);
    Destroy(root);
    const std::vector<client::testing::LoggedRequest> requests = peer.requests();
    if (row.result == 0 || row.result == 1 || row.result == 4) {
      ASSERT_FALSE(requests.empty());
      EXPECT_EQ(requests[0].at("operation"), "login");
      EXPECT_EQ(requests[0].at("host"), kHostUtf8);  // the default port goes unnamed
      EXPECT_EQ(requests[0].at("client"), "Jiv Fyk – Zürich");
    } else {
      EXPECT_TRUE(requests.empty());
    }
  }
}

TEST_F(Session, LogoutAlwaysAnswersZero) {
  CUlvoClient& root = InitializedRoot();
  EXPECT_EQ(root.GetSessionManager()->Logout(), 0);  // without a session: nothing is sent
  const ControllerPeer peer(ControllerScenario{.answers = {{"logout", "fault"}}});
  ASSERT_EQ(peer.failure(), "");
  ASSERT_EQ(root.GetSessionManager()->Login(u"JivFyk", u"127.0.0.1", 80, 0, 0), 0);
  EXPECT_EQ(root.GetSessionManager()->Logout(), 0);
  EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login", "logout"}));
}

}  // namespace
}  // namespace ulvo::api::testing
