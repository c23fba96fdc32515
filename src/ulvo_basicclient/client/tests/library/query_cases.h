#pragma once
// A table row of a query test: what the controller answers, what the client is asked, and what the receivers
// must have heard; each row runs against a fake controller of its own.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client_library_fixture.h"
#include "controller_peer.h"
#include "recording_receivers.h"

namespace ulvo::client::testing {

struct QueryCase {
  const char* name;
  std::string status = "{}";         // children of the status answer (peer JSON)
  std::string configuration = "{}";  // children of the configuration answer
  std::string server_version = "1.3.0.0";
  int result = UX_OK;
  std::vector<std::string> calls;
  std::map<std::string, std::string> answers = {};  // how the peer answers an operation (default: it answers)
};

using Query = std::function<int(UX& client, RecordingReceivers& receivers)>;

// A query that asks one question of the client and hands the receivers over.
template <typename Receiver>
Query asking(int (UX::*question)(Receiver&)) {
  return [question](UX& client, RecordingReceivers& receivers) { return (client.*question)(receivers); };
}

// A constraint of a configuration answer (peer JSON).
inline std::string constraint(const std::string& name, const std::string& value) {
  return R"({"datCap:constraintName": ")" + name + R"(", "datCap:constraintValue": ")" + value + "\"}";
}

class QueryTest : public ClientLibraryTest {
 protected:
  // Logs in on a controller answering as the row says, runs the query and compares its result and calls.
  void run(const QueryCase& row, const Query& query) {
    SCOPED_TRACE(row.name);
    ControllerScenario scenario;
    scenario.server_version = row.server_version;
    scenario.status = row.status;
    scenario.configuration = row.configuration;
    scenario.answers = row.answers;
    const ControllerPeer peer(scenario);
    ASSERT_EQ(peer.failure(), "");
    UX& client = client_with_keys();
    ASSERT_EQ(login(client), UX_OK);
    RecordingReceivers receivers;
    EXPECT_EQ(query(client, receivers), row.result);
    EXPECT_EQ(receivers.calls, row.calls);
    release(client);
    for (const LoggedRequest& request : peer.requests())
      EXPECT_EQ(request.count("problem"), 0u) << request.at("problem");
    last_requests_ = peer.requests();
  }

  // The requests of the last row, for the filters.
  std::vector<LoggedRequest> last_requests_;
};

}  // namespace ulvo::client::testing
