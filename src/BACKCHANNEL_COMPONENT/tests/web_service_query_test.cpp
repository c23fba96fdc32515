// Printer queries over this component's web-service path end to end: the export, the scripted reachability
// DLL, the real jivbculvo.dll and jivbcux1v6.dll with this component's key material, against the web-service
// client's fake controller. The status rules as a table, the feature flags, the advanced accounting answer and
// the feeders and media types as lists of address words.

#include <algorithm>
#include <utility>
#include <vector>

#include "client_library_fixture.h"
#include "web_service/ulvo_key_material.h"
#include "web_service_scenario.h"
#include "x86_query_support.h"

namespace x86_test {
namespace {

using backchannel_test::ControllerAnswers;
using ulvo::client::testing::ControllerPeer;

class WebServicePath : public X86QueryTest {
 protected:
  void SetUp() override {
    X86QueryTest::SetUp();
    SetPing(StatusSuccess);
    const auto folder = winplat::map_path(kModuleFolder);
    for (const char* module : {"jivbculvo.dll", "jivbcux1v6.dll"}) {
      fs::copy_file(winplat::testing::output_dir() / module, *folder / module, fs::copy_options::overwrite_existing);
    }
    const ulvo::client::testing::ProvidedKeys keys = ulvo::client::testing::harness_keys();
    UlvoKeyMaterial material;
    material.items = {keys.public_key, keys.signature, keys.private_key, keys.pass_phrase};
    ASSERT_TRUE(ProvisionUlvoKeyMaterial(std::u16string(kModuleFolder) + u"jivbccom.key", material));
  }

  // The reason pairs of the record as (category, code).
  static std::vector<std::pair<int, int>> Reasons(const BackchannelConnectionOutX86& out) {
    // The same conversion as in the RPC tests: list words resolved, in record order, to (category,
    // code) pairs.
    std::vector<std::pair<int, int>> pairs;
    const ListWords words = WordsOfList(out.reasons, out.reasonCount);
    for (std::size_t i = 0; i < words.count; ++i) {
      const StatusReasonPair* pair = ResolveAs<StatusReasonPair>(words.words[i]);
      pairs.emplace_back(pair->category, pair->code);
    }
    return pairs;
  }
};

TEST_F(WebServicePath, AFirstQueryOpensTheWebServiceAndFillsTheRecord) {
  const ControllerPeer peer(ScenarioOf({}));
  ASSERT_EQ(peer.failure(), "");
  // 0x3FF sets the ten low flag bits; clearing QueryX86WholeDownload asks for everything but that
  // download.
  QueryRecordsX86 records(u"127.0.0.1", 0x3FF & ~QueryX86WholeDownload);
  ASSERT_EQ(records.Run(), StatusSuccess);
  const BackchannelConnectionOutX86& out = records.out;
  EXPECT_EQ(records.in.webServicePathWorked, 1);
  EXPECT_EQ(records.in.rpcPathWorked, 0);
  // These values come from the scenario built from default answers.
  EXPECT_EQ(out.printerType, 23);
  EXPECT_EQ(out.accountingAvailability, AdvancedAccountingAvailable);
  EXPECT_EQ(std::vector<int>(std::begin(out.featureFlags), std::end(out.featureFlags)), std::vector<int>(4, 1));
  EXPECT_EQ(out.margin, 5);
  EXPECT_EQ(out.stampAvailable, 1);
  EXPECT_EQ(out.parkboxDestination, 2);
  EXPECT_EQ(out.parkboxWebDestination, 2);
  EXPECT_EQ(std::vector<int>({out.inkBlack, out.inkCyan, out.inkMagenta, out.inkYellow}),
            std::vector<int>({12, 95, 40, 7}));
  // The integrated folder: present at +16, its 2 at +24, its five abilities; +28 keeps the caller's -1.
  EXPECT_EQ(std::vector<std::int32_t>(std::begin(out.finisher.words), std::end(out.finisher.words)),
            (std::vector<std::int32_t>{0, 0, 0, 1, 1, 0, 2, -1, 1, 1, 1, 1}));
  // Two rolls and a tray; the rolls' media with their roll ids, the tray's medium without a roll size (id 0).
  EXPECT_EQ(out.feeders.rolls, 2);
  EXPECT_EQ(out.feeders.trays, 1);
  EXPECT_EQ(out.feeders.thirdKind, 0);
  const ListWords feeders = WordsOfList(out.feeders.entries, out.feeders.entryCount);
  ASSERT_EQ(feeders.count, 3u);
  struct Feeder {
    std::int32_t kind, subKind, state, feedValue, number, rollId;
  };
  // In entry order: a roll with roll id 1, the tray whose medium has id 0, then the second roll
  // with id 36; feedValue is -1 for all three.
  const Feeder expected[] = {{1, 0, 1, -1, 1, 1}, {2, 1, 3, -1, 1, 0}, {1, 0, 2, -1, 2, 36}};
  for (std::size_t i = 0; i < feeders.count; ++i) {
    SCOPED_TRACE(i);
    const FeederEntryX86* entry = ResolveAs<FeederEntryX86>(feeders.words[i]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, expected[i].kind);
    EXPECT_EQ(entry->subKind, expected[i].subKind);
    EXPECT_EQ(entry->state, expected[i].state);
    EXPECT_EQ(entry->feedValue, expected[i].feedValue);
    EXPECT_EQ(entry->runningNumber, expected[i].number);
    const MediaEntry* media = ResolveAs<MediaEntry>(entry->media);
    // A null media address turns into -1, which no row expects, so a feeder without media fails
    // here.
    EXPECT_EQ(media ? media->rollId : -1, expected[i].rollId);
  }
  const ListWords mediaTypes = WordsOfList(out.mediaTypes, out.mediaTypeCount);
  ASSERT_EQ(mediaTypes.count, 2u);
  // The second media type's name; the first is not checked.
  EXPECT_EQ(FieldText(ResolveAs<MediaEntry>(mediaTypes.words[1])->mediaTypeName), u"M10");
  // The printer information's steps, each traced as the field engineer reads them.
  const std::vector<std::string> lines = TracedWith(u" -+-+-+-> CUlvoBackchannel::");
  const auto version = std::find(lines.begin(), lines.end(), "controller version acquired");
  ASSERT_NE(version, lines.end());
  // Five or more lines from the version line on keep version + 5 inside the vector.
  ASSERT_GE(lines.end() - version, 5);
  EXPECT_EQ(std::vector<std::string>(version - 1, version + 5),
            (std::vector<std::string>{"Acquiring controller version", "controller version acquired",
                                      "Acquiring Printer Model", "Printer Model acquired", "Acquiring printer margins",
                                      "Printer margins acquired"}));
}

// Each case starts its own peer with the four states and marks the web path worked; for example,
// Idle over a Suspended queue gives state 3, and a folder Warning there gives the single pair (3,
// 4).
TEST_F(WebServicePath, TheStatusRulesOfThisComponent) {
  struct Case {
    const char* name;
    std::string printerState;
    std::vector<std::string> printerReasons;
    std::string queueState;
    std::string folderState;
    std::int32_t state;
    std::vector<std::pair<int, int>> reasons;
  };
  const Case cases[] = {
      {"an error with reasons", "Error", {"DoorOpened", "MediaRequest"}, "Running", "Idle", 1, {}},
      {"a warning with two known reasons and a folder warning", "Warning",
       {"DoorOpened", "PaperJam", "InkCartridgeEmpty"}, "Running", "Warning", 2, {{3, 4}, {3, 4}}},
      {"a warning asking for media", "Warning", {"MediaRequest", "LowInkLevel"}, "Running", "Idle", 2, {{1, 3}}},
      {"idle over a suspended queue, a folder warning", "Idle", {}, "Suspended", "Warning", 3, {{3, 4}}},
      {"busy over a stopped queue, a folder error", "Busy", {}, "Stopped", "Error", 3, {{2, 1}}},
      {"stopped is no warning here", "Stopped", {"PaperJam", "DoorOpened"}, "Running", "Stopped", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerAnswers answers;
    answers.printerState = c.printerState;
    answers.printerReasons = c.printerReasons;
    answers.queueState = c.queueState;
    answers.folderState = c.folderState;
    const ControllerPeer peer(ScenarioOf(answers));
    ASSERT_EQ(peer.failure(), "");
    QueryRecordsX86 records(u"127.0.0.1", QueryX86PrinterStatus);
    records.in.webServicePathWorked = 1;
    ASSERT_EQ(records.Run(), StatusSuccess);
    EXPECT_EQ(records.out.printerState, c.state);
    EXPECT_EQ(Reasons(records.out), c.reasons);
  }
}

TEST_F(WebServicePath, WithoutTheClientApiAFirstQueryFallsBackToRpc) {
  // With jivbculvo.dll removed the web-service open fails, and the RPC fallback fails on
  // absent.dll; the query returns the fallback's result and marks neither path as worked.
  fs::remove(*winplat::map_path(std::u16string(kModuleFolder) + u"jivbculvo.dll"));
  QueryRecordsX86 records(u"127.0.0.1", QueryX86PrinterInfo);
  SetFieldText(records.in.rpcLibraryName, u"absent.dll");
  // The web service fails with 6, the RPC fallback with 2 for its missing library.
  EXPECT_EQ(records.Run(), StatusModelNotSupported);
  EXPECT_EQ(records.in.webServicePathWorked, 0);
  EXPECT_EQ(records.in.rpcPathWorked, 0);
}

}  // namespace
}  // namespace x86_test
