// What the controller hears of a query that asks everything: the login, the requests of each question (per
// service and SOAPAction, with the filter each sends) and the logout, each on a connection of its own.

#include <set>
#include <string>
#include <vector>

#include "controller_answers.h"
#include "ulvo_query_support.h"

namespace backchannel_test {
namespace {

using ulvo::client::testing::ControllerPeer;
using ulvo::client::testing::ControllerScenario;
using ulvo::client::testing::LoggedRequest;

class RequestJournal : public UlvoQueryTest {};

std::string Entry(const LoggedRequest& request) {
  const auto field = [&](const char* name) { return request.count(name) ? request.at(name) : std::string("-"); };
  return field("path") + " " + field("action") + " " + field("filter");
}

TEST_F(RequestJournal, AllQueriesAskWhatTheirQuestionsImply) {
  ControllerScenario scenario;
  scenario.status = ControllerAnswers().Status();
  scenario.configuration = ControllerAnswers().Configuration();
  const ControllerPeer peer(scenario);
  ASSERT_EQ(peer.failure(), "");
  QueryRecords records = Records(0x3FF);
  ASSERT_EQ(records.Run(), StatusSuccess);
  DeleteDynamicLeftOvers(&records.out().feeders, &records.out().mediaTypes, &records.out().rollSizes);
  const std::vector<LoggedRequest> requests = peer.requests();
  std::vector<std::string> journal;
  std::set<std::string> connections;
  for (const LoggedRequest& request : requests) {
    EXPECT_EQ(request.count("problem"), 0u) << request.at("problem");
    journal.push_back(Entry(request));
    connections.insert(request.at("client_port"));
  }
  // Each question of the client API as the requests the web-service client sends for it.
  const std::string status = "/ulvo/StatusMonitoringService getQueueStatusRequest ";
  const std::string configuration = "/ulvo/PrintCapabilitiesService getQueueConfiguration ";
  using Requests = std::vector<std::string>;
  const Requests state = {status + "PrinterStatus|FinisherStatus", configuration + "PrintConstraints"};
  const Requests destinationOrStamp = {configuration + "-", status + "-"};
  const Requests feeders = {status + "-", configuration + "-"};
  const Requests foldCapabilities = {status + "PrinterStatus", configuration + "PrintConstraints|PrintCapabilities"};
  const Requests margin = {status + "PrinterStatus", configuration + "PrintConstraints"};
  const Requests catalogue = {configuration + "PrintCapabilities|PrintConstraints"};
  // A text of the printer-information manager asks anew at each of the two calls of the length protocol.
  Requests versionAndModel;
  for (int call = 0; call < 4; ++call) versionAndModel.insert(versionAndModel.end(), state.begin(), state.end());
  const std::vector<Requests> questions = {
      {"/ulvo/LoginService login -"},
      versionAndModel,                             // the open: controller version and model
      destinationOrStamp,                          // Parkbox
      destinationOrStamp,                          // stamp
      feeders,                                     // feeders
      foldCapabilities, state,                     // finisher: the folder and its state
      state, state, state,                         // printer status: printer, queue and ink
      foldCapabilities, state,                     // ... and the folder's problems
      versionAndModel, margin,                     // printer information
      catalogue,                                   // media types
      catalogue,                                   // roll sizes
      {"/ulvo/LoginService logout -"},             // the close (advanced accounting asks nothing of this model)
  };
  Requests expected;
  for (const Requests& question : questions) expected.insert(expected.end(), question.begin(), question.end());
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(connections.size(), requests.size());
}

}  // namespace
}  // namespace backchannel_test
