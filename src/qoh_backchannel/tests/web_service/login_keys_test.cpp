// The key material on the road of a query: the file an administrator provisioned serves a printing user's
// login; without a readable file the login carries no keys; the trace sink never sees the material.

#include <fstream>
#include <string>
#include <vector>

#include "base/seams.h"
#include "controller_answers.h"
#include "testing/test_keys.h"
#include "ulvo_query_support.h"

namespace backchannel_test {
namespace {

using ulvo::client::testing::ControllerPeer;
using ulvo::client::testing::ControllerScenario;
using ulvo::client::testing::LoggedRequest;

class LoginKeys : public UlvoQueryTest {
 protected:
  // Runs a stamp query and answers the controller's requests.
  std::vector<LoggedRequest> Query() {
    ControllerScenario scenario;
    scenario.configuration = ControllerAnswers().Configuration();
    const ControllerPeer peer(scenario);
    EXPECT_EQ(peer.failure(), "");
    QueryRecords records = Records(QueryStamp);
    EXPECT_EQ(records.Run(), StatusSuccess);
    EXPECT_EQ(records.out().stampAvailable, 1);
    return peer.requests();
  }
};

// The login carries the client's keys (the controller hears the signature), and the later requests carry the
// encrypted session token (the controller reads the seconds since login out of it).
TEST_F(LoginKeys, AnotherUserOfTheMachineLogsInWithTheProvisionedKeys) {
  winplat::seams::set_user_name(u"Administrator");
  ASSERT_TRUE(ProvisionUlvoKeyMaterial(kKeyFile, HarnessKeyMaterial()));
  winplat::seams::set_user_name(u"PrintUser");
  const std::vector<LoggedRequest> requests = Query();
  winplat::seams::set_user_name(u"");
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].at("operation"), "login");
  EXPECT_EQ(requests[0].at("children"),
            "apiLog:clientName|apiLog:clientVersion|apiLog:clientPublicKey|apiLog:clientSignature");
  EXPECT_EQ(requests[0].at("signature"), "client-signature");
  EXPECT_EQ(requests[0].at("client"), "JivFyk");
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].count("problem"), 0u) << requests[i].at("problem");
    EXPECT_EQ(requests[i].count("seconds"), 1u) << i;
  }
}

TEST_F(LoginKeys, AMissingOrAlteredFileGivesALoginWithoutKeys) {
  const auto path = *winplat::map_path(kKeyFile);
  for (const char* how : {"missing", "altered"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "missing") {
      fs::remove(path);
    } else {
      ASSERT_TRUE(ProvisionUlvoKeyMaterial(kKeyFile, HarnessKeyMaterial()));
      // One byte flipped: the sealed bytes differ on each provisioning, so a fixed value could be the same.
      std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
      file.seekg(20);
      const char original = static_cast<char>(file.get());
      file.seekp(20);
      file.put(static_cast<char>(~original));
    }
    const std::vector<LoggedRequest> requests = Query();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].at("children"), "apiLog:clientName|apiLog:clientVersion");
    for (const LoggedRequest& request : requests) EXPECT_EQ(request.count("seconds"), 0u);
  }
}

TEST_F(LoginKeys, NothingOfTheMaterialReachesTheTraceSink) {
  Query();
  const std::u16string traced = TracedText();
  ASSERT_NE(traced.find(u"CUlvoBackchannel::"), std::u16string::npos);
  const ulvo::client::testing::ProvidedKeys keys = ulvo::client::testing::harness_keys();
  for (const std::u16string& secret : {Wide(ulvo::client::testing::kTestPassPhrase), std::u16string(u"client-signature"),
                                       std::u16string(u"PRIVATE KEY"), std::u16string(u"jivfykcom.key")}) {
    EXPECT_EQ(traced.find(secret), std::u16string::npos) << Narrow(secret);
  }
}

}  // namespace
}  // namespace backchannel_test
