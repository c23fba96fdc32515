// Printer models and firmware, the printer, queue and finisher states with their reasons, and the inks.

#include "query_cases.h"

namespace ulvo::client::testing {
namespace {

// Runs each state query against one canned status answer and checks the records it reports. A
// table pairs expected records with the query that should produce them, and `run` plays the rows
// one after another. The first rows read kStatus: printer models and firmware, the first printer's
// state, notes and inks, the queue's state and notes, and one finisher's entries. The later rows
// give an answer that lacks a part, or is empty, and expect success with nothing reported.
class StateQueries : public QueryTest {};

// Only note values become reasons, never note names, and they keep their list order. The second
// printer status and the roll resource are here to show that they are left out. Two finisher
// entries share "folder-2", so that query must report both. Non-ASCII texts come back unchanged.
const char kStatus[] = R"({
  "ns2:queueStatus": {"ns1:queueId": "queue-1", "ns1:queueState": "Warning",
    "ns1:queueStateNote": [{"ns1:name": "reason", "ns1:value": "QueueFull"},
                           {"ns1:name": "detail", "ns1:value": "Warteschlange voll €"}]},
  "ns2:printerStatus": [
    {"ns1:printerState": "Stopped",
     "ns1:printerStateNote": [{"ns1:name": "n1", "ns1:value": "CoverOpen"}, {"ns1:name": "n2", "ns1:value": "InkLow"}],
     "ns1:inkStatus": [{"ns1:inkId": "black", "ns1:inkLevel": 12}, {"ns1:inkId": "cyan", "ns1:inkLevel": 95},
                       {"ns1:inkId": "magenta", "ns1:inkLevel": -3}, {"ns1:inkId": "yellow", "ns1:inkLevel": 40}]},
    {"ns1:printerState": "Idle", "ns1:inkStatus": [{"ns1:inkId": "black", "ns1:inkLevel": 99}]}],
  "ns2:finisherStatus": [
    {"ns1:finisherId": "folder-1", "ns1:finisherState": "Idle"},
    {"ns1:finisherId": "folder-2", "ns1:finisherState": "Stopped",
     "ns1:finisherStateNote": [{"ns1:name": "n", "ns1:value": "PaperJam"}]},
    {"ns1:finisherId": "folder-2", "ns1:finisherState": "Busy"}],
  "ns2:printResources": {"datRes:resource": [
    {"@type": "datRes:Printer", "datRes:resourceId": "printer-1", "datRes:model": "Planio 7€",
     "datRes:firmware": "4.2.1", "datRes:location": "東京 3F"},
    {"@type": "datRes:Roll", "datRes:resourceId": "roll-1", "datRes:mediaTypeId": "M1", "datRes:rollSizeId": "A0"},
    {"@type": "datRes:Printer", "datRes:resourceId": "printer-2", "datRes:model": "Planio 9",
     "datRes:firmware": "5.0"}]}})";

// Holds a queue state with no notes and nothing else: no printer status, no finisher status and no
// print resources.
const char kBare[] = R"({"ns2:queueStatus": {"ns1:queueState": "Running"}})";

// Captures the id by copy, so the query stays valid after the caller's string is gone.
Query finisher_state(std::string id) {
  return [id](UX& client, RecordingReceivers& r) { return client.GetFinisherState(r, id); };
}

TEST_F(StateQueries, EachQueryReportsItsPartOfTheStatusAnswer) {
  struct Row {
    QueryCase row;
    Query query;
  };
  // Ink levels come back as given, -3 included. The finisher id is matched whole and with its
  // letter case, so "Folder-2" and "folder-" find nothing.
  const Row rows[] = {
      {{"models of every printer resource", kStatus, "{}", "1.3.0.0", UX_OK, {"model Planio 7€", "model Planio 9"}},
       asking(&UX::GetPrinterModels)},
      {{"firmware of every printer resource", kStatus, "{}", "1.3.0.0", UX_OK, {"firmware 4.2.1", "firmware 5.0"}},
       asking(&UX::GetPrinterFirmware)},
      {{"the first printer's state and notes",
        kStatus,
        "{}",
        "1.3.0.0",
        UX_OK,
        {"state Stopped", "reason CoverOpen", "reason InkLow"}},
       asking(&UX::GetPrinterState)},
      {{"the queue's state and notes",
        kStatus,
        "{}",
        "1.3.0.0",
        UX_OK,
        {"state Warning", "reason QueueFull", "reason Warteschlange voll €"}},
       asking(&UX::GetQueueState)},
      {{"the first printer's inks in order",
        kStatus,
        "{}",
        "1.3.0.0",
        UX_OK,
        {"ink black=12", "ink cyan=95", "ink magenta=-3", "ink yellow=40"}},
       asking(&UX::GetInkLevels)},
      {{"every status of the finisher asked for",
        kStatus,
        "{}",
        "1.3.0.0",
        UX_OK,
        {"state Stopped", "reason PaperJam", "state Busy"}},
       finisher_state("folder-2")},
      {{"a finisher id in other letter case", kStatus, "{}", "1.3.0.0", UX_OK, {}}, finisher_state("Folder-2")},
      {{"a finisher id that is a prefix", kStatus, "{}", "1.3.0.0", UX_OK, {}}, finisher_state("folder-")},
      {{"no printer resource: no model", kBare, "{}", "1.3.0.0", UX_OK, {}}, asking(&UX::GetPrinterModels)},
      {{"no printer status: no state", kBare, "{}", "1.3.0.0", UX_OK, {}}, asking(&UX::GetPrinterState)},
      {{"no printer status: no inks", kBare, "{}", "1.3.0.0", UX_OK, {}}, asking(&UX::GetInkLevels)},
      {{"no queue status", "{}", "{}", "1.3.0.0", UX_OK, {}}, asking(&UX::GetQueueState)},
      {{"a state without notes", kBare, "{}", "1.3.0.0", UX_OK, {"state Running"}}, asking(&UX::GetQueueState)},
  };
  for (const Row& row : rows) run(row.row, row.query);
  ASSERT_EQ(last_requests_.size(), 4u);  // login, status, configuration, logout
  // The status request asks only for the two status kinds, joined by '|', and the configuration
  // request asks only for print constraints.
  EXPECT_EQ(last_requests_[1].at("filter"), "PrinterStatus|FinisherStatus");
  EXPECT_EQ(last_requests_[2].at("filter"), "PrintConstraints");
}

}  // namespace
}  // namespace ulvo::client::testing
