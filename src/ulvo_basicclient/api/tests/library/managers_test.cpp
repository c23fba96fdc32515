// The managers' own rules over the real web-service client: the job destination and custom-stamp mappings,
// the model and version texts by their rule, and objects filled by one query each.

#include <string>
#include <vector>

#include "api_library_fixture.h"
#include "controller_peer.h"

namespace ulvo::api::testing {
namespace {

using client::testing::ControllerPeer;
using client::testing::ControllerScenario;

// Builds a configuration answer with one print setting whose range is a list of supported
// constants. The values are spliced in as raw JSON, so callers pass quoted, comma-separated words:
// Constants("JobWorkflow", R"("Store")") gives the constant list ["Store"].
std::string Constants(const std::string& name, const std::string& values) {
  return R"({"apiCap:capabilities": {"datCap:queue": {"datCap:printCapability": [{"datCap:settingName": ")" + name +
         R"(", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedConstants", "datCap:constant": [)" +
         values + "]}}]}}}";
}

// The status answer holds two printers, and the model and version tests read the second one, the
// last. Its ö and ß make the UTF-16 unit count differ from the UTF-8 byte count.
const char kTwoPrinters[] = R"({"ns2:queueStatus": {"ns1:queueState": "Running"},
  "ns2:printResources": {"datRes:resource": [
    {"@type": "datRes:Printer", "datRes:resourceId": "p1", "datRes:model": "Erster", "datRes:firmware": "1.0"},
    {"@type": "datRes:Printer", "datRes:resourceId": "p2", "datRes:model": "Planio Größe 9",
     "datRes:firmware": "5.0.1-ß"}]}})";

class Managers : public ApiLibraryTest {
 protected:
  // A root logged in on a controller of the scenario; the peer lives as long as the test's scope holds it.
  CUlvoClient& LoggedIn(const ControllerPeer& peer) {
    // An empty failure means the fake controller started. It is checked first so that a broken
    // peer is reported as its own failure, not as a login result.
    EXPECT_EQ(peer.failure(), "");
    CUlvoClient& root = InitializedRoot();
    // Client name, host and port 80; the last two values change nothing, as the session tests
    // show.
    EXPECT_EQ(root.GetSessionManager()->Login(u"JivFyk", u"127.0.0.1", 80, 0, 0), 0);
    return root;
  }
};

TEST_F(Managers, JobDestinationMapping) {
  struct Case {
    const char* name;
    std::string configuration;
    std::string server_version = "1.3.0.0";
    std::map<std::string, std::string> answers = {};
    int result;
    int destination;  // the caller's 9 when unchanged
  };
  const Case cases[] = {
      {"as in the ticket", Constants("JobWorkflow", R"("Store", "PrintAndStore")"), "1.3.0.0", {}, 0, 2},
      {"to the inbox", Constants("JobWorkflow", R"("Store")"), "1.3.0.0", {}, 0, 1},
      {"to the printer", Constants("JobWorkflow", R"("PrintAndStore")"), "1.3.0.0", {}, 0, 0},
      {"capability missing", Constants("JobWorkflow", R"("Print")"), "1.3.0.0", {}, 7, 9},
      {"interface too old", Constants("JobWorkflow", R"("Store")"), "1.0.0.0", {}, 7, 9},
      {"a failed query", Constants("JobWorkflow", R"("Store")"), "1.3.0.0", {{"getQueueConfiguration", "fault"}}, 1, 9},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ControllerScenario scenario;
    scenario.configuration = row.configuration;
    scenario.server_version = row.server_version;
    scenario.answers = row.answers;
    // Each row gets its own peer so that its scenario alone answers. The peer is destroyed only at
    // the end of the iteration, after Destroy has ended the session.
    const ControllerPeer peer(scenario);
    CUlvoClient& root = LoggedIn(peer);
    int destination = 9;
    EXPECT_EQ(root.GetPrinterInformationManager()->GetJobDestination(&destination), row.result);
    EXPECT_EQ(destination, row.destination);
    // Destroying inside the loop drops the root from the fixture's list and logs out while this
    // row's peer still runs.
    Destroy(root);
  }
}

TEST_F(Managers, CustomStampMapping) {
  struct Case {
    const char* name;
    std::string configuration;
    std::string server_version;
    int available;
  };
  const Case cases[] = {
      {"offered", Constants("StampSelection", R"("Draft", "CustomStamp")"), "1.3.0.0", 1},
      {"other stamps only", Constants("StampSelection", R"("Draft")"), "1.3.0.0", 0},
      {"interface too old", Constants("StampSelection", R"("CustomStamp")"), "1.1.0.0", 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ControllerScenario scenario;
    scenario.configuration = row.configuration;
    scenario.server_version = row.server_version;
    const ControllerPeer peer(scenario);
    CUlvoClient& root = LoggedIn(peer);
    // The value 7 is neither 0 nor 1, so each row proves that the getter wrote its answer.
    int available = 7;
    EXPECT_EQ(root.GetPrinterInformationManager()->IsCustomStampAvailable(&available), 0);
    EXPECT_EQ(available, row.available);
    Destroy(root);
  }
}

// The model of the last printer resource, by rule "longer plus zero": a string as long as the model is too
// small. The wide form counts UTF-16 units, the narrow one bytes.
TEST_F(Managers, ModelAndVersionTexts) {
  ControllerScenario scenario;
  scenario.status = kTwoPrinters;
  const ControllerPeer peer(scenario);
  CUlvoClient& root = LoggedIn(peer);
  CPrinterInformationManager& information = *root.GetPrinterInformationManager();
  // The needed length is 14 units plus the terminating zero, which is 15. A string of size 14 is
  // too small under this rule, so the call reports 15 and leaves the string untouched.
  std::u16string model(14, u'x');  // "Planio Größe 9" is 14 units long
  int length = 0;
  EXPECT_EQ(information.GetPrinterModel(model, &length), 0);
  EXPECT_EQ(length, 15);
  EXPECT_EQ(model, std::u16string(14, u'x'));
  model.resize(15);
  EXPECT_EQ(information.GetPrinterModel(model, &length), 0);
  // At size 15 the string fits, and it comes back holding exactly the 14-unit model.
  EXPECT_EQ(model, u"Planio Größe 9");
  std::string narrow;
  length = 0;
  information.GetPrinterModel(narrow, &length);
  // In UTF-8, ö and ß take two bytes each: 14 characters become 16 bytes, plus the zero, which is
  // 17.
  EXPECT_EQ(length, 17);
  EXPECT_EQ(ReadText<std::u16string>([&](std::u16string& t, int* n) { return information.GetControllerVersion(t, n); }),
            u"5.0.1-ß");
}

// A failed query's result comes back unchanged, and the caller's string and length stay.
TEST_F(Managers, AFailedModelQueryAnswersItsResult) {
  ControllerScenario scenario;
  // Only the status query fails, so login still succeeds and the model call hits the 404.
  scenario.answers["getQueueStatus"] = "404";
  const ControllerPeer peer(scenario);
  CUlvoClient& root = LoggedIn(peer);
  // Non-empty starting values show that the failed call writes neither the string nor the length.
  std::u16string model = u"kept";
  int length = 3;
  EXPECT_EQ(root.GetPrinterInformationManager()->GetPrinterModel(model, &length), UX_HTTP_ERROR);
  EXPECT_EQ(model, u"kept");
  EXPECT_EQ(length, 3);
}

TEST_F(Managers, ObjectsOfAFailedQueryAreEmpty) {
  ControllerScenario scenario;
  // Both queries fault, so every object built from one of them comes back empty rather than null.
  scenario.answers["getQueueStatus"] = "fault";
  scenario.answers["getQueueConfiguration"] = "fault";
  const ControllerPeer peer(scenario);
  CUlvoClient& root = LoggedIn(peer);
  CFeederList* feeders = root.GetMediaManager()->GetFeederList();
  // An empty list is still an object that the caller must Release.
  EXPECT_EQ(feeders->GetCount(), 0);
  feeders->Release();
  CPrinterStatuses* statuses = root.GetPrinterInformationManager()->GetPrinterStatuses();
  EXPECT_EQ(ReadText<std::string>([&](std::string& t, int* n) { return statuses->GetState(t, n); }), "");
  EXPECT_EQ(statuses->GetReasonCount(), 0);
  statuses->Release();
  CInk* ink = root.GetPrinterInformationManager()->GetInk();
  // -1 is the "not known" level that a fresh ink object starts with.
  EXPECT_EQ(ink->GetCyan(), -1);
  ink->Release();
}

}  // namespace
}  // namespace ulvo::api::testing
