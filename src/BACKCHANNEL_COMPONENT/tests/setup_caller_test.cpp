// jivbccom.dll as the setup services call it: loaded by file name from the setup folder, which also holds
// jivbckmi.dll, jivbcnet.dll, the web-service client API and its key file, its two exports looked up by name,
// the parameter record zero-filled and then set as the services set it, the result record given the
// component's defaults first. The setup folder is a copy in the test's machine root, so that the key file
// lies beside the modules without touching the shared output folder. The result's address words are the
// component's own: like the services, the caller reads only the record's inline fields.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "backchannel_records_x86.h"
#include "base/modules.h"
#include "base/winplat.h"
#include "client_library_fixture.h"
#include "driver/query_texts.h"
#include "kmi_controller_members.h"
#include "kmi_library_fixture.h"
#include "net/network_seams.h"
#include "scoped_host_variable.h"
#include "testing/loaded_export.h"
#include "testing/loopback_http_server.h"
#include "testing/machine_root_fixture.h"
#include "web_service/ulvo_key_material.h"
#include "web_service_scenario.h"
#include "x86_query_support.h"

namespace x86_test {
namespace {

namespace fs = std::filesystem;
using backchannel_test::ControllerDevice;
using backchannel_test::ControllerMembers;

using BackchannelConnectionFunction = int(WINAPI*)(WCHAR*, BackchannelConnectionInX86*, BackchannelConnectionOutX86*);
using RemoteDeleteFunction = void(WINAPI*)(BackchannelConnectionOutX86*);

// kSetupFolder ends in a backslash, so module and key file names are appended to it directly.
// SetupCaller copies the five modules and writes the key file there, loads jivbccom.dll and
// resolves both exports; TearDown frees the module. Each Query fills its input, primes its output
// through RemoteDelete, calls BackchannelConnection through connect_ in Run and hands the output
// back in its destructor. Web-service tests start a ControllerPeer for each scenario.
// SetupCallerOverRpc adds the credential, the printer.example mapping and a served controller
// model for RPC queries marked as worked.
constexpr char16_t kSetupFolder[] = u"C:\\setup\\";

class SetupCaller : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const auto folder = winplat::map_path(kSetupFolder);
    ASSERT_TRUE(folder);
    fs::create_directories(*folder);
    // All five modules go into the setup folder, which each Query names as its moduleFolder.
    for (const char* module : {"jivbccom.dll", "jivbckmi.dll", "jivbcnet.dll", "jivbculvo.dll", "jivbcux1v6.dll"}) {
      fs::copy_file(winplat::testing::output_dir() / module, *folder / module, fs::copy_options::overwrite_existing);
    }
    const ulvo::client::testing::ProvidedKeys keys = ulvo::client::testing::harness_keys();
    UlvoKeyMaterial material;
    material.items = {keys.public_key, keys.signature, keys.private_key, keys.pass_phrase};
    ASSERT_TRUE(ProvisionUlvoKeyMaterial(std::u16string(kSetupFolder) + u"jivbccom.key", material));
    // load_export fills module_ and connect_ with the module and its BackchannelConnection export,
    // and its fatal failures stop SetUp.
    ASSERT_NO_FATAL_FAILURE(
        winplat::testing::load_export(std::u16string(kSetupFolder) + u"jivbccom.dll", "BackchannelConnection",
                                      module_, connect_));
    remoteDelete_ = reinterpret_cast<RemoteDeleteFunction>(GetProcAddress(module_, "RemoteDelete"));
    ASSERT_NE(remoteDelete_, nullptr);
  }
  void TearDown() override {
    // module_ stays null when SetUp stopped before the load, so there may be nothing to free.
    if (module_) FreeLibrary(module_);
  }

  // One query as the services run it; the result's blocks go back to the component at the end.
  class Query {
   public:
    Query(const SetupCaller& caller, const std::u16string& hostText, std::uint32_t flags) : caller_(caller) {
      std::memset(&in, 0, sizeof in);
      in.queryFlags = flags;
      in.timeoutMs = 10000;
      SetFieldText(in.moduleFolder, kSetupFolder);
      SetFieldText(in.rpcLibraryName, u"jivbckmi.dll");
      SetFieldText(in.networkLibraryName, u"jivbcnet.dll");
      // The defaults the component itself leaves behind, over a record that held no blocks.
      std::memset(&out, 0xA5, sizeof out);
      out.headerText = out.configurationText = out.reasons = out.feeders.entries = out.mediaTypes = 0;
      out.reasonCount = out.feeders.entryCount = out.mediaTypeCount = 0;
      caller_.remoteDelete_(&out);
      SetFieldText(host, hostText);
    }
    // Runs even when Run never did and when a test already called RemoteDelete, so every record
    // goes back once more at the end.
    ~Query() { caller_.remoteDelete_(&out); }
    // A copy would hand the same blocks back twice when both copies are destroyed.
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    int Run() { return caller_.connect_(host, &in, &out); }

    char16_t host[128] = {};
    BackchannelConnectionInX86 in;
    BackchannelConnectionOutX86 out;

   private:
    // Bound to the fixture, whose function pointers Run and the destructor use, so a Query must
    // not outlive it.
    const SetupCaller& caller_;
  };

  HMODULE module_ = nullptr;
  BackchannelConnectionFunction connect_ = nullptr;
  RemoteDeleteFunction remoteDelete_ = nullptr;
};

// Flags 0 ask only for the connection. Before Run the record already shows RemoteDelete's
// defaults; after it the IPv4 address is written into the input's reachabilityAnswer and the host
// buffer is unchanged. RemoteDelete is then called on the record and on null, and the destructor
// calls it once more.
TEST_F(SetupCaller, AConnectionOnlyQueryAnswersAndWritesTheHostsIpv4Address) {
  winplat::seams::map_host("printer.test", {"127.0.0.9"});
  Query query(*this, u"printer.test", 0);
  EXPECT_EQ(query.out.printerType, 0);
  EXPECT_EQ(FieldText(query.out.controllerVersion), u"Unknown");
  EXPECT_EQ(query.Run(), StatusSuccess);
  EXPECT_EQ(FieldText(query.in.reachabilityAnswer), u"127.0.0.9");
  EXPECT_EQ(FieldText(query.in.ipv6Zone), u"");
  EXPECT_EQ(FieldText(query.host), u"printer.test");
  remoteDelete_(&query.out);
  remoteDelete_(nullptr);
}

TEST_F(SetupCaller, AnIpv6HostLeavesTheAddressAnswerEmpty) {
  Query query(*this, u"::1", 0);
  // The caller's earlier IPv4 text is cleared, not kept, when the host is an IPv6 literal.
  SetFieldText(query.in.reachabilityAnswer, u"10.0.0.1");
  EXPECT_EQ(query.Run(), StatusSuccess);
  EXPECT_EQ(FieldText(query.in.reachabilityAnswer), u"");
}

TEST_F(SetupCaller, OverTheWebServiceAFirstQueryGivesTheFeatureFlagsAndAdvancedAccounting) {
  // A first query with no path marked worked takes the web service and leaves the RPC path
  // unmarked; three feeder entries come back behind a nonzero address word.
  const ulvo::client::testing::ControllerPeer peer(ScenarioOf({}));
  ASSERT_EQ(peer.failure(), "");
  Query query(*this, u"127.0.0.1", QueryX86PrinterInfo | QueryX86Accounting | QueryX86Feeders);
  ASSERT_EQ(query.Run(), StatusSuccess);
  EXPECT_EQ(query.in.webServicePathWorked, 1);
  EXPECT_EQ(query.in.rpcPathWorked, 0);
  EXPECT_EQ(query.out.printerType, 23);
  EXPECT_EQ(query.out.accountingAvailability, AdvancedAccountingAvailable);
  EXPECT_EQ(std::vector<int>(std::begin(query.out.featureFlags), std::end(query.out.featureFlags)),
            std::vector<int>(4, 1));
  EXPECT_EQ(query.out.feeders.entryCount, 3);
  EXPECT_NE(query.out.feeders.entries, 0u);
}

// Only inline fields are checked: the state, the reason count, and whether the reasons address
// word is set, which must agree with that count.
TEST_F(SetupCaller, OverTheWebServiceTheStatusRulesHold) {
  struct Case {
    const char* name;
    std::string printerState;
    std::vector<std::string> printerReasons;
    std::string queueState;
    std::int32_t state;
    std::int32_t reasonCount;
  };
  const Case cases[] = {
      {"an error keeps no reasons", "Error", {"DoorOpened", "MediaRequest"}, "Running", 1, 0},
      {"a warning asking for media", "Warning", {"MediaRequest", "LowInkLevel"}, "Running", 2, 1},
      {"idle over a suspended queue", "Idle", {}, "Suspended", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backchannel_test::ControllerAnswers answers;
    answers.printerState = c.printerState;
    answers.printerReasons = c.printerReasons;
    answers.queueState = c.queueState;
    answers.folderState = "Idle";
    const ulvo::client::testing::ControllerPeer peer(ScenarioOf(answers));
    ASSERT_EQ(peer.failure(), "");
    Query query(*this, u"127.0.0.1", QueryX86PrinterStatus);
    // Marks the web-service path as worked, as the services would after a first success.
    query.in.webServicePathWorked = 1;
    ASSERT_EQ(query.Run(), StatusSuccess);
    EXPECT_EQ(query.out.printerState, c.state);
    EXPECT_EQ(query.out.reasonCount, c.reasonCount);
    EXPECT_EQ(query.out.reasons != 0, c.reasonCount != 0);
  }
}

// The RPC path against the client library's controller model on "printer.example", as after an earlier RPC
// success.
class SetupCallerOverRpc : public SetupCaller {
 protected:
  // The base SetUp already put jivbckmi.dll into the setup folder, so only the credential and the
  // host mapping are added.
  void SetUp() override {
    SetupCaller::SetUp();
    kmi_tests::provision_service_credential();
    winplat::seams::map_host("printer.example", {"127.0.0.1"});
  }

  void Serve(const std::string& members) {
    controller_.reset();
    controller_ = std::make_unique<kmi_tests::Controller>(members);
    ASSERT_EQ(controller_->failure(), "");
  }

  std::unique_ptr<kmi_tests::Controller> controller_;

 private:
  // KmiInit sets the variable in the process environment; each test puts it back.
  winplat::testing::ScopedHostVariable debugOutput_{"DBG_STDERR", std::getenv("DBG_STDERR")};
};

// The same model-type rules as over the RPC path, here through the loaded export; the reachability
// answer is the loopback address that printer.example was mapped to.
TEST_F(SetupCallerOverRpc, Type23IsReportedAndType16IsRefused) {
  ASSERT_NO_FATAL_FAILURE(
      Serve(ControllerMembers({ControllerDevice("MF7200", "9.0.0.0")}, "\"5\": {\"2005\": {\"11019\": 82}}")));
  Query reported(*this, kPrinterHost, QueryX86PrinterInfo);
  reported.in.rpcPathWorked = 1;
  EXPECT_EQ(reported.Run(), StatusSuccess);
  EXPECT_EQ(reported.out.printerType, 23);
  EXPECT_EQ(FieldText(reported.out.controllerVersion), u"9.0.0.0");
  EXPECT_EQ(FieldText(reported.in.reachabilityAnswer), u"127.0.0.1");
  controller_->script("\"set\": {\"2\": {\"0\": {\"20821\": \"CW3600\"}}}");
  Query refused(*this, kPrinterHost, QueryX86PrinterInfo);
  refused.in.rpcPathWorked = 1;
  EXPECT_EQ(refused.Run(), StatusModelNotSupported);
  EXPECT_EQ(refused.out.printerType, 0);
}

TEST_F(SetupCallerOverRpc, Accounting65537StartsTheDownloadAnd65540DoesNot) {
  winplat::testing::LoopbackHttpServer server;
  server.expose_as("printer.example");
  winplat::testing::HttpReply reply;
  reply.body = "<fields><ticket>t</ticket></fields>";
  server.serve("/servlet/LVDownloadFields", reply);
  struct Case {
    int setting;
    std::int32_t answer;
  };
  for (const Case& c : {Case{80, AccountingAvailable}, Case{81, AccountingNotAvailable}}) {
    SCOPED_TRACE(c.setting);
    ASSERT_NO_FATAL_FAILURE(Serve(ControllerMembers({ControllerDevice("TW3100", "8.6.1.0")},
                                                    "\"6\": {\"\": {\"11633\": " + std::to_string(c.setting) + "}}")));
    const std::size_t before = server.requests().size();
    Query query(*this, kPrinterHost, QueryX86Accounting);
    query.in.rpcPathWorked = 1;
    EXPECT_EQ(query.Run(), StatusSuccess);
    EXPECT_EQ(query.out.accountingAvailability, c.answer);
    const bool downloaded = c.answer == AccountingAvailable;
    EXPECT_EQ(server.requests().size() - before, downloaded ? 1u : 0u);
    // "<ticket>t</ticket>"
    EXPECT_EQ(query.out.headerLength, downloaded ? 18 : 0);
    // The text lies in a block of the component, so only its length and whether its address word
    // is set are checked.
    EXPECT_EQ(query.out.headerText != 0, downloaded);
  }
}

}  // namespace
}  // namespace x86_test
