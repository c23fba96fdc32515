// Login and logout against the fake controller: the key exchange and the token every later request carries,
// the arguments, the port and host texts, and the session's ends.

#include <gtest/gtest.h>

#include <set>

#include "base/winplat.h"
#include "client_library_fixture.h"
#include "controller_peer.h"
#include "net/network_seams.h"
#include "recording_receivers.h"
#include "testing/network_namespace.h"

namespace ulvo::client::testing {
namespace {

class Session : public ClientLibraryTest {};

// Both sides of a query: the peer's status answer needs only a queue status.
const char kQueueRunning[] = R"({"ns2:queueStatus": {"ns1:queueState": "Running"}})";

// Every session test's peer answers a queue status of Running; controller_key decides whether the
// controller sends its key in the login answer.
ControllerScenario scenario(bool controller_key = true) {
  ControllerScenario s;
  s.controller_key = controller_key;
  s.status = kQueueRunning;
  return s;
}

TEST_F(Session, KeyExchangeAndTokensWhoseSecondsFollowTheClock) {
  struct Case {
    const char* name;
    bool key_material;
    bool controller_key;
    bool token;  // later requests carry an encrypted token with seconds
  };
  // Only the first row has keys on both sides, and only it is expected to produce encrypted
  // tokens.
  const Case cases[] = {
      {"key material and a controller key", true, true, true},
      {"key material, no controller key", true, false, false},
      {"no key material, a controller key", false, true, false},
      {"neither", false, false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ControllerPeer peer(scenario(test.controller_key));
    ASSERT_EQ(peer.failure(), "");
    UX& client = test.key_material ? client_with_keys() : new_client();
    // The indexes 9, 9 and 1 reach the controller as language "no", country "ES" and unit "US",
    // checked further down.
    ASSERT_EQ(login(client, "127.0.0.1", 80, 9, 9, 1), UX_OK);
    RecordingReceivers queue;
    EXPECT_EQ(client.GetQueueState(queue), UX_OK);
    // Moves the test clock on 5 seconds between the two queries. With a token, the first query
    // carries "0" seconds and the second at least 5 but under 60.
    winplat::clock::advance_ms(5000);
    EXPECT_EQ(client.GetQueueState(queue), UX_OK);
    EXPECT_EQ(client.Logout(), UX_OK);
    EXPECT_EQ(queue.calls, (std::vector<std::string>{"state Running", "state Running"}));

    const std::vector<LoggedRequest> requests = peer.requests();
    // Each GetQueueState sends getQueueStatus and then getQueueConfiguration, so requests[1] and
    // requests[3] are the two status requests.
    ASSERT_EQ(peer.operations(), (std::vector<std::string>{"login", "getQueueStatus", "getQueueConfiguration",
                                                           "getQueueStatus", "getQueueConfiguration", "logout"}));
    // The login request gains the public key and signature children only when the client has key
    // material.
    const std::string key_children = test.key_material ? "|apiLog:clientPublicKey|apiLog:clientSignature" : "";
    EXPECT_EQ(requests[0].at("children"), "apiLog:clientName|apiLog:clientVersion" + key_children);
    EXPECT_EQ(requests[0].at("client"), "TestClient");
    for (const LoggedRequest& request : requests) {
      EXPECT_EQ(request.count("problem"), 0u) << request.at("problem");
      if (request.at("operation") == "login") continue;
      // A client with key material takes the session id as sent when the controller sends no key: the bytes it
      // was sent (which the peer checks).
      if (test.token || !test.key_material) {
        EXPECT_EQ(request.at("session"), "session-4711");
      }
      // A "seconds" entry appears only when the request carries an encrypted token.
      EXPECT_EQ(request.count("seconds"), test.token ? 1u : 0u);
    }
    EXPECT_EQ(requests[1].at("language"), "no");
    EXPECT_EQ(requests[1].at("country"), "ES");
    EXPECT_EQ(requests[1].at("unit"), "US");
    if (test.token) {
      EXPECT_EQ(requests[1].at("seconds"), "0");
      EXPECT_GE(std::stoi(requests[3].at("seconds")), 5);
      EXPECT_LT(std::stoi(requests[3].at("seconds")), 60);
    }
    if (test.key_material) {
      // The harness signature reaches the controller as the logged text "client-signature".
      EXPECT_EQ(requests[0].at("signature"), "client-signature");
    }
    // Every call opens a connection of its own.
    std::set<std::string> client_ports;
    for (const LoggedRequest& request : requests) client_ports.insert(request.at("client_port"));
    // Distinct client ports, one per request, show that no connection is reused.
    EXPECT_EQ(client_ports.size(), requests.size());
  }
}

TEST_F(Session, InvalidArgumentsSendNothingAndKeepTheSession) {
  const ControllerPeer peer(scenario());
  ASSERT_EQ(peer.failure(), "");
  UX& client = client_with_keys();
  ASSERT_EQ(login(client), UX_OK);
  struct Case {
    const char* host;
    std::int32_t language, country, unit;
  };
  // The cases are an empty host and the values just outside each accepted range: 18 and -1 for
  // language and country, 2 and -1 for unit.
  const Case cases[] = {{"", 0, 0, 0},           {"127.0.0.1", 18, 0, 0}, {"127.0.0.1", -1, 0, 0},
                        {"127.0.0.1", 0, -1, 0}, {"127.0.0.1", 0, 18, 0}, {"127.0.0.1", 0, 0, 2},
                        {"127.0.0.1", 0, 0, -1}};
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.host) + " " + std::to_string(test.language) + " " + std::to_string(test.country) +
                 " " + std::to_string(test.unit));
    EXPECT_EQ(login(client, test.host, 80, test.language, test.country, test.unit), UX_INVALID_ARGUMENT);
  }
  RecordingReceivers queue;
  EXPECT_EQ(client.GetQueueState(queue), UX_OK);
  // The refused logins sent neither a logout nor a login, and the first session still answers the
  // query.
  EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login", "getQueueStatus", "getQueueConfiguration"}));
}

TEST_F(Session, PortsOutsideTheirRangeBecomeEighty) {
  const ControllerPeer peer(scenario());
  ASSERT_EQ(peer.failure(), "");
  // Routes port 8080 to the peer, so the one non-default case can connect.
  winplat::seams::map_port(winplat::net::Transport::tcp, "", 8080, "127.0.0.1", peer.port());
  struct Case {
    std::int32_t port;
    const char* host_header;
  };
  const Case cases[] = {
      {0, "127.0.0.1"}, {-5, "127.0.0.1"}, {70000, "127.0.0.1"}, {80, "127.0.0.1"}, {8080, "127.0.0.1:8080"}};
  UX& client = new_client();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.port);
    ASSERT_EQ(login(client, "127.0.0.1", test.port), UX_OK);
    // Ports 0, -5 and 70000 give the same bare Host as 80, so each fell back to the default. Only
    // 8080 adds ":8080" to the header.
    EXPECT_EQ(peer.requests().back().at("host"), test.host_header);
  }
}

TEST_F(Session, ASecondLoginLogsTheFirstSessionOut) {
  const ControllerPeer peer(scenario());
  ASSERT_EQ(peer.failure(), "");
  UX& client = client_with_keys();
  ASSERT_EQ(login(client), UX_OK);
  ASSERT_EQ(login(client), UX_OK);
  // The held session is logged out before the second login is sent.
  EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login", "logout", "login"}));
  for (const LoggedRequest& request : peer.requests()) EXPECT_EQ(request.count("problem"), 0u);
}

// New keys while a session is held would leave its token without the controller's key: they are refused, and
// the session goes on with its encrypted tokens; once logged out, new keys are taken.
TEST_F(Session, ASecondKeyProviderWaitsForTheSessionToEnd) {
  const ControllerPeer peer(scenario());
  ASSERT_EQ(peer.failure(), "");
  UX& client = client_with_keys();
  ASSERT_EQ(login(client), UX_OK);
  EXPECT_EQ(client.SetKeyProvider(provide_test_keys), UX_FAILURE);
  RecordingReceivers queue;
  EXPECT_EQ(client.GetQueueState(queue), UX_OK);
  EXPECT_EQ(client.Logout(), UX_OK);
  EXPECT_EQ(client.SetKeyProvider(provide_test_keys), UX_OK);
  const std::vector<LoggedRequest> requests = peer.requests();
  ASSERT_EQ(peer.operations(),
            (std::vector<std::string>{"login", "getQueueStatus", "getQueueConfiguration", "logout"}));
  for (const LoggedRequest& request : requests) {
    EXPECT_EQ(request.count("problem"), 0u) << request.at("problem");
    if (request.at("operation") == "login") continue;
    EXPECT_EQ(request.at("session"), "session-4711");
    EXPECT_EQ(request.count("seconds"), 1u) << request.at("operation") << " carries an encrypted token";
  }
}

TEST_F(Session, ReleaseLogsOutOnlyAHeldSession) {
  const ControllerPeer peer(scenario());
  ASSERT_EQ(peer.failure(), "");
  // Releasing a client that never logged in sends nothing.
  release(new_client());
  EXPECT_TRUE(peer.requests().empty());
  UX& client = client_with_keys();
  ASSERT_EQ(login(client), UX_OK);
  release(client);
  EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login", "logout"}));
  UX& logged_out = new_client();
  ASSERT_EQ(login(logged_out), UX_OK);
  EXPECT_EQ(logged_out.Logout(), UX_OK);
  // A second Logout and the release after it send nothing more, so the peer logs only one logout
  // for this client.
  EXPECT_EQ(logged_out.Logout(), UX_OK);
  release(logged_out);
  EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login", "logout", "login", "logout"}));
}

// Keys on either side that cannot carry the exchange: the login fails and no session is held.
TEST_F(Session, KeysThatCannotCarryTheExchangeFailTheLogin) {
  ProvidedKeys other_key = harness_keys();
  // The private key no longer matches the public key the harness sends, so the controller's key
  // exchange cannot succeed.
  other_key.private_key = test_key_pair(1024, PemForm::traditional, 1).private_pem;
  ControllerScenario unreadable_controller_key = scenario();
  // The controller sends a key the client cannot read, so the failure lies on the controller's
  // side.
  unreadable_controller_key.truncated_controller_key = true;
  struct Case {
    const char* name;
    ProvidedKeys keys;
    ControllerScenario controller;
  };
  const Case cases[] = {
      {"wrong pass phrase", harness_keys("Velmorb"), scenario()},
      {"private key of another pair", other_key, scenario()},
      {"a controller key that cannot be read", harness_keys(), unreadable_controller_key},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ControllerPeer peer(test.controller);
    ASSERT_EQ(peer.failure(), "");
    UX& client = client_with_keys(test.keys);
    EXPECT_EQ(login(client), UX_FAILURE);
    RecordingReceivers queue;
    EXPECT_EQ(client.GetQueueState(queue), UX_NOT_LOGGED_IN);
    release(client);
    // Only the login request is sent; no logout follows a failed login.
    EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login"}));
  }
}

// Returns 1 without filling any buffer; SetKeyProvider answers UX_FAILURE for it.
int failing_provider(std::uint8_t*, std::uint32_t*, std::uint8_t*, std::uint32_t*, std::uint8_t*, std::uint32_t*,
                     std::uint8_t*, std::uint32_t*) {
  return 1;
}

TEST_F(Session, KeyProvidersThatGiveNoMaterialLeaveTheLoginWithoutKeys) {
  ProvidedKeys without_signature = harness_keys();
  without_signature.signature.clear();
  struct Case {
    const char* name;
    UlvoKeyProviderFn provider;
    ProvidedKeys keys;
    int result;
  };
  const Case cases[] = {
      {"no provider", nullptr, harness_keys(), UX_FAILURE},
      {"a provider that fails", failing_provider, harness_keys(), UX_FAILURE},
      {"a signature of length 0", provide_test_keys, without_signature, UX_OK},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ControllerPeer peer(scenario());
    ASSERT_EQ(peer.failure(), "");
    provided_keys() = test.keys;
    UX& client = new_client();
    EXPECT_EQ(client.SetKeyProvider(test.provider), test.result);
    ASSERT_EQ(login(client), UX_OK);
    RecordingReceivers queue;
    EXPECT_EQ(client.GetQueueState(queue), UX_OK);
    release(client);
    const std::vector<LoggedRequest> requests = peer.requests();
    // The four requests are login, the two queue requests, and the logout that release sends.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].at("children"), "apiLog:clientName|apiLog:clientVersion");
    for (const LoggedRequest& request : requests) {
      EXPECT_EQ(request.count("problem"), 0u);
      // No request carries seconds, so no token was encrypted in any of these cases.
      EXPECT_EQ(request.count("seconds"), 0u);
    }
  }
}

TEST_F(Session, ASessionIdTooLongForATokenSendsNothing) {
  ControllerScenario long_id = scenario();
  // 1024-bit OAEP takes 86 bytes: 85 of session id leave no room for ":" and the seconds.
  long_id.session_id = std::string(85, 's');
  const ControllerPeer peer(long_id);
  ASSERT_EQ(peer.failure(), "");
  UX& client = client_with_keys();
  ASSERT_EQ(login(client), UX_OK);
  RecordingReceivers queue;
  // The query fails before anything is sent: the peer logs only the login.
  EXPECT_EQ(client.GetQueueState(queue), UX_FAILURE);
  EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login"}));
}

TEST_F(Session, Ipv6HostsGoInBracketsAndTheHostHeaderNamesThem) {
  const ControllerPeer peer(scenario());
  ASSERT_EQ(peer.failure(), "");
  // Routes the client's connections to ::1 on both the default port and 8080 to the peer.
  winplat::seams::map_port(winplat::net::Transport::tcp, "::1", kControllerPort, "::1", peer.port());
  winplat::seams::map_port(winplat::net::Transport::tcp, "::1", 8080, "::1", peer.port());
  struct Case {
    const char* host;
    std::int32_t port;
    const char* host_header;
  };
  // A bare and a bracketed IPv6 host give the same "[::1]" header; a non-default port follows the
  // closing bracket.
  const Case cases[] = {{"::1", 80, "[::1]"}, {"[::1]", 80, "[::1]"}, {"::1", 8080, "[::1]:8080"}};
  UX& client = client_with_keys();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.host);
    ASSERT_EQ(login(client, test.host, test.port), UX_OK);
    RecordingReceivers queue;
    EXPECT_EQ(client.GetQueueState(queue), UX_OK);
    EXPECT_EQ(peer.requests().back().at("host"), test.host_header);
    EXPECT_EQ(peer.requests().back().count("problem"), 0u);
  }
}

// The zone picks the interface the connection leaves by; the controller's Host header never hears of it.
TEST_F(Session, ALinkLocalHostConnectsThroughItsZone) {
  // Runs the peer in a network namespace of its own. An empty result means the namespace could not
  // be entered, and the test is skipped.
  const auto report = winplat::testing::run_namespace_peer("ux_link_local_peer", "link-local", root() / "report");
  if (!report) GTEST_SKIP() << winplat::testing::kNamespaceNeedsRoot;
  // Every Host header is "[fe80::b]" with no "%" zone, although the login named the zone by wpa's
  // index.
  const winplat::testing::ReportLines expected{{"login", "0"},
                                               {"query", "0"},
                                               {"request", "login", "[fe80::b]"},
                                               {"request", "getQueueStatus", "[fe80::b]"},
                                               {"request", "getQueueConfiguration", "[fe80::b]"},
                                               {"request", "logout", "[fe80::b]"}};
  EXPECT_EQ(*report, expected);
}

}  // namespace
}  // namespace ulvo::client::testing
