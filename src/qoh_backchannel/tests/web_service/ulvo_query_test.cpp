// One printer query over the web service from the export to the result record, through the real reachability
// DLL, client API and web-service client against the fake controller.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "controller_answers.h"
#include "ulvo_query_support.h"

namespace backchannel_test {
namespace {

using ulvo::client::testing::ControllerPeer;
using ulvo::client::testing::ControllerScenario;

// The mask passed to Records when every block of the result record is to be filled.
constexpr std::uint32_t kAllQueries = 0x3FF;

// Only the status and configuration answers are set. scenario.answers stays empty, and a test that
// needs a stall or an HTTP error adds an entry under the operation's name.
ControllerScenario ScenarioOf(const ControllerAnswers& answers) {
  ControllerScenario scenario;
  scenario.status = answers.Status();
  scenario.configuration = answers.Configuration();
  return scenario;
}

class UlvoQuery : public UlvoQueryTest {};

TEST_F(UlvoQuery, EveryQueryFillsItsBlock) {
  // A default ControllerAnswers: every value checked below is what this default controller yields.
  const ControllerPeer peer(ScenarioOf({}));
  ASSERT_EQ(peer.failure(), "");
  QueryRecords records = Records(kAllQueries);
  ASSERT_EQ(records.Run(), StatusSuccess);
  BackchannelConnectionOut& out = records.out();
  // The query marks in the input record which path answered; here it is only the web-service one.
  EXPECT_EQ(records.in.webServicePathWorked, 1);
  EXPECT_EQ(records.in.rpcPathWorked, 0);
  EXPECT_EQ(FieldText(out.hostUsed), u"127.0.0.1");
  // An unchanged canary shows that nothing was written past the output block.
  EXPECT_EQ(records.canary(), kCanary);

  // The integrated folder with its five abilities; the words of the RPC path keep the caller's values.
  EXPECT_EQ(std::vector<std::int32_t>(std::begin(out.finisherStatus.words), std::end(out.finisherStatus.words)),
            (std::vector<std::int32_t>{0, 0, 0, 1, 1, 2, -1, 0, 1, 1, 1, 1}));
  // Both flags are 1 because the web-service backchannel sets them whenever an information manager
  // exists.
  EXPECT_EQ(out.accounting.accountingAvailable, 1);
  EXPECT_EQ(out.accounting.advancedAccounting, 1);
  EXPECT_EQ(out.parkbox.parkboxDestination, 2);
  // 2 is what GetParkboxStatus gives for a destination other than 0 or 1.
  EXPECT_EQ(out.parkbox.parkboxWebDestination, 2);
  EXPECT_EQ(out.stampAvailable, 1);

  // Printer stopped over a running queue: state 2; its three known reasons, then the folder's.
  const PrinterStatusBlock& status = out.printerStatus;
  // The state is 2 and not 3 because a Stopped printer is neither Idle nor Busy. Stopped is also
  // the only printer state whose reasons are read.
  EXPECT_EQ(status.state, 2);
  ASSERT_EQ(status.reasonCount, 4);
  // The first three pairs come from the printer's reason words in order; {2, 1} is appended after
  // them by the folder rule.
  const std::vector<std::pair<int, int>> reasons = {{3, 4}, {1, 3}, {2, 2}, {2, 1}};
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    EXPECT_EQ(status.reasons[i].category, reasons[i].first) << i;
    EXPECT_EQ(status.reasons[i].code, reasons[i].second) << i;
  }
  EXPECT_EQ(std::vector<int>({status.inkBlack, status.inkCyan, status.inkMagenta, status.inkYellow}),
            std::vector<int>({12, 95, 40, 7}));

  EXPECT_EQ(out.printerInfo.typeCode, 23);
  // The field keeps 23 characters, so the version is cut right after "build" and its space: 10 + 1
  // + 5 + 1 + 5 + 1 = 23.
  EXPECT_EQ(FieldText(out.printerInfo.controllerVersion), u"Controller 4.2.1 build ");
  // The controller's margin divided by 1000 with integer division.
  EXPECT_EQ(out.printerInfo.margin, 5);
  // The web-service GetPrinterInformation does not write this field, so -1 is the record's own
  // value.
  EXPECT_EQ(out.printerInfo.rpcInfoValue, -1);

  // Feeders: rolls and trays numbered apart, each medium with its roll id, names and flags (a feeder's medium
  // is judged by the folder's list alone).
  const O_CFeedConfig& feeders = out.feeders;
  // Rolls and trays are counted apart: a roll, a tray and a roll give rolls 2, trays 1 and running
  // numbers 1, 1, 2.
  EXPECT_EQ(feeders.rolls, 2);
  EXPECT_EQ(feeders.trays, 1);
  ASSERT_EQ(feeders.feederTotal, 3);
  const FeederEntry* entries = feeders.feederEntries.get();
  ASSERT_NE(entries, nullptr);
  struct Expected {
    int kind, subKind, state, number;
    std::int32_t rollId;
    std::u16string type, description;
    std::uint32_t flags;
  };
  // The tray gets a medium entry with empty names, roll id 0 and no flags. The first roll's type
  // M1 is the first media type checked below.
  const Expected expected[] = {{1, 0, 1, 1, 1, u"M1", u"Bond 80 g/m²", 0x1},
                               {2, 1, 3, 1, 0, u"", u"", 0},
                               {1, 0, 2, 2, 36, u"M10", u"Film", 0x1}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].kind, expected[i].kind);
    EXPECT_EQ(entries[i].subKind, expected[i].subKind);
    EXPECT_EQ(entries[i].state, expected[i].state);
    EXPECT_EQ(entries[i].runningNumber, expected[i].number);
    const MediaEntry* media = entries[i].media.get();
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->rollId, expected[i].rollId);
    EXPECT_EQ(FieldText(media->mediaTypeName), expected[i].type);
    EXPECT_EQ(FieldText(media->mediaDescription), expected[i].description);
    EXPECT_EQ(media->flags, expected[i].flags);
  }

  ASSERT_EQ(out.mediaTypes.count, 2);
  EXPECT_EQ(FieldText(out.mediaTypes.entries.get()[0].mediaTypeName), u"M1");
  EXPECT_EQ(out.mediaTypes.entries.get()[0].flags, 0x1u);
  EXPECT_EQ(out.mediaTypes.entries.get()[1].flags, 0x1000u);
  EXPECT_EQ(out.mediaTypes.entries.get()[1].rollId, 0);
  ASSERT_EQ(out.rollSizes.count, 3);
  const RollSizeEntry* rolls = out.rollSizes.entries.get();
  // Each roll id is looked up by the size's resource id. The second, poster-b0-roll, gives 36, the
  // same id as the second roll's medium.
  EXPECT_EQ(std::vector<std::int32_t>({rolls[0].rollId, rolls[1].rollId, rolls[2].rollId}),
            std::vector<std::int32_t>({1, 36, 0}));
  EXPECT_EQ(FieldText(rolls[1].rollSizeName), u"poster-b0-roll");
  EXPECT_EQ(FieldText(rolls[1].rollSizeDescription), u"B0 Poster");

  // Frees the three allocated arrays. The checks after it show the pointers nulled and the counts
  // zeroed; every test calls it before its records go.
  DeleteDynamicLeftOvers(&out.feeders, &out.mediaTypes, &out.rollSizes);
  EXPECT_EQ(out.feeders.feederEntries.get(), nullptr);
  EXPECT_EQ(out.mediaTypes.count, 0);
}

// Rows that each change one thing of the controller and look at the block it reaches.
TEST_F(UlvoQuery, ControllerScenarios) {
  // check receives the output block after Run. Each row also gives the flag of the one query it
  // runs and the status it expects.
  struct Case {
    const char* name;
    ControllerAnswers answers;
    std::uint32_t flags;
    int result;
    std::function<void(const BackchannelConnectionOut&)> check;
  };
  // Factories for check. Each captures its expected numbers by value, so the returned lambdas
  // remain valid after the factory call.
  const auto state = [](int expected, int reasons) {
    return [=](const BackchannelConnectionOut& out) {
      EXPECT_EQ(out.printerStatus.state, expected);
      EXPECT_EQ(out.printerStatus.reasonCount, reasons);
    };
  };
  const auto folder = [](int present, int kind) {
    return [=](const BackchannelConnectionOut& out) {
      // Only words 4 and 5 are compared: the VORN model gives 1 and 2, and another model 0 and 0.
      EXPECT_EQ(out.finisherStatus.words[4], present);
      EXPECT_EQ(out.finisherStatus.words[5], kind);
    };
  };
  const auto parkbox = [](int expected) {
    return [=](const BackchannelConnectionOut& out) { EXPECT_EQ(out.parkbox.parkboxWebDestination, expected); };
  };
  ControllerAnswers idleSuspended;
  idleSuspended.printerState = "Idle";
  idleSuspended.queueState = "Suspended";
  idleSuspended.folderState = "Idle";
  // Copied from idleSuspended, so only the states named after it differ.
  ControllerAnswers busyStopped = idleSuspended;
  busyStopped.printerState = "Busy";
  busyStopped.queueState = "Stopped";
  ControllerAnswers idleRunning = idleSuspended;
  idleRunning.queueState = "Running";
  ControllerAnswers manyReasons;
  // Four words map to {3, 4} and each is added. MediaRequest fills the fifth slot, and
  // LowInkLevel's {2, 2} finds the array full, giving five.
  manyReasons.printerReasons = {"PaperJam", "DoorOpened", "InkCartridgeEmpty", "OutputDeliveryFull", "MediaRequest",
                                "LowInkLevel"};
  ControllerAnswers folderJam;
  folderJam.printerReasons = {"PaperJam"};
  // The printer's PaperJam adds {3, 4}. The folder's PaperJam is added only if absent, so the
  // count stays 1.
  folderJam.folderReasons = {"PaperJam"};
  ControllerAnswers folderNoReason;
  folderNoReason.printerReasons = {};
  // With no reasons at all, the stopped folder alone adds one {3, 4}.
  folderNoReason.folderReasons = {};
  ControllerAnswers vorn;
  vorn.folderModel = "VORN";
  ControllerAnswers otherFolder;
  otherFolder.folderModel = "Vornfold-2";
  ControllerAnswers toPrinter;
  toPrinter.jobWorkflow = R"("PrintAndStore")";
  ControllerAnswers toInbox;
  toInbox.jobWorkflow = R"("Store")";
  ControllerAnswers noParkbox;
  noParkbox.jobWorkflow = R"("Print")";
  ControllerAnswers unknownModel;
  unknownModel.model = "Planio 9";
  ControllerAnswers noFeeders;
  noFeeders.feeders = "[]";
  const Case cases[] = {
      {"idle printer over a suspended queue", idleSuspended, QueryPrinterStatus, StatusSuccess, state(3, 0)},
      {"busy printer over a stopped queue", busyStopped, QueryPrinterStatus, StatusSuccess, state(3, 0)},
      {"idle printer over a running queue", idleRunning, QueryPrinterStatus, StatusSuccess, state(2, 0)},
      {"more than five reasons", manyReasons, QueryPrinterStatus, StatusSuccess, state(2, 5)},
      {"a jammed folder adds no second jam", folderJam, QueryPrinterStatus, StatusSuccess, state(2, 1)},
      {"a stopped folder without reasons", folderNoReason, QueryPrinterStatus, StatusSuccess,
       [](const BackchannelConnectionOut& out) {
         EXPECT_EQ(out.printerStatus.reasonCount, 1);
         EXPECT_EQ(out.printerStatus.reasons[0].category, 3);
         EXPECT_EQ(out.printerStatus.reasons[0].code, 4);
       }},
      {"the folder model VORN", vorn, QueryFinisher, StatusSuccess, folder(1, 2)},
      {"another folder model", otherFolder, QueryFinisher, StatusSuccess, folder(0, 0)},
      {"destination the printer", toPrinter, QueryParkbox, StatusSuccess, parkbox(1)},
      {"destination the inbox", toInbox, QueryParkbox, StatusSuccess, parkbox(0)},
      {"no destination capability", noParkbox, QueryParkbox, StatusSuccess, parkbox(3)},
      {"a model outside the table", unknownModel, QueryPrinterInfo, StatusSuccess,
       [](const BackchannelConnectionOut& out) { EXPECT_EQ(out.printerInfo.typeCode, 0); }},
      {"an empty feeder list", noFeeders, QueryFeeders, StatusModelNotSupported,
       [](const BackchannelConnectionOut& out) {
         // StatusModelNotSupported comes with an empty block: no count and no array.
         EXPECT_EQ(out.feeders.feederTotal, 0);
         EXPECT_EQ(out.feeders.feederEntries.get(), nullptr);
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row starts its own peer, which ends with the iteration.
    const ControllerPeer peer(ScenarioOf(row.answers));
    ASSERT_EQ(peer.failure(), "");
    QueryRecords records = Records(row.flags);
    EXPECT_EQ(records.Run(), row.result);
    row.check(records.out());
    DeleteDynamicLeftOvers(&records.out().feeders, &records.out().mediaTypes, &records.out().rollSizes);
  }
}

// The detected model meets the caller's expectation (the interface's model checks).
TEST_F(UlvoQuery, ModelChecks) {
  struct Case {
    const char* model;
    std::int32_t expected;
    int result;
  };
  // An expected type of 0 accepts any model. 23 is the type code of MF7200, so CW3600 differs, and
  // Planio 9, which is outside the table with code 0, cannot match 23.
  const Case cases[] = {{"MF7200", 0, StatusSuccess},
                        {"MF7200", 23, StatusSuccess},
                        {"CW3600", 23, StatusModelDiffers},
                        {"Planio 9", 0, StatusSuccess},
                        {"Planio 9", 23, StatusModelNotSupported}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.model) + " " + std::to_string(row.expected));
    ControllerAnswers answers;
    answers.model = row.model;
    const ControllerPeer peer(ScenarioOf(answers));
    ASSERT_EQ(peer.failure(), "");
    // The model check applies even to a query that asks only for the stamp.
    QueryRecords records = Records(QueryStamp);
    records.in.expectedPrinterType = row.expected;
    EXPECT_EQ(records.Run(), row.result);
  }
}

// A login answered with HTTP 404: 2, and a printer never queried before then tries the RPC path, which has no
// client library in the folder (2 as well); the web-service path is not marked as working.
TEST_F(UlvoQuery, ALoginAnsweredWith404GivesModelNotSupported) {
  ControllerScenario scenario = ScenarioOf({});
  // Only the login is answered with 404; status and configuration stay at their defaults.
  scenario.answers["login"] = "404";
  const ControllerPeer peer(scenario);
  ASSERT_EQ(peer.failure(), "");
  QueryRecords records = Records(kAllQueries);
  EXPECT_EQ(records.Run(), StatusModelNotSupported);
  // Neither flag is set: the web service failed, and the RPC path found no client library.
  EXPECT_EQ(records.in.webServicePathWorked, 0);
  EXPECT_EQ(records.in.rpcPathWorked, 0);
  // hostUsed stays empty because no path answered.
  EXPECT_EQ(FieldText(records.out().hostUsed), u"");
  // The traced marker shows that the fallback path was taken.
  EXPECT_NE(TracedText().find(u"(FAILSAFE PATH)"), std::u16string::npos);
}

}  // namespace
}  // namespace backchannel_test
